#pragma once

#include "device/cardoutput.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <functional>
#include <memory>

struct pa_context;
struct pa_mainloop;
struct pa_stream;

namespace Vl::Tavix3::UI {

// The sound card's output through the sound server (PulseAudio's, or one that speaks its protocol,
// found as its library finds it): a stream to the server's default output on a connection of the
// output's own, made through the server's library. Every open makes a new connection, so a server
// that went away is found again by the next open after it is back, however long it was away (Qt
// Multimedia keeps one connection for the process and connects to a new server only once, 3 s after
// it lost the old one).
//
// Nothing here waits on the server for longer than it is told: the open waits at most its time, a
// close that lets what the server holds play out at most as long as that lasts, and every other
// call only takes what has arrived from the server and hands it what is ready, as a stopped server
// takes the connection and never answers. The connection's events are handled on the thread that
// opened it, at each call and every kWatchIntervalMs in between, where a connection that ended
// stops the output.
class SoundServerOutput : public CardOutput
{
    Q_OBJECT

public:
    enum class Answer {
        Answers, // the server answered
        NoServer, // there is none to ask
        Silent, // a server took the connection and has not answered in time
    };
    struct Opening
    {
        Answer answer = Answer::NoServer;
        std::unique_ptr<SoundServerOutput> output; // null when the server has no output that opens
    };

    static constexpr int kWatchIntervalMs = 20;

    // Connects to the server (never starting one) and opens a stream of signed 16-bit samples of
    // the format's rate and channel count to its default output, asking it to hold bufferMs; waits
    // at most timeoutMs for the server.
    static Opening open(const QAudioFormat& format, int bufferMs, int timeoutMs);
    ~SoundServerOutput() override;

    QString deviceName() const override { return m_deviceName; }
    QString realm() const override;
    QAudioFormat format() const override { return m_format; }
    int bufferSize() const override { return m_bufferSize; }
    int bytesFree() override;
    qint64 write(const char* data, qint64 size) override;
    bool hasStopped() override;
    QString stopReason() const override;
    void close(bool lost) override;

private:
    explicit SoundServerOutput(const QAudioFormat& format);
    Answer connectToServer(const QDeadlineTimer& deadline);
    Answer openStream(int bufferMs, const QDeadlineTimer& deadline);
    // Handles the connection's events until done() holds or the deadline has passed; false then.
    bool waitFor(const std::function<bool()>& done, const QDeadlineTimer& deadline);
    // Handles what has arrived and sends what is ready, without waiting.
    void dispatch();
    bool isReady() const;
    void watch();
    void release();

    const QAudioFormat m_format;
    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    QString m_deviceName;
    int m_bufferSize = 0;
    QTimer m_watch;
};

} // namespace Vl::Tavix3::UI
