#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace Vl::Tavix3::UI {

// Writes one console stream (a terminal, a pipe or a file) from a thread of its own, so that a
// console that takes no output (a paused terminal, a pipe nobody reads) never holds up a thread
// that writes to it. Lines wait in a bounded queue; what does not fit is dropped and counted. The
// count is reported at the first drop, at most once per report interval while drops go on, and
// when the console has taken every waiting line again. A console that cannot be written any more
// (its reader gone) is reported once; from then on lines are dropped without a count.
class ConsoleWriter
{
public:
    static constexpr int kMaxLines = 1000;
    static constexpr int kMaxBytes = 256 * 1024;
    static constexpr qint64 kReportIntervalMs = 60000;

    using Reporter = std::function<void(const QString& text)>;
    // Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;

    // fd: the console, taken over (closed when the writer ends); name: the stream as reports call
    // it ("standard error"). report runs on the writer's thread, never inside write().
    ConsoleWriter(int fd, const QString& name, Reporter report, Clock clock = {});
    // Waits a moment for the thread; one still held by the console is left to end on its own.
    ~ConsoleWriter();
    ConsoleWriter(const ConsoleWriter&) = delete;
    ConsoleWriter& operator=(const ConsoleWriter&) = delete;

    // Queues the bytes (whole lines, or what a program wrote in one piece) and returns at once;
    // false when they were dropped.
    bool write(const QByteArray& bytes);
    // Waits at most timeoutMs until the console has taken every queued line; false when it has not.
    bool flush(int timeoutMs);
    // Lines still waiting count as dropped from now on; the drops not reported yet are reported at
    // once, on the calling thread. For the end of the program, when waiting longer is not worth it.
    void dropWaitingAndReport();
    // Nothing waits and nothing is being written. Async-signal-safe.
    bool isIdle() const;
    // The console's descriptor. Async-signal-safe.
    int fd() const;

    // The lines dropped and not yet reported (for tests).
    qint64 unreportedDrops() const;

private:
    struct State;
    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
};

} // namespace Vl::Tavix3::UI
