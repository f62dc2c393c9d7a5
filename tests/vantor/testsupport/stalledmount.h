#pragma once

#include <QString>

namespace TestSupport {

// A file system on a folder whose server never answers while the object lives, as a network mount
// whose server went away: everything that looks into the folder waits (listing it, a file's details,
// opening a file, the size of the drive, which every listing of the mounted volumes asks). release()
// ends the file system's connection, and every wait ends with an error; the folder is unmounted with
// the object. It needs root, a mount namespace of the test program's own (see privateMountsError),
// which the programs it starts share, and the kernel's FUSE device; elsewhere nothing is mounted and
// error() says why. Nothing but the kernel is involved: no FUSE library or helper program.
class StalledMount
{
public:
    explicit StalledMount(const QString& folder);
    ~StalledMount();
    StalledMount(const StalledMount&) = delete;
    StalledMount& operator=(const StalledMount&) = delete;

    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString folder() const { return m_folder; }
    // Ends the connection: what waits on the folder goes on, with an error.
    void release();

private:
    QString m_folder;
    QString m_error;
    int m_device = -1;
    bool m_mounted = false;
};

} // namespace TestSupport
