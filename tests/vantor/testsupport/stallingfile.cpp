#include "testsupport/stallingfile.h"

#include "testsupport/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

StallingFile::StallingFile(const QString& path, Opener opener)
    : m_path(path)
    , m_opener(opener)
{
    const QString pipes = testRoot() + QStringLiteral("/stalling-pipes");
    QDir().mkpath(pipes);
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_pipe = pipes + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_inPlace = ::mkfifo(QFile::encodeName(m_pipe).constData(), 0600) == 0
        && ::symlink(QFile::encodeName(m_pipe).constData(), QFile::encodeName(m_path).constData()) == 0;
}

StallingFile::~StallingFile()
{
    ::unlink(QFile::encodeName(m_path).constData());
    answer();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_readingEnd >= 0)
            ::close(m_readingEnd);
        m_readingEnd = -1;
    }
    ::unlink(QFile::encodeName(m_pipe).constData());
}

void StallingFile::answer() const
{
    const QByteArray pipe = QFile::encodeName(m_pipe);
    if (m_opener == Opener::Reads) {
        // A writer that comes and goes ends every open that waits for one; the readers then see the end.
        const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // A reader that stays: the writers' opens go on, and what they write waits in the pipe. (On Linux
    // a pipe opened for reading and writing never waits for its other end.)
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_readingEnd < 0)
        m_readingEnd = ::open(pipe.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
}

QByteArray StallingFile::takeWritten() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray written;
    char buffer[4096];
    ssize_t got = 0;
    while (m_readingEnd >= 0 && (got = ::read(m_readingEnd, buffer, sizeof(buffer))) > 0)
        written.append(buffer, int(got));
    return written;
}

} // namespace TestSupport
