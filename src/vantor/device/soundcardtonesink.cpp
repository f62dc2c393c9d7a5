#include "device/soundcardtonesink.h"

#include "core/signalstack.h"
#include "core/steadyclock.h"
#include "device/soundcardthread.h"
#include "time/realtimescheduling.h"

#include <QDebug>
#include <QMetaObject>
#include <QSemaphore>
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

    m_stream = new SoundCardStream(std::move(devices), m_status);
    m_stream->moveToThread(SoundCardThread::instance());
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

// The output thread may wait for ever on a device that does not answer (an open, a close): the
// stream's close is given a bounded time, then left to the thread. What the thread still touches
// then is its own: the stream, deleted there once it gets there, and the status, which it shares
// and which tells nobody any more.
void SoundCardToneSink::stopThreads()
{
    m_status->stopWatching();
    m_watch->wait();
    delete m_watch;
    m_watch = nullptr;

    SoundCardStream* stream = m_stream;
    m_stream = nullptr;
    const bool onItsThread = QThread::currentThread() == stream->thread();
    // The stream's outputs and timers belong to its thread: it is deleted there.
    const auto closed = std::make_shared<QSemaphore>();
    SoundCardThread::closingBegins();
    QMetaObject::invokeMethod(
        stream,
        [stream, closed]() {
            delete stream;
            SoundCardThread::closingEnds();
            closed->release();
        },
        Qt::QueuedConnection);
    if (onItsThread || closed->tryAcquire(1, kStopWaitMs))
        return;
    qWarning().noquote() << "The tone output thread has not closed the sound card within" << kStopWaitMs
                         << "ms: it waits on the sound card; it is left to close it on its own";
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
