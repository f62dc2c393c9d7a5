#include "testsupport/fullpipe.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace TestSupport {

FullPipe::FullPipe()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    m_read = ends[0];
    m_write = ends[1];
    const int flags = ::fcntl(m_write, F_GETFL);
    ::fcntl(m_write, F_SETFL, flags | O_NONBLOCK);
    const std::vector<char> block(4096, 'x');
    while (::write(m_write, block.data(), block.size()) > 0) { }
    m_full = errno == EAGAIN;
    ::fcntl(m_write, F_SETFL, flags);
}

FullPipe::~FullPipe()
{
    if (m_write >= 0)
        ::close(m_write);
    if (m_read >= 0)
        ::close(m_read);
}

int FullPipe::takeWriteEnd()
{
    const int end = m_write;
    m_write = -1;
    return end;
}

// The read end no longer waits either: what comes later is read as it comes by the next drain().
void FullPipe::drain()
{
    ::fcntl(m_read, F_SETFL, ::fcntl(m_read, F_GETFL) | O_NONBLOCK);
    std::vector<char> block(65536);
    while (::read(m_read, block.data(), block.size()) > 0) { }
}

} // namespace TestSupport
