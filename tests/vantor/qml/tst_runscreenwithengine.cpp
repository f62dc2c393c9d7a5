// The run screen on the real start-light engine: its own icons start, pause and stop a MANUAL
// sequence as the operator uses them.
#include "app/application.h"
#include "core/orvaneenum.h"
#include "mainwindowfixture.h"
#include "sequence/displayboard.h"
#include "sequence/displayboardenum.h"
#include "sequence/sema.h"
#include "sequence/semaenum.h"
#include "testsupport/boardpixels.h"
#include "testsupport/testmain.h"
#include "time/datetime.h"
#include "ui/infobarmessage.h"

#include <QDateTime>
#include <QFile>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Vl::Tavix3::UI;

namespace {

// The clock stands at the tick time given until the guard goes.
struct ClockAt
{
    explicit ClockAt(qint64 ticks) { DateTime::setClock([ticks] { return ticks; }); }
    ~ClockAt() { DateTime::resetClock(); }
    ClockAt(const ClockAt&) = delete;
    ClockAt& operator=(const ClockAt&) = delete;
};

} // namespace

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
    void modeChosenInTheRaceSettings_data();
    void modeChosenInTheRaceSettings();
    void nextStartNamesItsDayWhenNotToday_data();
    void nextStartNamesItsDayWhenNotToday();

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
    // The name of the image on the right or the left of the title bar ("ok", "pause", "close", ...).
    static QString iconName(QQuickItem* screen, const char* icon)
    {
        const QString source
            = MainWindowFixture::findItem(screen, QLatin1String(icon))->property("source").toString();
        return source.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
    }
    static QString rightIconName(QQuickItem* screen) { return iconName(screen, "rightIcon"); }

    // Opens the race settings from the running view, steps the sequence mode to the one given and
    // goes back to the run screen.
    void chooseModeInTheRaceSettings(QQuickItem* screen, int mode);
    // A starting list of the starts given (bib and tick time), installed in the engine.
    bool installStartingList(const QList<QPair<int, qint64>>& starts);
    QString shownText(QQuickItem* screen, const char* name) const
    {
        return MainWindowFixture::findItem(screen, QLatin1String(name))->property("text").toString();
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
        chooseModeInTheRaceSettings(screen, SemaEnum::SEQUENCE_MODE_MANUAL);
        if (QTest::currentTestFailed())
            return;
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

void TestRunScreenWithEngine::chooseModeInTheRaceSettings(QQuickItem* screen, int mode)
{
    Sema* sema = m_fixture->app()->sema();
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
    // Stepped down the list Manual, Auto, Auto Start, once the page has come to rest on screen.
    QQuickItem* minus = MainWindowFixture::findItem(modeChoice, QStringLiteral("minus"));
    QVERIFY(minus);
    QVERIFY(m_fixture->waitUntilAtRestOnScreen(minus));
    for (int steps = 0; sema->sequenceMode() != mode && steps < SemaEnum::MAX_SEQUENCE_MODE; ++steps)
        m_fixture->tap(minus);
    QCOMPARE(int(sema->sequenceMode()), mode);
    QVERIFY(!sema->sequenceStatus());
    m_fixture->menuPressed();
    m_fixture->waitForStack();
    QCOMPARE(m_fixture->currentScreen(), screen);
}

bool TestRunScreenWithEngine::installStartingList(const QList<QPair<int, qint64>>& starts)
{
    QJsonArray entries;
    for (const auto& [bib, tick] : starts) {
        const DateParts date = DateTime::ticksToDate(tick);
        const TimeParts time = DateTime::splitTime(tick % DateTime::kTicksPerDay, 0);
        entries.append(QJsonObject { { "BibNumber", bib },
            { "Time", QString::asprintf("%02u:%02u:%02u", time.hour, time.minute, time.second) },
            { "Date", QString::asprintf("%02d/%02d/%04d", date.day, date.month, date.year) } });
    }
    const QString path = TestSupport::testRoot() + QStringLiteral("/heats.json");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject { { "StartingListName", "Heats" }, { "StartingListId", "heats-1" },
                                 { "StartingList", entries } })
                   .toJson());
    file.close();
    return m_fixture->app()->sema()->setStartingListFromFile(path);
}

void TestRunScreenWithEngine::modeChosenInTheRaceSettings_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("started"); // MANUAL counting down, AUTO paused, AUTOSTART on its list
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("list"); // a starting list with a start to come is installed
    const int manual = SemaEnum::SEQUENCE_MODE_MANUAL;
    const int automatic = SemaEnum::SEQUENCE_MODE_AUTO;
    const int autostart = SemaEnum::SEQUENCE_MODE_AUTOSTART;
    QTest::newRow("MANUAL armed to AUTOSTART, no list") << manual << false << autostart << false;
    QTest::newRow("MANUAL armed to AUTOSTART, a list") << manual << false << autostart << true;
    QTest::newRow("MANUAL counting down to AUTOSTART, a list") << manual << true << autostart << true;
    QTest::newRow("AUTO running to AUTOSTART, no list") << automatic << false << autostart << false;
    QTest::newRow("AUTO running to AUTOSTART, a list") << automatic << false << autostart << true;
    QTest::newRow("AUTO paused to AUTOSTART, a list") << automatic << true << autostart << true;
    QTest::newRow("AUTOSTART on its list to MANUAL") << autostart << true << manual << true;
    QTest::newRow("AUTOSTART on its list to AUTO") << autostart << true << automatic << true;
    QTest::newRow("MANUAL armed to AUTO") << manual << false << automatic << false;
}

// The sequence mode changed in the race settings: back on the run screen, AUTOSTART shows where
// its list comes from, and the way on from there runs the list; MANUAL is armed on the running
// view, AUTO runs from a start time to come.
void TestRunScreenWithEngine::modeChosenInTheRaceSettings()
{
    QFETCH(int, from);
    QFETCH(bool, started);
    QFETCH(int, to);
    QFETCH(bool, list);
    const qint64 now = DateTime::getDate() + 10 * DateTime::QH1;
    const ClockAt clock(now);
    Application* app = m_fixture->app();
    Sema* sema = app->sema();
    if (list)
        QVERIFY(installStartingList({ { 7, now + 5 * DateTime::QMIN1 }, { 8, now + 6 * DateTime::QMIN1 } }));
    sema->setSequenceMode(from);
    QQuickItem* screen = openAlpineFromMenu();
    QVERIFY(screen);
    QQuickItem* right = MainWindowFixture::findItem(screen, QStringLiteral("rightTouch"));
    // To the running view, as the operator goes: the start time and the repetition in AUTO, the
    // list's page in AUTOSTART.
    const int steps = from == SemaEnum::SEQUENCE_MODE_AUTO ? 2 : from == SemaEnum::SEQUENCE_MODE_AUTOSTART ? 1 : 0;
    for (int i = 0; i < steps; ++i)
        m_fixture->tap(right);
    QTRY_COMPARE(screen->property("page").toInt(), 2);
    QTRY_VERIFY(sema->sequenceStatus());
    if (started && from != SemaEnum::SEQUENCE_MODE_AUTOSTART) {
        const bool wasOff = sema->isOff();
        m_fixture->tap(right);
        QTRY_COMPARE(sema->isOff(), !wasOff);
    }

    chooseModeInTheRaceSettings(screen, to);
    if (QTest::currentTestFailed())
        return;
    if (to == SemaEnum::SEQUENCE_MODE_AUTOSTART) {
        QTRY_COMPARE(screen->property("page").toInt(), 4);
        QCOMPARE(subtitle(screen), QStringLiteral("GET LIST FROM"));
        QVERIFY(!sema->sequenceStatus());
        QCOMPARE(MainWindowFixture::findItem(screen, QStringLiteral("currentList"))->isVisible(), list);
        m_fixture->tap(right);
        QTRY_COMPARE(screen->property("page").toInt(), 2);
        QTRY_VERIFY(sema->sequenceStatus());
        QCOMPARE(shownText(screen, "followingValue"), list ? QStringLiteral("10:05:00") : QString());
        QCOMPARE(subtitle(screen), list ? QStringLiteral("RUNNING") : QStringLiteral("PAUSE"));
        // The way back to the list, and no further: the screen stays.
        QCOMPARE(iconName(screen, "leftIcon"), QStringLiteral("arrowLeft"));
        m_fixture->tap(MainWindowFixture::findItem(screen, QStringLiteral("leftTouch")));
        QTRY_COMPARE(screen->property("page").toInt(), 4);
        QCOMPARE(m_fixture->currentScreen(), screen);
    } else if (to == SemaEnum::SEQUENCE_MODE_MANUAL) {
        QTRY_COMPARE(screen->property("page").toInt(), 2);
        QTRY_VERIFY(sema->sequenceStatus());
        QVERIFY(sema->isOff());
        QCOMPARE(subtitle(screen), QStringLiteral("PAUSE"));
    } else {
        // The next whole minute proposed as start time, then the repetition time, then the run.
        QTRY_COMPARE(screen->property("page").toInt(), 0);
        QCOMPARE(MainWindowFixture::findItem(screen, QStringLiteral("setTime"))->property("time").toLongLong(),
            (now + DateTime::QMIN1) % DateTime::kTicksPerDay);
        m_fixture->tap(right);
        QTRY_COMPARE(screen->property("page").toInt(), 1);
        m_fixture->tap(right);
        QTRY_COMPARE(screen->property("page").toInt(), 2);
        QTRY_VERIFY(sema->sequenceStatus());
        QVERIFY(!sema->isOff());
        QCOMPARE(sema->nextStartTime().trimmed(), QStringLiteral("10:01:00"));
        QCOMPARE(subtitle(screen), QStringLiteral("RUNNING"));
    }
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

void TestRunScreenWithEngine::nextStartNamesItsDayWhenNotToday_data()
{
    QTest::addColumn<int>("days"); // from today to the list's start
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<QString>("date"); // as shown; empty for none
    const qint64 today = DateTime::getDate();
    const auto shown = [today](int days, const char* format) {
        return QDateTime::fromMSecsSinceEpoch((today + days * DateTime::kTicksPerDay) / DateTime::QMIL1, Qt::UTC)
            .toString(QLatin1String(format));
    };
    QTest::newRow("today") << 0 << int(OrvaneEnum::DATE_FORMAT_DD_MM_YYYY) << QString();
    QTest::newRow("tomorrow") << 1 << int(OrvaneEnum::DATE_FORMAT_DD_MM_YYYY) << shown(1, "dd/MM/yyyy");
    QTest::newRow("tomorrow, month first") << 1 << int(OrvaneEnum::DATE_FORMAT_MM_DD_YYYY) << shown(1, "MM/dd/yyyy");
    QTest::newRow("in a year") << 365 << int(OrvaneEnum::DATE_FORMAT_DD_MM_YYYY) << shown(365, "dd/MM/yyyy");
}

// The next start of an AUTOSTART list on another day than today names the day, on the running view
// and in the notice of the next start; one today gives its time only.
void TestRunScreenWithEngine::nextStartNamesItsDayWhenNotToday()
{
    QFETCH(int, days);
    QFETCH(int, dateFormat);
    QFETCH(QString, date);
    const qint64 now = DateTime::getDate() + 10 * DateTime::QH1;
    const ClockAt clock(now);
    Application* app = m_fixture->app();
    app->setDateFormat(dateFormat);
    Sema* sema = app->sema();
    QVERIFY(installStartingList({ { 4, now + days * DateTime::kTicksPerDay + 5 * DateTime::QMIN1 } }));
    sema->setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTOSTART);
    QQuickItem* screen = openAlpineFromMenu();
    QVERIFY(screen);
    QCOMPARE(screen->property("page").toInt(), 4);
    QSignalSpy notices(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    m_fixture->tap(MainWindowFixture::findItem(screen, QStringLiteral("rightTouch")));
    QTRY_COMPARE(screen->property("page").toInt(), 2);
    QTRY_COMPARE(shownText(screen, "followingValue"), QStringLiteral("10:05:00"));
    QCOMPARE(shownText(screen, "followingLabel"), QStringLiteral("NEXT START (4)"));
    QQuickItem* shownDate = MainWindowFixture::findItem(screen, QStringLiteral("followingDate"));
    QCOMPARE(shownDate->isVisible(), !date.isEmpty());
    QCOMPARE(shownDate->property("text").toString(), date);
    QStringList told;
    for (const QList<QVariant>& notice : qAsConst(notices))
        told << notice.at(0).toString();
    QCOMPARE(told, QStringList { QStringLiteral("Next start: 10:05:00") + (date.isEmpty() ? QString() : ' ' + date) });
    app->setDateFormat(OrvaneEnum::DATE_FORMAT_DD_MM_YYYY);
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

VANTOR_TEST_CLASS(TestRunScreenWithEngine)
#include "tst_runscreenwithengine.moc"
