#include "app/application.h"
#include "remote/serialpathfinder.h"
#include "remoteclient.h"
#include "sequence/sema.h"
#include "testsupport/applicationfixture.h"
#include "testsupport/testmain.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

using namespace Vl::Tavix3::UI;
using TestSupport::ApplicationFixture;

namespace {

QJsonArray items(const char* json) { return QJsonDocument::fromJson(json).array(); }

} // namespace

// The program closes while the command server holds a request back until the screen change asked
// for before it is made. No main window handles screen requests here, as if the GUI thread were busy
// for good: only the shut-down can end the wait. Each test closes its own application.
class TestServerStop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shutDownEndsTheWaitForAnAskedScreen_data();
    void shutDownEndsTheWaitForAnAskedScreen();

private:
    std::unique_ptr<ApplicationFixture> m_app;
    std::unique_ptr<RemoteClient> m_client;
};

void TestServerStop::init()
{
    ApplicationFixture::clearSettings();
    m_app = std::make_unique<ApplicationFixture>(ApplicationFixture::Stage::Running);
    m_client = std::make_unique<RemoteClient>();
    QVERIFY(m_client->connectToServer());
    QCOMPARE(RemoteClient::errorsIn(
                 m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"DisplayboardMode": 0}])")))),
        QStringList());
}

void TestServerStop::cleanup()
{
    m_client.reset();
    if (m_app && (*m_app)->serialPathFinder())
        (*m_app)->aboutToQuit();
    m_app.reset();
}

void TestServerStop::shutDownEndsTheWaitForAnAskedScreen_data()
{
    QTest::addColumn<QByteArray>("screenRequest");
    QTest::newRow("run screen shown for a selection")
        << RemoteClient::frame("SetCurrentSequenceName", items(R"([{"SequenceName": "ALPINE SKI"}])"));
    QTest::newRow("run screen hidden for a stop") << RemoteClient::frame("SetStopSequence");
}

// The bib request behind the screen request is answered that the program is closing, changes
// nothing, and the server's thread ends within the shut-down.
void TestServerStop::shutDownEndsTheWaitForAnAskedScreen()
{
    QFETCH(QByteArray, screenRequest);
    Application* app = m_app->get();
    const QString bib = app->sema()->bibNumber();
    // The server takes a ticket of the screen requests when a request has to wait for them.
    auto tickets = std::make_shared<std::atomic<int>>(0);
    connect(
        app, &Application::screenRequestsTicket, this, [tickets](qulonglong) { ++*tickets; }, Qt::DirectConnection);

    m_client->send(screenRequest + RemoteClient::frame("SetBibNumber", items(R"([{"BibNumber": 42}])"), "bib"));
    QTRY_VERIFY_WITH_TIMEOUT(*tickets > 0, 20000);
    QVERIFY(app->serialPathFinder());
    const QPointer<QThread> serverThread = app->serialPathFinder()->thread();

    app->aboutToQuit();
    // A wait the shut-down did not end would keep the thread running after the thread stopper gave
    // up on it.
    QVERIFY(!app->serialPathFinder());
    QVERIFY2(!serverThread || serverThread->isFinished(), "the command server's thread still runs");

    const QByteArray acknowledgement
        = m_client->waitForMessage([](const QByteArray& m) { return m.contains("\"ID\":\"bib\""); }, 20000);
    QVERIFY2(!acknowledgement.isEmpty(), "the bib request was not acknowledged");
    const QByteArray error
        = m_client->waitForMessage([](const QByteArray& m) { return m.contains("\"Type\":\"SemaError\""); }, 20000);
    QVERIFY2(!error.isEmpty(), "no error reply");
    const QJsonObject message = RemoteClient::parse(error);
    QCOMPARE(RemoteClient::header(message).value("Section").toString(), QStringLiteral("SetBibNumber"));
    QCOMPARE(RemoteClient::firstData(message),
        (QJsonObject { { "Error", "Error because the program is closing" }, { "ErrorIndex", 23 } }));
    QCOMPARE(app->sema()->bibNumber(), bib);
}

VANTOR_TEST_CLASS(TestServerStop)
#include "tst_serverstop.moc"
