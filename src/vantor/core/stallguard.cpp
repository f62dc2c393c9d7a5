/*
 * Runs each piece of work for a StallGuard on a detached thread of its own while the caller waits
 * on a per-job condition variable, and re-arms that wait whenever the work calls
 * Watch::progress(). A wait that runs out marks the job's watch as given up and counts one late
 * job on the guard. While any late job is counted, the guard refuses new work; the work's thread
 * calls lateJobEnded() when a late job finally ends. Guards sit in a process-wide table keyed by
 * name, so all callers naming one place share its count.
 */
#include "core/stallguard.h"

#include "core/exceptionhandler.h"
#include "core/steadyclock.h"
#include "core/utils.h"

#include <QDebug>
#include <QHash>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace Vl::Tavix3::UI {

namespace {

// The timeout is read again at every turn of a wait, so setTimeoutMs also changes waits already
// under way.
std::atomic<int> g_timeoutMs { StallGuard::kDefaultTimeoutMs };

// One piece of work and its caller's wait for it.
struct Job
{
    std::mutex mutex;
    std::condition_variable ended;
    // Set by the work's thread under mutex, which the caller also holds while it checks done and
    // gives up. So either the caller sees the job done, or the job sees givenUp; never both, and
    // never neither.
    bool done = false;
    StallGuard::Watch watch;
};

std::mutex& guardsMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, std::shared_ptr<StallGuard>>& guards()
{
    static QHash<QString, std::shared_ptr<StallGuard>> all;
    return all;
}

} // namespace

void StallGuard::Watch::progress() { m_lastProgressMs = SteadyClock::nowMs(); }

StallGuard::StallGuard(const QString& name, const StallNotice& notice)
    : m_name(name)
    , m_notice(notice)
{
}

std::shared_ptr<StallGuard> StallGuard::of(const QString& name, const StallNotice& notice)
{
    std::lock_guard<std::mutex> lock(guardsMutex());
    // operator[] inserts a null pointer for a new name, and it is filled under the same lock, so
    // two threads naming one place get one guard. Only the first notice given for a name is kept,
    // and guards are never removed.
    std::shared_ptr<StallGuard>& guard = guards()[name];
    if (!guard)
        guard.reset(new StallGuard(name, notice));
    return guard;
}

int StallGuard::timeoutMs() { return g_timeoutMs.load(); }

void StallGuard::setTimeoutMs(int ms) { g_timeoutMs = ms; }

bool StallGuard::isStalled() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lateJobs > 0;
}

bool StallGuard::runJob(const std::function<void(Watch&)>& job)
{
    // Refused before any thread is started.
    if (isStalled())
        return false;
    auto state = std::make_shared<Job>();
    // Starts the silence count now, not from zero.
    state->watch.progress();
    // The thread keeps the guard alive, so lateJobEnded() can run after every caller has let go of
    // it.
    const std::shared_ptr<StallGuard> self = shared_from_this();
    try {
        std::thread([self, state, job]() {
            pthread_setname_np(pthread_self(), "Outside work");
            try {
                job(state->watch);
            } catch (const std::exception& e) {
                // Only std::exception is caught here; after one, the job still counts as done.
                VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::StallGuard::runJob");
            }
            bool late = false;
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                state->done = true;
                late = state->watch.givenUp();
            }
            state->ended.notify_all();
            if (late)
                self->lateJobEnded();
        }).detach();
    } catch (const std::system_error& e) {
        // Without a thread the work is not done at all: waiting for it here could be for ever.
        qWarning().noquote()
            << QStringLiteral("%1 not used: no thread for the work (%2)").arg(m_name, QString::fromLocal8Bit(e.what()));
        return false;
    }

    std::unique_lock<std::mutex> lock(state->mutex);
    for (;;) {
        if (state->done)
            return true;
        // Example: with a timeout of 2000 and the last progress 1500 ms ago, the wait is 500 ms.
        // If progress() is called meanwhile, the next turn finds less silence and waits again.
        // Spurious wakeups simply loop.
        const qint64 silentMs = SteadyClock::nowMs() - state->watch.m_lastProgressMs.load();
        const int timeout = timeoutMs();
        if (silentMs >= timeout)
            break;
        state->ended.wait_for(lock, std::chrono::milliseconds(timeout - silentMs));
    }
    // Under the job's lock, so that the job learns it is late exactly when its caller has gone.
    state->watch.m_givenUp = true;
    lock.unlock();
    stall();
    return false;
}

void StallGuard::stall()
{
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Two callers can both pass isStalled() before either stalls. Then the count goes 0→1,
        // which shows the notice, and 1→2, which only logs.
        first = m_lateJobs++ == 0;
    }
    qWarning().noquote() << QStringLiteral("%1 does not answer within %2 ms: given up; it is not used until it answers")
                                .arg(m_name)
                                .arg(timeoutMs());
    // With no stalled text, the stall is only logged.
    if (first && m_notice.stalled)
        Utils::showTranslatedInfoMessage(m_notice.context, m_notice.stalled, 10000, Utils::kErrorColor);
}

void StallGuard::lateJobEnded()
{
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the count's return to zero says the place answers again. Example: two late jobs,
        // 2→1 is silent, 1→0 is announced.
        last = --m_lateJobs == 0;
    }
    if (!last)
        return;
    qInfo().noquote() << QStringLiteral("%1 answers again").arg(m_name);
    if (m_notice.answersAgain)
        Utils::showTranslatedInfoMessage(m_notice.context, m_notice.answersAgain, 10000, Utils::kDoneColor);
}

} // namespace Vl::Tavix3::UI
