#include "testsupport/pinnedfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace TestSupport {

namespace {

QString lastError(const char* what)
{
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(strerror(errno)));
}

} // namespace

bool PinnedFile::isolateMounts(QString* error)
{
    static bool isolated = false;
    if (isolated)
        return true;
    // The mounts of the new namespace are made private first: a mount made here must not reach the
    // namespace the test was started in.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        if (error)
            *error = lastError("no mount namespace of the test's own");
        return false;
    }
    isolated = true;
    return true;
}

PinnedFile::PinnedFile(const QString& path)
    : m_path(path)
{
    if (!isolateMounts(&m_error))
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
