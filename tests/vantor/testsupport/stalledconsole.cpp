#include "testsupport/stalledconsole.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace TestSupport {

StalledConsole::StalledConsole(Kind kind)
    : m_kind(kind)
{
    if (kind == PausedTerminal) {
        m_readFd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_readFd < 0 || ::grantpt(m_readFd) != 0 || ::unlockpt(m_readFd) != 0) {
            m_error = QStringLiteral("no terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_path = QString::fromLocal8Bit(::ptsname(m_readFd));
        // Held open so that the terminal stays while the program comes and goes, and so that its
        // output can be paused and resumed from here.
        m_keptFd = ::open(::ptsname(m_readFd), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_keptFd < 0) {
            m_error = QStringLiteral("terminal %1 not opened").arg(m_path);
            return;
        }
    } else {
        int ends[2] = { -1, -1 };
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            m_error = QStringLiteral("no pipe");
            return;
        }
        m_readFd = ends[0];
        m_keptFd = ends[1];
        if (::fcntl(m_keptFd, F_SETPIPE_SZ, 4096) < 0) {
            m_error = QStringLiteral("pipe not made 4 KiB: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        // Opened anew by the program's start: a description of its own on the same pipe, blocking
        // as a shell's pipe is.
        m_path = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(m_keptFd);
    }
    m_reader = std::thread([this]() { read(); });
}

StalledConsole::~StalledConsole()
{
    m_stop = true;
    if (m_reader.joinable())
        m_reader.join();
    if (m_keptFd >= 0)
        ::close(m_keptFd);
    if (m_readFd >= 0)
        ::close(m_readFd);
}

void StalledConsole::stall()
{
    if (m_kind == PausedTerminal) {
        ::tcflow(m_keptFd, TCOOFF);
        return;
    }
    m_reading = false;
    while (!m_readerPaused)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Full from the start, as after what the reader left unread: the program's next write waits.
    // (Made non-blocking on this side's description only: the program has one of its own.)
    ::fcntl(m_keptFd, F_SETFL, O_NONBLOCK);
    const QByteArray filler(4096, '.');
    while (::write(m_keptFd, filler.constData(), size_t(filler.size())) > 0) { }
}

void StalledConsole::resume()
{
    if (m_kind == PausedTerminal)
        ::tcflow(m_keptFd, TCOON);
    else
        m_reading = true;
}

QByteArray StalledConsole::text() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
}

void StalledConsole::read()
{
    char buffer[4096];
    while (!m_stop) {
        m_readerPaused = !m_reading;
        if (!m_reading) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        pollfd ready { m_readFd, POLLIN, 0 };
        if (::poll(&ready, 1, 20) <= 0)
            continue;
        const ssize_t got = ::read(m_readFd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // The terminal's master reads EIO while no program has its other side open.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text.append(buffer, int(got));
    }
}

} // namespace TestSupport
