/*
 * Sends one client's share of a message stream that all clients share, tracking its place there as
 * a link into OutgoingStream plus m_headOffset, the bytes of that head message already handed on.
 * Messages addressed to other clients are stepped over by skipOthers, which consume and send call
 * before reading the head. send gathers up to kMaxPartsPerWrite messages into one non-blocking
 * sendmsg; after Blocked, the owner takes a slice with takeSlice, and until sliceSent both send
 * and takeSlice hand on nothing more. The public methods lock m_mutex, except the inline getters,
 * and enqueue releases it before appending to the stream.
 */
#include "remote/clientoutput.h"

#include <QMutexLocker>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace Vl::Tavix3::UI {

ClientOutput::ClientOutput(int descriptor)
{
    if (descriptor < 0) {
        m_openError = QStringLiteral("no connection");
        return;
    }
    // The duplicate takes the lowest free number and is close-on-exec; the caller keeps its own
    // descriptor and closes it itself.
    m_descriptor = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (m_descriptor < 0)
        m_openError = QString::fromLocal8Bit(::strerror(errno));
}

ClientOutput::~ClientOutput() { close(); }

bool ClientOutput::isOpen() const
{
    QMutexLocker locker(&m_mutex);
    return m_descriptor >= 0;
}

void ClientOutput::start(const std::shared_ptr<OutgoingStream>& stream)
{
    QMutexLocker locker(&m_mutex);
    if (m_descriptor < 0 || !stream)
        return;
    m_stream = stream;
    // Taking the end as the place means nothing appended before start is ever sent to this client.
    m_place = stream->end();
    m_headOffset = 0;
}

void ClientOutput::close()
{
    QMutexLocker locker(&m_mutex);
    // What only this client still waited for goes with its place.
    m_place.reset();
    m_headOffset = 0;
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
}

void ClientOutput::enqueue(const QByteArray& bytes)
{
    std::shared_ptr<OutgoingStream> stream;
    {
        QMutexLocker locker(&m_mutex);
        // Before start or after close there is no place and the bytes are dropped. The append runs
        // outside the lock with this as addressee, so the other clients skip them.
        if (m_descriptor < 0 || !m_place)
            return;
        stream = m_stream;
    }
    stream->append(bytes, this);
}

bool ClientOutput::isForThisClient(const OutgoingMessage& message) const
{
    // A message with no addressee is for every client.
    return !message.addressee() || message.addressee() == this;
}

const OutgoingStream::Link* ClientOutput::head() const
{
    // The first link that is not filled is the end of the stream, where the walk stops.
    for (const OutgoingStream::Link* link = m_place.get(); link && link->isFilled(); link = link->next().get()) {
        if (isForThisClient(link->message()))
            return link;
    }
    return nullptr;
}

void ClientOutput::skipOthers()
{
    while (m_place && m_place->isFilled() && !isForThisClient(m_place->message())) {
        m_place = m_place->next();
        m_headOffset = 0;
    }
}

ClientOutput::SendResult ClientOutput::send()
{
    QMutexLocker locker(&m_mutex);
    if (m_descriptor < 0)
        return SendResult::Closed;
    // A write now would put later bytes on the wire ahead of the slice still in the owner's
    // socket.
    if (m_slicePending)
        return SendResult::Held;
    // Everything waiting goes to the operating system in as few calls as it takes, without a copy.
    bool progressed = false;
    for (;;) {
        skipOthers();
        if (!m_place || !m_place->isFilled())
            break;
        iovec parts[kMaxPartsPerWrite];
        int count = 0;
        qint64 offset = m_headOffset;
        // Only the first part starts at m_headOffset: with 5 of a 12-byte message A sent and an
        // 8-byte message B next, the parts are 7 bytes of A and 8 of B.
        for (const OutgoingStream::Link* link = m_place.get(); link->isFilled() && count < kMaxPartsPerWrite;
             link = link->next().get()) {
            const OutgoingMessage& message = link->message();
            if (!isForThisClient(message))
                continue;
            const QByteArray& bytes = message.bytes();
            parts[count].iov_base = const_cast<char*>(bytes.constData() + offset);
            parts[count].iov_len = size_t(bytes.size() - offset);
            offset = 0;
            ++count;
        }
        msghdr header {};
        header.msg_iov = parts;
        header.msg_iovlen = size_t(count);
        const ssize_t sent = ::sendmsg(m_descriptor, &header, MSG_NOSIGNAL | MSG_DONTWAIT);
        // An interrupted call is tried again; a refusal, any other failure or a write of nothing
        // ends the loop with what went so far.
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            break;
        // A partial write of 10 bytes in the example above moves past the 7 of A and leaves the
        // offset 3 bytes into B.
        consume(sent);
        progressed = true;
    }
    if (progressed && m_clock)
        m_lastProgressMs = m_clock();
    if (!m_place || !m_place->isFilled())
        return SendResult::Drained;
    return SendResult::Blocked;
}

QByteArray ClientOutput::takeSlice(qint64 maxBytes)
{
    QMutexLocker locker(&m_mutex);
    if (m_descriptor < 0 || m_slicePending)
        return {};
    skipOthers();
    if (!m_place || !m_place->isFilled())
        return {};
    const QByteArray& bytes = m_place->message().bytes();
    // The bytes are copied and consumed at once, so the place already stands past them while the
    // owner's socket sends them.
    const qint64 length = std::min(qint64(bytes.size()) - m_headOffset, maxBytes);
    QByteArray slice(bytes.constData() + m_headOffset, int(length));
    consume(length);
    m_slicePending = true;
    return slice;
}

void ClientOutput::sliceSent()
{
    QMutexLocker locker(&m_mutex);
    m_slicePending = false;
}

void ClientOutput::consume(qint64 bytes)
{
    while (bytes > 0) {
        skipOthers();
        if (!m_place || !m_place->isFilled())
            return;
        const qint64 left = m_place->message().size() - m_headOffset;
        if (bytes < left) {
            m_headOffset += bytes;
            return;
        }
        bytes -= left;
        m_place = m_place->next();
        m_headOffset = 0;
    }
    skipOthers();
}

qint64 ClientOutput::queuedBytes() const
{
    QMutexLocker locker(&m_mutex);
    if (!m_place || !m_stream)
        return 0;
    // Clamped at 0 so the count never reads negative.
    return std::max<qint64>(0, m_stream->endPosition() - m_place->position() - m_headOffset);
}

qint64 ClientOutput::largestQueued() const
{
    QMutexLocker locker(&m_mutex);
    const OutgoingStream::Link* first = head();
    return first ? m_stream->largestFrom(first->message().sequence()) : 0;
}

std::optional<quint64> ClientOutput::oldestWaiting() const
{
    QMutexLocker locker(&m_mutex);
    const OutgoingStream::Link* first = head();
    if (!first)
        return std::nullopt;
    return first->message().sequence();
}

void ClientOutput::setClock(std::function<qint64()> clock)
{
    QMutexLocker locker(&m_mutex);
    m_clock = std::move(clock);
    // Progress is redated on the new clock, so a client is not judged against a time from another
    // clock.
    m_lastProgressMs = m_clock ? m_clock() : 0;
}

void ClientOutput::noteProgress()
{
    QMutexLocker locker(&m_mutex);
    if (m_clock)
        m_lastProgressMs = m_clock();
}

} // namespace Vl::Tavix3::UI
