#include "testsupport/pinnedfile.h"

#include "testsupport/testmain.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace TestSupport {

namespace {

QString lastError(const char* what)
{
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(strerror(errno)));
}

} // namespace

PinnedFile::PinnedFile(const QString& path)
    : m_path(path)
{
    m_error = privateMountsError();
    if (!m_error.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(m_path);
    if (::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) != 0) {
        m_error = lastError("cannot mount the file over itself");
        return;
    }
    m_pinned = true;
}

PinnedFile::~PinnedFile() { release(); }

void PinnedFile::release()
{
    if (!m_pinned)
        return;
    ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    m_pinned = false;
}

} // namespace TestSupport
