#pragma once

#include "testsupport/tiedprocess.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <vector>

namespace TestSupport {

// A sound server of the test's own while it lives: Debian's pulseaudio run as a user daemon in a
// home and runtime folder of its own (nothing of the machine's sound server, no system bus), with
// one output, a null sink named "tones" of 48 kHz and one channel, whose monitor can be recorded.
// It can be stopped and resumed (SIGSTOP, SIGCONT) as a server that hangs, and killed and started
// again on the same socket as a server that restarts. The daemon and the recorder end with it,
// stopped or not, whatever the test's outcome (with the test program, should it crash).
//
// The process's own clients find it through PULSE_SERVER, which the server sets while it lives
// (and puts back after); a program started by the test is given environment() instead.
class SoundServer
{
public:
    static constexpr int kRate = 48000;

    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Whether pulseaudio and its tools are installed (scripts/install-deps.sh installs them).
    static bool isInstalled();
    // Whether the daemon runs and answers; error() says why not.
    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }
    // The address its clients are given ("unix:<socket>").
    QString address() const;
    // The daemon's process id; 0 when it is not running.
    qint64 processId() const;

    void stop();
    void resume();
    // Kills the daemon (resumed first when stopped) and starts a new one on the same socket; false
    // when the new one does not answer.
    bool restart();
    // Kills the daemon; the socket stays without a server.
    void kill();

    // Records the sink's monitor from now on (what the server plays), one channel at kRate, handed
    // over every latencyMs. A short latency keeps the sink running in short blocks, so that it
    // takes what a new stream gives it at once; a long one leaves it as a server without listeners
    // runs, which may wait seconds before it takes the first samples of a new stream.
    bool startRecording(int latencyMs = 10);
    // What was recorded so far.
    std::vector<qint16> recorded() const;

private:
    bool launch();
    bool answers(int timeoutMs) const;
    void end(QProcess& process);

    QTemporaryDir m_folder;
    QString m_socket;
    QString m_recording;
    QByteArray m_previousAddress;
    bool m_hadAddress = false;
    std::unique_ptr<TiedProcess> m_daemon;
    std::unique_ptr<TiedProcess> m_recorder;
    bool m_running = false;
    std::atomic<bool> m_stopped { false }; // resume() may come from a watchdog's thread
    QString m_error;
};

} // namespace TestSupport
