#include "device/multimediacardoutput.h"

#include "device/retiredoutputs.h"

#include <QAudioOutput>
#include <QDebug>

namespace Vl::Tavix3::UI {

namespace {

// The format this device plays that the stream can write: signed 16-bit samples of any rate and
// channel count; an invalid format when it has none.
QAudioFormat formatFor(const QAudioDeviceInfo& device, const QAudioFormat& wanted)
{
    if (device.isNull())
        return {};
    QAudioFormat format = wanted;
    if (!device.isFormatSupported(format))
        format = device.nearestFormat(format);
    if (!format.isValid() || format.codec() != QLatin1String("audio/pcm") || format.sampleSize() != 16
        || format.sampleType() != QAudioFormat::SignedInt || format.byteOrder() != QAudioFormat::LittleEndian
        || format.channelCount() < 1 || format.sampleRate() < 8000)
        return {};
    return format;
}

// Closed outputs are deleted later, one at a time (see RetiredOutputs).
void retire(QAudioOutput* output, RetiredOutputs& retired)
{
    output->setParent(nullptr);
    retired.add(output);
}

} // namespace

std::unique_ptr<MultimediaCardOutput> MultimediaCardOutput::open(
    const QAudioDeviceInfo& device, const QAudioFormat& wanted, int bufferMs, RetiredOutputs& retired)
{
    const QAudioFormat format = formatFor(device, wanted);
    if (!format.isValid())
        return nullptr;
    auto* output = new QAudioOutput(device, format);
    output->setBufferSize(format.bytesForDuration(qint64(bufferMs) * 1000));
    QIODevice* io = output->start();
    if (!io || output->error() != QAudio::NoError || output->state() == QAudio::StoppedState) {
        retire(output, retired);
        return nullptr;
    }
    return std::unique_ptr<MultimediaCardOutput>(new MultimediaCardOutput(device, format, output, io, retired));
}

MultimediaCardOutput::MultimediaCardOutput(const QAudioDeviceInfo& device, const QAudioFormat& format,
    QAudioOutput* output, QIODevice* io, RetiredOutputs& retired)
    : m_device(device)
    , m_format(format)
    , m_output(output)
    , m_io(io)
    , m_retired(retired)
{
    m_output->setParent(this);
    // A device can stop between two writes (a card that goes away says so at once).
    connect(m_output, &QAudioOutput::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState)
            emit stopped();
    });
}

MultimediaCardOutput::~MultimediaCardOutput() { close(true); }

int MultimediaCardOutput::bufferSize() const { return m_output ? m_output->bufferSize() : 0; }

int MultimediaCardOutput::bytesFree() { return m_output ? m_output->bytesFree() : 0; }

qint64 MultimediaCardOutput::write(const char* data, qint64 size) { return m_io ? m_io->write(data, size) : -1; }

bool MultimediaCardOutput::hasStopped()
{
    return !m_output || m_output->state() == QAudio::StoppedState || m_output->error() == QAudio::FatalError;
}

QString MultimediaCardOutput::stopReason() const
{
    QString reason;
    QDebug(&reason).nospace() << "its output stopped (" << (m_output ? m_output->error() : QAudio::FatalError) << ")";
    return reason;
}

// A device that still plays is stopped after what it holds (a shut-down lets the last tone end);
// one that went away is reset, so that nothing waits for it.
void MultimediaCardOutput::close(bool lost)
{
    if (!m_output)
        return;
    QAudioOutput* output = m_output;
    m_output = nullptr;
    m_io = nullptr;
    output->disconnect(this);
    if (lost)
        output->reset();
    else
        output->stop();
    retire(output, m_retired);
}

} // namespace Vl::Tavix3::UI
