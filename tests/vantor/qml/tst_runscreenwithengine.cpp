// The run screen on the real start-light engine: its own icons start, pause and stop a MANUAL
// sequence as the operator uses them.
#include "app/application.h"
#include "mainwindowfixture.h"
#include "sequence/displayboard.h"
#include "sequence/displayboardenum.h"
#include "sequence/sema.h"
#include "sequence/semaenum.h"
#include "testsupport/boardpixels.h"
#include "testsupport/testmain.h"
#include "time/datetime.h"

#include <QJSValue>
#include <QQuickItem>
#include <QTest>

#include <memory>

using namespace Vl::Tavix3::UI;

class TestRunScreenWithEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void manualStartPauseAndStopFromTheIcons();
    void lampsGoDarkWithTheLightsAtTheOperatorStart();
    void modeChangedToManualDuringARun_data();
    void modeChangedToManualDuringARun();
    void repetitionTimeShowsEveryHour_data();
    void repetitionTimeShowsEveryHour();

private:
    QString subtitle(QQuickItem* screen) const { return screen->property("formSubTitle").toString(); }
    // The run screen of ALPINE SKI, opened as the sequence menu opens it.
    QQuickItem* openAlpineFromMenu()
    {
        return m_fixture->openScreen(QStringLiteral("qrc:/menu/HandleSequence.qml"),
            { { QStringLiteral("objectName"), QStringLiteral("0") },
                { QStringLiteral("formTitle"), QStringLiteral("ALPINE SKI") },
                { QStringLiteral("formParam"), QString() }, { QStringLiteral("pageSource"), QString() } });
    }
    // The name of the image on the right of the title bar ("ok", "pause", ...).
    static QString rightIconName(QQuickItem* screen)
    {
        const QString source
            = MainWindowFixture::findItem(screen, QStringLiteral("rightIcon"))->property("source").toString();
        return source.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    }

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TestRunScreenWithEngine::init() { m_fixture = std::make_unique<MainWindowFixture>(); }

void TestRunScreenWithEngine::cleanup() { m_fixture.reset(); }

void TestRunScreenWithEngine::manualStartPauseAndStopFromTheIcons()
{
    Application* app = m_fixture->app();
    Sema* sema = app->sema();
    sema->setSequenceMode(SemaEnum::SEQUENCE_MODE_MANUAL);
    QQuickItem* screen = openAlpineFromMenu();
    QVERIFY(screen);
    QCOMPARE(screen->property("page").toInt(), 2);
    QCOMPARE(sema->getSequenceType(), SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    QVERIFY(sema->sequenceStatus());
    QVERIFY(sema->isOff());
    QVERIFY(app->isInTimingMenu());
    QCOMPARE(subtitle(screen), QStringLiteral("PAUSE"));
    QQuickItem* start = MainWindowFixture::findItem(screen, QStringLiteral("rightTouch"));
    QQuickItem* countdown = MainWindowFixture::findItem(screen, QStringLiteral("txtSemaTime"));

    // OK: the operator start; the countdown runs and shows.
    m_fixture->tap(start);
    QTRY_VERIFY(!sema->isOff());
    QVERIFY(sema->sequenceStatus());
    QVERIFY(!sema->nextStartTime().isEmpty());
    QCOMPARE(subtitle(screen), QStringLiteral("RUNNING"));
    QTRY_VERIFY(!countdown->property("text").toString().isEmpty());

    // Pause: armed again, lights off; OK starts a new countdown.
    m_fixture->tap(start);
    QTRY_VERIFY(sema->isOff());
    QVERIFY(sema->sequenceStatus());
    QCOMPARE(subtitle(screen), QStringLiteral("PAUSE"));
    m_fixture->tap(start);
    QTRY_VERIFY(!sema->isOff());

    // Close: leaving stops the sequence and clears the board.
    m_fixture->tap(MainWindowFixture::findItem(screen, QStringLiteral("leftTouch")));
    m_fixture->waitForStack();
    QVERIFY(m_fixture->currentScreen() != screen);
    QVERIFY(!sema->sequenceStatus());
    QVERIFY(!app->isInTimingMenu());
    QVERIFY(TestSupport::isBlankBoard(app->displayboard()->pixels()));
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

// Armed in MANUAL with the off mode blinking red, OK pressed while the red is on: the board's lights
// go dark until the countdown's first light, and the screen's lamps with them.
void TestRunScreenWithEngine::lampsGoDarkWithTheLightsAtTheOperatorStart()
{
    // The test moves the clock and runs the ticks.
    qint64 now = DateTime::getDate() + 10 * DateTime::QH1;
    DateTime::setClock([&now] { return now; });
    Application* app = m_fixture->app();
    Sema* sema = app->sema();
    sema->setOffMode(SemaEnum::SEMA_OFF_MODE_BLINKING_RED);
    sema->setSequenceMode(SemaEnum::SEQUENCE_MODE_MANUAL);
    QQuickItem* screen = openAlpineFromMenu();
    QVERIFY(screen);
    QVERIFY(sema->isOff());
    const QStringList lampNames { QStringLiteral("semaRed"), QStringLiteral("semaYellow"),
        QStringLiteral("semaGreen") };
    QList<QQuickItem*> lamps;
    for (const QString& name : lampNames) {
        lamps << MainWindowFixture::findItem(screen, name);
        QVERIFY(lamps.last());
    }
    const Displayboard* board = app->displayboard();

    // The first tick of the armed sequence lights the blinking red.
    now += DateTime::QSEC1 / 10;
    sema->sequenceTick(0);
    QCOMPARE(board->pixel(6, 11), int(DisplayboardEnum::DISP_COLOR_RED));
    QTRY_COMPARE(lamps.at(0)->opacity(), 1.0);

    m_fixture->tap(MainWindowFixture::findItem(screen, QStringLiteral("rightTouch")));
    QTRY_VERIFY(!sema->isOff());
    // The countdown waits for the next minute; its first light is 50 s away.
    QCOMPARE(board->pixel(4, 11), int(DisplayboardEnum::DISP_COLOR_OFF));
    QCOMPARE(board->pixel(6, 11), int(DisplayboardEnum::DISP_COLOR_OFF));
    for (QQuickItem* lamp : qAsConst(lamps)) {
        QTRY_COMPARE(lamp->property("isOn").toBool(), false);
        QTRY_COMPARE(lamp->opacity(), 0.0);
    }
    now += DateTime::QSEC1;
    sema->sequenceTick(0);
    QCOMPARE(lamps.at(0)->property("isOn").toBool(), false);
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
    DateTime::resetClock();
}

void TestRunScreenWithEngine::modeChangedToManualDuringARun_data()
{
    QTest::addColumn<bool>("fromRaceSettings");
    QTest::newRow("in the race settings opened from the run screen") << true;
    QTest::newRow("while the run screen shows, as a remote client does") << false;
}

// An AUTO run stopped by a change of the sequence mode to MANUAL: the run screen shows that nothing
// runs, and its OK icon starts a MANUAL countdown. Back from the race settings, the screen arms the
// sequence in its new mode, as when it first showed the running view.
void TestRunScreenWithEngine::modeChangedToManualDuringARun()
{
    QFETCH(bool, fromRaceSettings);
    Application* app = m_fixture->app();
    Sema* sema = app->sema();
    sema->setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTO);
    QQuickItem* screen = openAlpineFromMenu();
    QVERIFY(screen);
    QCOMPARE(screen->property("page").toInt(), 0);
    QQuickItem* right = MainWindowFixture::findItem(screen, QStringLiteral("rightTouch"));
    // The proposed start time, then the repetition time: the run starts on the running view.
    m_fixture->tap(right);
    QTRY_COMPARE(screen->property("page").toInt(), 1);
    m_fixture->tap(right);
    QTRY_COMPARE(screen->property("page").toInt(), 2);
    QTRY_VERIFY(sema->sequenceStatus());
    QVERIFY(!sema->isOff());
    QCOMPARE(subtitle(screen), QStringLiteral("RUNNING"));
    QCOMPARE(rightIconName(screen), QStringLiteral("pause"));

    if (fromRaceSettings) {
        m_fixture->tap(MainWindowFixture::findItem(screen, QStringLiteral("settingsTouch")));
        m_fixture->waitForStack();
        QQuickItem* settings = m_fixture->currentScreen();
        QVERIFY(settings != screen);
        QCOMPARE(settings->property("formParam").toString(), QStringLiteral("RACE"));
        auto* model = settings->property("settingsModel").value<QObject*>();
        QVERIFY(model);
        int page = -1;
        for (int i = 0; i < settings->property("settingsCount").toInt() && page < 0; ++i) {
            QJSValue entry;
            QMetaObject::invokeMethod(model, "get", Q_RETURN_ARG(QJSValue, entry), Q_ARG(int, i));
            if (entry.property(QStringLiteral("id")).toString() == QLatin1String("sequenceMode"))
                page = i;
        }
        QVERIFY(page >= 0);
        QMetaObject::invokeMethod(settings, "showPage", Q_ARG(QVariant, page));
        QQuickItem* modeChoice = MainWindowFixture::findItem(settings, QStringLiteral("sequenceMode"));
        QVERIFY(modeChoice);
        // From "Auto" one step down to "Manual", once the page has come to rest on screen.
        QQuickItem* minus = MainWindowFixture::findItem(modeChoice, QStringLiteral("minus"));
        QVERIFY(minus);
        QVERIFY(m_fixture->waitUntilAtRestOnScreen(minus));
        m_fixture->tap(minus);
        QCOMPARE(sema->sequenceMode(), SemaEnum::SEQUENCE_MODE_MANUAL);
        QVERIFY(!sema->sequenceStatus());
        m_fixture->menuPressed();
        m_fixture->waitForStack();
        QCOMPARE(m_fixture->currentScreen(), screen);
        // Shown again, the running view arms the MANUAL sequence.
        QTRY_VERIFY(sema->sequenceStatus());
        QVERIFY(sema->isOff());
    } else {
        sema->setSequenceMode(SemaEnum::SEQUENCE_MODE_MANUAL);
        QVERIFY(!sema->sequenceStatus());
    }
    QTRY_COMPARE(subtitle(screen), QStringLiteral("PAUSE"));
    QCOMPARE(rightIconName(screen), QStringLiteral("ok"));

    // OK: the operator's start of a MANUAL countdown.
    m_fixture->tap(right);
    QTRY_VERIFY(sema->sequenceStatus());
    QTRY_VERIFY(!sema->isOff());
    QVERIFY(!sema->nextStartTime().isEmpty());
    QCOMPARE(subtitle(screen), QStringLiteral("RUNNING"));
    QCOMPARE(rightIconName(screen), QStringLiteral("pause"));
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

void TestRunScreenWithEngine::repetitionTimeShowsEveryHour_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("shown");
    QTest::newRow("45 s") << qint64(45) << "00:45";
    QTest::newRow("59 min 59 s") << qint64(3599) << "59:59";
    QTest::newRow("1 h") << qint64(3600) << "1:00:00";
    QTest::newRow("1 h 30 min 5 s") << qint64(5405) << "1:30:05";
    QTest::newRow("10 h") << qint64(36000) << "10:00:00";
}

// The repetition time of an AUTO run under the time of day, however long it is.
void TestRunScreenWithEngine::repetitionTimeShowsEveryHour()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, shown);
    Application* app = m_fixture->app();
    app->sema()->setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTO);
    app->setRepetitionTimeIndex(0);
    app->setRepetitionTime1(seconds * DateTime::QSEC1);
    QQuickItem* screen = openAlpineFromMenu();
    QVERIFY(screen);
    QCOMPARE(app->sema()->repetitionTime(), QVariant(qlonglong(seconds * DateTime::QSEC1)));
    QQuickItem* value = MainWindowFixture::findItem(screen, QStringLiteral("followingValue"));
    QVERIFY(value);
    QCOMPARE(value->property("text").toString(), shown);
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

VANTOR_TEST_CLASS(TestRunScreenWithEngine)
#include "tst_runscreenwithengine.moc"
