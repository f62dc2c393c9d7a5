#include "core/consolewriter.h"

#include "core/steadyclock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace Vl::Tavix3::UI {

namespace {

// How long the thread waits for the console at a time before it looks again at what it has to
// report; and how long the destructor waits for the thread.
constexpr int kPollMs = 200;
constexpr int kEndWaitMs = 500;
// Bytes written at most with one write(2): up to PIPE_BUF a pipe takes them whole or not at all, so
// lines written at the same time by others (the other stream, another program) do not cut them.
constexpr int kBatchBytes = 4096;

int lineCount(const QByteArray& bytes)
{
    const int ends = bytes.count('\n');
    return ends > 0 ? ends : 1;
}

// A console that answers so cannot be written any more; other errors (a full disk under a file) may pass.
bool isLasting(int error)
{
    return error == EPIPE || error == EBADF || error == EIO || error == ENXIO || error == EINVAL;
}

} // namespace

struct ConsoleWriter::State
{
    int fd = -1;
    QString name;
    Reporter report;
    Clock clock;

    std::mutex mutex;
    std::condition_variable wake; // lines came, or the writer is to end
    std::condition_variable idle; // the queue ran empty, or the thread ended
    std::deque<QByteArray> queue;
    int queuedLines = 0;
    int queuedBytes = 0;
    bool writing = false;
    bool stop = false;
    bool finished = false;

    qint64 unreported = 0;
    bool reportedBefore = false;
    qint64 lastReportMs = 0;
    // The last write was taken in full: with nothing waiting, the console has caught up.
    bool lastWriteTaken = true;
    bool closed = false;
    int closedError = 0;
    bool closedReported = false;

    // Queued entries plus the one being written, for isIdle() in signal handlers.
    std::atomic<int> busy { 0 };
    // Held while a report runs; the destructor takes it so that no report runs after it.
    std::mutex reportMutex;

    void updateBusy() { busy.store(int(queue.size()) + (writing ? 1 : 0)); }

    void dropQueue()
    {
        queue.clear();
        queuedLines = 0;
        queuedBytes = 0;
        updateBusy();
    }

    // Whether a report is due now; the caller holds the mutex.
    bool reportDue()
    {
        if (closed)
            return !closedReported;
        if (unreported == 0)
            return false;
        const bool caughtUp = queue.empty() && !writing && lastWriteTaken;
        return !reportedBefore || caughtUp || clock() - lastReportMs >= kReportIntervalMs;
    }

    // The report due now, if any; the caller holds the mutex.
    QString takeReport()
    {
        if (!reportDue())
            return QString();
        if (closed) {
            closedReported = true;
            unreported = 0;
            return QStringLiteral("Console output ends: %1 cannot be written (%2)")
                .arg(name, qt_error_string(closedError));
        }
        const qint64 now = clock();
        const QString text = QStringLiteral("Console output dropped: %1 lines of %2 (the console took no more)")
                                 .arg(unreported)
                                 .arg(name);
        unreported = 0;
        reportedBefore = true;
        lastReportMs = now;
        return text;
    }
};

ConsoleWriter::ConsoleWriter(int fd, const QString& name, Reporter report, Clock clock)
    : m_state(std::make_shared<State>())
{
    m_state->fd = fd;
    m_state->name = name;
    m_state->report = std::move(report);
    m_state->clock = clock ? std::move(clock) : Clock(&SteadyClock::nowMs);
    std::thread(run, m_state).detach();
}

ConsoleWriter::~ConsoleWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stop = true;
    }
    m_state->wake.notify_all();
    // A report under way ends before this returns; none starts after.
    {
        std::lock_guard<std::mutex> reporting(m_state->reportMutex);
    }
    // A thread held in write(2) by a console that takes nothing keeps the state alive and ends
    // when the write does.
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->idle.wait_for(lock, std::chrono::milliseconds(kEndWaitMs), [this]() { return m_state->finished; });
}

bool ConsoleWriter::write(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return true;
    const int lines = lineCount(bytes);
    State& s = *m_state;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.stop || s.closed)
        return false;
    if (s.queuedLines + lines > kMaxLines || s.queuedBytes + bytes.size() > kMaxBytes) {
        s.unreported += lines;
        return false;
    }
    const bool wasEmpty = s.queue.empty();
    s.queue.push_back(bytes);
    s.queuedLines += lines;
    s.queuedBytes += bytes.size();
    s.updateBusy();
    if (wasEmpty)
        s.wake.notify_one();
    return true;
}

bool ConsoleWriter::flush(int timeoutMs)
{
    State& s = *m_state;
    std::unique_lock<std::mutex> lock(s.mutex);
    return s.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
        [&s]() { return (s.queue.empty() && !s.writing) || s.closed || s.finished; });
}

void ConsoleWriter::dropWaitingAndReport()
{
    State& s = *m_state;
    std::lock_guard<std::mutex> reporting(s.reportMutex);
    QString report;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.unreported += s.queuedLines;
        s.dropQueue();
        s.idle.notify_all();
        if (s.unreported > 0 || (s.closed && !s.closedReported)) {
            s.reportedBefore = false; // due now
            report = s.takeReport();
        }
    }
    if (!report.isEmpty())
        s.report(report);
}

bool ConsoleWriter::isIdle() const { return m_state->busy.load() == 0; }

int ConsoleWriter::fd() const { return m_state->fd; }

qint64 ConsoleWriter::unreportedDrops() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->unreported;
}

void ConsoleWriter::run(const std::shared_ptr<State>& state)
{
    State& s = *state;
    // A console whose reader has gone answers EPIPE here instead of ending the program.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    pthread_setname_np(pthread_self(), "Console writer");

    std::unique_lock<std::mutex> lock(s.mutex);
    while (!s.stop) {
        if (s.reportDue()) {
            // Taken and made under the report lock: whoever takes that lock next (the end of the
            // program, the destructor) finds it made.
            lock.unlock();
            {
                std::lock_guard<std::mutex> reporting(s.reportMutex);
                lock.lock();
                const QString report = s.stop ? QString() : s.takeReport();
                lock.unlock();
                if (!report.isEmpty())
                    s.report(report);
            }
            lock.lock();
            continue;
        }
        if (s.queue.empty() || s.closed) {
            // Drops not reported yet wait for their time; the clock is looked at every poll period.
            if (s.unreported > 0 && !s.closed)
                s.wake.wait_for(lock, std::chrono::milliseconds(kPollMs));
            else
                s.wake.wait(lock,
                    [&s]() { return s.stop || (!s.queue.empty() && !s.closed) || (s.closed && !s.closedReported); });
            continue;
        }

        // Written only once the console takes something: while it takes nothing, the thread looks
        // again every poll period, so that the drops are reported in time. The console's file
        // description is shared with the terminal, the shell and whatever else writes there, so it
        // is not made non-blocking, which would change it for all of them; a write the console
        // takes only in part may still wait, here on this thread alone.
        lock.unlock();
        pollfd ready { s.fd, POLLOUT, 0 };
        const int polled = ::poll(&ready, 1, kPollMs);
        lock.lock();
        if (polled == 0 || (polled < 0 && errno == EINTR) || s.queue.empty() || s.closed)
            continue;

        QByteArray batch;
        while (!s.queue.empty() && (batch.isEmpty() || batch.size() + s.queue.front().size() <= kBatchBytes)) {
            const QByteArray& front = s.queue.front();
            batch += front;
            s.queuedLines -= lineCount(front);
            s.queuedBytes -= front.size();
            s.queue.pop_front();
        }
        s.writing = true;
        s.updateBusy();
        lock.unlock();

        int error = 0;
        int written = 0;
        while (written < batch.size()) {
            const ssize_t n = ::write(s.fd, batch.constData() + written, size_t(batch.size() - written));
            if (n > 0) {
                written += int(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            error = n < 0 ? errno : EAGAIN;
            break;
        }

        lock.lock();
        s.writing = false;
        s.lastWriteTaken = error == 0;
        const bool notTaken = error == EAGAIN || error == EWOULDBLOCK;
        if (notTaken) {
            // Another program made the shared description non-blocking: what was not taken waits
            // for the next turn.
            const QByteArray rest = batch.mid(written);
            s.queue.push_front(rest);
            s.queuedLines += lineCount(rest);
            s.queuedBytes += rest.size();
        } else if (error != 0 && isLasting(error)) {
            s.closed = true;
            s.closedError = error;
            s.dropQueue();
        } else if (error != 0) {
            s.unreported += lineCount(batch.mid(written));
        }
        s.updateBusy();
        if (s.queue.empty() || s.closed)
            s.idle.notify_all();
        if (notTaken)
            s.wake.wait_for(lock, std::chrono::milliseconds(20));
    }
    lock.unlock();

    ::close(s.fd);
    lock.lock();
    s.finished = true;
    s.idle.notify_all();
}

} // namespace Vl::Tavix3::UI
