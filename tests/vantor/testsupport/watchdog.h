#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace TestSupport {

// Calls rescue on a thread of its own when the object lives longer than the time it was given, and
// again every 100 ms until it goes: a test whose own thread is stuck waiting on something outside it
// that does not answer (a file, a folder, a sound server: the very fault it looks for) is got going
// again by rescue (which lets that something answer) and can fail instead of hanging. fired() tells
// whether it had to. rescueNow() lets it answer at once, where the test wants it to from there on;
// with AtEnd::Rescue it is let answer at the latest when the watchdog goes, however the test left.
// rescue must do no harm when called again.
class Watchdog
{
public:
    enum class AtEnd { Leave, Rescue };

    Watchdog(int ms, std::function<void()> rescue);
    Watchdog(int ms, AtEnd atEnd, std::function<void()> rescue);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Whether the time ran out before the object went (a rescueNow() does not count).
    bool fired() const;
    void rescueNow();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    bool m_now = false;
    bool m_fired = false;
    std::thread m_thread;
};

} // namespace TestSupport
