#include "testsupport/leasedfile.h"

#include "testsupport/testmain.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace TestSupport {

LeasedFile::LeasedFile(const QString& path)
{
    // The kernel tells the holder with SIGIO that someone waits; by default that signal ends a process.
    std::signal(SIGIO, SIG_IGN);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        m_error = systemError(QStringLiteral("open"));
        return;
    }
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) != 0) {
        m_error = systemError(QStringLiteral("lease"));
        ::close(fd);
        return;
    }
    m_fd = fd;
}

LeasedFile::~LeasedFile() { release(); }

void LeasedFile::release()
{
    if (m_fd < 0)
        return;
    ::fcntl(m_fd, F_SETLEASE, F_UNLCK);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace TestSupport
