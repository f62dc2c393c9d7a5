#include "testsupport/watchdog.h"

#include <chrono>

namespace TestSupport {

Watchdog::Watchdog(int ms, std::function<void()> rescue)
    : m_thread([this, ms, rescue]() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_ended.wait_for(lock, std::chrono::milliseconds(ms), [this]() { return m_done; }))
            return;
        m_fired = true;
        // Until the test has gone on, whatever waits again is let go again.
        while (!m_done) {
            lock.unlock();
            rescue();
            lock.lock();
            m_ended.wait_for(lock, std::chrono::milliseconds(100), [this]() { return m_done; });
        }
    })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_ended.notify_all();
    m_thread.join();
}

bool Watchdog::fired() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fired;
}

} // namespace TestSupport
