/*
 * Surveys threads in rounds. take() polls the running threads until the awaited names appear.
 * ask() then installs a handler for SIGRTMIN, sends the signal to each thread with tgkill, and
 * polls shared slots until the awaited threads answer. The handler runs on the signalled thread,
 * finds that thread's slot by its id and records the size of its alternate stack. The slots are
 * globals, so only one survey can run at a time. s_slotCount is zero outside ask(), so a handler
 * that runs late finds no slot.
 */
#include "testsupport/signalstacksurvey.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// Threads beyond the first 1024 in the list are neither signalled nor reported.
constexpr int kMaxThreads = 1024;

// One slot per thread asked; the handler finds its own by the thread id and fills it in.
struct Slot
{
    // The handler writes these fields on the signalled thread while ask() polls them from its own
    // thread, which is why they are atomics.
    std::atomic<int> id { 0 };
    std::atomic<bool> answered { false };
    std::atomic<std::size_t> stackSize { 0 };
};

Slot s_slots[kMaxThreads];
std::atomic<int> s_slotCount { 0 };

void answer(int, siginfo_t*, void*)
{
    // errno is saved and put back, so the code the signal interrupted sees its own value.
    const int savedErrno = errno;
    const int self = int(::gettid());
    // A thread that was never given a slot records nothing and stays unanswered.
    for (int i = 0; i < s_slotCount.load(); ++i) {
        if (s_slots[i].id.load() != self)
            continue;
        stack_t stack {};
        // A stack flagged SS_DISABLE counts as no stack, size 0.
        const bool hasStack = ::sigaltstack(nullptr, &stack) == 0 && !(stack.ss_flags & SS_DISABLE);
        s_slots[i].stackSize.store(hasStack ? stack.ss_size : 0);
        s_slots[i].answered.store(true);
        break;
    }
    errno = savedErrno;
}

// Copies the RunningThread part of each running thread into a Thread whose answered is false and
// stackSize is 0.
QList<SignalStackSurvey::Thread> surveyedThreads()
{
    QList<SignalStackSurvey::Thread> threads;
    for (const RunningThread& running : runningThreads()) {
        SignalStackSurvey::Thread thread;
        static_cast<RunningThread&>(thread) = running;
        threads << thread;
    }
    return threads;
}

// A thread is awaited when its name matches any awaited prefix, whatever that entry's count.
bool isAwaited(const SignalStackSurvey::Thread& thread, const QList<SignalStackSurvey::Awaited>& awaited)
{
    return std::any_of(awaited.begin(), awaited.end(), [&thread](const SignalStackSurvey::Awaited& threads) {
        return !SignalStackSurvey::named({ thread }, threads.prefix).isEmpty();
    });
}

// Sends the signal to every thread and waits, until the deadline, for the awaited ones to answer.
QList<SignalStackSurvey::Thread> ask(const QList<SignalStackSurvey::Thread>& running,
    const QList<SignalStackSurvey::Awaited>& awaited, const QElapsedTimer& clock, int timeoutMs)
{
    const int count = std::min(int(running.size()), kMaxThreads);
    // The count is set to zero while the slots are rewritten, so a handler running meanwhile sees
    // no half-filled slot; it is raised only once every slot is ready.
    s_slotCount.store(0);
    for (int i = 0; i < count; ++i) {
        s_slots[i].id.store(running.at(i).id);
        s_slots[i].answered.store(false);
        s_slots[i].stackSize.store(0);
    }
    s_slotCount.store(count);

    const int signal = SIGRTMIN;
    struct sigaction action
    {
    };
    struct sigaction previous
    {
    };
    sigemptyset(&action.sa_mask);
    action.sa_sigaction = answer;
    // SA_ONSTACK makes the handler run on the thread's alternate stack when it has one; SA_RESTART
    // lets system calls that the signal interrupts go on.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigaction(signal, &action, &previous);

    QList<int> asked; // the slots of the threads sent the signal
    QList<int> waitedFor; // those of the awaited threads among them
    // Only the threads that tgkill reached are reported, and only the awaited ones among them are
    // waited for.
    for (int i = 0; i < count; ++i) {
        // A thread that has ended meanwhile is left out.
        if (::syscall(SYS_tgkill, ::getpid(), running.at(i).id, signal) != 0)
            continue;
        asked << i;
        if (isAwaited(running.at(i), awaited))
            waitedFor << i;
    }
    const auto allAnswered = [&waitedFor]() {
        return std::all_of(waitedFor.begin(), waitedFor.end(), [](int i) { return s_slots[i].answered.load(); });
    };
    // Polls every 1 ms; the clock started in take(), so a later round has only what is left of
    // timeoutMs.
    while (!allAnswered() && clock.elapsed() < timeoutMs)
        ::usleep(1000);
    // Ignoring the signal discards it where it still waits, so the action given back never meets it.
    struct sigaction ignore
    {
    };
    sigemptyset(&ignore.sa_mask);
    ignore.sa_handler = SIG_IGN;
    sigaction(signal, &ignore, nullptr);
    sigaction(signal, &previous, nullptr);
    // A handler that starts after this point finds no slot and records nothing.
    s_slotCount.store(0);

    QList<SignalStackSurvey::Thread> threads;
    // Results come back in the order of the running list, each with what its slot held at the end.
    for (int i : asked) {
        SignalStackSurvey::Thread thread = running.at(i);
        thread.answered = s_slots[i].answered.load();
        thread.stackSize = s_slots[i].stackSize.load();
        threads << thread;
    }
    return threads;
}

} // namespace

QList<SignalStackSurvey::Thread> SignalStackSurvey::take(const QList<Awaited>& awaited, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const QList<Thread> running = surveyedThreads();
        const bool allRun = std::all_of(awaited.begin(), awaited.end(),
            [&running](const Awaited& threads) { return named(running, threads.prefix).size() >= threads.count; });
        // Example: awaited {"worker", 2} with only one worker named yet: sleep 10 ms and look
        // again; once the time is up, whatever runs is asked.
        if (!allRun && clock.elapsed() < timeoutMs) {
            ::usleep(10000);
            continue;
        }
        // The same clock bounds the wait for answers, so the waiting for names and for answers
        // together stays within timeoutMs.
        const QList<Thread> threads = ask(running, awaited, clock, timeoutMs);
        // A thread has its name before it takes its stack: one asked in between is asked again.
        const bool settled = std::all_of(threads.begin(), threads.end(),
            [&awaited](const Thread& thread) { return !isAwaited(thread, awaited) || thread.stackSize > 0; });
        // Once the time has run out, the last round is returned even if it is not settled, for the
        // caller to check and describe().
        if (settled || clock.elapsed() >= timeoutMs)
            return threads;
        ::usleep(10000);
    }
}

// Whether a name matches is left to isNamed, which cuts the prefix as the kernel cuts names.
QList<SignalStackSurvey::Thread> SignalStackSurvey::named(const QList<Thread>& threads, const QString& prefix)
{
    QList<Thread> found;
    for (const Thread& thread : threads) {
        if (isNamed(thread.name, prefix))
            found << thread;
    }
    return found;
}

// Each line reads, for example, 1234 "worker": signal stack of 65536 bytes, or 1234 "worker": no
// answer.
QString SignalStackSurvey::describe(const QList<Thread>& threads)
{
    QStringList lines;
    for (const Thread& thread : threads) {
        lines << QStringLiteral("%1 \"%2\": %3")
                     .arg(thread.id)
                     .arg(thread.name,
                         thread.answered ? QStringLiteral("signal stack of %1 bytes").arg(thread.stackSize)
                                         : QStringLiteral("no answer"));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace TestSupport
