#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace TestSupport {

// Calls rescue on a thread of its own when the object lives longer than the time it was given: a test
// whose own thread is stuck waiting on a file or folder that does not answer (the very fault it looks
// for) is got going again by rescue (which lets the file answer) and can fail instead of hanging.
// fired() tells whether it had to.
class Watchdog
{
public:
    Watchdog(int ms, std::function<void()> rescue);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    bool fired() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};

} // namespace TestSupport
