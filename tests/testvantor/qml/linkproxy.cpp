/*
 * Relays one TCP connection between the window and a local server, optionally pacing
 * server-to-window bytes and cutting the link after a number of them. passToClient sends server
 * bytes either straight to deliver or into m_backlog. The m_pace timer drains the backlog one
 * slice every kSliceMs through releaseBacklog. deliver is the single place the cutAfter budget is
 * applied, so paced and unpaced bytes count against it alike.
 */
#include "linkproxy.h"

#include <QHostAddress>

#include <algorithm>
#include <utility>

namespace TestVantorQml {

namespace {
// A throttled link passes its bytes in slices this often.
constexpr int kSliceMs = 10;
} // namespace

LinkProxy::LinkProxy(quint16 serverPort, QObject* parent)
    : QObject(parent)
    , m_serverPort(serverPort)
{
    connect(&m_listener, &QTcpServer::newConnection, this, &LinkProxy::onNewConnection);
    m_pace.setInterval(kSliceMs);
    connect(&m_pace, &QTimer::timeout, this, &LinkProxy::releaseBacklog);
}

bool LinkProxy::listen() { return m_listener.listen(QHostAddress::LocalHost, 0); }

int LinkProxy::port() const { return m_listener.serverPort(); }

bool LinkProxy::hasClient() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState && m_server
        && m_server->state() == QAbstractSocket::ConnectedState;
}

void LinkProxy::cutAfter(int bytes) { m_budget = bytes; }

void LinkProxy::throttle(int bytesPerSecond)
{
    m_bytesPerSecond = bytesPerSecond;
    if (bytesPerSecond > 0) {
        m_pace.start();
    } else {
        m_pace.stop();
        // Turning pacing off hands on the whole waiting backlog at once, so no bytes are left
        // behind once the timer stops. std::exchange leaves m_backlog empty.
        deliver(std::exchange(m_backlog, QByteArray()));
    }
}

void LinkProxy::onNewConnection()
{
    while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
        // One connection at a time: a second one is refused.
        if (m_client) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_client = socket;
        m_server = new QTcpSocket(this);
        connect(m_client, &QTcpSocket::readyRead, this, &LinkProxy::passToServer);
        connect(m_server, &QTcpSocket::connected, this, &LinkProxy::passToServer);
        connect(m_server, &QTcpSocket::readyRead, this, &LinkProxy::passToClient);
        // Either end closing closes the other.
        connect(m_client, &QTcpSocket::disconnected, m_server, &QTcpSocket::disconnectFromHost);
        connect(m_server, &QTcpSocket::disconnected, m_client, &QTcpSocket::disconnectFromHost);
        m_server->connectToHost(QHostAddress::LocalHost, m_serverPort);
    }
}

void LinkProxy::passToServer()
{
    if (!m_client || !m_server || m_server->state() != QAbstractSocket::ConnectedState)
        return;
    m_server->write(m_client->readAll());
}

void LinkProxy::passToClient()
{
    if (!m_client || !m_server || m_cut)
        return;
    if (m_bytesPerSecond > 0)
        m_backlog += m_server->readAll();
    else
        deliver(m_server->readAll());
}

void LinkProxy::releaseBacklog()
{
    if (m_backlog.isEmpty())
        return;
    // The slice is the rate times the slice length. At 1000 bytes a second that is 1000 × 10 /
    // 1000 = 10 bytes. At 50 bytes a second the product is 0, raised to 1 byte so the backlog
    // still drains.
    const int slice = std::max(1, m_bytesPerSecond * kSliceMs / 1000);
    deliver(m_backlog.left(slice));
    m_backlog.remove(0, slice);
}

void LinkProxy::deliver(QByteArray bytes)
{
    if (!m_client || m_cut || bytes.isEmpty())
        return;
    if (m_budget < 0) {
        m_client->write(bytes);
        return;
    }
    bytes.truncate(int(qMin<qint64>(bytes.size(), m_budget)));
    m_budget -= bytes.size();
    m_client->write(bytes);
    if (m_budget > 0)
        return;
    // The bytes passed are written before the window sees the end.
    m_cut = true;
    // Bytes still waiting after the cut are dropped, so later timer ticks find nothing to pass.
    m_backlog.clear();
    if (m_server)
        m_server->abort();
    m_client->disconnectFromHost();
}

} // namespace TestVantorQml
