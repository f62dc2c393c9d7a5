/*
 * A thread waits under m_mutex for the given time, ended early by the destructor's m_done or by
 * rescueNow's m_now; only a timeout sets m_fired. Until m_done, it then calls rescue every 100 ms.
 */
#include "testsupport/watchdog.h"

#include <chrono>

namespace TestSupport {

Watchdog::Watchdog(int ms, std::function<void()> rescue)
    : Watchdog(ms, AtEnd::Leave, std::move(rescue))
{
}

Watchdog::Watchdog(int ms, AtEnd atEnd, std::function<void()> rescue)
    : m_thread([this, ms, rescue = std::move(rescue), atEnd]() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this]() { return m_done || m_now; }))
            m_fired = true;
        // Until the test has gone on, whatever waits again is let go again.
        while (!m_done) {
            lock.unlock();
            // Called unlocked, so the destructor can set m_done while rescue runs.
            rescue();
            lock.lock();
            m_changed.wait_for(lock, std::chrono::milliseconds(100), [this]() { return m_done; });
        }
        lock.unlock();
        if (atEnd == AtEnd::Rescue)
            rescue();
    })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

bool Watchdog::fired() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fired;
}

void Watchdog::rescueNow()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now = true;
    }
    m_changed.notify_all();
}

} // namespace TestSupport
