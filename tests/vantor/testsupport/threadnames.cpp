/*
 * Lists this process's threads from /proc/self/task, each with the name its comm file holds, and
 * counts those whose name begins with a prefix cut to the 15 characters the kernel keeps.
 */
#include "testsupport/threadnames.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace TestSupport {

namespace {
// The kernel keeps a thread's name in 16 bytes, its end included.
constexpr int kNameLength = 15;
} // namespace

QList<RunningThread> runningThreads()
{
    QList<RunningThread> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        RunningThread thread;
        thread.id = id.toInt();
        QFile comm(tasks.filePath(id + QStringLiteral("/comm")));
        // An unreadable comm file leaves the name empty; the thread is still listed.
        if (comm.open(QIODevice::ReadOnly))
            thread.name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        threads << thread;
    }
    return threads;
}

bool isNamed(const QString& kernelName, const QString& prefix)
{
    // A prefix of 20 characters matches by its first 15, as that is all the kernel stored of the
    // name.
    return kernelName.startsWith(prefix.left(kNameLength));
}

int threadsNamed(const QString& prefix)
{
    const QList<RunningThread> threads = runningThreads();
    return int(std::count_if(threads.begin(), threads.end(),
        [&prefix](const RunningThread& thread) { return isNamed(thread.name, prefix); }));
}

} // namespace TestSupport
