/*
 * Relays one TCP connection between the window and a local server and can cut it after a set
 * number of server bytes. onNewConnection pairs the accepted client socket with a new socket to
 * the server. passToServer forwards client bytes once that socket is connected. passToClient
 * forwards server bytes, counting them against the budget cutAfter sets. Once the budget is spent,
 * m_cut stops all further forwarding to the window.
 */
#include "cuttingproxy.h"

#include <QHostAddress>

namespace TestVantorQml {

CuttingProxy::CuttingProxy(quint16 serverPort, QObject* parent)
    : QObject(parent)
    , m_serverPort(serverPort)
{
    connect(&m_listener, &QTcpServer::newConnection, this, &CuttingProxy::onNewConnection);
}

bool CuttingProxy::listen() { return m_listener.listen(QHostAddress::LocalHost, 0); }

int CuttingProxy::port() const { return m_listener.serverPort(); }

bool CuttingProxy::hasClient() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState && m_server
        && m_server->state() == QAbstractSocket::ConnectedState;
}

void CuttingProxy::cutAfter(int bytes) { m_budget = bytes; }

void CuttingProxy::onNewConnection()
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
        connect(m_client, &QTcpSocket::readyRead, this, &CuttingProxy::passToServer);
        // The server's connected signal also runs passToServer. Bytes the client sent before then
        // stay unread in its socket, since passToServer returns early, and go on at this point.
        connect(m_server, &QTcpSocket::connected, this, &CuttingProxy::passToServer);
        connect(m_server, &QTcpSocket::readyRead, this, &CuttingProxy::passToClient);
        // Either end closing closes the other.
        connect(m_client, &QTcpSocket::disconnected, m_server, &QTcpSocket::disconnectFromHost);
        connect(m_server, &QTcpSocket::disconnected, m_client, &QTcpSocket::disconnectFromHost);
        m_server->connectToHost(QHostAddress::LocalHost, m_serverPort);
    }
}

void CuttingProxy::passToServer()
{
    if (!m_client || !m_server || m_server->state() != QAbstractSocket::ConnectedState)
        return;
    m_server->write(m_client->readAll());
}

void CuttingProxy::passToClient()
{
    if (!m_client || !m_server || m_cut)
        return;
    QByteArray bytes = m_server->readAll();
    if (m_budget < 0) {
        m_client->write(bytes);
        return;
    }
    // Only what the budget allows is written. For example, with a budget of 10 and 25 bytes read,
    // 10 go on, the budget reaches 0 and the other 15 are dropped. With 4 bytes read, the budget
    // becomes 6 and passing goes on. cutAfter(0) cuts at the next read without passing anything.
    bytes.truncate(int(qMin<qint64>(bytes.size(), m_budget)));
    m_budget -= bytes.size();
    m_client->write(bytes);
    if (m_budget > 0)
        return;
    // The bytes passed are written before the window sees the end.
    m_cut = true;
    m_server->abort();
    m_client->disconnectFromHost();
}

} // namespace TestVantorQml
