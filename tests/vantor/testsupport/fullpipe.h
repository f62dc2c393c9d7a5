#pragma once

namespace TestSupport {

// A pipe whose buffer is full while nobody drains it: a device that takes nothing more. Its write
// end blocks, as a device opened without O_NONBLOCK does; a write on it waits until drain().
class FullPipe
{
public:
    FullPipe();
    ~FullPipe();
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;

    bool isFull() const { return m_full; }
    // The write end, for a sink that takes it over.
    int takeWriteEnd();
    // Reads all the pipe holds (the writes that waited go on), and lets the pipe fill no more.
    void drain();

private:
    int m_read = -1;
    int m_write = -1;
    bool m_full = false;
};

} // namespace TestSupport
