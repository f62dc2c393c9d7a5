#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace TestSupport {

// Runs an action on a thread of its own once the time has passed, or at once when told to go on
// (at the latest when it goes). A test whose fault would make the program wait for ever on
// something outside it (a sound server that does not answer) lets that something answer in the
// end: the wait ends, and is seen to have been too long, instead of holding the test.
class Deadline
{
public:
    Deadline(int ms, std::function<void()> action);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    void now();

private:
    std::mutex m_mutex;
    std::condition_variable m_cut;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace TestSupport
