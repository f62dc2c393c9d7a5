#pragma once

#include "device/cardoutput.h"

#include <QAudioDeviceInfo>

#include <memory>

class QAudioOutput;
class QIODevice;

namespace Vl::Tavix3::UI {

class RetiredOutputs;

// A device of Qt Multimedia's (an ALSA device) as the sound card's output, in push mode. Closed,
// Qt's output goes to the retired outputs, which delete it later (its destructor runs the thread's
// events).
class MultimediaCardOutput : public CardOutput
{
    Q_OBJECT

public:
    // Opens the device with the format it plays nearest to wanted (signed 16-bit samples of any rate
    // and channel count), asking for a buffer of bufferMs; null when it has no such format or does
    // not open.
    static std::unique_ptr<MultimediaCardOutput> open(
        const QAudioDeviceInfo& device, const QAudioFormat& wanted, int bufferMs, RetiredOutputs& retired);
    ~MultimediaCardOutput() override;

    QString deviceName() const override { return m_device.deviceName(); }
    QString realm() const override { return m_device.realm(); }
    QAudioFormat format() const override { return m_format; }
    int bufferSize() const override;
    int bytesFree() override;
    qint64 write(const char* data, qint64 size) override;
    bool hasStopped() override;
    QString stopReason() const override;
    void close(bool lost) override;

private:
    MultimediaCardOutput(const QAudioDeviceInfo& device, const QAudioFormat& format, QAudioOutput* output,
        QIODevice* io, RetiredOutputs& retired);

    const QAudioDeviceInfo m_device;
    const QAudioFormat m_format;
    QAudioOutput* m_output; // null once closed
    QIODevice* m_io; // owned by m_output
    RetiredOutputs& m_retired;
};

} // namespace Vl::Tavix3::UI
