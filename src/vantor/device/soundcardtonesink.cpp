#include "device/soundcardtonesink.h"

#include "core/signalstack.h"
#include "core/steadyclock.h"
#include "time/realtimescheduling.h"

#include <QDebug>
#include <QMetaObject>
#include <QThread>

namespace Vl::Tavix3::UI {

QList<QAudioDeviceInfo> SoundCardToneSink::outputDevices()
{
    QList<QAudioDeviceInfo> devices;
    const QAudioDeviceInfo preferred = QAudioDeviceInfo::defaultOutputDevice();
    if (!preferred.isNull() && !preferred.deviceName().isEmpty())
        devices << preferred;
    // Only the other systems' default devices: probing every listed device would open
    // surround and network outputs nobody listens to.
    for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(QAudio::AudioOutput)) {
        if (!device.isNull() && device.deviceName() == QLatin1String("default") && device != preferred)
            devices << device;
    }
    return devices;
}

SoundCardToneSink::SoundCardToneSink(SoundCardStream::DeviceLister devices)
    : m_status(std::make_shared<SoundCardStatus>())
{
    const std::shared_ptr<SoundCardStatus> status = m_status;
    m_watch = QThread::create([status]() { status->watch(kAnswerMs); });
    m_watch->setObjectName(QStringLiteral("Tone output watch"));
    SignalStack::installOnStart(m_watch);
    m_watch->start();

    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("Tone output thread"));
    SignalStack::installOnStart(m_thread);
    m_stream = new SoundCardStream(std::move(devices), m_status);
    m_stream->moveToThread(m_thread);
    m_thread->start();
    SoundCardStream* stream = m_stream;
    QMetaObject::invokeMethod(
        stream,
        [stream]() {
            // The thread keeps the device's buffer full: under load, a thread of normal priority
            // can wait longer for a processor than the buffer lasts, and the tone breaks up.
            RealtimeScheduling::applyToCurrentThread(RealtimeScheduling::kSchedulerPriority);
            stream->begin();
        },
        Qt::QueuedConnection);
}

std::shared_ptr<SoundCardToneSink> SoundCardToneSink::open(SoundCardStream::DeviceLister devices, int waitMs)
{
    std::shared_ptr<SoundCardToneSink> sink(new SoundCardToneSink(std::move(devices)));
    if (!sink->m_status->waitForAnswer(waitMs)) {
        qWarning().noquote() << "The sound card has not opened within" << waitMs
                             << "ms: its sound server does not answer; tones go to the next output until it plays";
        return sink;
    }
    if (!sink->isAudible())
        return nullptr;
    return sink;
}

std::shared_ptr<SoundCardToneSink> SoundCardToneSink::open(const QList<QAudioDeviceInfo>& devices, int waitMs)
{
    return open([devices]() { return devices; }, waitMs);
}

void SoundCardToneSink::setAudibilityObserver(AudibilityObserver observer)
{
    m_status->setObserver(std::move(observer));
}

SoundCardToneSink::~SoundCardToneSink()
{
    m_status->setObserver(nullptr);
    stopThreads();
}

// The output thread may wait for ever on a device that does not answer (an open, a close): it is
// given a bounded time, then left to end on its own. What it still touches then is its own: the
// stream, deleted on it once it gets there, and the status, which it shares and which tells nobody
// any more.
void SoundCardToneSink::stopThreads()
{
    m_status->stopWatching();
    m_watch->wait();
    delete m_watch;
    m_watch = nullptr;

    SoundCardStream* stream = m_stream;
    QThread* thread = m_thread;
    m_stream = nullptr;
    m_thread = nullptr;
    // The stream's output and timers belong to its thread: it is deleted there, and the thread
    // ends after it.
    QMetaObject::invokeMethod(
        stream,
        [stream]() {
            delete stream;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (thread != QThread::currentThread() && thread->wait(kStopWaitMs)) {
        delete thread;
        return;
    }
    qWarning().noquote() << "The tone output thread has not ended within" << kStopWaitMs
                         << "ms: it waits on the sound card; it is left to end on its own";
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (thread->isFinished())
        thread->deleteLater();
}

void SoundCardToneSink::start(uint frequencyHz, uint durationMs)
{
    const qint64 requestedNs = SteadyClock::nowNs();
    m_status->toneHandedOver(requestedNs);
    SoundCardStream* stream = m_stream;
    QMetaObject::invokeMethod(
        stream,
        [stream, frequencyHz, durationMs, requestedNs]() { stream->startTone(frequencyHz, durationMs, requestedNs); },
        Qt::QueuedConnection);
}

void SoundCardToneSink::play(uint frequencyHz, uint durationMs)
{
    start(frequencyHz, durationMs);
    QThread::msleep(durationMs);
}

// Queued like the tones: the thread may be waiting on the device.
void SoundCardToneSink::setReopenInterval(int ms)
{
    SoundCardStream* stream = m_stream;
    QMetaObject::invokeMethod(
        stream, [stream, ms]() { stream->setReopenInterval(ms); }, Qt::QueuedConnection);
}

void SoundCardToneSink::setHandoffObserver(SoundCardStream::HandoffObserver observer)
{
    SoundCardStream* stream = m_stream;
    QMetaObject::invokeMethod(
        stream, [stream, observer]() { stream->setHandoffObserver(observer); }, Qt::QueuedConnection);
}

} // namespace Vl::Tavix3::UI
