// The board's users against each other: a run's lights and countdown, the continuous LED test, the
// service screens' patterns and a client's picture. What the board shows when one of them starts or
// ends while another is shown, read from the board's pixels and compared with what the board shows
// when the other had never been there.
#include "core/orvaneenum.h"
#include "enginerig.h"
#include "sequence/displayboardenum.h"
#include "testsupport/boardgrid.h"
#include "testsupport/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Vl::Tavix3::UI;

namespace {

constexpr qint64 kSecond = EngineRig::kSecond;
constexpr qint64 kTick = 100 * EngineRig::kMs;
constexpr int kLapLine = OrvaneEnum::QLAP_LINE;

using RigAction = std::function<void(EngineRig&)>;

qlonglong timeOfDay(const char* text) { return EngineRig::at(QString::fromLatin1(text)) - EngineRig::day(); }

// The operator's key pressed and released at once.
void lapPress(EngineRig& rig)
{
    rig.sendEvent(rig.now() - 100 * EngineRig::kMs, kLapLine, true);
    rig.sendEvent(rig.now(), kLapLine, false);
}

// A board with nothing but what draw puts on it.
QStringList drawnAlone(const std::function<void(Displayboard&)>& draw)
{
    Displayboard board;
    draw(board);
    return boardGrid(board);
}

} // namespace

Q_DECLARE_METATYPE(RigAction)

class TestEngineBoardUsers : public QObject
{
    Q_OBJECT

private slots:
    void runStartEndsTheLedTest_data();
    void runStartEndsTheLedTest();
    void clientPictureOverServicePatterns_data();
    void clientPictureOverServicePatterns();
    void clientPictureComesBack_data();
    void clientPictureComesBack();
    void infoTextStandingWhenARunStarts_data();
    void infoTextStandingWhenARunStarts();
    void infoTextOverTheLedTest();
    void synchronisationClearsAClientsPicture_data();
    void synchronisationClearsAClientsPicture();
    void runOutsideTheTimingScreens_data();
    void runOutsideTheTimingScreens();
};

void TestEngineBoardUsers::runStartEndsTheLedTest_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("timingMenu");
    // What the screens do when they open for the run, after the test was left running; then the start.
    QTest::addColumn<RigAction>("open");
    QTest::addColumn<RigAction>("start");
    QTest::addColumn<bool>("timeOfDayShown");

    const RigAction nothing([](EngineRig&) {});
    // The run screen opened from the sequence menu, as it prepares the run.
    const RigAction runScreenAuto([](EngineRig& rig) {
        Sema& sema = rig.sema();
        sema.initSema();
        sema.setStartDate(QVariant(qlonglong(EngineRig::day())));
        sema.setStartTime(QVariant(timeOfDay("12:00:00")));
        sema.setRepetitionTime(QVariant(qlonglong(60 * kSecond)));
    });
    const RigAction runScreenManual([](EngineRig& rig) {
        rig.sema().initSema();
        rig.sema().setSequenceStatus(true);
    });
    const RigAction runningView([](EngineRig& rig) { rig.sema().setSequenceStatus(true); });
    const RigAction okIcon([](EngineRig& rig) { rig.sema().setActivationTime(false); });
    const RigAction lap([](EngineRig& rig) { lapPress(rig); });
    const RigAction clientAuto([](EngineRig& rig) {
        rig.sema().setRemoteStartSequence(
            SemaEnum::SEQUENCE_MODE_AUTO, timeOfDay("12:00:00"), EngineRig::day(), 60 * kSecond, QVariant(1));
    });
    const RigAction clientManual([](EngineRig& rig) {
        rig.sema().setRemoteStartSequence(
            SemaEnum::SEQUENCE_MODE_MANUAL, timeOfDay("12:00:00"), EngineRig::day(), boost::none, QVariant(1));
    });
    const RigAction list([](EngineRig& rig) {
        const QJsonArray entries { QJsonObject { { "BibNumber", 1 }, { "Time", "12:00:00" } } };
        QVERIFY(rig.sema().setStartingList(QJsonDocument(QJsonObject {
            { "StartingListName", "Noon" }, { "StartingListId", "noon" }, { "StartingList", entries } })));
    });

    for (const bool shown : { true, false }) {
        const char* layout = shown ? "time of day shown" : "time of day hidden";
        const auto row = [layout](const char* path) -> QTestData& { return QTest::addRow("%s, %s", path, layout); };
        row("run screen, AUTO") << int(SemaEnum::SEQUENCE_MODE_AUTO) << true << runScreenAuto << runningView << shown;
        row("run screen, MANUAL, OK icon")
            << int(SemaEnum::SEQUENCE_MODE_MANUAL) << true << runScreenManual << okIcon << shown;
        row("run screen, MANUAL, LAP key")
            << int(SemaEnum::SEQUENCE_MODE_MANUAL) << true << runScreenManual << lap << shown;
        row("main menu, MANUAL, LAP key") << int(SemaEnum::SEQUENCE_MODE_MANUAL) << false << nothing << lap << shown;
        row("main menu, AUTO, LAP key") << int(SemaEnum::SEQUENCE_MODE_AUTO) << false << nothing << lap << shown;
        row("client, AUTO") << int(SemaEnum::SEQUENCE_MODE_AUTO) << true << nothing << clientAuto << shown;
        row("client, MANUAL") << int(SemaEnum::SEQUENCE_MODE_MANUAL) << true << nothing << clientManual << shown;
        row("starting list, AUTOSTART") << int(SemaEnum::SEQUENCE_MODE_AUTOSTART) << true << nothing << list << shown;
    }
}

// The continuous LED test was switched on and left running; then a run of ALPINE SKI is started with
// its start moment at 12:00:00. The test ends as the run comes (the screens hear it once) and the
// board shows the run as it does when no test ran before: the red, the countdown's last second under
// the green and the start, and no step of the test after it.
void TestEngineBoardUsers::runStartEndsTheLedTest()
{
    QFETCH(int, mode);
    QFETCH(bool, timingMenu);
    QFETCH(RigAction, open);
    QFETCH(RigAction, start);
    QFETCH(bool, timeOfDayShown);

    struct Seen
    {
        QList<QStringList> boards;
        QStringList testSteps;
        int switched = 0;
        bool testOn = false;
    };
    // The rigs share the clock: one after the other.
    const auto run = [&](bool ledTest) {
        auto rig = EngineRig::create("11:59:00.000");
        Sema& sema = rig->sema();
        rig->inTimingMenu = timingMenu;
        sema.setIsShowTimeOfDay(timeOfDayShown);
        sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
        sema.setSequenceMode(mode);
        rig->runUntil("11:59:01.050");
        if (ledTest)
            sema.setIsShowingLedTest(true);
        rig->runUntil("11:59:05.050"); // the board blue since :05
        QSignalSpy switched(&sema, &Sema::isShowingLedTestChanged);
        open(*rig);
        rig->runUntil("11:59:08.050");
        start(*rig);
        rig->runJobs();
        Seen seen;
        rig->clearTrace();
        for (const char* moment : { "11:59:08.150", "11:59:52.500", "11:59:59.700", "12:00:00.100", "12:00:05.500" }) {
            rig->runUntil(moment);
            seen.boards << boardGrid(rig->displayboard());
        }
        seen.testSteps = rig->texts({ "red", "green", "blue", "drivers" });
        seen.switched = switched.count();
        seen.testOn = sema.isShowingLedTest();
        return seen;
    };
    const Seen plain = run(false);
    const Seen seen = run(true);
    // The run was planned as asked: the green of its last countdown second is on the board.
    QVERIFY(plain.boards.at(2).join(QString()).contains(QLatin1Char('G')));
    for (int i = 0; i < plain.boards.size(); ++i)
        COMPARE_GRIDS(seen.boards.at(i), plain.boards.at(i));
    QCOMPARE(seen.testSteps, QStringList());
    QVERIFY(!seen.testOn);
    QCOMPARE(seen.switched, 1);
}

void TestEngineBoardUsers::clientPictureOverServicePatterns_data()
{
    QTest::addColumn<RigAction>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colour");

    const RigAction none([](EngineRig&) {});
    const RigAction red([](EngineRig& rig) { rig.displayboard().fillRed(); });
    const RigAction blue([](EngineRig& rig) { rig.displayboard().fillBlue(); });
    const RigAction drivers([](EngineRig& rig) { rig.displayboard().fillSingleDrivers(9); });
    // The continuous test switched on and off again on the service screen: its last step is gone.
    const RigAction continuousOff([](EngineRig& rig) {
        rig.sema().setIsShowingLedTest(true);
        rig.runFor(2 * kSecond);
        rig.sema().setIsShowingLedTest(false);
    });
    for (const auto& picture : { qMakePair(QStringLiteral("12:34"), int(SemaEnum::SEMA_COLOR_GREEN)),
             qMakePair(QString(), int(SemaEnum::SEMA_COLOR_RED)) }) {
        const QString name = picture.first.isEmpty() ? QStringLiteral("red light") : picture.first;
        QTest::addRow("%s over the single test's red", qPrintable(name)) << red << picture.first << picture.second;
        QTest::addRow("%s over the single test's blue", qPrintable(name)) << blue << picture.first << picture.second;
        QTest::addRow("%s over a driver group", qPrintable(name)) << drivers << picture.first << picture.second;
        QTest::addRow("%s after the continuous test", qPrintable(name))
            << continuousOff << picture.first << picture.second;
        QTest::addRow("%s on the cleared service board", qPrintable(name)) << none << picture.first << picture.second;
    }
}

// The technician has a pattern of the single LED test on the board, in the service screens; a client
// sends its picture (SetSema), then switches it off (colour OFF, no text); then the service screens
// are left. The picture stands alone on the board, as on a board the service screens had cleared; the
// OFF leaves a dark board, nothing of the pattern; and a picture still held when the screens are left
// is shown as at the main menu, the time of day above it.
void TestEngineBoardUsers::clientPictureOverServicePatterns()
{
    QFETCH(RigAction, pattern);
    QFETCH(QString, text);
    QFETCH(int, colour);

    const auto picture = [&text, colour](Sema& sema) { sema.showText(text, SemaEnum::SemaColor(colour)); };
    struct Seen
    {
        QStringList withPicture;
        QStringList switchedOff;
        QStringList left;
    };
    // The rigs share the clock: one after the other.
    const auto seen = [&](const RigAction& drawn, bool switchOff) {
        auto rig = EngineRig::create("10:00:00.500");
        Sema& sema = rig->sema();
        rig->runUntil("10:00:01.500");
        // The service screens open: the board is cleared, the engine stops drawing it.
        rig->inTestMenu = true;
        rig->displayboard().reset(true);
        rig->runUntil("10:00:02.500");
        drawn(*rig);
        rig->runUntil("10:00:05.500");
        Seen result;
        picture(sema);
        // As the command server publishes it.
        rig->displayboard().sendPixels(0);
        result.withPicture = boardGrid(rig->displayboard());
        if (switchOff) {
            rig->runFor(kSecond);
            sema.showText(QString(), SemaEnum::SEMA_COLOR_OFF);
            rig->displayboard().sendPixels(0);
            result.switchedOff = boardGrid(rig->displayboard());
        }
        rig->runUntil("10:00:08.500");
        // The screens are left as they leave: the board cleared, then the engine's again.
        rig->displayboard().reset(true);
        rig->inTestMenu = false;
        rig->runUntil("10:00:09.550");
        result.left = boardGrid(rig->displayboard());
        return result;
    };
    // The picture sent at the main menu, where no service screen ever was.
    QStringList atMainMenu;
    {
        auto rig = EngineRig::create("10:00:00.500");
        rig->runUntil("10:00:05.500");
        picture(rig->sema());
        rig->runUntil("10:00:09.550");
        atMainMenu = boardGrid(rig->displayboard());
    }
    // Without a run the client's light is drawn as the lights of a sequence that is off.
    const QStringList alone = drawnAlone([&](Displayboard& board) {
        board.drawSemaLights(SemaEnum::VISUALIZATION_MODE_1, true, SemaEnum::SemaColor(colour), 0, false, true);
        board.drawSemaText(SemaEnum::VISUALIZATION_MODE_1, true, text, SemaEnum::SemaColor(colour));
    });

    // Nothing sent: the time of day alone once the screens are left.
    QStringList idle;
    {
        auto rig = EngineRig::create("10:00:00.500");
        rig->runUntil("10:00:09.550");
        idle = boardGrid(rig->displayboard());
    }

    const Seen kept = seen(pattern, false);
    COMPARE_GRIDS(kept.withPicture, alone);
    COMPARE_GRIDS(kept.left, atMainMenu);
    const Seen off = seen(pattern, true);
    COMPARE_GRIDS(off.withPicture, alone);
    COMPARE_GRIDS(off.switchedOff, drawnAlone([](Displayboard&) {}));
    COMPARE_GRIDS(off.left, idle);
}

void TestEngineBoardUsers::clientPictureComesBack_data()
{
    QTest::addColumn<RigAction>("cover");
    QTest::addColumn<RigAction>("uncover");

    // The service screens open (the board cleared, no longer the engine's) and are left.
    const RigAction serviceScreens([](EngineRig& rig) {
        rig.inTestMenu = true;
        rig.displayboard().reset(true);
    });
    const RigAction serviceScreensLeft([](EngineRig& rig) {
        rig.displayboard().reset(true);
        rig.inTestMenu = false;
    });
    const RigAction singleTest([serviceScreens](EngineRig& rig) {
        serviceScreens(rig);
        rig.runFor(kSecond);
        rig.displayboard().fillRed();
    });
    const RigAction continuousTest([serviceScreens](EngineRig& rig) {
        serviceScreens(rig);
        rig.sema().setIsShowingLedTest(true);
        rig.runFor(3 * kSecond);
        rig.sema().setIsShowingLedTest(false);
    });
    const RigAction continuousTestLeftRunning([serviceScreens, serviceScreensLeft](EngineRig& rig) {
        serviceScreens(rig);
        rig.sema().setIsShowingLedTest(true);
        rig.runFor(kSecond);
        serviceScreensLeft(rig);
        rig.runFor(2 * kSecond);
    });
    const RigAction testSwitchedOff([](EngineRig& rig) { rig.sema().setIsShowingLedTest(false); });
    // A client's board text in display-board mode, on the output screen, which is then left.
    const RigAction outputScreen([](EngineRig& rig) {
        rig.displayboardModeValue = OrvaneEnum::DISPLAYBOARD_MODE;
        rig.inTimingMenu = true;
        rig.displayboard().reset(true);
        rig.runFor(kSecond);
        rig.displayboard().drawText(0, 0, QStringLiteral("12:00"), DisplayboardEnum::DISP_COLOR_GREEN,
            DisplayboardEnum::DISP_COLOR_OFF, DisplayboardEnum::DISP_FONT_BIG, true);
    });
    const RigAction countdownMode([](EngineRig& rig) {
        rig.displayboard().reset(true);
        rig.inTimingMenu = false;
        rig.displayboardModeValue = OrvaneEnum::COUNTDOWN_MODE;
    });

    QTest::newRow("single LED test, service screens left") << singleTest << serviceScreensLeft;
    QTest::newRow("continuous LED test switched off, service screens left") << continuousTest << serviceScreensLeft;
    QTest::newRow("continuous LED test left running, then switched off")
        << continuousTestLeftRunning << testSwitchedOff;
    QTest::newRow("output screen of display-board mode left") << outputScreen << countdownMode;
}

// A client's picture (SetSema) stands on the board at the main menu; the board is taken by another
// user and given back. The picture is on the board again, as it was, and not only the time of day
// moved above it.
void TestEngineBoardUsers::clientPictureComesBack()
{
    QFETCH(RigAction, cover);
    QFETCH(RigAction, uncover);

    // The rigs share the clock: one after the other.
    struct Seen
    {
        QStringList underCover;
        QStringList givenBack;
        bool published = false;
    };
    const auto shown = [&](bool covered) {
        auto rig = EngineRig::create("10:00:00.500");
        rig->runUntil("10:00:01.500");
        rig->sema().showText(QStringLiteral("12:34"), SemaEnum::SEMA_COLOR_GREEN);
        rig->displayboard().sendPixels(0);
        rig->runUntil("10:00:02.550");
        if (covered)
            cover(*rig);
        rig->runUntil("10:00:09.500");
        const QStringList underCover = boardGrid(rig->displayboard());
        if (covered)
            uncover(*rig);
        rig->clearTrace();
        // Within a tick.
        rig->runFor(kTick);
        return Seen { underCover, boardGrid(rig->displayboard()), !rig->trace("publish").isEmpty() };
    };
    const Seen plain = shown(false);
    const Seen given = shown(true);
    QVERIFY(given.underCover != plain.underCover);
    COMPARE_GRIDS(given.givenBack, plain.givenBack);
    QVERIFY(given.published);
}

void TestEngineBoardUsers::infoTextStandingWhenARunStarts_data()
{
    QTest::addColumn<bool>("timeOfDayShown");
    QTest::newRow("time of day shown") << true;
    QTest::newRow("time of day hidden") << false;
}

// An info text has the whole board while no run is on; a run starts under it, its first light a
// second later. From the run's start the text keeps to the time of day's rows, or, where the run's
// layout hides the time of day, it leaves the board and is told on the operator's screen: the red
// light and the countdown are on the board as in the same run without the text.
void TestEngineBoardUsers::infoTextStandingWhenARunStarts()
{
    QFETCH(bool, timeOfDayShown);
    const int runRows = timeOfDayShown ? 7 : 0;
    struct Seen
    {
        QList<QStringList> boards;
        int told = 0;
    };
    // The rigs share the clock: one after the other.
    const auto run = [&](bool infoText) {
        auto rig = EngineRig::create("11:59:47.000");
        rig->inTimingMenu = true;
        rig->sema().setIsShowTimeOfDay(timeOfDayShown);
        if (infoText)
            rig->sema().setInfo(QStringLiteral("BIB 7"));
        rig->runUntil("11:59:48.500");
        rig->startAuto(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "12:00:00", 60 * kSecond);
        Seen seen;
        for (const char* moment : { "11:59:48.600", "11:59:50.500", "11:59:51.500" }) {
            rig->runUntil(moment);
            seen.boards << boardGrid(rig->displayboard());
        }
        seen.told = rig->texts("info ").count(QStringLiteral("info BIB 7"));
        return seen;
    };
    const Seen plain = run(false);
    const Seen seen = run(true);
    const QStringList text = drawnAlone([](Displayboard& board) {
        board.drawText(1, 0, QStringLiteral("BIB 7"), 2, DisplayboardEnum::DISP_COLOR_OFF,
            DisplayboardEnum::DISP_FONT_SMALL, false);
    });
    QVERIFY(plain.boards.at(1).join(QString()).contains(QLatin1Char('R')));
    for (int i = 0; i < plain.boards.size(); ++i)
        COMPARE_GRIDS(seen.boards.at(i), text.mid(0, runRows) + plain.boards.at(i).mid(runRows));
    QCOMPARE(seen.told, timeOfDayShown ? 0 : 1);
}

// An info text comes while the continuous LED test runs, no run on: the text has the whole board for
// its time, as over the time of day, every frame published meanwhile the text alone, with no step of
// the test flashing under it; once the text is gone the test goes on with its next step.
void TestEngineBoardUsers::infoTextOverTheLedTest()
{
    auto rig = EngineRig::create("10:00:00.500");
    rig->sema().setIsShowingLedTest(true);
    rig->runUntil("10:00:03.500");
    QSignalSpy frames(&rig->displayboard(), &Displayboard::setMatrix);
    rig->sema().setInfo(QStringLiteral("Hello"));
    rig->runUntil("10:00:06.500");
    const QStringList text = drawnAlone([](Displayboard& board) {
        board.drawText(0, 4, QStringLiteral("Hello"), 2, DisplayboardEnum::DISP_COLOR_OFF,
            DisplayboardEnum::DISP_FONT_SMALL, false);
    });
    QVERIFY(!frames.isEmpty());
    Displayboard published;
    for (const QList<QVariant>& frame : frames) {
        const QVariantList pixels = frame.at(1).toList();
        for (int i = 0; i < pixels.size(); ++i)
            published.fillRect(
                i % Displayboard::kColumns, i / Displayboard::kColumns, 1, 1, pixels.at(i).toInt(), false);
        COMPARE_BOARD(published, text);
    }
    QVERIFY(rig->sema().expireTimer(QStringLiteral("info")));
    rig->clearTrace();
    rig->runUntil("10:00:07.500");
    // One step: a cleared board, or a pattern.
    QCOMPARE(rig->texts({ "reset+send", "red", "green", "blue", "drivers" }).size(), 1);
    QVERIFY(rig->sema().isShowingLedTest());
}

void TestEngineBoardUsers::synchronisationClearsAClientsPicture_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colour");
    QTest::newRow("text and light") << "12:34" << int(SemaEnum::SEMA_COLOR_GREEN);
    QTest::newRow("text alone") << "12:34" << int(SemaEnum::SEMA_COLOR_OFF);
    QTest::newRow("light alone") << QString() << int(SemaEnum::SEMA_COLOR_RED);
}

// The synchronisation screen takes its start impulse while a client's picture stands at the main menu:
// the clock is set and the lights go off with a cleared board. The board shows the time of day alone
// from the next second, in its place: nothing of the picture is left, nor kept to come back.
void TestEngineBoardUsers::synchronisationClearsAClientsPicture()
{
    QFETCH(QString, text);
    QFETCH(int, colour);
    // The rigs share the clock: one after the other.
    const auto shown = [&](bool picture) {
        auto rig = EngineRig::create("10:00:00.500");
        rig->runUntil("10:00:01.500");
        if (picture) {
            rig->sema().showText(text, SemaEnum::SemaColor(colour));
            rig->displayboard().sendPixels(0);
        }
        rig->runUntil("10:00:03.500");
        // As the synchronisation screen does at its capture.
        rig->sema().setSemaOff();
        rig->runUntil("10:00:04.550");
        QStringList seen = boardGrid(rig->displayboard());
        // Given back after a service screen, nothing of it comes either.
        rig->inTestMenu = true;
        rig->displayboard().reset(true);
        rig->runUntil("10:00:05.550");
        rig->displayboard().reset(true);
        rig->inTestMenu = false;
        rig->runUntil("10:00:06.550");
        return seen + boardGrid(rig->displayboard());
    };
    const QStringList idle = shown(false);
    const QStringList afterPicture = shown(true);
    COMPARE_GRIDS(afterPicture.mid(0, 16), idle.mid(0, 16));
    COMPARE_GRIDS(afterPicture.mid(16), idle.mid(16));
}

void TestEngineBoardUsers::runOutsideTheTimingScreens_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("timeOfDayShown");
    for (const bool shown : { true, false }) {
        const char* layout = shown ? "time of day shown" : "time of day hidden";
        QTest::addRow("MANUAL, %s", layout) << int(SemaEnum::SEQUENCE_MODE_MANUAL) << shown;
        QTest::addRow("AUTO, %s", layout) << int(SemaEnum::SEQUENCE_MODE_AUTO) << shown;
    }
}

// The operator's key starts a run at the main menu, outside the timing screens. The time of day
// stands above the lights and the countdown, as on the run screen, never over them; once a client
// stops the run, it is back alone in the middle rows.
void TestEngineBoardUsers::runOutsideTheTimingScreens()
{
    QFETCH(int, mode);
    QFETCH(bool, timeOfDayShown);
    const QStringList moments { "11:59:52.500", "11:59:59.700", "12:00:00.100", "12:00:07.500", "12:00:31.500" };
    // The rigs share the clock: one after the other.
    const auto boards = [&](bool runScreen, bool run) {
        auto rig = EngineRig::create("11:59:00.000");
        Sema& sema = rig->sema();
        rig->inTimingMenu = runScreen;
        sema.setIsShowTimeOfDay(timeOfDayShown);
        sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
        sema.setSequenceMode(mode);
        rig->runUntil("11:59:08.050");
        if (run)
            lapPress(*rig);
        QList<QStringList> seen;
        for (const QString& moment : moments) {
            if (moment == moments.last())
                sema.setSequenceStatus(false);
            rig->runUntil(moment);
            seen << boardGrid(rig->displayboard());
        }
        return seen;
    };
    const QList<QStringList> onRunScreen = boards(true, true);
    const QList<QStringList> atMainMenu = boards(false, true);
    const QList<QStringList> idle = boards(false, false);
    for (int i = 0; i < moments.size() - 1; ++i)
        COMPARE_GRIDS(atMainMenu.at(i), onRunScreen.at(i));
    COMPARE_GRIDS(atMainMenu.last(), idle.last());
}

VANTOR_TEST_CLASS(TestEngineBoardUsers)
#include "tst_engineboardusers.moc"
