#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Vl::Tavix3::UI {

// What the operator is told when a place stops answering and when it answers again: texts
// translated in context when they are shown (string literals, as QCoreApplication::translate takes
// them).
struct StallNotice
{
    const char* context = nullptr;
    const char* stalled = nullptr;
    const char* answersAgain = nullptr;
};

// A place outside the process that may stop answering: a folder on a network mount whose server went
// away, a stick pulled out while it was read, a file another program holds. Work there runs on a
// thread of its own while the caller waits for it, at most timeoutMs() without a sign of progress.
// Work that overruns is left to end on its own; until it has, the place counts as stalled and later
// work there is refused at once, so that no thread of the program waits on it twice. The log and the
// info bar say when a place stalls, and again when its work has ended.
class StallGuard : public std::enable_shared_from_this<StallGuard>
{
public:
    static constexpr int kDefaultTimeoutMs = 2000;

    // Handed to the work: progress() re-arms the caller's wait (a long read that goes on is not a
    // stall), givenUp() tells that the caller no longer waits for the result.
    class Watch
    {
    public:
        void progress();
        bool givenUp() const { return m_givenUp.load(); }

    private:
        friend class StallGuard;
        std::atomic<qint64> m_lastProgressMs { 0 };
        std::atomic<bool> m_givenUp { false };
    };

    // The guard of a place, made on first use and shared from then on by every thread. name is how
    // the log calls the place.
    static std::shared_ptr<StallGuard> of(const QString& name, const StallNotice& notice);

    // The result of work, or nothing when the place is stalled or the work overran.
    template <typename T> std::optional<T> run(const std::function<T(Watch&)>& work);
    template <typename T> std::optional<T> run(const std::function<T()>& work)
    {
        return run<T>(std::function<T(Watch&)>([work](Watch&) { return work(); }));
    }

    bool isStalled() const;
    QString name() const { return m_name; }

    // How long a caller waits without progress.
    static int timeoutMs();
    // for unit testing
    static void setTimeoutMs(int ms);

private:
    StallGuard(const QString& name, const StallNotice& notice);

    // Runs the job on a thread of its own; true when it ended in time.
    bool runJob(const std::function<void(Watch&)>& job);
    void stall();
    void lateJobEnded();

    const QString m_name;
    const StallNotice m_notice;
    mutable std::mutex m_mutex;
    int m_lateJobs = 0;
};

template <typename T> std::optional<T> StallGuard::run(const std::function<T(Watch&)>& work)
{
    // The work writes here even after its caller has gone: the result lives as long as either.
    auto result = std::make_shared<std::optional<T>>();
    if (!runJob([result, work](Watch& watch) { *result = work(watch); }))
        return std::nullopt;
    return std::move(*result);
}

} // namespace Vl::Tavix3::UI
