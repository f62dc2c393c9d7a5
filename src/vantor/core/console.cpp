#include "core/console.h"

#include "core/consolewriter.h"

#include <QDebug>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Vl::Tavix3::UI {

namespace {

// A piece of a line without its end is handed on after this long without more.
constexpr int kPieceWaitMs = 200;
// Bytes read from the pipes at a time; longer lines are handed on in pieces of this size.
constexpr int kReadBytes = 4096;
// The consoles get this long to take what waits when the process exits.
constexpr int kExitFlushMs = 500;

// No writer made yet: the streams are still the process's own descriptors.
constexpr int kNotMade = -2;

std::atomic<ConsoleWriter*> s_writers[2] = { { nullptr }, { nullptr } };
std::atomic<int> s_descriptors[2] = { { kNotMade }, { kNotMade } };
std::atomic<bool> s_captured { false };
// The reading ends of the pipes behind the descriptors 1 and 2.
int s_pipes[2] = { -1, -1 };
// The reader has taken bytes from a pipe and not yet handed them on, or holds a piece of a line.
std::atomic<bool> s_readerBusy { false };
std::atomic<bool> s_pieceHeld { false };

void report(const QString& text) { qWarning().noquote() << text; }

bool sameFile(int first, int second)
{
    struct stat a = {};
    struct stat b = {};
    return ::fstat(first, &a) == 0 && ::fstat(second, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

timespec monotonicNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

long long elapsedMs(const timespec& since)
{
    const timespec now = monotonicNow();
    return (now.tv_sec - since.tv_sec) * 1000LL + (now.tv_nsec - since.tv_nsec) / 1000000LL;
}

// The reader has handed on all that was written to the descriptors 1 and 2 so far.
bool readerIdle()
{
    if (s_readerBusy.load() || s_pieceHeld.load())
        return false;
    for (int stream : { Console::Output, Console::Error }) {
        int waiting = 0;
        if (s_pipes[stream] >= 0 && ::ioctl(s_pipes[stream], FIONREAD, &waiting) == 0 && waiting > 0)
            return false;
    }
    return true;
}

bool everythingWritten()
{
    if (!readerIdle())
        return false;
    for (int stream : { Console::Output, Console::Error }) {
        const ConsoleWriter* writer = s_writers[stream].load();
        if (writer && !writer->isIdle())
            return false;
    }
    return true;
}

// Waits, in steps that are safe in a signal handler, until done() holds or timeoutMs have passed.
template <typename Done> void waitUntil(Done done, const timespec& start, int timeoutMs)
{
    while (!done() && elapsedMs(start) < timeoutMs) {
        const timespec step { 0, 5 * 1000 * 1000 };
        ::nanosleep(&step, nullptr);
    }
}

void flushAtExit()
{
    const timespec start = monotonicNow();
    waitUntil(readerIdle, start, kExitFlushMs);
    ConsoleWriter* output = s_writers[Console::Output].load();
    ConsoleWriter* error = s_writers[Console::Error].load();
    if (output)
        output->flush(int(std::max(0LL, kExitFlushMs - elapsedMs(start))));
    if (error && error != output)
        error->flush(int(std::max(0LL, kExitFlushMs - elapsedMs(start))));
}

// The writers, made once on the descriptors 1 and 2 as they are at that moment; they live as long
// as the process.
bool makeWriters()
{
    const int output = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int error = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    ConsoleWriter* outputWriter = nullptr;
    ConsoleWriter* errorWriter = nullptr;
    // One writer when both lead to the same place keeps their lines in the order they were written.
    if (output >= 0 && error >= 0 && sameFile(output, error)) {
        ::close(error);
        outputWriter = errorWriter = new ConsoleWriter(output, QStringLiteral("standard output and error"), report);
    } else {
        if (output >= 0)
            outputWriter = new ConsoleWriter(output, QStringLiteral("standard output"), report);
        if (error >= 0)
            errorWriter = new ConsoleWriter(error, QStringLiteral("standard error"), report);
    }
    s_writers[Console::Output] = outputWriter;
    s_writers[Console::Error] = errorWriter;
    s_descriptors[Console::Output] = outputWriter ? outputWriter->fd() : -1;
    s_descriptors[Console::Error] = errorWriter ? errorWriter->fd() : -1;
    std::atexit(flushAtExit);
    return true;
}

void ensureWriters()
{
    static const bool made = makeWriters();
    (void)made;
}

// Moves a descriptor above 2, so that a pipe made while 1 or 2 is closed does not take its place.
int aboveStandard(int fd)
{
    if (fd > STDERR_FILENO)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

// Hands on the whole lines of piece, and the rest when it is long or when force is set.
void handOn(Console::Stream stream, QByteArray& piece, bool force)
{
    const int end = piece.lastIndexOf('\n');
    ConsoleWriter* writer = s_writers[stream].load();
    if (end >= 0) {
        if (writer)
            writer->write(piece.left(end + 1));
        piece.remove(0, end + 1);
    }
    if (!piece.isEmpty() && (force || piece.size() >= kReadBytes)) {
        if (writer)
            writer->write(piece);
        piece.clear();
    }
}

// The thread that empties the pipes behind the descriptors 1 and 2 as fast as anything writes
// there; only the writers wait for the consoles.
void readPipes()
{
    pthread_setname_np(pthread_self(), "Console reader");
    QByteArray pieces[2];
    pollfd ready[2] = { { s_pipes[Console::Output], POLLIN, 0 }, { s_pipes[Console::Error], POLLIN, 0 } };
    char buffer[kReadBytes];
    for (;;) {
        const bool holding = !pieces[0].isEmpty() || !pieces[1].isEmpty();
        const int polled = ::poll(ready, 2, holding ? kPieceWaitMs : -1);
        if (polled < 0) {
            if (errno != EINTR)
                std::this_thread::sleep_for(std::chrono::milliseconds(kPieceWaitMs));
            continue;
        }
        s_readerBusy = true;
        for (int stream : { Console::Output, Console::Error }) {
            if (polled == 0) {
                handOn(Console::Stream(stream), pieces[stream], true);
                continue;
            }
            if (ready[stream].fd < 0 || ready[stream].revents == 0)
                continue;
            for (;;) {
                const ssize_t got = ::read(ready[stream].fd, buffer, sizeof(buffer));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got == 0)
                    ready[stream].fd = -1; // every writing end closed: nothing comes any more
                if (got <= 0)
                    break;
                pieces[stream].append(buffer, int(got));
                handOn(Console::Stream(stream), pieces[stream], false);
            }
        }
        // In this order: never both clear while a piece is still held.
        s_pieceHeld = !pieces[0].isEmpty() || !pieces[1].isEmpty();
        s_readerBusy = false;
    }
}

} // namespace

void Console::capture()
{
    if (s_captured.exchange(true))
        return;
    ensureWriters();
    for (int stream : { Output, Error }) {
        int ends[2] = { -1, -1 };
        if (::pipe2(ends, O_CLOEXEC) != 0)
            continue;
        const int readEnd = aboveStandard(ends[0]);
        const int writeEnd = aboveStandard(ends[1]);
        if (readEnd < 0 || writeEnd < 0) {
            ::close(readEnd);
            ::close(writeEnd);
            continue;
        }
        ::fcntl(readEnd, F_SETFL, O_NONBLOCK);
        // The standard descriptors stay open across exec, as they were.
        ::dup2(writeEnd, stream == Output ? STDOUT_FILENO : STDERR_FILENO);
        ::close(writeEnd);
        s_pipes[stream] = readEnd;
    }
    std::thread(readPipes).detach();
}

void Console::write(Stream stream, const QByteArray& line)
{
    ensureWriters();
    if (ConsoleWriter* writer = s_writers[stream].load())
        writer->write(line);
}

void Console::finish(int timeoutMs)
{
    ensureWriters();
    const timespec start = monotonicNow();
    // What was written straight to the descriptors reaches the writers first.
    waitUntil(readerIdle, start, timeoutMs);
    ConsoleWriter* output = s_writers[Output].load();
    ConsoleWriter* error = s_writers[Error].load();
    for (ConsoleWriter* writer : { output, error == output ? nullptr : error }) {
        if (!writer)
            continue;
        writer->flush(int(std::max(0LL, timeoutMs - elapsedMs(start))));
        writer->dropWaitingAndReport();
    }
}

void Console::waitWritten(int timeoutMs) { waitUntil(everythingWritten, monotonicNow(), timeoutMs); }

int Console::descriptor(Stream stream)
{
    const int fd = s_descriptors[stream].load();
    if (fd != kNotMade)
        return fd;
    return stream == Output ? STDOUT_FILENO : STDERR_FILENO;
}

} // namespace Vl::Tavix3::UI
