#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace TestVantorQml {

// A relay on 127.0.0.1 and a free port between the window and a server on another local port, as
// a network between them: it passes everything through both ways until told to cut the connection
// after a number of bytes more from the server, which leaves the window with a message broken off.
class CuttingProxy : public QObject
{
    Q_OBJECT

public:
    explicit CuttingProxy(quint16 serverPort, QObject* parent = nullptr);

    bool listen();
    Q_INVOKABLE int port() const;
    Q_INVOKABLE bool hasClient() const;
    // Passes bytes more from the server to the window, then ends both connections; the window gets
    // the bytes passed before it sees the end.
    Q_INVOKABLE void cutAfter(int bytes);
    // The connection was cut.
    Q_INVOKABLE bool isCut() const { return m_cut; }

private:
    void onNewConnection();
    void passToServer();
    void passToClient();

    quint16 m_serverPort;
    QTcpServer m_listener;
    QPointer<QTcpSocket> m_client;
    QPointer<QTcpSocket> m_server;
    // Bytes from the server still to pass before the cut; negative while no cut is due.
    qint64 m_budget = -1;
    bool m_cut = false;
};

} // namespace TestVantorQml
