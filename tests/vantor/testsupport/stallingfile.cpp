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

StallingFile::StallingFile(const QString& path)
    : m_path(path)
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
    ::unlink(QFile::encodeName(m_pipe).constData());
}

void StallingFile::answer() const
{
    // A writer that comes and goes ends every open that waits for one; the readers then see the end.
    const int fd = ::open(QFile::encodeName(m_pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
}

} // namespace TestSupport
