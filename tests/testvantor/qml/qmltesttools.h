#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

class QQuickItem;
class RemoteClient;
class VantorProcess;

namespace TestVantorQml {

class ScriptedServer;

// The context property "testTools" of the QML tests: what a user sees of the window, a scripted
// server or the real Vantor at the far end of the connection, the date utility's clock, and the
// file dialogs.
class QmlTestTools : public QObject
{
    Q_OBJECT

public:
    explicit QmlTestTools(QObject* parent = nullptr);
    ~QmlTestTools() override;

    // What keeps the visible controls under root from being used (see LayoutInspector).
    Q_INVOKABLE QStringList layoutFaults(QQuickItem* root) const;

    // A new scripted server, listening; it lives until the next call of deleteServers.
    Q_INVOKABLE QObject* newServer();
    // A new relay to the server on serverPort of this machine, listening (see LinkProxy); it lives
    // until the next call of deleteServers.
    Q_INVOKABLE QObject* newProxy(int serverPort);
    Q_INVOKABLE void deleteServers();
    // Points the window's remote client at the port of a scripted server instead of Vantor's.
    Q_INVOKABLE void usePort(QObject* backend, int port) const;
    // How many received bytes the window's remote client holds that are not yet a whole message.
    Q_INVOKABLE int unfinishedBytes(QObject* backend) const;

    // Starts the real Vantor offscreen on its command port, with the settings of a first start (a
    // Vantor started before by this test program is ended first). False when it does not start.
    Q_INVOKABLE bool startVantor();
    // One request to that Vantor from a client of the test's own, beside the window's: the Data
    // object of Vantor's answer ("data", empty when it sends none) and the texts of its error
    // replies ("errors").
    Q_INVOKABLE QVariantMap askVantor(const QString& section, const QVariantMap& data = QVariantMap());

    // Sets the date utility's clock to a UTC instant (milliseconds since 1970); resetClock gives the
    // real clock back.
    Q_INVOKABLE void setClock(double utcMilliseconds) const;
    Q_INVOKABLE void resetClock() const;

    // Chooses the file in the open file dialog and accepts it; false while no dialog is shown.
    Q_INVOKABLE bool acceptFileDialog(const QString& path) const;
    Q_INVOKABLE QString readFile(const QString& path) const;
    Q_INVOKABLE bool writeFile(const QString& path, const QString& text) const;
    // The text on the clipboard.
    Q_INVOKABLE QString clipboardText() const;
    Q_INVOKABLE void setClipboardText(const QString& text) const;
    // The memory the test program holds, in bytes (its resident set).
    Q_INVOKABLE double residentBytes() const;

    // A path in a folder of this test run that is removed at its end.
    Q_INVOKABLE QString scratchPath(const QString& name) const;

private:
    QTemporaryDir m_scratch;
    std::unique_ptr<VantorProcess> m_vantor;
    std::unique_ptr<RemoteClient> m_vantorClient;
};

} // namespace TestVantorQml
