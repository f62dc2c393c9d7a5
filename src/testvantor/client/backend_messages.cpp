// Backend: the envelope, the send discipline and the receiving side.
#include "client/backend.h"
#include "client/clientstuff.h"
#include "common/jsonenvelope.h"
#include "common/jsontextscreen.h"

#include <QDataStream>
#include <QDebug>
#include <QFutureWatcher>
#include <QtConcurrent>

#include <algorithm>
#include <exception>
#include <utility>

using Vl::Common::JsonEnvelope;
using Vl::Common::JsonTextScreen;

namespace {
constexpr char kTab = 0x09;
constexpr char kStx = 0x02;
} // namespace

QString Backend::createJsonData(
    const QString& type, const QString& section, const QString& id, const QJsonArray& data, bool framed)
{
    try {
        return JsonEnvelope::build(type, section, id, data, framed);
    } catch (const std::exception& e) {
        qDebug() << e.what();
    }
    return QString();
}

QString Backend::convertToJSonString(const QString& section, const QJsonObject& data, bool framed)
{
    try {
        return createJsonData(QStringLiteral("Sema"), section, QString(), QJsonArray { data }, framed);
    } catch (const std::exception& e) {
        qDebug() << e.what();
    }
    return QString();
}

bool Backend::parseJsonData(const QByteArray& bytes, QString& type, QString& section, QString& id, QJsonArray& data)
{
    try {
        // Repeated keys would make the JSON parser leak; a text with them is not a message of Vantor.
        if (!JsonTextScreen::isSafeToParse(bytes))
            return false;
        return JsonEnvelope::parse(bytes, type, section, id, data);
    } catch (const std::exception& e) {
        qDebug() << e.what();
    }
    return false;
}

bool Backend::isValidJsonValue(const QJsonValue& value) { return JsonEnvelope::isValidJsonValue(value); }

void Backend::sendMessage(const QString& message, bool waitForAck)
{
    QMutexLocker locker(&m_sendMutex);
    QTcpSocket* socket = m_clientStuff->socket();
    if (!socket->isOpen()) {
        m_replyTimer.stop();
        m_requestQueue.clear();
        return;
    }
    if (!waitForAck) {
        socket->write(message.toUtf8());
        socket->flush();
        return;
    }
    QString frame;
    if (message.isNull()) {
        if (m_requestQueue.isEmpty()) {
            m_replyTimer.stop();
            return;
        }
        frame = m_requestQueue.first();
    } else {
        const bool waiting = !m_requestQueue.isEmpty();
        m_requestQueue.append(message);
        if (waiting)
            return;
        frame = message;
    }
    const QByteArray bytes = frame.toUtf8();
    QString type;
    QString section;
    QString id;
    QJsonArray data;
    // Without its STX; the leading TAB is white space to the JSON parser.
    parseJsonData(bytes.left(bytes.size() - 1), type, section, id, data);
    m_sent = SentRequest { id, section, steadyNow() };
    {
        // A message the last request's wait was extended for says nothing about this one's.
        QMutexLocker receiveLocker(&m_receiveMutex);
        m_waitingBehindMessage = false;
        m_messageEndedAt = -1;
    }
    qDebug() << "Sending: " << bytes;
    socket->write(bytes);
    socket->flush();
    m_replyTimer.start(m_replyTimeout);
}

qint64 Backend::steadyNow() const { return m_steadyClock ? m_steadyClock() : m_steadyTimer.elapsed(); }

void Backend::receivedSomething(const QByteArray& msg)
{
    {
        QMutexLocker locker(&m_receiveMutex);
        m_receiveBuffer.append(msg);
        m_lastArrival = steadyNow();
    }
    scanReceiveBuffer();
}

qint64 Backend::acknowledgementDelay(qint64 now)
{
    QMutexLocker locker(&m_receiveMutex);
    // The peer answers in order: its acknowledgement comes after everything it sent before it. While
    // a message is still arriving (a large answer on a slow link), the acknowledgement may be behind
    // it: the wait goes on until a whole wait after its last bytes so far.
    const qint64 quiet = now - m_lastArrival;
    if (m_lastArrival >= 0 && quiet < m_replyTimeout && m_receiveBuffer.indexOf(kTab, m_readPosition) >= 0) {
        m_waitingBehindMessage = true;
        return m_replyTimeout - quiet;
    }
    // That message has ended since: the acknowledgement has a whole wait after its end, once.
    const bool ended = m_messageEndedAt >= 0;
    const qint64 sinceEnd = now - m_messageEndedAt;
    m_waitingBehindMessage = false;
    m_messageEndedAt = -1;
    if (ended && sinceEnd < m_replyTimeout)
        return m_replyTimeout - sinceEnd;
    return 0;
}

bool Backend::takeFrame(QByteArray& frame)
{
    QMutexLocker locker(&m_receiveMutex);
    // Frames are taken from the read position; the consumed bytes are cut off once, when the
    // buffer holds no further complete frame, so a burst of many small frames costs linear time.
    const int start = m_receiveBuffer.indexOf(kTab, m_readPosition);
    if (start < 0) {
        // Bytes outside a frame are never read; keeping them would only let the buffer grow.
        m_receiveBuffer.clear();
        m_readPosition = 0;
        m_scannedBytes = 0;
        return false;
    }
    if (start > m_readPosition) {
        m_readPosition = start;
        m_scannedBytes = 0;
    }
    // An unfinished frame is searched for its end only in the bytes that arrived since the last look.
    const int end = m_receiveBuffer.indexOf(kStx, std::max(start + 1, m_scannedBytes));
    if (end < 0) {
        m_receiveBuffer.remove(0, start);
        m_readPosition = 0;
        m_scannedBytes = m_receiveBuffer.size();
        if (m_receiveBuffer.size() > kMaxFrameBytes) {
            qWarning() << "Received frame dropped: more than" << kMaxFrameBytes << "bytes without its end";
            m_receiveBuffer.clear();
            m_scannedBytes = 0;
            m_frameDropped = true;
        }
        return false;
    }
    const int frameSize = end - start - 1;
    if (frameSize >= kLargeFrameBytes && m_receiveBuffer.size() - end - 1 < frameSize) {
        // A large frame takes the buffer over instead of a copy of its bytes; what follows it, the
        // smaller part, is what is copied.
        QByteArray rest = m_receiveBuffer.mid(end + 1);
        frame = std::move(m_receiveBuffer);
        frame.truncate(end);
        frame.remove(0, start + 1);
        m_receiveBuffer = std::move(rest);
        m_readPosition = 0;
    } else {
        frame = m_receiveBuffer.mid(start + 1, frameSize);
        m_readPosition = end + 1;
    }
    m_scannedBytes = 0;
    if (m_waitingBehindMessage) {
        m_waitingBehindMessage = false;
        m_messageEndedAt = m_lastArrival;
    }
    return true;
}

void Backend::scanReceiveBuffer()
{
    if (m_dispatching)
        return;
    m_dispatching = true;
    QByteArray frame;
    for (;;) {
        // Messages are dispatched in their order of arrival: those behind one still being parsed
        // wait for it.
        while (!m_arrivals.isEmpty() && m_arrivals.first()->isRead) {
            const QSharedPointer<Arrival> arrival = m_arrivals.takeFirst();
            dispatch(arrival->message);
        }
        if (!takeFrame(frame))
            break;
        if (frame.isEmpty())
            continue;
        if (frame.size() >= kLargeFrameBytes) {
            readLargeFrame(std::exchange(frame, QByteArray()));
            continue;
        }
        const Message message = readMessage(std::exchange(frame, QByteArray()));
        if (!message.isValid)
            continue;
        // An acknowledgement does not wait: it only lets the next request go out, which Vantor may
        // receive before its answers to earlier ones have been read here, as it may anyway. Waiting
        // would let the reply timer judge a request acknowledged long ago.
        if (m_arrivals.isEmpty() || message.type == QLatin1String("SemaACK")) {
            dispatch(message);
        } else {
            auto arrival = QSharedPointer<Arrival>::create();
            arrival->isRead = true;
            arrival->message = message;
            m_arrivals.append(arrival);
        }
    }
    m_dispatching = false;
    if (m_frameDropped) {
        m_frameDropped = false;
        emit someError(tr("Received message dropped: more than %1 MiB without its end").arg(kMaxFrameBytes >> 20));
    }
}

Backend::Message Backend::readMessage(QByteArray frame)
{
    Message message;
    try {
        message.isValid = parseJsonData(frame, message.type, message.section, message.id, message.data);
        // The parsed message holds what it needs; the bytes can go before the documents are read.
        frame = QByteArray();
        if (message.isValid && message.section == QLatin1String("GetAllSequences")
            && message.type != QLatin1String("SemaACK") && message.type != QLatin1String("SemaError")) {
            for (const QJsonValue& item : qAsConst(message.data))
                message.sequenceLists << sequenceList(item.toObject().value(QStringLiteral("Sequences")).toArray());
        }
    } catch (const std::exception& e) {
        qDebug() << e.what();
        message.isValid = false;
    }
    return message;
}

void Backend::readLargeFrame(QByteArray frame)
{
    auto arrival = QSharedPointer<Arrival>::create();
    m_arrivals.append(arrival);
    // The task owns the frame's bytes; when Backend goes first, the watcher goes with it and the
    // message read is dropped.
    auto* watcher = new QFutureWatcher<Message>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, arrival] {
        arrival->message = watcher->result();
        arrival->isRead = true;
        watcher->deleteLater();
        scanReceiveBuffer();
    });
    watcher->setFuture(QtConcurrent::run([bytes = std::move(frame)]() mutable { return readMessage(std::move(bytes)); }));
}

void Backend::dispatch(const Message& message)
{
    if (!message.isValid)
        return;
    if (message.type == QLatin1String("SemaACK")) {
        handleAcknowledgement(message.id);
    } else if (message.type == QLatin1String("SemaError")) {
        if (message.data.isEmpty())
            return;
        const QJsonValue error = message.data.at(0).toObject().value(QStringLiteral("Error"));
        if (isValidJsonValue(error))
            emit someError(error.toString());
    } else if (!message.data.isEmpty()) {
        parseAnswerData(message.section, message.data, message.sequenceLists);
    }
}

void Backend::handleAcknowledgement(const QString& id)
{
    SentRequest late;
    {
        QMutexLocker locker(&m_sendMutex);
        if (!m_timedOut.id.isEmpty() && id == m_timedOut.id) {
            late = m_timedOut;
            m_timedOut = SentRequest();
        }
        // The queue's first request is the one transmitted last: after a time-out the queue is empty,
        // and a request sent since then is not advanced by the late acknowledgement of another.
        if (id == m_sent.id && !m_requestQueue.isEmpty()) {
            m_requestQueue.removeFirst();
            if (!m_requestQueue.isEmpty())
                sendMessage(QString(), true);
            else
                m_replyTimer.stop();
        }
    }
    if (!late.id.isEmpty()) {
        emit someMessage(tr("\"%1\" was acknowledged late, %2 s after it was sent: the device received it")
                             .arg(late.section, QString::number((steadyNow() - late.sentAt) / 1000.0, 'f', 1)));
    }
}

void Backend::onReplyTimeout()
{
    // The acknowledgement may have arrived unread: while the window's thread was busy (a large
    // answer), the timer's turn can come before the socket's. What has arrived is read first.
    QString waitingFor;
    {
        QMutexLocker locker(&m_sendMutex);
        waitingFor = m_sent.id;
    }
    m_clientStuff->readArrived();
    int notSent = 0;
    SentRequest timedOut;
    {
        QMutexLocker locker(&m_sendMutex);
        // Acknowledged meanwhile: the queue is empty, or the next request has gone out.
        if (m_requestQueue.isEmpty() || m_sent.id != waitingFor)
            return;
        const qint64 delay = acknowledgementDelay(steadyNow());
        if (delay > 0) {
            m_replyTimer.start(int(delay));
            return;
        }
        m_replyTimer.stop();
        notSent = m_requestQueue.size() - 1;
        m_requestQueue.clear();
        m_timedOut = m_sent;
        timedOut = m_sent;
    }
    // Emitted after the queue is empty, so that a request made in reaction goes out at once. The
    // request reached the peer, which may have carried it out; those behind it never left.
    emit someError(tr("\"%1\" was not acknowledged within %2 s: it may have been carried out")
                       .arg(timedOut.section, QString::number(m_replyTimeout / 1000.0))
        + notSentText(notSent));
}

QString Backend::notSentText(int count)
{
    if (count <= 0)
        return QString();
    if (count == 1)
        return tr("; the request after it was not sent");
    return tr("; the %1 requests after it were not sent").arg(count);
}

void Backend::sendClicked(const QString& text)
{
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out << qint16(0) << text;
    out.device()->seek(0);
    out << qint16(block.size() - 2);
    m_clientStuff->socket()->write(block);
}
