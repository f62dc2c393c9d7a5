/*
 * Mounts a FUSE file system on a folder that mirrors a sibling ".backing" folder, so tests can
 * make file calls on it hang on demand. The constructor creates the backing folder, builds the
 * FUSE instance with the operations table below, mounts it and starts a thread running serve().
 * Each operation except release and init first passes through hold(), which keeps the loop thread
 * waiting while the folder is blocked and sets holding so a test can see the stuck call through
 * holdsACall(). Because the loop serves one call at a time, a held call also delays every call
 * behind it. The destructor releases first, then stops the loop, unmounts and destroys.
 */
#include "testsupport/blockingfolder.h"

#include "testsupport/testmain.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

#define FUSE_USE_VERSION 31
#include <fuse.h>
#include <fuse_lowlevel.h>

namespace TestSupport {

// The file system behind the folder.
struct BlockingFolderServer
{
    // Backing folder path in encoded bytes, with no trailing slash; real() appends the FUSE path,
    // so "/a" under "/tmp/x.backing" becomes "/tmp/x.backing/a".
    std::string backing;
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool blocked = false;
    bool holding = false;
    struct fuse* fuse = nullptr;
    bool mounted = false;
    int stopEvent = -1;
    std::thread loop;

    std::string real(const char* path) const { return backing + path; }

    // At the start of every call: a blocked folder holds it until released.
    void hold()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Records whether this call will wait, read under the same mutex by holdsACall(); it is
        // false when the folder was not blocked on arrival.
        holding = blocked;
        changed.notify_all();
        // The predicate returns at once when not blocked and guards against spurious wakeups.
        changed.wait(lock, [this] { return !blocked; });
        holding = false;
    }

    // Takes one call after the other from the kernel, on the loop's thread, until stopped.
    void serve()
    {
        fuse_session* session = fuse_get_session(fuse);
        const int device = fuse_session_fd(session);
        fuse_buf buffer {};
        while (!fuse_session_exited(session)) {
            // The device and the stop eventfd are polled together, with no timeout, so the
            // destructor can end the loop even when no call arrives.
            pollfd waiting[2] = { { device, POLLIN, 0 }, { stopEvent, POLLIN, 0 } };
            if (::poll(waiting, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            // A readable stop event, or an error or hangup on the device after unmounting, ends
            // serving.
            if (waiting[1].revents != 0 || (waiting[0].revents & (POLLERR | POLLHUP)) != 0)
                break;
            // The buffer is reused across calls and freed once after the loop.
            const int received = fuse_session_receive_buf(session, &buffer);
            if (received == -EINTR || received == -EAGAIN)
                continue;
            if (received <= 0)
                break;
            fuse_session_process_buf(session, &buffer);
        }
        std::free(buffer.mem);
    }
};

namespace {

// private_data is the server pointer given to fuse_new and returned again by fsInit.
BlockingFolderServer& server() { return *static_cast<BlockingFolderServer*>(fuse_get_context()->private_data); }

// Each call is held while the folder is blocked, then handed on to the backing folder.
std::string held(const char* path)
{
    BlockingFolderServer& s = server();
    s.hold();
    return s.real(path);
}

// Turns the system call convention into FUSE's: 0 on success, otherwise -errno, so a failing mkdir
// with EEXIST returns -EEXIST.
int result(int value) { return value < 0 ? -errno : 0; }

void* fsInit(fuse_conn_info*, fuse_config* config)
{
    // Every call reaches the file system: nothing is answered from the kernel's caches.
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    // Reads and writes bypass the page cache, so each one reaches fsRead or fsWrite and can be
    // held.
    config->direct_io = 1;
    return fuse_get_context()->private_data;
}

int fsGetattr(const char* path, struct stat* status, fuse_file_info* file)
{
    const std::string real = held(path);
    // With an open file the stat comes from its descriptor; otherwise lstat does not follow
    // symlinks.
    return result(file ? ::fstat(int(file->fh), status) : ::lstat(real.c_str(), status));
}

int fsAccess(const char* path, int mask) { return result(::access(held(path).c_str(), mask)); }

int fsReaddir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    DIR* dir = ::opendir(held(path).c_str());
    if (!dir)
        return -errno;
    while (dirent* entry = ::readdir(dir)) {
        struct stat status
        {
        };
        status.st_ino = entry->d_ino;
        // Directory entry types are the file type bits shifted down by 12, so DT_DIR 4 becomes
        // S_IFDIR 0040000.
        status.st_mode = mode_t(entry->d_type) << 12;
        // A nonzero return means the kernel's buffer is full; offset 0 hands the whole listing
        // over in one pass.
        if (fill(buffer, entry->d_name, &status, 0, fuse_fill_dir_flags(0)) != 0)
            break;
    }
    ::closedir(dir);
    return 0;
}

int fsMkdir(const char* path, mode_t mode) { return result(::mkdir(held(path).c_str(), mode)); }
int fsRmdir(const char* path) { return result(::rmdir(held(path).c_str())); }
int fsUnlink(const char* path) { return result(::unlink(held(path).c_str())); }

int fsRename(const char* from, const char* to, unsigned int flags)
{
    // Rename flags such as no-replace or exchange are refused.
    if (flags != 0)
        return -EINVAL;
    const std::string realFrom = held(from);
    // Only the source path goes through hold(), so the call is held once.
    return result(::rename(realFrom.c_str(), server().real(to).c_str()));
}

int fsChmod(const char* path, mode_t mode, fuse_file_info*) { return result(::chmod(held(path).c_str(), mode)); }

int fsChown(const char* path, uid_t user, gid_t group, fuse_file_info*)
{
    return result(::lchown(held(path).c_str(), user, group));
}

int fsTruncate(const char* path, off_t size, fuse_file_info* file)
{
    const std::string real = held(path);
    return result(file ? ::ftruncate(int(file->fh), size) : ::truncate(real.c_str(), size));
}

int fsUtimens(const char* path, const timespec times[2], fuse_file_info*)
{
    return result(::utimensat(AT_FDCWD, held(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int fsCreate(const char* path, mode_t mode, fuse_file_info* file)
{
    const int fd = ::open(held(path).c_str(), file->flags, mode);
    if (fd < 0)
        return -errno;
    // The backing descriptor is kept in fh for read, write, flush, fsync and release.
    file->fh = uint64_t(fd);
    return 0;
}

int fsOpen(const char* path, fuse_file_info* file)
{
    const int fd = ::open(held(path).c_str(), file->flags);
    if (fd < 0)
        return -errno;
    file->fh = uint64_t(fd);
    return 0;
}

int fsRead(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info* file)
{
    // Called only for the hold; the path itself is unused because the descriptor is already open.
    held(path);
    const ssize_t read = ::pread(int(file->fh), buffer, size, offset);
    return read < 0 ? -errno : int(read);
}

int fsWrite(const char* path, const char* buffer, size_t size, off_t offset, fuse_file_info* file)
{
    held(path);
    const ssize_t written = ::pwrite(int(file->fh), buffer, size, offset);
    return written < 0 ? -errno : int(written);
}

int fsStatfs(const char* path, struct statvfs* status) { return result(::statvfs(held(path).c_str(), status)); }

// A close of the file: what the process that closes it waits for.
int fsFlush(const char* path, fuse_file_info* file)
{
    held(path);
    // Flush can run more than once per open file, so closing a duplicate reports close errors
    // while fh stays open until release.
    return result(::close(::dup(int(file->fh))));
}

// Not held, so closing the backing descriptor never waits on a blocked folder.
int fsRelease(const char*, fuse_file_info* file)
{
    ::close(int(file->fh));
    return 0;
}

int fsFsync(const char* path, int dataOnly, fuse_file_info* file)
{
    held(path);
    return result(dataOnly ? ::fdatasync(int(file->fh)) : ::fsync(int(file->fh)));
}

fuse_operations operations()
{
    fuse_operations ops {};
    ops.init = fsInit;
    ops.getattr = fsGetattr;
    ops.access = fsAccess;
    ops.readdir = fsReaddir;
    ops.mkdir = fsMkdir;
    ops.rmdir = fsRmdir;
    ops.unlink = fsUnlink;
    ops.rename = fsRename;
    ops.chmod = fsChmod;
    ops.chown = fsChown;
    ops.truncate = fsTruncate;
    ops.utimens = fsUtimens;
    ops.create = fsCreate;
    ops.open = fsOpen;
    ops.read = fsRead;
    ops.write = fsWrite;
    ops.statfs = fsStatfs;
    ops.flush = fsFlush;
    ops.release = fsRelease;
    ops.fsync = fsFsync;
    return ops;
}

} // namespace

// Each failed step sets m_error and returns, leaving the later fields unset; the destructor cleans
// up only what was set.
BlockingFolder::BlockingFolder(const QString& folder)
    : m_folder(folder)
    , m_server(std::make_unique<BlockingFolderServer>())
{
    m_error = mountFolderError(folder);
    if (!m_error.isEmpty())
        return;
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_error = systemError(QStringLiteral("/dev/fuse"));
        return;
    }
    // The backing folder sits next to the mount point, named after it with ".backing" appended.
    const QString backing = folder + QStringLiteral(".backing");
    if (!QDir().mkpath(backing)) {
        m_error = QStringLiteral("cannot create ") + backing;
        return;
    }
    m_server->backing = QFile::encodeName(backing).toStdString();
    m_server->stopEvent = ::eventfd(0, EFD_CLOEXEC);
    char name[] = "blockingfolder";
    char* arguments[] = { name, nullptr };
    // fuse_new gets only a program name as its argument list.
    fuse_args args = FUSE_ARGS_INIT(1, arguments);
    const fuse_operations ops = operations();
    m_server->fuse = fuse_new(&args, &ops, sizeof(ops), m_server.get());
    // The eventfd is checked only here, so a FUSE instance made before that check is still
    // destroyed by the destructor.
    if (!m_server->fuse || m_server->stopEvent < 0) {
        m_error = QStringLiteral("cannot make a FUSE file system");
        return;
    }
    if (fuse_mount(m_server->fuse, QFile::encodeName(folder).constData()) != 0) {
        m_error = QStringLiteral("cannot mount a FUSE file system on ") + folder;
        return;
    }
    m_server->mounted = true;
    BlockingFolderServer* server = m_server.get();
    // The thread keeps a raw pointer; m_server outlives it because the destructor joins before
    // anything is freed.
    m_server->loop = std::thread([server] { server->serve(); });
}

BlockingFolder::~BlockingFolder()
{
    // A call held on the loop thread would never return, and join would hang, unless the folder is
    // released first.
    release();
    if (m_server->loop.joinable()) {
        const uint64_t stop = 1;
        (void)::write(m_server->stopEvent, &stop, sizeof(stop));
        m_server->loop.join();
    }
    // Unmounting comes after the loop has stopped.
    if (m_server->mounted)
        fuse_unmount(m_server->fuse);
    if (m_server->fuse)
        fuse_destroy(m_server->fuse);
    if (m_server->stopEvent >= 0)
        ::close(m_server->stopEvent);
}

bool BlockingFolder::isMounted() const { return m_server->mounted; }

void BlockingFolder::block()
{
    std::lock_guard<std::mutex> lock(m_server->mutex);
    // Only calls reaching hold() from now on wait; one already past it finishes, and no notify is
    // needed since waiters only wait for release.
    m_server->blocked = true;
}

void BlockingFolder::release()
{
    std::lock_guard<std::mutex> lock(m_server->mutex);
    m_server->blocked = false;
    // Wakes every call waiting in hold().
    m_server->changed.notify_all();
}

bool BlockingFolder::holdsACall() const
{
    std::lock_guard<std::mutex> lock(m_server->mutex);
    return m_server->holding;
}

} // namespace TestSupport
