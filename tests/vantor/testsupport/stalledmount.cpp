#include "testsupport/stalledmount.h"

#include "testsupport/testmain.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace TestSupport {

StalledMount::StalledMount(const QString& folder)
    : m_folder(folder)
{
    m_error = mountFolderError(folder);
    if (!m_error.isEmpty())
        return;
    m_device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (m_device < 0) {
        m_error = systemError(QStringLiteral("/dev/fuse"));
        return;
    }
    // The kernel's first request, which opens the connection, is never read, let alone answered:
    // every request after it waits for it.
    const QByteArray options
        = "fd=" + QByteArray::number(m_device) + ",rootmode=40000,user_id=0,group_id=0,allow_other";
    // Named like a network share, which listings of the drives look into (they pass over file
    // systems whose source is no path).
    if (::mount("//stalled-server/share", QFile::encodeName(folder).constData(), "fuse", MS_NOSUID | MS_NODEV,
            options.constData())
        != 0) {
        m_error = systemError(QStringLiteral("mount"));
        ::close(m_device);
        m_device = -1;
        return;
    }
    m_mounted = true;
}

StalledMount::~StalledMount()
{
    release();
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void StalledMount::release()
{
    // Closing the device ends the connection, and with it every request that waits.
    if (m_device >= 0) {
        ::close(m_device);
        m_device = -1;
    }
}

} // namespace TestSupport
