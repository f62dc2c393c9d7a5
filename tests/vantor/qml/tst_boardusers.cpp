// The board's users on the real window, engine and board, driven by the operator's keys: the
// continuous LED test left running when a run starts, and the operator told while it runs; the
// service test settings opened while a run is on, and the LAP key pressed in them. The board is read
// lamp by lamp.
#include "app/application.h"
#include "core/orvaneenum.h"
#include "device/recordingtonesink.h"
#include "device/systemhw.h"
#include "events/event.h"
#include "events/eventslog.h"
#include "mainwindowfixture.h"
#include "sequence/displayboard.h"
#include "sequence/displayboardenum.h"
#include "sequence/sema.h"
#include "sequence/semaenum.h"
#include "testsupport/boardgrid.h"
#include "testsupport/boardpixels.h"
#include "testsupport/infobarnotices.h"
#include "testsupport/testmain.h"
#include "time/cyclichandler.h"
#include "time/datetime.h"
#include "ui/infobarmessage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTime>

#include <algorithm>
#include <atomic>
#include <memory>

using namespace Vl::Tavix3::UI;

namespace {

const QString kTestGoesOn = QStringLiteral("The continuous LED test goes on");
const QString kStoppedForTests = QStringLiteral("Run stopped: the service tests took the board");
const QString kNoRunInTests = QStringLiteral("The service tests have the board: the LAP key starts no run");

// Tones as the engine hands them to the sound path, recorded on the calling thread: a tick's tones
// are all in when the tick returns.
class ToneLog : public RecordingToneSink
{
public:
    void start(uint frequencyHz, uint durationMs) override { play(frequencyHz, durationMs); }
};

// A lamp of a run's lights or countdown: red, green or yellow (the time of day is drawn in blue).
bool showsRunLamps(const QVariantList& pixels)
{
    return std::any_of(pixels.cbegin(), pixels.cend(), [](const QVariant& p) {
        const int colour = p.toInt();
        return colour == DisplayboardEnum::DISP_COLOR_RED || colour == DisplayboardEnum::DISP_COLOR_GREEN
            || colour == DisplayboardEnum::DISP_COLOR_YELLOW;
    });
}

// The modes a run started with the LAP key at a menu can be going in.
const struct
{
    const char* name;
    int mode;
} kRunModes[] = { { "MANUAL", SemaEnum::SEQUENCE_MODE_MANUAL }, { "AUTO", SemaEnum::SEQUENCE_MODE_AUTO },
    { "AUTOSTART", SemaEnum::SEQUENCE_MODE_AUTOSTART } };

// The warnings logged since they were last cleared, but for the synchronisation pulse armed for the
// run's start moment: a held clock moved on by the test steps past it before the pulse's timer looks.
QStringList warningsButPulses()
{
    QStringList warnings = MainWindowFixture::warnings();
    warnings.erase(std::remove_if(warnings.begin(), warnings.end(),
                       [](const QString& w) { return w.startsWith(QLatin1String("Synchronisation pulse")); }),
        warnings.end());
    return warnings;
}

// The times of the starts the engine generated, as the events log file holds them.
QStringList generatedStarts(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return { QStringLiteral("no events log") };
    QStringList times;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(EventsLog::kSeparator);
        if (fields.size() > 3 && fields.at(2) == QByteArray::number(kGeneratedStartChannel))
            times << QString::fromUtf8(fields.at(3));
    }
    return times;
}

// A published frame is a step of the LED test: one colour over the whole board, or white driver
// columns.
bool isLedTestStep(const QVariantList& pixels)
{
    const int first = pixels.first().toInt();
    const bool filled = first != DisplayboardEnum::DISP_COLOR_OFF
        && std::all_of(pixels.cbegin(), pixels.cend(), [first](const QVariant& p) { return p.toInt() == first; });
    const bool white = std::any_of(pixels.cbegin(), pixels.cend(),
        [](const QVariant& p) { return p.toInt() == DisplayboardEnum::DISP_COLOR_WHITE; });
    return filled || white;
}

// The board as a run of ALPINE SKI left it a tenth of a second before its start moment and at it,
// and the steps of the LED test published after the run was started.
struct RunSeen
{
    QStringList beforeStart;
    QStringList atStart;
    QStringList laterSteps;
    bool testOn = false;
    bool marked = false;
};

} // namespace

class TestBoardUsers : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void ledTestLeftRunningGivesWayToTheRun_data();
    void ledTestLeftRunningGivesWayToTheRun();
    void ledTestLeftRunningIsShown();
    void serviceTestsStopTheRun_data();
    void serviceTestsStopTheRun();
    void lapInTheServiceTestsStartsNoRun_data();
    void lapInTheServiceTestsStartsNoRun();

private:
    // Ticks of the time of day given (hh:mm:ss.zzz), today.
    static qint64 todayAt(const QString& timeOfDay);
    // The clock stands at the time of day given (today) and moves only with advanceTo().
    void holdClock(const QString& timeOfDay);
    // Moves the held clock on to the time of day given in tenths of a second, the engine ticking at
    // each; the frames the board publishes meanwhile are kept.
    void advanceTo(const QString& timeOfDay);
    // The service test settings, opened from the main menu as its long press on SETTINGS opens them.
    QQuickItem* openTestSettings();
    // The continuous LED test switched on or off with its switch on the service test settings.
    void switchLedTest(QQuickItem* screen, bool on);
    // The service test settings opened from the main menu, the continuous LED test switched on with
    // its switch, and the screen left.
    void leaveLedTestRunning();
    // A short press of the LAP key.
    void pressLap();
    // A fresh program on its main menu, in English.
    void startProgram(MainWindowFixture::Start start);
    // The program's name and version, which the board shows for a while once the scheduler has
    // started, are gone.
    void dismissStartBanner();
    // A fresh program whose tones, board and events log are watched, the time of day in blue, the
    // clock held at 11:59:08; ALPINE SKI chosen in the mode given as a run screen left it, so that the
    // LAP key at a menu starts a run with its start moment at 12:00:00.
    void prepareAlpineAtTheMainMenu(int mode);
    // Ends the program, which writes the start events it still holds, and gives the times of the
    // starts the engine generated, as the events log holds them.
    QStringList endProgramAndReadStarts();
    // A fresh program; the LED test left running when asked; then the operator starts ALPINE SKI at
    // 11:59:08 in the way given, its start moment at 12:00:00.
    void startAlpine(bool ledTest, int mode, const QString& way, bool timeOfDayShown, RunSeen& seen);
    QQuickItem* windowItem(const QString& name) const
    {
        return MainWindowFixture::findItem(m_fixture->window()->contentItem(), name);
    }

    std::unique_ptr<MainWindowFixture> m_fixture;
    std::shared_ptr<std::atomic<qint64>> m_now = std::make_shared<std::atomic<qint64>>(0);
    QList<QVariantList> m_frames;
    std::shared_ptr<ToneLog> m_tones;
};

void TestBoardUsers::cleanup()
{
    m_fixture.reset();
    DateTime::resetClock();
}

qint64 TestBoardUsers::todayAt(const QString& timeOfDay)
{
    return DateTime::getDate()
        + qint64(QTime(0, 0).msecsTo(QTime::fromString(timeOfDay, QStringLiteral("HH:mm:ss.zzz")))) * DateTime::QMIL1;
}

void TestBoardUsers::holdClock(const QString& timeOfDay)
{
    m_now->store(todayAt(timeOfDay));
    DateTime::setClock([now = m_now]() { return now->load(); });
}

void TestBoardUsers::advanceTo(const QString& timeOfDay)
{
    Sema* sema = m_fixture->app()->sema();
    const qint64 end = todayAt(timeOfDay);
    QSignalSpy frames(m_fixture->app()->displayboard(), &Displayboard::setMatrix);
    while (*m_now + DateTime::QDEC1 <= end) {
        *m_now += DateTime::QDEC1;
        sema->sequenceTick(0);
        QCoreApplication::processEvents();
    }
    *m_now = end;
    for (const QList<QVariant>& frame : frames)
        m_frames << frame.at(1).toList();
}

void TestBoardUsers::startProgram(MainWindowFixture::Start start)
{
    m_fixture = std::make_unique<MainWindowFixture>(start);
    // The language chooser of a first start is not in the way.
    m_fixture->app()->setCurrentLanguage(OrvaneEnum::LANGUAGE_ENG);
    QMetaObject::invokeMethod(m_fixture->window(), "popToFirstScreen");
    m_fixture->waitForStack();
}

QQuickItem* TestBoardUsers::openTestSettings()
{
    return m_fixture->openScreen(QStringLiteral("qrc:/menu/TestSettings.qml"),
        { { QStringLiteral("objectName"), QStringLiteral("TestSettingsForm") },
            { QStringLiteral("formParam"), QString() }, { QStringLiteral("pageSource"), QString() } });
}

void TestBoardUsers::switchLedTest(QQuickItem* screen, bool on)
{
    QMetaObject::invokeMethod(screen, "showPage", Q_ARG(QVariant, 2));
    QQuickItem* toggle = MainWindowFixture::findItem(screen, QStringLiteral("isShowingLedTest"));
    QVERIFY(toggle);
    QCOMPARE(toggle->property("checked").toBool(), !on);
    QVERIFY(m_fixture->waitUntilAtRestOnScreen(toggle));
    // The switch's "on" or "off" end.
    const qreal x = on ? toggle->width() - 10 : 10;
    QTest::mouseClick(m_fixture->window(), Qt::LeftButton, Qt::NoModifier,
        toggle->mapToScene(QPointF(x, toggle->height() / 2)).toPoint());
    QTRY_COMPARE(m_fixture->app()->sema()->isShowingLedTest(), on);
}

void TestBoardUsers::dismissStartBanner()
{
    // The scheduler has started once a call queued to its thread has returned; the banner is put up
    // on this thread as it hears of the start.
    QVERIFY(QMetaObject::invokeMethod(m_fixture->app()->cyclicHandler(), [] {}, Qt::BlockingQueuedConnection));
    QCoreApplication::processEvents();
    m_fixture->app()->sema()->expireTimer(QStringLiteral("info"));
}

void TestBoardUsers::leaveLedTestRunning()
{
    QQuickItem* screen = openTestSettings();
    QVERIFY(screen);
    switchLedTest(screen, true);
    if (QTest::currentTestFailed())
        return;
    m_fixture->menuPressed();
    QCOMPARE(m_fixture->currentScreen()->objectName(), QStringLiteral("initialPage"));
}

void TestBoardUsers::pressLap()
{
    QQuickItem* lap = windowItem(QStringLiteral("lapButton"));
    QVERIFY(lap);
    QTest::mousePress(m_fixture->window(), Qt::LeftButton, Qt::NoModifier,
        lap->mapToScene(QPointF(lap->width() / 2, lap->height() / 2)).toPoint());
    QTest::qWait(100);
    QTest::mouseRelease(m_fixture->window(), Qt::LeftButton, Qt::NoModifier,
        lap->mapToScene(QPointF(lap->width() / 2, lap->height() / 2)).toPoint());
}

void TestBoardUsers::startAlpine(bool ledTest, int mode, const QString& way, bool timeOfDayShown, RunSeen& seen)
{
    startProgram(MainWindowFixture::Start::WorkerThreads);
    Application* app = m_fixture->app();
    Sema* sema = app->sema();
    holdClock(QStringLiteral("11:59:00.000"));
    sema->setIsShowTimeOfDay(timeOfDayShown);
    sema->setSequenceMode(mode);
    if (ledTest) {
        leaveLedTestRunning();
        if (QTest::currentTestFailed())
            return;
    }
    advanceTo(QStringLiteral("11:59:08.000"));
    m_frames.clear();

    QQuickItem* screen = nullptr;
    if (way == QLatin1String("LAP at the main menu")) {
        // The sequence chosen before, on a run screen since left.
        sema->setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    } else {
        // NEW SESSION, SKI, ALPINE SKI: the run screen as the sequence menu opens it.
        screen = m_fixture->openScreen(QStringLiteral("qrc:/menu/HandleSequence.qml"),
            { { QStringLiteral("objectName"), QStringLiteral("0") },
                { QStringLiteral("formTitle"), QStringLiteral("ALPINE SKI") },
                { QStringLiteral("formParam"), QString() }, { QStringLiteral("pageSource"), QString() } });
        if (!screen) {
            QTest::qFail("no run screen", __FILE__, __LINE__);
            return;
        }
    }
    QQuickItem* right = screen ? MainWindowFixture::findItem(screen, QStringLiteral("rightTouch")) : nullptr;
    if (mode == SemaEnum::SEQUENCE_MODE_AUTO) {
        // The proposed start time (the next whole minute), then the repetition time.
        m_fixture->tap(right);
        QTRY_COMPARE_WITH_TIMEOUT(screen->property("page").toInt(), 1, 5000);
        m_fixture->tap(right);
        QTRY_COMPARE_WITH_TIMEOUT(screen->property("page").toInt(), 2, 5000);
    } else if (way == QLatin1String("run screen")) {
        m_fixture->tap(right);
    } else {
        pressLap();
    }
    QTRY_VERIFY_WITH_TIMEOUT(sema->sequenceStatus() && !sema->isOff(), 10000);
    QCOMPARE(sema->nextStartTime().trimmed(), QStringLiteral("12:00:00"));

    advanceTo(QStringLiteral("11:59:59.900"));
    seen.beforeStart = boardGrid(*app->displayboard());
    advanceTo(QStringLiteral("12:00:00.100"));
    seen.atStart = boardGrid(*app->displayboard());
    for (const QVariantList& frame : qAsConst(m_frames)) {
        if (isLedTestStep(frame))
            seen.laterSteps << QStringLiteral("a step of the LED test");
    }
    seen.testOn = sema->isShowingLedTest();
    seen.marked = windowItem(QStringLiteral("ledTestIcon"))->isVisible();
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

void TestBoardUsers::ledTestLeftRunningGivesWayToTheRun_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("timeOfDayShown");
    for (const bool shown : { true, false }) {
        const char* layout = shown ? "time of day shown" : "time of day hidden";
        QTest::addRow("NEW SESSION, ALPINE SKI in AUTO, %s", layout)
            << int(SemaEnum::SEQUENCE_MODE_AUTO) << "run screen" << shown;
        QTest::addRow("ALPINE SKI in MANUAL, OK icon, %s", layout)
            << int(SemaEnum::SEQUENCE_MODE_MANUAL) << "run screen" << shown;
        QTest::addRow("ALPINE SKI in MANUAL, LAP key, %s", layout)
            << int(SemaEnum::SEQUENCE_MODE_MANUAL) << "LAP on the run screen" << shown;
        QTest::addRow("MANUAL, LAP key at the main menu, %s", layout)
            << int(SemaEnum::SEQUENCE_MODE_MANUAL) << "LAP at the main menu" << shown;
    }
}

// The operator switches the continuous LED test on in the service test settings and leaves them; the
// test goes on at the main menu. Then the operator starts ALPINE SKI, its start moment at 12:00:00:
// from the run screen through its pages (AUTO) or its OK icon (MANUAL), or with the LAP key. The test
// ends, the status bar's mark goes, and the board shows the run's lights and countdown as the same run
// without the test: a tenth of a second before the start and at the start, the green light.
void TestBoardUsers::ledTestLeftRunningGivesWayToTheRun()
{
    QFETCH(int, mode);
    QFETCH(QString, way);
    QFETCH(bool, timeOfDayShown);

    RunSeen plain;
    startAlpine(false, mode, way, timeOfDayShown, plain);
    if (QTest::currentTestFailed())
        return;
    m_fixture.reset();
    RunSeen seen;
    startAlpine(true, mode, way, timeOfDayShown, seen);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(plain.atStart.join(QString()).contains(QLatin1Char('G')));
    COMPARE_GRIDS(seen.beforeStart, plain.beforeStart);
    COMPARE_GRIDS(seen.atStart, plain.atStart);
    QCOMPARE(seen.laterSteps, QStringList());
    QVERIFY(!seen.testOn);
    QVERIFY(!seen.marked);
}

// Left running after the service test settings, the continuous LED test goes on over the board at the
// main menu. The operator is told when leaving, and the status bar marks it as long as it runs, on
// every screen; switched off in the service test settings, the mark goes and the board is the time
// of day's again.
void TestBoardUsers::ledTestLeftRunningIsShown()
{
    startProgram(MainWindowFixture::Start::Window);
    Application* app = m_fixture->app();
    holdClock(QStringLiteral("10:00:00.000"));
    QSignalSpy notices(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    QQuickItem* icon = windowItem(QStringLiteral("ledTestIcon"));
    QVERIFY(icon);
    QVERIFY(!icon->isVisible());

    leaveLedTestRunning();
    QCOMPARE(TestSupport::noticesOf(notices, kTestGoesOn), 1);
    QVERIFY(icon->isVisible());
    m_frames.clear();
    advanceTo(QStringLiteral("10:00:08.000"));
    QVERIFY(std::any_of(m_frames.cbegin(), m_frames.cend(), isLedTestStep));

    // Another screen: the mark stays.
    QVERIFY(m_fixture->openScreen(QStringLiteral("qrc:/menu/MenuPage.qml"),
        { { QStringLiteral("objectName"), QStringLiteral("SettingsMenuForm") },
            { QStringLiteral("pageSource"), QStringLiteral("qrc:/menudata/MenuSettingsModel.qml") } }));
    QVERIFY(icon->isVisible());
    m_fixture->menuPressed();

    // Back in the service test settings the switch shows the test on; switched off, the screen is
    // left without a notice and the mark goes.
    QQuickItem* screen = openTestSettings();
    QVERIFY(screen);
    switchLedTest(screen, false);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!icon->isVisible());
    m_fixture->menuPressed();
    QCOMPARE(TestSupport::noticesOf(notices, kTestGoesOn), 1);
    m_frames.clear();
    advanceTo(QStringLiteral("10:00:12.000"));
    QVERIFY(std::none_of(m_frames.cbegin(), m_frames.cend(), isLedTestStep));
    QVERIFY(!TestSupport::isBlankBoard(app->displayboard()->pixels()));
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

void TestBoardUsers::prepareAlpineAtTheMainMenu(int mode)
{
    startProgram(MainWindowFixture::Start::WorkerThreads);
    dismissStartBanner();
    Application* app = m_fixture->app();
    Sema* sema = app->sema();
    m_tones = std::make_shared<ToneLog>();
    app->systemHw()->setToneSink(m_tones);
    app->setDisplayboardTimeColor(DisplayboardEnum::DISP_COLOR_BLUE);
    QVERIFY(app->eventsLog().removeAll());
    holdClock(QStringLiteral("11:59:00.000"));
    // As a run screen of ALPINE SKI left them.
    sema->setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    sema->setSequenceMode(mode);
    if (mode == SemaEnum::SEQUENCE_MODE_AUTO) {
        sema->setStartDate(QVariant(qlonglong(DateTime::getDate())));
        sema->setStartTime(QVariant(qlonglong(todayAt(QStringLiteral("12:00:00.000")) - DateTime::getDate())));
        sema->setRepetitionTime(QVariant(qlonglong(60 * Sema::kTicksPerSecond)));
    } else if (mode == SemaEnum::SEQUENCE_MODE_AUTOSTART) {
        const QJsonArray entries { QJsonObject { { "BibNumber", 1 }, { "Time", "12:00:00" } },
            QJsonObject { { "BibNumber", 2 }, { "Time", "12:01:00" } } };
        QVERIFY(sema->setStartingList(QJsonDocument(
            QJsonObject { { "StartingListName", "Noon" }, { "StartingListId", "noon" }, { "StartingList", entries } })));
        // The list's run paused and its screen left: the LAP key starts the list again.
        sema->setIsOff(true);
        sema->setSequenceStatus(false);
    }
    advanceTo(QStringLiteral("11:59:08.000"));
    QVERIFY(!sema->sequenceStatus());
}

QStringList TestBoardUsers::endProgramAndReadStarts()
{
    const QString log = m_fixture->app()->eventsLog().fileName();
    m_fixture.reset();
    return generatedStarts(log);
}

void TestBoardUsers::serviceTestsStopTheRun_data()
{
    QTest::addColumn<int>("mode");
    // The run the LAP key started at the main menu, or none.
    QTest::addColumn<bool>("started");
    // When the service test settings open.
    QTest::addColumn<QString>("at");
    // The LAP key pressed again just before: the run paused.
    QTest::addColumn<bool>("paused");
    // The continuous LED test switched on in the service test settings.
    QTest::addColumn<bool>("ledTest");
    // The starts the engine generated, as the events log holds them in the end.
    QTest::addColumn<QStringList>("starts");

    const QStringList none;
    const QStringList noon { DateTime::displayTime(todayAt(QStringLiteral("12:00:00.000"))) };
    const struct
    {
        const char* name;
        const char* at;
        bool paused;
        QStringList starts;
    } states[] = {
        { "armed", "11:59:30.000", false, none },
        { "counting down", "11:59:55.500", false, none },
        { "on the start second", "12:00:00.500", false, noon },
        { "after the start", "12:00:07.000", false, noon },
        { "between runs", "12:00:30.000", false, noon },
        { "paused", "11:59:56.000", true, none },
    };
    for (const auto& mode : kRunModes) {
        for (const auto& state : states) {
            QTest::addRow("%s, %s", mode.name, state.name)
                << mode.mode << true << state.at << state.paused << false << state.starts;
        }
        QTest::addRow("%s, counting down, the continuous LED test switched on", mode.name)
            << mode.mode << true << "11:59:55.500" << false << true << none;
    }
    QTest::addRow("no run") << int(SemaEnum::SEQUENCE_MODE_MANUAL) << false << "11:59:55.500" << false << false
                            << none;
    QTest::addRow("no run, the continuous LED test switched on")
        << int(SemaEnum::SEQUENCE_MODE_MANUAL) << false << "11:59:55.500" << false << true << none;
}

// ALPINE SKI, its start moment at 12:00:00 (AUTO every minute, AUTOSTART a list at 12:00:00 and
// 12:01:00), started with the LAP key at the main menu; then the service test settings open. The run
// ends as the operator's stop ends it, and the operator and the diagnostic log are told once why; the
// board is blank for the service tests, or shows the continuous LED test alone. Over the start and the
// next run's time in the menu and after it is left, no tone, light or start of the run comes: the
// events log holds only the start the run had made. With no run nothing is told.
void TestBoardUsers::serviceTestsStopTheRun()
{
    QFETCH(int, mode);
    QFETCH(bool, started);
    QFETCH(QString, at);
    QFETCH(bool, paused);
    QFETCH(bool, ledTest);
    QFETCH(QStringList, starts);

    prepareAlpineAtTheMainMenu(mode);
    if (QTest::currentTestFailed())
        return;
    Application* app = m_fixture->app();
    Sema* sema = app->sema();
    if (started) {
        pressLap();
        QTRY_VERIFY_WITH_TIMEOUT(sema->sequenceStatus() && !sema->isOff(), 10000);
        QCOMPARE(sema->nextStartTime().trimmed(), QStringLiteral("12:00:00"));
    }
    if (paused) {
        advanceTo(QStringLiteral("11:59:55.500"));
        pressLap();
        QTRY_VERIFY_WITH_TIMEOUT(sema->isOff(), 10000);
        QVERIFY(sema->sequenceStatus());
    }
    advanceTo(at);
    QCOMPARE(m_fixture->currentScreen()->objectName(), QStringLiteral("initialPage"));

    QSignalSpy notices(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    const int tonesBefore = m_tones->tones().size();
    MainWindowFixture::clearWarnings();
    m_frames.clear();
    QQuickItem* screen = openTestSettings();
    QVERIFY(screen);
    QVERIFY(!sema->sequenceStatus());
    QCOMPARE(TestSupport::noticesOf(notices, kStoppedForTests), started ? 1 : 0);
    QCOMPARE(warningsButPulses(), started ? QStringList { kStoppedForTests } : QStringList());
    QVERIFY(TestSupport::isBlankBoard(app->displayboard()->pixels()));
    if (ledTest) {
        switchLedTest(screen, true);
        if (QTest::currentTestFailed())
            return;
    }

    // The service tests have the board over the start and the next run's.
    advanceTo(QStringLiteral("12:01:05.000"));
    for (const QVariantList& frame : qAsConst(m_frames))
        QVERIFY(ledTest ? isLedTestStep(frame) || TestSupport::isBlankBoard(frame) : TestSupport::isBlankBoard(frame));
    if (!ledTest)
        QVERIFY(TestSupport::isBlankBoard(app->displayboard()->pixels()));

    m_fixture->menuPressed();
    m_frames.clear();
    advanceTo(QStringLiteral("12:01:20.000"));
    for (const QVariantList& frame : qAsConst(m_frames))
        QVERIFY(ledTest ? isLedTestStep(frame) || TestSupport::isBlankBoard(frame) : !showsRunLamps(frame));
    if (!ledTest) {
        // The time of day.
        QVERIFY(!TestSupport::isBlankBoard(app->displayboard()->pixels()));
    }
    QCOMPARE(m_tones->tones().mid(tonesBefore), QList<RecordingToneSink::Tone>());
    QVERIFY(!sema->sequenceStatus());
    QCOMPARE(TestSupport::noticesOf(notices, kStoppedForTests), started ? 1 : 0);
    QCOMPARE(warningsButPulses(), started ? QStringList { kStoppedForTests } : QStringList());

    QCOMPARE(endProgramAndReadStarts(), starts);
}

void TestBoardUsers::lapInTheServiceTestsStartsNoRun_data()
{
    QTest::addColumn<int>("mode");
    // The screen of the service tests the LAP key is pressed on.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("ledTest");

    for (const auto& mode : kRunModes) {
        QTest::addRow("%s, service test settings", mode.name) << mode.mode << "service test settings" << false;
        QTest::addRow("%s, service test settings, the continuous LED test on", mode.name)
            << mode.mode << "service test settings" << true;
    }
    QTest::addRow("MANUAL, single LED test") << int(SemaEnum::SEQUENCE_MODE_MANUAL) << "single LED test" << false;
}

// The LAP key, which starts ALPINE SKI at a menu, is pressed on a screen of the service tests. No run
// starts that would neither show nor sound until they were left: the operator is told, the board stays
// the service tests' (blank, or the continuous LED test going on), and over the start moment, in the
// screens and after them, no tone, light or start of a run comes.
void TestBoardUsers::lapInTheServiceTestsStartsNoRun()
{
    QFETCH(int, mode);
    QFETCH(QString, screen);
    QFETCH(bool, ledTest);

    prepareAlpineAtTheMainMenu(mode);
    if (QTest::currentTestFailed())
        return;
    Application* app = m_fixture->app();
    Sema* sema = app->sema();
    QQuickItem* settings = openTestSettings();
    QVERIFY(settings);
    if (ledTest) {
        switchLedTest(settings, true);
        if (QTest::currentTestFailed())
            return;
    }
    if (screen == QLatin1String("single LED test")) {
        QVERIFY(m_fixture->openScreen(QStringLiteral("qrc:/menu/LedSingleTest.qml"),
            { { QStringLiteral("objectName"), QStringLiteral("isSingleLedTest") },
                { QStringLiteral("formTitle"), QStringLiteral("Single LED test") },
                { QStringLiteral("pageSource"), QString() } }));
    }
    const QString shownScreen = m_fixture->currentScreen()->objectName();
    QSignalSpy notices(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    m_frames.clear();

    pressLap();
    QTRY_COMPARE(TestSupport::noticesOf(notices, kNoRunInTests), 1);
    QVERIFY(!sema->sequenceStatus());
    QCOMPARE(sema->isShowingLedTest(), ledTest);
    QCOMPARE(m_fixture->currentScreen()->objectName(), shownScreen);
    advanceTo(QStringLiteral("12:00:05.000"));
    for (const QVariantList& frame : qAsConst(m_frames))
        QVERIFY(ledTest ? isLedTestStep(frame) || TestSupport::isBlankBoard(frame) : TestSupport::isBlankBoard(frame));

    QMetaObject::invokeMethod(m_fixture->window(), "popToFirstScreen");
    m_fixture->waitForStack();
    if (ledTest)
        sema->setIsShowingLedTest(false);
    m_frames.clear();
    advanceTo(QStringLiteral("12:00:20.000"));
    for (const QVariantList& frame : qAsConst(m_frames))
        QVERIFY(!showsRunLamps(frame));
    QCOMPARE(m_tones->tones(), QList<RecordingToneSink::Tone>());
    QVERIFY(!sema->sequenceStatus());
    QCOMPARE(TestSupport::noticesOf(notices, kNoRunInTests), 1);
    QCOMPARE(warningsButPulses(), QStringList());

    QCOMPARE(endProgramAndReadStarts(), QStringList());
}

VANTOR_TEST_CLASS(TestBoardUsers)
#include "tst_boardusers.moc"
