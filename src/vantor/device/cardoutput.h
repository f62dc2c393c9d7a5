#pragma once

#include <QAudioFormat>
#include <QObject>
#include <QString>

namespace Vl::Tavix3::UI {

// An open output of the sound card, whatever the audio system behind it: the samples written go
// to its device, which holds what it has not played yet, up to its buffer. Used on the thread that
// opened it; no call waits for the device, but closing may (see close()).
class CardOutput : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The device that plays, as the log names it; with the realm (the audio system), the device.
    virtual QString deviceName() const = 0;
    virtual QString realm() const = 0;
    // What the device plays: signed 16-bit little-endian samples of this rate and channel count.
    virtual QAudioFormat format() const = 0;
    // How many bytes the device holds at most.
    virtual int bufferSize() const = 0;
    // How many bytes the device takes now.
    virtual int bytesFree() = 0;
    // Hands the device what it takes of data now; how many bytes it took, -1 on an error.
    virtual qint64 write(const char* data, qint64 size) = 0;
    // Whether the output no longer plays (its device went away, its sound server is gone), and why.
    virtual bool hasStopped() = 0;
    virtual QString stopReason() const = 0;
    // Closes the output: lost, at once, dropping what the device holds; else, where the audio
    // system lets it, after what the device holds has played. Nothing is written afterwards.
    virtual void close(bool lost) = 0;

signals:
    // The output stopped playing, also between writes (see hasStopped()); queued to the caller.
    void stopped();
};

} // namespace Vl::Tavix3::UI
