#pragma once

#include <QString>

#include <memory>

namespace TestSupport {

struct BlockingFolderServer;

// A folder that answers as any other until block(), and from then on holds every call on it, as a
// network mount whose server stopped answering: opening, reading, writing and closing a file in it,
// listing it, a file's details. release() lets the calls held, and every later one, go on. It is a
// file system of the test program's own (FUSE, served by a thread of the test program through
// libfuse3) that hands every call on to a folder beside it ("<folder>.backing"). It needs root, a
// mount namespace of the test program's own (see privateMountsError), which the programs it starts
// share, and the kernel's FUSE device; elsewhere nothing is mounted and error() says why. The folder
// is released and unmounted with the object.
class BlockingFolder
{
public:
    explicit BlockingFolder(const QString& folder);
    ~BlockingFolder();
    BlockingFolder(const BlockingFolder&) = delete;
    BlockingFolder& operator=(const BlockingFolder&) = delete;

    bool isMounted() const;
    QString error() const { return m_error; }
    QString folder() const { return m_folder; }

    // Every call on the folder from now on waits until release().
    void block();
    void release();
    // Whether a call waits now (one at a time reaches the file system; the others queue before it).
    bool holdsACall() const;

private:
    QString m_folder;
    QString m_error;
    std::unique_ptr<BlockingFolderServer> m_server;
};

} // namespace TestSupport
