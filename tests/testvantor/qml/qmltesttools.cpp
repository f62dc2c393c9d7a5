/*
 * Gives the QML tests one object, exposed to QML through its invokable methods, for driving and
 * checking the window from outside. The scripted servers and relays it makes are its own children
 * and live until deleteServers deletes them. startVantor replaces the real Vantor process and its
 * command client together, and askVantor works only once that client exists. The clock, file
 * dialog, file, clipboard and memory helpers keep no state of their own; scratch paths lie in a
 * temporary folder that this object owns.
 */
#include "qmltesttools.h"

#include "app/datetime.h"
#include "client/backend.h"
#include "client/clientstuff.h"
#include "layoutinspector.h"
#include "linkproxy.h"
#include "remoteclient.h"
#include "scriptedserver.h"
#include "vantorprocess.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QQuickItem>

#include <unistd.h>

namespace TestVantorQml {

QmlTestTools::QmlTestTools(QObject* parent)
    : QObject(parent)
{
}

QmlTestTools::~QmlTestTools() = default;

QStringList QmlTestTools::layoutFaults(QQuickItem* root) const { return LayoutInspector(root).faults(); }

QObject* QmlTestTools::newServer()
{
    // Parented to this object, so that deleteServers can find it among its direct children; when
    // listening fails, the half-made server is deleted at once and QML gets null.
    auto* server = new ScriptedServer(this);
    if (!server->listen()) {
        delete server;
        return nullptr;
    }
    return server;
}

QObject* QmlTestTools::newProxy(int serverPort)
{
    // The relay is handled the same way as newServer's server; quint16 keeps only the low 16 bits
    // of the port, so serverPort must lie between 0 and 65535.
    auto* proxy = new LinkProxy(quint16(serverPort), this);
    if (!proxy->listen()) {
        delete proxy;
        return nullptr;
    }
    return proxy;
}

void QmlTestTools::deleteServers()
{
    // Only direct children of these two types are deleted, so other children of this object, and
    // objects that tests parented elsewhere, remain.
    qDeleteAll(findChildren<ScriptedServer*>(QString(), Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<LinkProxy*>(QString(), Qt::FindDirectChildrenOnly));
}

void QmlTestTools::usePort(QObject* backend, int port) const
{
    // A backend that is not a Backend, null included, leaves every port unchanged.
    if (auto* client = qobject_cast<Backend*>(backend))
        client->clientStuff()->setPort(quint16(port));
}

int QmlTestTools::unfinishedBytes(QObject* backend) const
{
    auto* client = qobject_cast<Backend*>(backend);
    // -1 tells QML that it passed no Backend; 0 means the buffer holds no partial message.
    return client ? client->receiveBuffer().size() : -1;
}

bool QmlTestTools::startVantor()
{
    // The client goes before the process it is connected to, and both go before the settings files
    // are removed, so no earlier Vantor is left running while they are deleted.
    m_vantorClient.reset();
    m_vantor.reset();
    // Vantor's settings files of an earlier start go, so that it starts as on a new device; the
    // test program's home is its own (TestVantor's settings file stays).
    const QString folder = QFileInfo(VantorProcess::settingsPath()).absolutePath();
    // A file that does not exist makes QFile::remove return false, which is ignored, so a first
    // start needs no files.
    for (const QString& name : { QStringLiteral("Vantor.conf"), QStringLiteral("Orvane.conf") })
        QFile::remove(QDir(folder).filePath(name));
    m_vantor = std::make_unique<VantorProcess>();
    // On failure m_vantor keeps the failed process for its output, but no client is made, so
    // askVantor returns an empty map.
    if (!m_vantor->start()) {
        qWarning("Vantor did not start: %s", qPrintable(m_vantor->output()));
        return false;
    }
    m_vantorClient = std::make_unique<RemoteClient>();
    return m_vantorClient->connectToServer();
}

QVariantMap QmlTestTools::askVantor(const QString& section, const QVariantMap& data)
{
    // Without a client the map is empty, with neither the "data" nor the "errors" key, unlike a
    // reply with no answer.
    if (!m_vantorClient)
        return {};
    QVariantMap answer;
    QStringList errors;
    const QJsonArray request { QJsonObject::fromVariantMap(data) };
    // Every message of the exchange is looked at. Each SemaError adds its text, a Sema of the same
    // section replaces the answer (so the last one wins), and all other messages are skipped.
    for (const QJsonObject& message : m_vantorClient->exchange(RemoteClient::frame(section, request))) {
        const QJsonObject header = RemoteClient::header(message);
        if (header.value("Type").toString() == QLatin1String("SemaError"))
            errors << RemoteClient::firstData(message).value("Error").toString();
        else if (header.value("Type").toString() == QLatin1String("Sema") && header.value("Section").toString() == section)
            answer = RemoteClient::firstData(message).toVariantMap();
    }
    // Both keys are always present here; "data" stays an empty map when no matching Sema came.
    return { { QStringLiteral("data"), answer }, { QStringLiteral("errors"), errors } };
}

void QmlTestTools::setClock(double utcMilliseconds) const
{
    // The fraction of a millisecond is truncated by the qint64 cast before the scaling by
    // DateTime::QMIL1.
    const qint64 ticks = qint64(utcMilliseconds) * Vl::Orvane::UI::DateTime::QMIL1;
    // The lambda captures the ticks by value, so the clock stays frozen at that instant until
    // setClock or resetClock is called again.
    Vl::Orvane::UI::DateTime::setClock([ticks] { return ticks; });
}

// An empty function hands the utility back to its real clock.
void QmlTestTools::resetClock() const { Vl::Orvane::UI::DateTime::setClock({}); }

bool QmlTestTools::acceptFileDialog(const QString& path) const
{
    // Only the first visible file dialog is answered; hidden dialogs are passed over, and with
    // none visible the result is false.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog || !dialog->isVisible())
            continue;
        dialog->selectFile(path);
        // The cast reaches QDialog's public accept; since accept is virtual, QFileDialog's own
        // override still runs and takes the selected file.
        static_cast<QDialog*>(dialog)->accept();
        return true;
    }
    return false;
}

QString QmlTestTools::readFile(const QString& path) const
{
    QFile file(path);
    // A file that cannot be opened gives the same empty string as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool QmlTestTools::writeFile(const QString& path, const QString& text) const
{
    QFile file(path);
    const QByteArray bytes = text.toUtf8();
    // True only when the file opened, was truncated and took every UTF-8 byte; a short write gives
    // false.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString QmlTestTools::clipboardText() const { return QGuiApplication::clipboard()->text(); }

void QmlTestTools::setClipboardText(const QString& text) const { QGuiApplication::clipboard()->setText(text); }

double QmlTestTools::residentBytes() const
{
    // The second field of statm: resident pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // Resident pages times the page size; for example, 2500 pages of 4096 bytes give 10240000. A
    // file that cannot be read, or that has fewer than two fields, gives -1.
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : -1;
}

QString QmlTestTools::scratchPath(const QString& name) const { return m_scratch.filePath(name); }

} // namespace TestVantorQml
