#pragma once

#include <QString>

namespace TestSupport {

// A file that nobody can remove or rename while the object lives, not even root, whom file modes do
// not stop: the file is mounted over itself, and a mount point stays where it is. It can still be read
// and written. The mount is made in the test program's own mount namespace (see privateMountsError),
// which the programs it starts share, so nothing outside the test sees it, and it goes with the
// program whatever happens to the test.
class PinnedFile
{
public:
    explicit PinnedFile(const QString& path);
    ~PinnedFile();
    PinnedFile(const PinnedFile&) = delete;
    PinnedFile& operator=(const PinnedFile&) = delete;

    // False when the file could not be pinned (the process may not mount): why is in error().
    bool isPinned() const { return m_pinned; }
    QString error() const { return m_error; }
    // Frees the file before the end of the object's life.
    void release();

private:
    QString m_path;
    bool m_pinned = false;
    QString m_error;
};

} // namespace TestSupport
