/*
 * Mounts a tmpfs limited to the given size on the folder, once mountFolderError has nothing
 * against it, and detaches it when the object goes. fill() appends to one filler file until a
 * write fails, and makeRoom() deletes that file. Both work inside the mounted folder, so they mean
 * something only while isMounted().
 */
#include "testsupport/smalldisk.h"

#include "testsupport/testmain.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace TestSupport {

namespace {
QString fillerPath(const QString& folder) { return folder + QStringLiteral("/filler"); }
} // namespace

SmallDisk::SmallDisk(const QString& folder, int kilobytes)
    : m_folder(folder)
{
    m_error = mountFolderError(folder);
    if (!m_error.isEmpty())
        return;
    // For example, 64 kilobytes give the mount option size=64k.
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
        != 0) {
        m_error = systemError(QStringLiteral("mount"));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallDisk::fill()
{
    // Plain write(2) in small pieces, so that the last partly free block is taken too.
    const int fd = ::open(QFile::encodeName(fillerPath(m_folder)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // When the filler cannot be created, nothing is written and fill() reports failure.
    if (fd < 0)
        return false;
    const QByteArray chunk(64, 'x');
    bool full = false;
    for (;;) {
        const ssize_t written = ::write(fd, chunk.constData(), size_t(chunk.size()));
        if (written > 0)
            continue;
        // True only when a write failed with ENOSPC; a write of zero bytes or any other error
        // makes fill() return false.
        full = written < 0 && errno == ENOSPC;
        break;
    }
    ::close(fd);
    return full;
}

// False when there is no filler to remove, as before any fill().
bool SmallDisk::makeRoom() { return QFile::remove(fillerPath(m_folder)); }

} // namespace TestSupport
