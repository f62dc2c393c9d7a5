/*
 * The constructor bind-mounts the file onto itself, and release(), which the destructor also
 * calls, detaches that mount; m_pinned keeps release() from unmounting twice.
 */
#include "testsupport/pinnedfile.h"

#include "testsupport/testmain.h"

#include <QFile>

#include <sys/mount.h>

namespace TestSupport {

PinnedFile::PinnedFile(const QString& path)
    : m_path(path)
{
    // Mounting is tried only inside the program's private mount namespace; without one, the error
    // says why and nothing is mounted.
    m_error = privateMountsError();
    if (!m_error.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(m_path);
    if (::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) != 0) {
        m_error = systemError(QStringLiteral("cannot mount the file over itself"));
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
