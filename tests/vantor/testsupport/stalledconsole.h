#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace TestSupport {

// A console that stops taking output while the program goes on writing to it: a terminal whose
// output is paused (Ctrl-S, tcflow(TCOOFF)), or a pipe of 4 KiB whose reader stays but stops
// reading. Until it is stalled, and again once it is resumed, the test reads everything that comes.
class StalledConsole
{
public:
    enum Kind { PausedTerminal, UnreadPipe };

    explicit StalledConsole(Kind kind);
    ~StalledConsole();
    StalledConsole(const StalledConsole&) = delete;
    StalledConsole& operator=(const StalledConsole&) = delete;

    // Empty when the console is ready; else what failed.
    QString error() const { return m_error; }
    // The name to open the console by (for writing: a program's standard output and error).
    QString path() const { return m_path; }

    void stall();
    void resume();
    // What the console took, as far as the test has read it.
    QByteArray text() const;

private:
    void read();

    Kind m_kind;
    QString m_error;
    QString m_path;
    int m_readFd = -1; // the terminal's master side, or the pipe's reading end
    int m_keptFd = -1; // the terminal's side the program writes to, or the pipe's writing end
    std::atomic<bool> m_reading { true };
    std::atomic<bool> m_readerPaused { false };
    std::atomic<bool> m_stop { false };
    mutable std::mutex m_mutex;
    QByteArray m_text;
    std::thread m_reader;
};

} // namespace TestSupport
