/*
 * A thread started in the constructor waits until the time passes or now() sets m_done, then runs
 * the action once either way; the destructor calls now() and joins it.
 */
#include "testsupport/deadline.h"

#include <chrono>

namespace TestSupport {

Deadline::Deadline(int ms, std::function<void()> action)
    : m_thread([this, ms, action = std::move(action)]() {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cut.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_done; });
        }
        action();
    })
{
}

Deadline::~Deadline()
{
    now();
    m_thread.join();
}

void Deadline::now()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_done = true;
    m_cut.notify_all();
}

} // namespace TestSupport
