#pragma once

#include <QString>

namespace TestSupport {

// A file that a holder keeps to itself while the object lives, as a file server keeps a file that
// someone else writes: opening it, for reading or for writing, waits until release() (or, at the
// latest, the kernel's lease-break time, /proc/sys/fs/lease-break-time). Looking at its details, its
// size or time, does not wait. The file must exist and be open nowhere else; taking the lease needs
// root or the file's owner.
class LeasedFile
{
public:
    explicit LeasedFile(const QString& path);
    ~LeasedFile();
    LeasedFile(const LeasedFile&) = delete;
    LeasedFile& operator=(const LeasedFile&) = delete;

    bool isHeld() const { return m_fd >= 0; }
    QString error() const { return m_error; }
    // Lets every open that waits go on.
    void release();

private:
    int m_fd = -1;
    QString m_error;
};

} // namespace TestSupport
