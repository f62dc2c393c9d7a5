/*
 * Runs a job on a detached thread and waits for it up to the timeout, using a Call shared by both
 * sides so whichever finishes last frees it. When the deadline passes first, the folder's count in
 * the process-wide Stalls map rises, and later calls for that folder fail at once until the job's
 * thread ends and lowers the count again. Locks are always taken Call first, then Stalls.
 */
#include "core/boundedfilecall.h"

#include "core/exceptionhandler.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <atomic>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace Vl::Tavix3::UI {

namespace {

// The calls left running, by folder. Never destroyed: a call left running may end while the
// process exits.
struct Stalls
{
    QMutex mutex;
    QHash<QString, int> running;
};

std::atomic<int> s_timeoutMs { BoundedFileCall::kTimeoutMs };

Stalls& stalls()
{
    static Stalls* const instance = new Stalls;
    return *instance;
}

// One call, shared by its thread and the caller that waits for it.
struct Call
{
    QMutex mutex; // taken before the stalls' mutex
    QWaitCondition ended;
    bool done = false;
    bool leftRunning = false;
};

} // namespace

bool BoundedFileCall::isStalled(const QString& folder)
{
    Stalls& all = stalls();
    QMutexLocker locker(&all.mutex);
    return all.running.value(folder) > 0;
}

void BoundedFileCall::setTimeout(int ms) { s_timeoutMs = ms; }

bool BoundedFileCall::runBounded(const QString& folder, std::function<void()> job)
{
    // Read once, so the wait and the warning use the same value even if setTimeout runs meanwhile.
    const int timeoutMs = s_timeoutMs;
    if (isStalled(folder))
        return false;
    auto call = std::make_shared<Call>();
    try {
        std::thread([call, job = std::move(job), folder]() {
            pthread_setname_np(pthread_self(), "File call");
            try {
                job();
            } catch (const std::exception& e) {
                VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::BoundedFileCall::runBounded");
            }
            // done and leftRunning are both changed under this mutex, so either the waiter sees
            // done or this thread sees leftRunning: a raised count is lowered exactly once.
            QMutexLocker locker(&call->mutex);
            call->done = true;
            call->ended.wakeAll();
            if (call->leftRunning) {
                Stalls& all = stalls();
                QMutexLocker stallsLocker(&all.mutex);
                if (--all.running[folder] <= 0)
                    all.running.remove(folder);
                qInfo().noquote() << "Files of " + folder + " answer again";
            }
        }).detach();
    } catch (const std::system_error& e) {
        qWarning().noquote() << "Files of " + folder + " not read: no thread for the call (" + e.what() + ")";
        return false;
    }

    QMutexLocker locker(&call->mutex);
    const QDeadlineTimer deadline(timeoutMs);
    // wait returns false at the deadline; the loop re-waits after wake-ups that come before done
    // is set.
    while (!call->done && call->ended.wait(&call->mutex, deadline)) { }
    if (call->done)
        return true;
    call->leftRunning = true;
    {
        Stalls& all = stalls();
        QMutexLocker stallsLocker(&all.mutex);
        // Raised while still holding the Call mutex, in the agreed lock order, so the thread
        // cannot lower the count before it is raised.
        ++all.running[folder];
    }
    qWarning().noquote() << QStringLiteral("Files of %1 do not answer within %2 ms: given up; its files are not read "
                                           "until the call under way ends")
                                .arg(folder)
                                .arg(timeoutMs);
    return false;
}

} // namespace Vl::Tavix3::UI
