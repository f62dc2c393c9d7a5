// The board's users on the real window, engine and board, driven by the operator's keys: the
// continuous LED test left running when a run starts, and the operator told while it runs. The
// board is read lamp by lamp.
#include "app/application.h"
#include "core/orvaneenum.h"
#include "mainwindowfixture.h"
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

private:
    // Ticks of the time of day given (hh:mm:ss.zzz), today.
    static qint64 todayAt(const QString& timeOfDay);
    // The clock stands at the time of day given (today) and moves only with advanceTo().
    void holdClock(const QString& timeOfDay);
    // Moves the held clock on to the time of day given in tenths of a second, the engine ticking at
    // each; the frames the board publishes meanwhile are kept.
    void advanceTo(const QString& timeOfDay);
    // The service test settings opened from the main menu, the continuous LED test switched on with
    // its switch, and the screen left.
    void leaveLedTestRunning();
    // A fresh program on its main menu, in English.
    void startProgram(MainWindowFixture::Start start);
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

void TestBoardUsers::leaveLedTestRunning()
{
    QQuickItem* screen = m_fixture->openScreen(QStringLiteral("qrc:/menu/TestSettings.qml"),
        { { QStringLiteral("objectName"), QStringLiteral("TestSettingsForm") },
            { QStringLiteral("formParam"), QString() }, { QStringLiteral("pageSource"), QString() } });
    QVERIFY(screen);
    QMetaObject::invokeMethod(screen, "showPage", Q_ARG(QVariant, 2));
    QQuickItem* toggle = MainWindowFixture::findItem(screen, QStringLiteral("isShowingLedTest"));
    QVERIFY(toggle);
    QVERIFY(m_fixture->waitUntilAtRestOnScreen(toggle));
    // The switch's "on" end.
    QTest::mouseClick(m_fixture->window(), Qt::LeftButton, Qt::NoModifier,
        toggle->mapToScene(QPointF(toggle->width() - 10, toggle->height() / 2)).toPoint());
    QTRY_VERIFY(m_fixture->app()->sema()->isShowingLedTest());
    m_fixture->menuPressed();
    QCOMPARE(m_fixture->currentScreen()->objectName(), QStringLiteral("initialPage"));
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
        QQuickItem* lap = windowItem(QStringLiteral("lapButton"));
        QTest::mousePress(m_fixture->window(), Qt::LeftButton, Qt::NoModifier,
            lap->mapToScene(QPointF(lap->width() / 2, lap->height() / 2)).toPoint());
        QTest::qWait(100);
        QTest::mouseRelease(m_fixture->window(), Qt::LeftButton, Qt::NoModifier,
            lap->mapToScene(QPointF(lap->width() / 2, lap->height() / 2)).toPoint());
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
    QQuickItem* screen = m_fixture->openScreen(QStringLiteral("qrc:/menu/TestSettings.qml"),
        { { QStringLiteral("objectName"), QStringLiteral("TestSettingsForm") },
            { QStringLiteral("formParam"), QString() }, { QStringLiteral("pageSource"), QString() } });
    QMetaObject::invokeMethod(screen, "showPage", Q_ARG(QVariant, 2));
    QQuickItem* toggle = MainWindowFixture::findItem(screen, QStringLiteral("isShowingLedTest"));
    QVERIFY(toggle->property("checked").toBool());
    QVERIFY(m_fixture->waitUntilAtRestOnScreen(toggle));
    QTest::mouseClick(m_fixture->window(), Qt::LeftButton, Qt::NoModifier,
        toggle->mapToScene(QPointF(10, toggle->height() / 2)).toPoint());
    QTRY_VERIFY(!app->sema()->isShowingLedTest());
    QVERIFY(!icon->isVisible());
    m_fixture->menuPressed();
    QCOMPARE(TestSupport::noticesOf(notices, kTestGoesOn), 1);
    m_frames.clear();
    advanceTo(QStringLiteral("10:00:12.000"));
    QVERIFY(std::none_of(m_frames.cbegin(), m_frames.cend(), isLedTestStep));
    QVERIFY(!TestSupport::isBlankBoard(app->displayboard()->pixels()));
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

VANTOR_TEST_CLASS(TestBoardUsers)
#include "tst_boardusers.moc"
