// Remote clients driving the real screens: the command server on its port, the real main window,
// engine and display board in one program. A remote start runs the run the client asked for, also
// right after a stop and while the GUI thread is busy; a remote text opens the output screen and
// stays on the board.
#include "app/application.h"
#include "core/orvaneenum.h"
#include "device/systemhw.h"
#include "mainwindowfixture.h"
#include "remote/serialpathfinder.h"
#include "remoteclient.h"
#include "sequence/displayboard.h"
#include "sequence/displayboardenum.h"
#include "sequence/sema.h"
#include "sequence/semaenum.h"
#include "testsupport/boardgrid.h"
#include "testsupport/boardpixels.h"
#include "testsupport/infobarnotices.h"
#include "testsupport/testmain.h"
#include "time/datetime.h"
#include "ui/infobarmessage.h"

#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

using namespace Vl::Tavix3::UI;

namespace {

QJsonArray items(const char* json) { return QJsonDocument::fromJson(json).array(); }

const QString kAlpineId = QStringLiteral("FB5BC35B-EAF3-4E19-BB64-F5387B230522");

// A remote start of the alpine sequence in MANUAL (start now) or AUTO (a start two minutes ahead,
// every minute), with a bib.
QByteArray startFrame(int mode, int bib, const QString& id = QString())
{
    QJsonObject start { { "SequenceId", kAlpineId }, { "SequenceMode", mode }, { "BibNumber", bib } };
    if (mode == SemaEnum::SEQUENCE_MODE_AUTO) {
        start.insert("StartTime", QTime::currentTime().addSecs(120).toString(QStringLiteral("HH:mm:ss")));
        start.insert("RepetitionTime", "00:01:00");
    }
    return RemoteClient::frame(QStringLiteral("Sema"), QStringLiteral("SetStartSequence"), { start }, id);
}

} // namespace

class TestRemoteScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void stopThenStartRunsTheRequestedRun_data();
    void stopThenStartRunsTheRequestedRun();
    void startWhileTheGuiIsBusy();
    void startRefusedWhenTheGuiIsBusyTooLong();
    void firstRemoteTextStaysOnTheBoard_data();
    void firstRemoteTextStaysOnTheBoard();
    void remoteScreenClosesTheScreensUnderIt_data();
    void remoteScreenClosesTheScreensUnderIt();
    void leavingGivesBackTheRepetitionTimes_data();
    void leavingGivesBackTheRepetitionTimes();
    void repetitionEditorFollowsTheClient();
    void settingsScreenShowsTheClientsValue();
    void displayboardModeEndsTheRun();
    void noRunScreenInDisplayboardMode();
    void clientBoardDrawingEndsTheLedTest_data();
    void clientBoardDrawingEndsTheLedTest();
    void clientPictureOverTheSingleLedTest();
    void clientMessageNearTheStart_data();
    void clientMessageNearTheStart();

private:
    // The run is active in the mode and with the bib the client asked for, on the run screen.
    void verifyRequestedRun(int mode, int bib);
    void backToTheFirstScreen();
    // The GUI thread is busy for ms once it has handed back the server's first ticket of a request.
    void keepGuiBusyAfterTheFirstTicket(int ms);
    // The clock stands at the time of day given (today) and moves only with advance().
    void holdClock(const QString& timeOfDay);
    // Moves the held clock on in tenths of a second, the engine ticking at each.
    void advance(qint64 ticks);

    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<RemoteClient> m_client;
    QMetaObject::Connection m_busy;
    std::shared_ptr<std::atomic<qint64>> m_now = std::make_shared<std::atomic<qint64>>(0);
};

void TestRemoteScreens::initTestCase()
{
    m_fixture = std::make_unique<MainWindowFixture>(MainWindowFixture::Start::WorkerThreadsAndPort);
    m_client = std::make_unique<RemoteClient>();
    QVERIFY(m_client->connectToServer());
}

void TestRemoteScreens::cleanupTestCase()
{
    m_client.reset();
    m_fixture.reset();
}

void TestRemoteScreens::init()
{
    disconnect(m_busy);
    m_fixture->app()->sema()->setIsShowingLedTest(false);
    m_fixture->app()->setDateFormat(OrvaneEnum::DATE_FORMAT_DD_MM_YYYY);
    m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"Language": 0, "DisplayboardMode": 0}])")));
    backToTheFirstScreen();
    m_client->takeMessages();
}

void TestRemoteScreens::cleanup()
{
    DateTime::resetClock();
    m_client->exchange(RemoteClient::frame("SetDisableOutputStatus"));
}

void TestRemoteScreens::holdClock(const QString& timeOfDay)
{
    m_now->store(DateTime::getDate()
        + QTime(0, 0).msecsTo(QTime::fromString(timeOfDay, QStringLiteral("HH:mm:ss"))) * DateTime::QMIL1);
    DateTime::setClock([now = m_now]() { return now->load(); });
}

void TestRemoteScreens::advance(qint64 ticks)
{
    Sema* sema = m_fixture->app()->sema();
    for (const qint64 end = *m_now + ticks; *m_now < end;) {
        *m_now += DateTime::QDEC1;
        sema->sequenceTick(0);
        QCoreApplication::processEvents();
    }
}

void TestRemoteScreens::backToTheFirstScreen()
{
    QMetaObject::invokeMethod(m_fixture->window(), "popToFirstScreen");
    m_fixture->waitForStack();
    QTRY_VERIFY(!m_fixture->app()->isInTimingMenu());
}

void TestRemoteScreens::verifyRequestedRun(int mode, int bib)
{
    Sema* sema = m_fixture->app()->sema();
    QVERIFY(sema->sequenceStatus());
    QVERIFY(!sema->isOff());
    QCOMPARE(int(sema->sequenceMode()), mode);
    QCOMPARE(sema->bibNumber(), QString::number(bib));
    QVERIFY(m_fixture->app()->isInTimingMenu());
    QVERIFY(m_fixture->currentScreen()->property("isRunScreen").toBool());
}

void TestRemoteScreens::stopThenStartRunsTheRequestedRun_data()
{
    QTest::addColumn<bool>("oneWrite");
    QTest::newRow("stop and start in one write") << true;
    QTest::newRow("start right after the stop's acknowledgement") << false;
}

void TestRemoteScreens::stopThenStartRunsTheRequestedRun()
{
    QFETCH(bool, oneWrite);
    for (int round = 0; round < 10; ++round) {
        const int mode = round % 2 == 0 ? SemaEnum::SEQUENCE_MODE_MANUAL : SemaEnum::SEQUENCE_MODE_AUTO;
        const int bib = 10 + round;
        const QByteArray stop = RemoteClient::frame(
            QStringLiteral("Sema"), QStringLiteral("SetStopSequence"), { QJsonObject() }, QStringLiteral("stop"));
        QList<QJsonObject> messages;
        if (oneWrite) {
            messages = m_client->exchange(stop + startFrame(mode, bib));
        } else {
            m_client->send(stop);
            QVERIFY(
                !m_client->waitForMessage([](const QByteArray& m) { return m.contains("\"ID\":\"stop\""); }).isEmpty());
            messages = m_client->exchange(startFrame(mode, bib));
        }
        QCOMPARE(RemoteClient::errorsIn(messages), QStringList());
        verifyRequestedRun(mode, bib);
        // Nothing queued before the start takes it back later.
        QTest::qWait(100);
        m_fixture->waitForStack();
        verifyRequestedRun(mode, bib);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

void TestRemoteScreens::keepGuiBusyAfterTheFirstTicket(int ms)
{
    Application* app = m_fixture->app();
    auto taken = std::make_shared<std::atomic<bool>>(false);
    // Runs on the server's thread while it asks for its first ticket: the GUI thread hands that
    // ticket back and then sits in the busy call, with the run screen's request queued behind it.
    m_busy = connect(
        app, &Application::screenRequestsTicket, app,
        [app, ms, taken](qulonglong) {
            if (!taken->exchange(true))
                QMetaObject::invokeMethod(
                    app, [ms]() { QThread::msleep(ulong(ms)); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

// The GUI thread does not look at its events for a while after the start arrived: the start waits
// for it and then goes into the run screen it shows. The screen must still open within the server's
// bound: the busy time leaves two thirds of it to a loaded machine.
void TestRemoteScreens::startWhileTheGuiIsBusy()
{
    keepGuiBusyAfterTheFirstTicket(SerialPathFinder::kScreenWaitMs / 3);
    const QList<QJsonObject> messages = m_client->exchange(startFrame(SemaEnum::SEQUENCE_MODE_MANUAL, 42));
    QCOMPARE(RemoteClient::errorsIn(messages), QStringList());
    verifyRequestedRun(SemaEnum::SEQUENCE_MODE_MANUAL, 42);
}

// Busy for longer than the server waits: the client hears that the run screen could not be shown,
// and nothing starts, neither then nor when the GUI thread is back and shows the screen.
void TestRemoteScreens::startRefusedWhenTheGuiIsBusyTooLong()
{
    Sema* sema = m_fixture->app()->sema();
    keepGuiBusyAfterTheFirstTicket(SerialPathFinder::kScreenWaitMs + 500);
    const QList<QJsonObject> messages = m_client->exchange(startFrame(SemaEnum::SEQUENCE_MODE_MANUAL, 43));
    QCOMPARE(RemoteClient::errorsIn(messages),
        QStringList { R"({"Error":"Error to show the sequence screen","ErrorIndex":21})" });
    QTRY_VERIFY(m_fixture->currentScreen()->property("isRunScreen").toBool());
    QTest::qWait(200);
    // Nothing counts down: stopped, or armed with the lights off.
    QVERIFY(!sema->sequenceStatus() || sema->isOff());
    QCOMPARE(sema->bibNumber(), QStringLiteral("1"));
}

void TestRemoteScreens::firstRemoteTextStaysOnTheBoard_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("timeColour");
    QTest::newRow("raw text frame") << QByteArray("\t\x1b"
                                                  "12:34:56\x02")
                                    << 1 << false;
    QTest::newRow("DisplayboardOutput") << RemoteClient::frame("DisplayboardOutput", items(R"([{"Text": "12:34:56"}])"))
                                        << 0 << true;
}

// The output screen clears the board when it opens; the text that opened it is drawn after that.
void TestRemoteScreens::firstRemoteTextStaysOnTheBoard()
{
    QFETCH(QByteArray, request);
    QFETCH(int, column);
    QFETCH(bool, timeColour);
    Application* app = m_fixture->app();
    m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"DisplayboardMode": 1}])")));
    QVERIFY(!app->isInTimingMenu());

    m_client->exchange(request);
    QQuickItem* screen = m_fixture->currentScreen();
    QCOMPARE(screen->objectName(), QStringLiteral("NewSessionMenuForm"));
    QVERIFY(app->isInTimingMenu());
    // Long enough for anything the opening screen still does to the board.
    QTest::qWait(300);
    const QVariantList expected = TestSupport::boardWithText(column, QStringLiteral("12:34:5"),
        timeColour ? app->displayboardTimeColor() : int(DisplayboardEnum::DISP_COLOR_RED));
    QVERIFY(!TestSupport::isBlankBoard(expected));
    QCOMPARE(app->displayboard()->pixels(), expected);
    QCOMPARE(screen->property("runningTime").value<QObject*>()->property("text").toString(), QStringLiteral("12:34:5"));

    m_fixture->menuPressed();
    QVERIFY(!app->isInTimingMenu());
}

void TestRemoteScreens::remoteScreenClosesTheScreensUnderIt_data()
{
    QTest::addColumn<bool>("remoteText"); // a display-board text, else a remote start
    QTest::addColumn<QString>("url"); // empty: the main menu
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page"); // -1: the page it opens on
    QTest::addColumn<bool>("ledTest");
    QTest::addColumn<bool>("question"); // the operator's question to reset the settings is open
    for (const bool remoteText : { false, true }) {
        const QString request = remoteText ? QStringLiteral("remote text") : QStringLiteral("remote start");
        const auto row = [&request](const char* under) -> QTestData& {
            return QTest::addRow("%s over %s", qPrintable(request), under);
        };
        row("synchronisation, page 3/3 (the clock armed for capture)") << remoteText << "qrc:/menu/Synchro.qml"
                                                                       << "Synchronization" << 2 << false << false;
        row("synchronisation, page 1/3") << remoteText << "qrc:/menu/Synchro.qml"
                                         << "Synchronization" << 0 << false << false;
        row("GPS") << remoteText << "qrc:/menu/GPS.qml"
                   << "GPS" << -1 << false << false;
        row("service test settings, continuous LED test on") << remoteText << "qrc:/menu/TestSettings.qml"
                                                             << "TestSettingsForm" << -1 << true << false;
        row("synchronisation, page 3/3, with a question open") << remoteText << "qrc:/menu/Synchro.qml"
                                                               << "Synchronization" << 2 << false << true;
        row("main menu, with a question open") << remoteText << QString() << QString() << -1 << false << true;
    }
}

// A remote start, or a display-board text in display-board mode, over a screen of the synchronisation
// or service menus runs as over the main menu: the screens under the run or output screen are left
// as the operator leaves them, the continuous LED test gives the board back, a question the operator
// has open is taken back unanswered, and a START impulse is never a clock capture: with a run it is
// the run's start event, with the run's bib; with a board text an ordinary start input.
void TestRemoteScreens::remoteScreenClosesTheScreensUnderIt()
{
    QFETCH(bool, remoteText);
    QFETCH(QString, url);
    QFETCH(QString, name);
    QFETCH(int, page);
    QFETCH(bool, ledTest);
    QFETCH(bool, question);
    Application* app = m_fixture->app();
    Sema* sema = app->sema();
    app->setIsSynchronized(false);
    app->setDateFormat(OrvaneEnum::DATE_FORMAT_MM_DD_YYYY);
    if (!url.isEmpty()) {
        QQuickItem* screen = m_fixture->openScreen(url, { { QStringLiteral("objectName"), name } });
        QVERIFY(screen);
        if (page >= 0)
            screen->setProperty("page", page);
    }
    if (ledTest)
        sema->setIsShowingLedTest(true);
    QCOMPARE(app->isCheckSynchro(), page == 2);

    const QByteArray request = remoteText ? RemoteClient::frame("SetSettings", items(R"([{"DisplayboardMode": 1}])"))
            + RemoteClient::frame("DisplayboardOutput", items(R"([{"Text": "12:34"}])"))
                                          : startFrame(SemaEnum::SEQUENCE_MODE_AUTO, 77);
    QList<QJsonObject> messages;
    if (question) {
        // The question waits in an event loop of its own: the request comes while it is open, and an
        // answer no is given only when the request left it open.
        bool leftOpen = false;
        QTimer whileOpen;
        whileOpen.setInterval(10);
        connect(&whileOpen, &QTimer::timeout, this, [&]() {
            QQuickItem* box = m_fixture->topBox();
            if (!box || !box->isVisible())
                return;
            whileOpen.stop();
            messages = m_client->exchange(request);
            m_fixture->waitForStack();
            QTest::qWait(100);
            leftOpen = box->isVisible();
            if (leftOpen)
                app->keyEmitter()->emitKey(box->property("escKey").toInt(), box);
        });
        whileOpen.start();
        bool answered = false;
        QTimer::singleShot(0, app, [app, &answered]() {
            app->resetToDefault();
            answered = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
        QVERIFY2(!leftOpen, "the question stayed open over the new screen");
        // Taken back, the question changed nothing.
        QCOMPARE(app->dateFormat(), int(OrvaneEnum::DATE_FORMAT_MM_DD_YYYY));
    } else {
        messages = m_client->exchange(request);
    }
    QCOMPARE(RemoteClient::errorsIn(messages), QStringList());
    QVERIFY(!m_fixture->topBox() || !m_fixture->topBox()->isVisible());

    // Nothing of the screen below is left: the run or output screen is the only one above the first.
    auto* stack = m_fixture->window()->findChild<QQuickItem*>(QStringLiteral("stack"));
    QCOMPARE(stack->property("depth").toInt(), 2);
    QVERIFY(!app->isInSynchroMenu());
    QVERIFY(!app->isCheckSynchro());
    QVERIFY(!app->isInTestMenu());
    QVERIFY(!sema->isShowingLedTest());

    QQuickItem* startButton
        = MainWindowFixture::findItem(m_fixture->window()->contentItem(), QStringLiteral("startButton"));
    if (remoteText) {
        QQuickItem* screen = m_fixture->currentScreen();
        QCOMPARE(screen->objectName(), QStringLiteral("NewSessionMenuForm"));
        QCOMPARE(
            screen->property("runningTime").value<QObject*>()->property("text").toString(), QStringLiteral("12:34"));
        QSignalSpy synchro(app, &Application::synchroEvent);
        QSignalSpy inputs(app, &Application::eventReceived);
        m_fixture->tap(startButton);
        // The press reaches the engine as a start input (its closing edge), and the clock is not set.
        QTRY_VERIFY(std::any_of(
            inputs.cbegin(), inputs.cend(), [](const QList<QVariant>& input) { return input.at(1).toBool(); }));
        QCOMPARE(synchro.count(), 0);
        QVERIFY(!app->isSynchronized());
    } else {
        verifyRequestedRun(SemaEnum::SEQUENCE_MODE_AUTO, 77);
        m_client->takeMessages();
        m_fixture->tap(startButton);
        const QByteArray event
            = m_client->waitForMessage([](const QByteArray& m) { return m.contains("\"Section\":\"Event\""); });
        QVERIFY2(!event.isEmpty(), "no start event");
        QCOMPARE(RemoteClient::firstData(RemoteClient::parse(event)).value("BibNumber").toInt(), 77);
        verifyRequestedRun(SemaEnum::SEQUENCE_MODE_AUTO, 77);
    }
}

void TestRemoteScreens::leavingGivesBackTheRepetitionTimes_data()
{
    QTest::addColumn<QByteArray>("clientSet");
    QTest::addColumn<QList<qint64>>("expected"); // the three times in seconds, then the index
    QTest::newRow("changed by the operator alone") << QByteArray() << QList<qint64> { 30, 60, 120, 0 };
    QTest::newRow("set by the client, then changed by the operator") << RemoteClient::frame("SetRepetitionTimes",
        items(R"([{"RepetitionTime1": "00:05:00", "RepetitionTime2": "00:06:00", "RepetitionTimeIndex": 1}])"))
                                                                     << QList<qint64> { 300, 360, 120, 1 };
}

// A remote run saves the repetition times: the operator's change on its run screen holds for the
// run, and leaving the screen gives back the times saved at the start, or the client's set when a
// client set the times during the run.
void TestRemoteScreens::leavingGivesBackTheRepetitionTimes()
{
    QFETCH(QByteArray, clientSet);
    QFETCH(QList<qint64>, expected);
    Application* app = m_fixture->app();
    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(RemoteClient::frame(
                 "SetRepetitionTimes", items(R"([{"RepetitionTime1": "00:00:30", "RepetitionTime2": "00:01:00",
                           "RepetitionTime3": "00:02:00", "RepetitionTimeIndex": 0}])")))),
        QStringList());
    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(startFrame(SemaEnum::SEQUENCE_MODE_AUTO, 5))), QStringList());
    if (!clientSet.isEmpty())
        QCOMPARE(RemoteClient::errorsIn(m_client->exchange(clientSet)), QStringList());
    const int index = int(expected.at(3));
    QCOMPARE(app->repetitionTimeIndex(), index);

    // The operator adds a minute to the current repetition time on the screen's editing page.
    QQuickItem* screen = m_fixture->currentScreen();
    QVERIFY(screen->property("isRunScreen").toBool());
    // The editor starts from the run's repetition time, which the remote start set after the
    // screen had opened.
    const qint64 before = app->sema()->repetitionTime().toLongLong();
    m_fixture->tap(MainWindowFixture::findItem(screen, QStringLiteral("editRepetitionTouch")));
    QTRY_COMPARE(screen->property("page").toInt(), 3);
    QQuickItem* editor = MainWindowFixture::findItem(screen, QStringLiteral("setRepetition"));
    QCOMPARE(editor->property("time").toLongLong(), before);
    m_fixture->tap(
        MainWindowFixture::findItem(MainWindowFixture::findItem(editor, QStringLiteral("minutesField")), "plus"));
    QTRY_COMPARE(app->getRepetitionTime(), before + 60 * DateTime::QSEC1);
    m_fixture->tap(MainWindowFixture::findItem(screen, QStringLiteral("leftTouch")));
    QTRY_COMPARE(screen->property("page").toInt(), 2);
    QCOMPARE(app->getRepetitionTime(), before + 60 * DateTime::QSEC1);

    m_fixture->menuPressed();
    QTRY_VERIFY(!app->isInTimingMenu());
    const QList<qint64> times { app->repetitionTime1() / DateTime::QSEC1, app->repetitionTime2() / DateTime::QSEC1,
        app->repetitionTime3() / DateTime::QSEC1, app->repetitionTimeIndex() };
    QCOMPARE(times, expected);
}

// The operator edits the run's repetition time on the run screen when a client chooses another of
// the three: the editor shows the client's time, and the operator's step starts from it.
void TestRemoteScreens::repetitionEditorFollowsTheClient()
{
    Application* app = m_fixture->app();
    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(RemoteClient::frame(
                 "SetRepetitionTimes", items(R"([{"RepetitionTime1": "00:01:00", "RepetitionTime2": "00:06:00",
                           "RepetitionTime3": "00:02:00", "RepetitionTimeIndex": 0}])")))),
        QStringList());
    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(startFrame(SemaEnum::SEQUENCE_MODE_AUTO, 5))), QStringList());
    QQuickItem* screen = m_fixture->currentScreen();
    QVERIFY(screen->property("isRunScreen").toBool());
    m_fixture->tap(MainWindowFixture::findItem(screen, QStringLiteral("editRepetitionTouch")));
    QTRY_COMPARE(screen->property("page").toInt(), 3);
    QQuickItem* editor = MainWindowFixture::findItem(screen, QStringLiteral("setRepetition"));
    QCOMPARE(editor->property("time").toLongLong(), 60 * qint64(DateTime::QSEC1));

    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(
                 RemoteClient::frame("SetRepetitionTimes", items(R"([{"RepetitionTimeIndex": 1}])")))),
        QStringList());
    QCOMPARE(app->sema()->repetitionTime().toLongLong(), 360 * qint64(DateTime::QSEC1));
    QTRY_COMPARE(editor->property("time").toLongLong(), 360 * qint64(DateTime::QSEC1));
    m_fixture->tap(
        MainWindowFixture::findItem(MainWindowFixture::findItem(editor, QStringLiteral("minutesField")), "plus"));
    QTRY_COMPARE(app->sema()->repetitionTime().toLongLong(), 420 * qint64(DateTime::QSEC1));
}

// A client sets a power-save time that none of the choices has while the operator has its page
// open: the page shows it, a client reads it back unchanged, and the operator's plus goes on to the
// next choice above it.
void TestRemoteScreens::settingsScreenShowsTheClientsValue()
{
    SystemHw* hw = m_fixture->app()->systemHw();
    hw->setPowerSaveTime(1);
    QQuickItem* screen = m_fixture->openScreen(QStringLiteral("qrc:/menu/Settings.qml"),
        { { QStringLiteral("objectName"), QStringLiteral("SettingsMenuForm") },
            { QStringLiteral("formParam"), QStringLiteral("GENERAL") } });
    QVERIFY(screen);
    const auto shown = [screen]() {
        QQuickItem* chooser = MainWindowFixture::findItem(screen, QStringLiteral("powerSaveTime"));
        QQuickItem* text = chooser ? MainWindowFixture::findItem(chooser, QStringLiteral("valueText")) : nullptr;
        return text ? text->property("text").toString() : QString();
    };
    const auto readBack = [this]() {
        const QList<QJsonObject> messages = m_client->exchange(RemoteClient::frame("GetSettings"));
        return messages.isEmpty() ? -1 : RemoteClient::firstData(messages.constLast()).value("PowerSaveTime").toInt(-1);
    };
    QTRY_COMPARE(shown(), QStringLiteral("1 Minute"));
    QCOMPARE(RemoteClient::errorsIn(
                 m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"PowerSaveTime": 3}])")))),
        QStringList());
    QTRY_COMPARE(shown(), QStringLiteral("3 Minutes"));
    QCOMPARE(readBack(), 3);

    int page = -1;
    for (int i = 0; i < screen->property("settingsCount").toInt() && page < 0; ++i) {
        QMetaObject::invokeMethod(screen, "showPage", Q_ARG(QVariant, i));
        if (screen->property("formSubTitle").toString().endsWith(QLatin1String("Power save")))
            page = i;
    }
    QVERIFY(page >= 0);
    QQuickItem* plus = MainWindowFixture::findItem(
        MainWindowFixture::findItem(screen, QStringLiteral("powerSaveTime")), QStringLiteral("plus"));
    QVERIFY(m_fixture->waitUntilAtRestOnScreen(plus));
    m_fixture->tap(plus);
    QCOMPARE(hw->powerSaveTime(), 5);
    QCOMPARE(shown(), QStringLiteral("5 Minutes"));
    QCOMPARE(readBack(), 5);
    m_fixture->menuPressed();
    hw->setPowerSaveTime(1);
}

// A client switches to display-board mode during a MANUAL run and writes a board text: the run does
// not go on frozen behind its screen. It ends as the operator's stop ends it: the clients hear that
// nothing is active, the run screen closes with a notice, the board text has its output screen, and
// no start comes at the run's second, neither then nor back in countdown mode.
void TestRemoteScreens::displayboardModeEndsTheRun()
{
    Application* app = m_fixture->app();
    Sema* sema = app->sema();
    QSignalSpy notices(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    holdClock(QStringLiteral("10:00:00"));
    m_client->exchange(RemoteClient::frame("SetEnableOutputStatus"));
    const QJsonObject start { { "SequenceId", kAlpineId }, { "SequenceMode", int(SemaEnum::SEQUENCE_MODE_MANUAL) },
        { "StartTime", "10:00:15" }, { "BibNumber", 5 } };
    QCOMPARE(
        RemoteClient::errorsIn(m_client->exchange(RemoteClient::frame("SetStartSequence", { start }))), QStringList());
    advance(3 * DateTime::QSEC1);
    verifyRequestedRun(SemaEnum::SEQUENCE_MODE_MANUAL, 5);
    QQuickItem* runScreen = m_fixture->currentScreen();
    QCOMPARE(runScreen->property("formSubTitle").toString(), QStringLiteral("RUNNING"));
    m_client->takeMessages();

    QCOMPARE(RemoteClient::errorsIn(
                 m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"DisplayboardMode": 1}])")))),
        QStringList());
    QVERIFY(!sema->sequenceStatus());
    QVERIFY(!app->isInTimingMenu());
    QCOMPARE(TestSupport::noticesOf(notices, QStringLiteral("Displayboard mode: the sequence is stopped")), 1);
    advance(DateTime::QSEC1);
    bool heardInactive = false;
    for (const QByteArray& raw : m_client->takeMessages()) {
        const QJsonObject message = RemoteClient::parse(raw);
        if (RemoteClient::isStatus(message) && RemoteClient::firstData(message).value("IsActive") == QJsonValue(false))
            heardInactive = true;
    }
    QVERIFY2(heardInactive, "no status said the run is not active");

    m_client->exchange(RemoteClient::frame("DisplayboardOutput", items(R"([{"Text": "12:34"}])")));
    QQuickItem* output = m_fixture->currentScreen();
    QCOMPARE(output->objectName(), QStringLiteral("NewSessionMenuForm"));
    QCOMPARE(output->property("runningTime").value<QObject*>()->property("text").toString(), QStringLiteral("12:34"));
    auto* stack = m_fixture->window()->findChild<QQuickItem*>(QStringLiteral("stack"));
    QCOMPARE(stack->property("depth").toInt(), 2);

    // Past the run's start, in display-board mode and back in countdown mode: nothing fires.
    advance(5 * DateTime::QSEC1);
    m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"DisplayboardMode": 0}])")));
    QCOMPARE(m_fixture->currentScreen()->objectName(), QStringLiteral("initialPage"));
    QCOMPARE(TestSupport::noticesOf(notices, QStringLiteral("Displayboard mode changed: the session is closed")), 1);
    advance(15 * DateTime::QSEC1);
    QVERIFY(!sema->sequenceStatus());
    for (const QByteArray& raw : m_client->takeMessages())
        QVERIFY2(!raw.contains("\"Section\":\"Event\""), raw.constData());
}

// A client switched to display-board mode while the operator had the sequence menu open: the run
// screen the operator then opens from it closes at once, with a notice, and nothing is armed.
void TestRemoteScreens::noRunScreenInDisplayboardMode()
{
    Application* app = m_fixture->app();
    QSignalSpy notices(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"DisplayboardMode": 1}])")));
    app->sema()->setSequenceMode(SemaEnum::SEQUENCE_MODE_MANUAL);
    // As the sequence menu opens it. The screen closes itself at once: only the stack is looked at.
    QVariant opened;
    const QVariantMap properties { { QStringLiteral("objectName"), QStringLiteral("0") },
        { QStringLiteral("formTitle"), QStringLiteral("ALPINE SKI") }, { QStringLiteral("formParam"), QString() },
        { QStringLiteral("pageSource"), QString() } };
    QVERIFY(QMetaObject::invokeMethod(m_fixture->window(), "openScreen", Q_RETURN_ARG(QVariant, opened),
        Q_ARG(QVariant, QStringLiteral("qrc:/menu/HandleSequence.qml")), Q_ARG(QVariant, properties)));
    QTRY_COMPARE(m_fixture->currentScreen()->objectName(), QStringLiteral("initialPage"));
    QCOMPARE(TestSupport::noticesOf(notices, QStringLiteral("Displayboard mode: no sequence can run")), 1);
    QVERIFY(!app->sema()->sequenceStatus());
    QVERIFY(!app->isInTimingMenu());
}

void TestRemoteScreens::clientBoardDrawingEndsTheLedTest_data()
{
    QTest::addColumn<bool>("outputScreen"); // the operator has the output screen open, in display-board mode
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("SetSema on the main menu")
        << false << RemoteClient::frame("SetSema", items(R"([{"Color": 4, "Sound": 0, "Text": "12:34"}])"));
    QTest::newRow("DisplayboardOutput on the output screen")
        << true << RemoteClient::frame("DisplayboardOutput", items(R"([{"Text": "12:34"}])"));
    QTest::newRow("raw text frame on the output screen") << true
                                                         << QByteArray("\t\x1b"
                                                                       "12:34\x02");
}

// The operator left the continuous LED test running; a client draws on the board. The test ends
// before the client's drawing shows, as under a screen the request opens: no later step of the
// test draws its pattern over the client's picture, nor once the operator leaves the output screen.
void TestRemoteScreens::clientBoardDrawingEndsTheLedTest()
{
    QFETCH(bool, outputScreen);
    QFETCH(QByteArray, request);
    Application* app = m_fixture->app();
    Sema* sema = app->sema();
    holdClock(QStringLiteral("10:00:00"));
    if (outputScreen) {
        m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"DisplayboardMode": 1}])")));
        QVERIFY(m_fixture->openScreen(QStringLiteral("qrc:/menu/DisplayboardOutput.qml"),
            { { QStringLiteral("objectName"), QStringLiteral("NewSessionMenuForm") } }));
        QVERIFY(app->isInTimingMenu());
    }
    sema->setIsShowingLedTest(true);
    advance(2 * DateTime::QSEC1);

    QSignalSpy switched(sema, &Sema::isShowingLedTestChanged);
    m_client->exchange(request);
    QVERIFY(!sema->isShowingLedTest());
    QCOMPARE(switched.count(), 1);
    if (outputScreen) {
        m_fixture->menuPressed();
        QVERIFY(!app->isInTimingMenu());
    }

    // The test's steps, one a second: a cleared board, red, cleared, green, cleared, blue, then white
    // driver columns. None comes any more.
    QSignalSpy frames(app->displayboard(), &Displayboard::setMatrix);
    advance(4 * DateTime::QSEC1);
    for (const QList<QVariant>& frame : frames) {
        const QVariantList pixels = frame.at(1).toList();
        const int first = pixels.first().toInt();
        const bool filled = first != DisplayboardEnum::DISP_COLOR_OFF
            && std::all_of(pixels.cbegin(), pixels.cend(), [first](const QVariant& p) { return p.toInt() == first; });
        const bool white = std::any_of(pixels.cbegin(), pixels.cend(),
            [](const QVariant& p) { return p.toInt() == DisplayboardEnum::DISP_COLOR_WHITE; });
        QVERIFY2(!filled && !white, "a step of the LED test was drawn");
    }
    if (!outputScreen)
        QVERIFY(!TestSupport::isBlankBoard(app->displayboard()->pixels()));
}

// The technician lit the single LED test's red; a client sends its picture (SetSema), then switches
// it off. The picture stands alone on the board, nothing of the red under or around it; switched off,
// the board is dark; once the technician leaves the service screens, the time of day is back.
void TestRemoteScreens::clientPictureOverTheSingleLedTest()
{
    Application* app = m_fixture->app();
    Sema* sema = app->sema();
    // The start-up banner is gone.
    sema->expireTimer(QStringLiteral("info"));
    sema->setVisualizationMode(SemaEnum::VISUALIZATION_MODE_1);
    holdClock(QStringLiteral("10:00:00"));
    const QByteArray picture = RemoteClient::frame("SetSema", items(R"([{"Color": 4, "Sound": 0, "Text": "12:34"}])"));
    const QByteArray off = RemoteClient::frame("SetSema", items(R"([{"Color": 1, "Sound": 0, "Text": ""}])"));
    // The picture at the main menu, under the time of day.
    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(picture)), QStringList());
    advance(DateTime::QSEC1);
    const QStringList atMainMenu = boardGrid(*app->displayboard());
    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(off)), QStringList());

    QVERIFY(m_fixture->openScreen(QStringLiteral("qrc:/menu/TestSettings.qml"),
        { { QStringLiteral("objectName"), QStringLiteral("TestSettingsForm") } }));
    QQuickItem* singleTest = m_fixture->openScreen(QStringLiteral("qrc:/menu/LedSingleTest.qml"),
        { { QStringLiteral("objectName"), QString() }, { QStringLiteral("formParam"), QString() } });
    QVERIFY(singleTest);
    m_fixture->tap(MainWindowFixture::findItem(singleTest, QStringLiteral("btnRed")));
    const QStringList red = frameOf({ { 16, "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR" } });
    QTRY_COMPARE(boardGrid(*app->displayboard()), red);
    advance(2 * DateTime::QSEC1);

    // The picture alone: the service screens show no time of day.
    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(picture)), QStringList());
    const QStringList alone
        = frameOf({ { 7, "................................................" }, FrameRows(atMainMenu.mid(7)) });
    COMPARE_BOARD(*app->displayboard(), alone);
    advance(2 * DateTime::QSEC1);
    COMPARE_BOARD(*app->displayboard(), alone);

    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(off)), QStringList());
    QVERIFY(TestSupport::isBlankBoard(app->displayboard()->pixels()));

    backToTheFirstScreen();
    QVERIFY(!app->isInTestMenu());
    advance(DateTime::QSEC1);
    // The time of day alone, in the middle rows.
    const QStringList idle = boardGrid(*app->displayboard());
    const QString dark(48, QLatin1Char('.'));
    for (int row = 0; row < idle.size(); ++row)
        QVERIFY2((idle.at(row) == dark) == (row < 4 || row > 10), qPrintable(idle.join('\n')));
}

void TestRemoteScreens::clientMessageNearTheStart_data()
{
    QTest::addColumn<bool>("timeOfDayShown");
    QTest::newRow("time of day shown") << true;
    QTest::newRow("time of day hidden") << false;
}

// A client's run of ALPINE SKI, its start at 10:01:00; the client's message comes 1.5 s before. At the
// start the board shows the green light and the countdown's "GO" as without the message: the message
// stands in the time of day's rows, or, where the run's layout hides the time of day, it is told on
// the operator's screen alone.
void TestRemoteScreens::clientMessageNearTheStart()
{
    QFETCH(bool, timeOfDayShown);
    Application* app = m_fixture->app();
    Sema* sema = app->sema();
    // Neither the start-up banner nor a message of the row before still stands.
    sema->expireTimer(QStringLiteral("info"));
    QSignalSpy notices(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    sema->setVisualizationMode(SemaEnum::VISUALIZATION_MODE_1);
    sema->setIsShowTimeOfDay(timeOfDayShown);
    holdClock(QStringLiteral("10:00:00"));
    const QJsonObject start { { "SequenceId", kAlpineId }, { "SequenceMode", int(SemaEnum::SEQUENCE_MODE_AUTO) },
        { "StartTime", "10:01:00" }, { "RepetitionTime", "00:01:00" }, { "BibNumber", 12 } };
    QCOMPARE(
        RemoteClient::errorsIn(m_client->exchange(RemoteClient::frame("SetStartSequence", { start }))), QStringList());
    verifyRequestedRun(SemaEnum::SEQUENCE_MODE_AUTO, 12);
    advance(58 * DateTime::QSEC1 + 5 * DateTime::QDEC1);
    QCOMPARE(RemoteClient::errorsIn(
                 m_client->exchange(RemoteClient::frame("SetMessage", items(R"([{"Message": "BIB 12"}])")))),
        QStringList());
    advance(17 * DateTime::QDEC1); // 10:01:00.200

    // The light and the band of the start, as the engine draws them without the message.
    Displayboard run;
    run.drawSemaTime(
        SemaEnum::VISUALIZATION_MODE_1, timeOfDayShown, qint64(0), false, SemaEnum::SEMA_COLOR_GREEN, boost::none);
    run.drawSemaLights(SemaEnum::VISUALIZATION_MODE_1, timeOfDayShown, SemaEnum::SEMA_COLOR_GREEN, 0, false, false);
    run.drawSemaTime(
        SemaEnum::VISUALIZATION_MODE_1, timeOfDayShown, qint64(0), false, SemaEnum::SEMA_COLOR_GREEN, boost::none);
    const QStringList board = boardGrid(*app->displayboard());
    if (timeOfDayShown) {
        Displayboard message;
        message.drawText(1, 0, QStringLiteral("BIB 12"), app->displayboardTimeColor(), DisplayboardEnum::DISP_COLOR_OFF,
            DisplayboardEnum::DISP_FONT_SMALL, false);
        COMPARE_GRIDS(board, boardGrid(message).mid(0, 7) + boardGrid(run).mid(7));
        QCOMPARE(TestSupport::noticesOf(notices, QStringLiteral("BIB 12")), 0);
    } else {
        COMPARE_GRIDS(board, boardGrid(run));
        QCOMPARE(TestSupport::noticesOf(notices, QStringLiteral("BIB 12")), 1);
    }
}

VANTOR_TEST_CLASS(TestRemoteScreens)
#include "tst_remotescreens.moc"
