/*
 * Wraps a FakeServer for QML: it turns QML lists and maps into JSON frames for sending and turns
 * the recorded requests back into maps. listen must come first, since port, hasClient and the send
 * methods all act on the listening FakeServer, and every call is passed straight to it.
 */
#include "scriptedserver.h"

#include <QJsonArray>

namespace TestVantorQml {

ScriptedServer::ScriptedServer(QObject* parent)
    : QObject(parent)
{
}

bool ScriptedServer::listen()
{
    // Set before each listen, so a server listens with automatic acknowledgement on even if a test
    // switched it off earlier.
    m_server.setAutoAcknowledge(true);
    return m_server.listen();
}

int ScriptedServer::port() const { return m_server.port(); }

bool ScriptedServer::hasClient() const { return m_server.hasClient(); }

void ScriptedServer::setAutoAcknowledge(bool on) { m_server.setAutoAcknowledge(on); }

int ScriptedServer::requestCount() const { return m_server.requests().size(); }

QVariantMap ScriptedServer::request(int index) const
{
    const QList<FakeServer::Request> requests = m_server.requests();
    // An index outside the recorded requests gives an empty map instead of failing.
    if (index < 0 || index >= requests.size())
        return {};
    const FakeServer::Request& request = requests.at(index);
    return { { QStringLiteral("type"), request.type }, { QStringLiteral("section"), request.section },
        { QStringLiteral("id"), request.id }, { QStringLiteral("data"), request.data.toVariantList() } };
}

QString ScriptedServer::received() const { return QString::fromUtf8(m_server.received()); }

void ScriptedServer::acknowledge(const QString& id) { m_server.acknowledge(id); }

void ScriptedServer::send(const QString& type, const QString& section, const QVariantList& data)
{
    m_server.send(FakeServer::frame(type, section, QJsonArray::fromVariantList(data)));
}

void ScriptedServer::sendFirstHalf(const QString& type, const QString& section, const QVariantList& data)
{
    const QByteArray frame = FakeServer::frame(type, section, QJsonArray::fromVariantList(data));
    // Integer halving keeps the shorter half of an odd frame; for example, a 41-byte frame sends
    // 20 bytes.
    m_server.send(frame.left(frame.size() / 2));
}

void ScriptedServer::sendRepeated(const QString& type, const QString& section, const QVariantList& data, int count)
{
    QByteArray bytes;
    const QJsonArray array = QJsonArray::fromVariantList(data);
    // All copies are joined before the one send, so the client gets them in a single write. With
    // count 0 or less, an empty buffer is sent.
    for (int i = 0; i < count; ++i)
        bytes += FakeServer::frame(type, section, array);
    m_server.send(bytes);
}

void ScriptedServer::closeClient() { m_server.closeClient(); }

} // namespace TestVantorQml
