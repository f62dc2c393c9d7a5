#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace TestVantorQml {

// A relay on 127.0.0.1 and a free port between the window and a server on another local port, as
// the network between them: it passes everything through both ways, at full speed or, from the
// server to the window, at a given rate like a slow wireless link; told to, it cuts the connection
// after a number of bytes more from the server, which leaves the window with a message broken off.
class LinkProxy : public QObject
{
    Q_OBJECT

public:
    explicit LinkProxy(quint16 serverPort, QObject* parent = nullptr);

    bool listen();
    Q_INVOKABLE int port() const;
    Q_INVOKABLE bool hasClient() const;
    // Passes bytes more from the server to the window, then ends both connections; the window gets
    // the bytes passed before it sees the end.
    Q_INVOKABLE void cutAfter(int bytes);
    // The connection was cut.
    Q_INVOKABLE bool isCut() const { return m_cut; }
    // Passes at most this many bytes a second from the server to the window; 0 for full speed.
    Q_INVOKABLE void throttle(int bytesPerSecond);
    // Bytes from the server that wait for their turn on a throttled link.
    Q_INVOKABLE int backlog() const { return m_backlog.size(); }

private:
    void onNewConnection();
    void passToServer();
    void passToClient();
    // Writes bytes to the window, up to the cut.
    void deliver(QByteArray bytes);
    void releaseBacklog();

    quint16 m_serverPort;
    QTcpServer m_listener;
    QPointer<QTcpSocket> m_client;
    QPointer<QTcpSocket> m_server;
    // Bytes from the server still to pass before the cut; negative while no cut is due.
    qint64 m_budget = -1;
    bool m_cut = false;
    int m_bytesPerSecond = 0;
    QByteArray m_backlog;
    QTimer m_pace;
};

} // namespace TestVantorQml
