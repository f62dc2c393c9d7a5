#include "core/orvaneenum.h"
#include "enginerig.h"
#include "enginetrace.h"
#include "sequence/displayboardenum.h"
#include "testsupport/boardgrid.h"
#include "testsupport/testmain.h"
#include "time/datetime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace Vl::Tavix3::UI;

namespace {

constexpr qint64 kSecond = EngineRig::kSecond;
constexpr int kStartLine = OrvaneEnum::QSTART_LINE;
constexpr int kLapLine = OrvaneEnum::QLAP_LINE;

// A rig running type in AUTO with the start moment at 12:00:00 and a repetition time of 60 s.
std::shared_ptr<EngineRig> runningRig(int type = SemaEnum::SEMA_SEQUENCE_ALPINE_SKI)
{
    auto rig = EngineRig::create("11:59:40.000");
    rig->startAuto(type, "12:00:00", 60 * kSecond);
    return rig;
}

// Starts the selected sequence with bib 1 and its start moment at 12:00:00: in AUTO with a
// repetition time of 60 s, in AUTOSTART from a list of bib 1 at 12:00:00 and bib 2 at 12:01:00, in
// MANUAL by the operator's start before that minute.
void startAtNoonWithBibOne(EngineRig& rig, int type, int mode)
{
    Sema& sema = rig.sema();
    sema.setSequenceType(SemaEnum::SemaSequenceType(type));
    sema.setSequenceMode(mode);
    sema.initSema();
    if (mode == SemaEnum::SEQUENCE_MODE_AUTO) {
        rig.startAuto(type, "12:00:00", 60 * kSecond);
    } else if (mode == SemaEnum::SEQUENCE_MODE_AUTOSTART) {
        const QJsonArray list { QJsonObject { { "BibNumber", 1 }, { "Time", "12:00:00" } },
            QJsonObject { { "BibNumber", 2 }, { "Time", "12:01:00" } } };
        QVERIFY(sema.setStartingList(QJsonDocument(
            QJsonObject { { "StartingListName", "Noon" }, { "StartingListId", "noon" }, { "StartingList", list } })));
        rig.runJobs();
    } else {
        sema.setActivationTime(false);
        rig.runJobs();
    }
    QCOMPARE(sema.nextStartTime().trimmed(), QStringLiteral("12:00:00"));
}

} // namespace

// Timing events: false starts, the generated start, the events log of a run and the operator key.
class TestEngineEvents : public QObject
{
    Q_OBJECT

private slots:
    void falseStart_data();
    void falseStart();
    void startHandledBeforeTheJobRuns();
    void generatedStartSkippedLaterIsSentAgain_data();
    void generatedStartSkippedLaterIsSentAgain();
    void endedRunMakesItsStartOnce_data();
    void endedRunMakesItsStartOnce();
    void everyStartMomentGeneratesItsStart_data();
    void everyStartMomentGeneratesItsStart();
    void eachRunGeneratesOneStart_data();
    void eachRunGeneratesOneStart();
    void startOfATableEndingAtZeroWithItsJobLate();
    void startAfterTheLastIntervalBelongsToItsRun_data();
    void startAfterTheLastIntervalBelongsToItsRun();
    void lateStartBelongsToTheRunOfItsStamp_data();
    void lateStartBelongsToTheRunOfItsStamp();
    void startAfterARunsEndBeforeItsTick_data();
    void startAfterARunsEndBeforeItsTick();
    void runEndsOnItsTableNotOnALateTick_data();
    void runEndsOnItsTableNotOnALateTick();
    void startStampedBeforeARunEndedIsItsOwn_data();
    void startStampedBeforeARunEndedIsItsOwn();
    void startStampedBeforeARunBeganIsNotItsOwn_data();
    void startStampedBeforeARunBeganIsNotItsOwn();
    void clockSetBackKeepsEveryStart_data();
    void clockSetBackKeepsEveryStart();
    void smallStepBackKeepsTheEndedRuns_data();
    void smallStepBackKeepsTheEndedRuns();
    void lateStartKeptAcrossAClockStepAhead_data();
    void lateStartKeptAcrossAClockStepAhead();
    void intervalInForceStepsBackFarEnough();
    void intervalInForceFollowsTheFiringOrder_data();
    void intervalInForceFollowsTheFiringOrder();
    void eventAfterTheLastIntervalAddsNoInterval();
    void skipOutOfWindow_data();
    void skipOutOfWindow();
    void deltaHeldForFiveSeconds();
    void longTimesShowMinutesAndHours_data();
    void longTimesShowMinutesAndHours();
    void delayedDelta();
    void delayOfEveryRange_data();
    void delayOfEveryRange();
    void delayedDeltaNeverSticks_data();
    void delayedDeltaNeverSticks();
    void ignoredEvents_data();
    void ignoredEvents();
    void everyReceivedStartIsLogged();
    void heldStartsAreLoggedAtShutDown();
    void lapLineShortPressStartsManual_data();
    void lapLineShortPressStartsManual();
    void lapLineShortPressPausesAuto();
    void lapLineReleaseBelongsToTheRunOfItsStamp_data();
    void lapLineReleaseBelongsToTheRunOfItsStamp();
    void lapLineLongPressStepsTheRepetitionTime();
    void lapLinePressesToldApartByTheirStamps_data();
    void lapLinePressesToldApartByTheirStamps();
    void lapLinePressTimedOnTheSteadyClock_data();
    void lapLinePressTimedOnTheSteadyClock();
    void lapLineResumeCountsFromTheRelease_data();
    void lapLineResumeCountsFromTheRelease();
};

void TestEngineEvents::falseStart_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("handledAt");
    QTest::addColumn<QString>("eventTime");
    QTest::addColumn<QString>("delta");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("log");

    const int alpine = SemaEnum::SEMA_SEQUENCE_ALPINE_SKI;
    const int nordic = SemaEnum::SEMA_SEQUENCE_NORDIC_SKI;
    // Truncated toward zero to tenths; the interval in force is index 4 (-2 s), a window interval.
    QTest::newRow("early, in the window") << alpine << "11:59:58.500"
                                          << "11:59:58.437"
                                          << "delta -1.5"
                                          << "event ch1 11:59:58.437 scart bib-"
                                          << "log ch1 11:59:58.437 scart; log ch9 12:00:00.000 skipped";
    QTest::newRow("early, before the window") << alpine << "11:59:53.000"
                                              << "11:59:52.990"
                                              << "delta -7.0"
                                              << "event ch1 11:59:52.990 bib-"
                                              << "log ch1 11:59:52.990; log ch9 12:00:00.000 skipped";
    QTest::newRow("exactly at the start") << alpine << "12:00:00.500"
                                          << "12:00:00.000"
                                          << "delta 0.0"
                                          << "event ch1 12:00:00.000 bib-"
                                          << "log ch9 12:00:00.000 skipped; log ch1 12:00:00.000";
    QTest::newRow("under 0.1 s after the generated start") << alpine << "12:00:00.500"
                                                           << "12:00:00.090"
                                                           << "delta 0.0"
                                                           << "event ch1 12:00:00.090 bib-"
                                                           << "log ch9 12:00:00.000 skipped; log ch1 12:00:00.090";
    QTest::newRow("0.23 s after the generated start") << alpine << "12:00:00.500"
                                                      << "12:00:00.230"
                                                      << "delta 0.2"
                                                      << "event ch1 12:00:00.230 skipped scart bib-"
                                                      << "log ch9 12:00:00.000; log ch1 12:00:00.230 skipped scart";
    QTest::newRow("late, after the window") << alpine << "12:00:07.100"
                                            << "12:00:07.000"
                                            << "delta 7.0"
                                            << "event ch1 12:00:07.000 skipped bib-"
                                            << "log ch9 12:00:00.000; log ch1 12:00:07.000 skipped";
    QTest::newRow("NORDIK, red without window") << nordic << "11:59:55.500"
                                                << "11:59:55.460"
                                                << "delta -4.5"
                                                << "event ch1 11:59:55.460 bib-"
                                                << "log ch1 11:59:55.460; log ch9 12:00:00.000 skipped";
    QTest::newRow("NORDIK, red in the window") << nordic << "11:59:56.500"
                                               << "11:59:56.200"
                                               << "delta -3.8"
                                               << "event ch1 11:59:56.200 scart bib-"
                                               << "log ch1 11:59:56.200 scart; log ch9 12:00:00.000 skipped";
    QTest::newRow("NORDIK, green in the window") << nordic << "11:59:59.500"
                                                 << "11:59:59.010"
                                                 << "delta -0.9"
                                                 << "event ch1 11:59:59.010 scart bib-"
                                                 << "log ch1 11:59:59.010 scart; log ch9 12:00:00.000 skipped";
    QTest::newRow("NORDIK, after the window") << nordic << "12:00:03.500"
                                              << "12:00:03.200"
                                              << "delta 3.2"
                                              << "event ch1 12:00:03.200 skipped bib-"
                                              << "log ch9 12:00:00.000; log ch1 12:00:03.200 skipped";
}

void TestEngineEvents::falseStart()
{
    QFETCH(int, type);
    QFETCH(QString, handledAt);
    QFETCH(QString, eventTime);
    QFETCH(QString, delta);
    QFETCH(QString, sent);
    QFETCH(QString, log);

    auto rig = runningRig(type);
    rig->runUntil(handledAt);
    rig->clearTrace();
    rig->sendEvent(EngineRig::at(eventTime), kStartLine);
    QCOMPARE(rig->texts("delta "), QStringList { delta });
    QCOMPARE(rig->texts("event ").first(), sent);
    // Both starts of the run reach the events log at its end, in time order.
    rig->runUntil("12:00:12.000");
    QCOMPARE(rig->texts("log ").join("; "), log);
}

void TestEngineEvents::generatedStartSkippedLaterIsSentAgain_data()
{
    QTest::addColumn<QString>("eventTime");
    QTest::addColumn<QStringList>("events");

    // Handled at 12:00:00.500, after the job generated the start of 12:00:00 and sent it.
    QTest::newRow("early") << "11:59:58.437"
                           << QStringList { "event ch1 11:59:58.437 scart bib-",
                                  "event ch9 12:00:00.000 skipped bib- auto" };
    QTest::newRow("at the start moment") << "12:00:00.000"
                                         << QStringList { "event ch1 12:00:00.000 bib-",
                                                "event ch9 12:00:00.000 skipped bib- auto" };
    QTest::newRow("under 0.1 s after it")
        << "12:00:00.090" << QStringList { "event ch1 12:00:00.090 bib-", "event ch9 12:00:00.000 skipped bib- auto" };
    // The real start is the later one: the generated start stands.
    QTest::newRow("0.23 s after it") << "12:00:00.230" << QStringList { "event ch1 12:00:00.230 skipped scart bib-" };
}

// A real start handled after the generated start went out that makes the generated one the skipped
// one: the clients get the generated start again, skipped, as the events log has it.
void TestEngineEvents::generatedStartSkippedLaterIsSentAgain()
{
    QFETCH(QString, eventTime);
    QFETCH(QStringList, events);

    auto rig = runningRig();
    rig->runUntil("12:00:00.500");
    QCOMPARE(rig->texts("event "), QStringList { "event ch9 12:00:00.000 bib- auto" });
    rig->clearTrace();
    rig->sendEvent(EngineRig::at(eventTime), kStartLine);
    QCOMPARE(rig->texts("event "), events);
    rig->runUntil("12:00:12.000");
    QCOMPARE(rig->texts("log ").filter("ch9").size(), 1);
    QCOMPARE(rig->texts("log ").filter("ch9").first().contains("skipped"), events.size() > 1);
}

void TestEngineEvents::startHandledBeforeTheJobRuns()
{
    auto rig = runningRig();
    rig->setHoldJobs(true);
    rig->runUntil("12:00:00.000");
    QVERIFY(rig->pendingJobs() > 0);
    rig->clearTrace();
    const auto event = rig->sendEvent(EngineRig::at("12:00:00.050"), kStartLine);
    QVERIFY(!event->isSkipped);
    rig->runJobs();
    // The generated start is earlier: the real one is marked skipped and sent again.
    QVERIFY(event->isSkipped);
    QCOMPARE(rig->texts("event "),
        QStringList({ "event ch1 12:00:00.050 bib-", "event ch1 12:00:00.050 skipped bib-",
            "event ch9 12:00:00.000 bib- auto" }));
}

void TestEngineEvents::endedRunMakesItsStartOnce_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("endedAt");
    // What the ended run sent and logged: the start of a start moment it passed, never one of a
    // moment it did not reach.
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("logged");
    const QStringList generated { "event ch9 12:00:00.000 bib- auto" };
    const QStringList generatedLog { "log ch9 12:00:00.000" };
    QTest::newRow("stopped after the start moment") << "stop"
                                                    << "12:00:00.000" << generated << generatedLog;
    QTest::newRow("paused after the start moment") << "pause"
                                                   << "12:00:00.000" << generated << generatedLog;
    QTest::newRow("restarted after the start moment") << "restart"
                                                      << "12:00:00.000" << generated << generatedLog;
    QTest::newRow("stopped before the start moment") << "stop"
                                                     << "11:59:59.900" << QStringList() << QStringList();
    QTest::newRow("paused before the start moment") << "pause"
                                                    << "11:59:59.900" << QStringList() << QStringList();
}

// The start-event job belongs to the run it was queued in: a run that ends before its job has run
// sends its start itself, once, and logs it; the job then adds nothing, in that run or a later
// one. A run that ended before its start moment has none.
void TestEngineEvents::endedRunMakesItsStartOnce()
{
    QFETCH(QString, ending);
    QFETCH(QString, endedAt);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, logged);
    auto rig = runningRig();
    rig->setHoldJobs(true);
    rig->runUntil(endedAt);
    QVERIFY(rig->pendingJobs() > 0);
    if (ending == QLatin1String("stop")) {
        rig->sema().setSequenceStatus(false);
    } else if (ending == QLatin1String("pause")) {
        rig->sema().setIsOff(true);
    } else {
        rig->sema().setSequenceStatus(false);
        rig->sema().setSequenceStatus(true);
    }
    QCOMPARE(rig->texts("event "), sent);
    // Its starts are logged once no start stamped in it can still be on the way.
    rig->runFor(kSecond);
    QCOMPARE(rig->texts("log "), logged);
    rig->runJobs();
    QCOMPARE(rig->texts("event "), sent);
    QCOMPARE(rig->texts("log "), logged);
}

void TestEngineEvents::everyStartMomentGeneratesItsStart_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<SemaInterval>>("table");

    const SemaInterval red { -3, SemaEnum::SEMA_SOUND_BOOP, SemaEnum::SEMA_COLOR_RED, false };
    const SemaInterval green { 0, SemaEnum::SEMA_SOUND_LONG_BIP, SemaEnum::SEMA_COLOR_GREEN, true };
    const SemaInterval silentOffAtZero { 0, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_OFF, false };
    const SemaInterval silentOffAtZeroInWindow { 0, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_OFF, true };
    const SemaInterval silentOffLater { 3, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_OFF, false };
    for (const int mode : { int(SemaEnum::SEQUENCE_MODE_AUTO), int(SemaEnum::SEQUENCE_MODE_MANUAL) }) {
        const char* name = mode == SemaEnum::SEQUENCE_MODE_AUTO ? "AUTO" : "MANUAL";
        QTest::addRow("%s, ends at 0", name) << mode << QList<SemaInterval> { red, silentOffAtZero };
        QTest::addRow("%s, ends at 0 in a false-start window", name)
            << mode << QList<SemaInterval> { red, silentOffAtZeroInWindow };
        QTest::addRow("%s, ends with the group of 0", name)
            << mode << QList<SemaInterval> { red, green, silentOffAtZero };
        QTest::addRow("%s, ends after 0", name) << mode << QList<SemaInterval> { red, green, silentOffLater };
    }
}

// A run sends and logs the start it generates at its start moment, with its own bib and its own
// received starts, whatever follows that moment in its table (the table may end right there); the
// next run has a start of its own.
void TestEngineEvents::everyStartMomentGeneratesItsStart()
{
    QFETCH(int, mode);
    QFETCH(QList<SemaInterval>, table);

    auto rig = EngineRig::create("11:59:30.000");
    Sema& sema = rig->sema();
    QVERIFY(sema.isGenerateStart());
    rig->setCustomTable(table);
    startAtNoonWithBibOne(*rig, SemaEnum::SEMA_SEQUENCE_CUSTOM, mode);

    rig->runUntil("11:59:58.500");
    rig->sendEvent(EngineRig::at("11:59:58.500"), kStartLine);
    rig->runUntil("12:00:05.000");
    // The real start came first: the generated one is skipped; both are logged in time order once
    // the run is over.
    QCOMPARE(rig->texts("event "),
        QStringList({ "event ch1 11:59:58.500 bib1", "event ch9 12:00:00.000 skipped bib1 auto" }));
    QCOMPARE(rig->texts("log "), QStringList({ "log ch1 11:59:58.500", "log ch9 12:00:00.000 skipped" }));
    if (mode != SemaEnum::SEQUENCE_MODE_AUTO)
        return;

    rig->runUntil("12:01:05.000");
    QCOMPARE(rig->texts("event ").mid(2), QStringList { "event ch9 12:01:00.000 bib2 auto" });
    QCOMPARE(rig->texts("log ").mid(2), QStringList { "log ch9 12:01:00.000" });
}

void TestEngineEvents::eachRunGeneratesOneStart_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<SemaInterval>>("table");

    const SemaInterval red { -2, SemaEnum::SEMA_SOUND_BOOP, SemaEnum::SEMA_COLOR_RED, false };
    const SemaInterval green { 0, SemaEnum::SEMA_SOUND_LONG_BIP, SemaEnum::SEMA_COLOR_GREEN, true };
    const SemaInterval yellowAtZero { 0, SemaEnum::SEMA_SOUND_BIP, SemaEnum::SEMA_COLOR_YELLOW, true };
    const SemaInterval greenAtZero { 0, SemaEnum::SEMA_SOUND_BIP, SemaEnum::SEMA_COLOR_GREEN, false };
    const SemaInterval redAfter { 1, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_RED, false };
    const SemaInterval redLater { 2, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_RED, false };
    const SemaInterval silentOffAtZero { 0, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_OFF, false };
    const SemaInterval silentOffLater { 3, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_OFF, false };
    for (const int mode : { int(SemaEnum::SEQUENCE_MODE_MANUAL), int(SemaEnum::SEQUENCE_MODE_AUTO),
             int(SemaEnum::SEQUENCE_MODE_AUTOSTART) }) {
        const QByteArray name = EngineRig::modeName(mode).toLatin1();
        // Intervals may stand out of time order: one earlier than the one before it fires right
        // after that one.
        QTest::addRow("%s, back to 0 after +1, ending there", name.constData())
            << mode << QList<SemaInterval> { red, green, redAfter, silentOffAtZero };
        QTest::addRow("%s, back to 0 after +1, lit again", name.constData())
            << mode << QList<SemaInterval> { red, green, redAfter, greenAtZero, silentOffLater };
        QTest::addRow("%s, back to 0 twice", name.constData())
            << mode << QList<SemaInterval> { red, green, redAfter, greenAtZero, redLater, silentOffAtZero };
        QTest::addRow("%s, one group of two at 0", name.constData())
            << mode << QList<SemaInterval> { red, green, yellowAtZero, silentOffLater };
        QTest::addRow("%s, 0 only after +1", name.constData())
            << mode << QList<SemaInterval> { red, redAfter, green, silentOffLater };
    }
}

// Each run sends and logs one generated start, made at the first group of 0 it fires, whatever
// comes back to 0 after it; the next run has one of its own.
void TestEngineEvents::eachRunGeneratesOneStart()
{
    QFETCH(int, mode);
    QFETCH(QList<SemaInterval>, table);

    auto rig = EngineRig::create("11:59:30.000");
    rig->setCustomTable(table);
    startAtNoonWithBibOne(*rig, SemaEnum::SEMA_SEQUENCE_CUSTOM, mode);
    rig->runUntil("12:01:10.000");

    QStringList sent { "event ch9 12:00:00.000 bib1 auto" };
    QStringList logged { "log ch9 12:00:00.000" };
    if (mode != SemaEnum::SEQUENCE_MODE_MANUAL) {
        sent << "event ch9 12:01:00.000 bib2 auto";
        logged << "log ch9 12:01:00.000";
    }
    QCOMPARE(rig->texts("event ch9"), sent);
    QCOMPARE(rig->texts("log ch9"), logged);
}

// The job of a table's last interval, at 0, has not run when the run's last second is over: the
// run makes its start then, judged with the real start that came in that second, and the job
// adds nothing later.
void TestEngineEvents::startOfATableEndingAtZeroWithItsJobLate()
{
    auto rig = EngineRig::create("11:59:30.000");
    rig->setCustomTable({ SemaInterval { -3, SemaEnum::SEMA_SOUND_BOOP, SemaEnum::SEMA_COLOR_RED, false },
        SemaInterval { 0, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_OFF, false } });
    startAtNoonWithBibOne(*rig, SemaEnum::SEMA_SEQUENCE_CUSTOM, SemaEnum::SEQUENCE_MODE_AUTO);
    rig->setHoldJobs(true);
    rig->runUntil("12:00:00.400");
    QVERIFY(rig->pendingJobs() > 0);
    rig->sendEvent(EngineRig::at("12:00:00.400"), kStartLine);
    QCOMPARE(rig->texts("event "), QStringList { "event ch1 12:00:00.400 bib1" });
    rig->runUntil("12:00:01.000");
    QCOMPARE(rig->texts("event "),
        QStringList({ "event ch1 12:00:00.400 bib1", "event ch1 12:00:00.400 skipped bib1",
            "event ch9 12:00:00.000 bib1 auto" }));
    rig->runUntil("12:00:02.000");
    QCOMPARE(rig->texts("log "), QStringList({ "log ch9 12:00:00.000", "log ch1 12:00:00.400 skipped" }));
    rig->runJobs();
    QCOMPARE(rig->texts("event ").size(), 3);
    QCOMPARE(rig->texts("log ").size(), 2);
}

void TestEngineEvents::startAfterTheLastIntervalBelongsToItsRun_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("handledAt");
    QTest::addColumn<QString>("eventTime");
    // What the start is sent as (empty: it is ignored), the delta shown (empty: none) and the
    // events log of the first run once it is over.
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("delta");
    QTest::addColumn<QString>("firstRunLog");

    // ALPINE SKI with its start moment at 12:00:00: the silent last interval at 12:00:10; the
    // second after it is still the run's own. In AUTO the next run starts at 12:01:00.
    const int autoMode = SemaEnum::SEQUENCE_MODE_AUTO;
    const int manual = SemaEnum::SEQUENCE_MODE_MANUAL;
    const QString generated = QStringLiteral("log ch9 12:00:00.000");
    QTest::newRow("just before the last interval") << autoMode << "12:00:09.999"
                                                   << "12:00:09.999"
                                                   << "event ch1 12:00:09.999 skipped bib1"
                                                   << "delta 9.9" << generated + "; log ch1 12:00:09.999 skipped";
    QTest::newRow("on the last interval") << autoMode << "12:00:10.000"
                                          << "12:00:10.000"
                                          << "event ch1 12:00:10.000 skipped bib1"
                                          << "delta 10.0" << generated + "; log ch1 12:00:10.000 skipped";
    QTest::newRow("just after the last interval") << autoMode << "12:00:10.001"
                                                  << "12:00:10.001"
                                                  << "event ch1 12:00:10.001 skipped bib1"
                                                  << "delta 10.0" << generated + "; log ch1 12:00:10.001 skipped";
    QTest::newRow("just before the next whole second") << autoMode << "12:00:10.999"
                                                       << "12:00:10.999"
                                                       << "event ch1 12:00:10.999 skipped bib1"
                                                       << "delta 10.9" << generated + "; log ch1 12:00:10.999 skipped";
    QTest::newRow("at the next whole second") << autoMode << "12:00:11.000"
                                              << "12:00:11.000"
                                              << "event ch1 12:00:11.000 bib2"
                                              << "delta -49.0" << generated;
    QTest::newRow("at the next whole second, before its tick") << autoMode << "12:00:10.999"
                                                               << "12:00:11.000"
                                                               << "event ch1 12:00:11.000 bib2"
                                                               << "delta -49.0" << generated;
    QTest::newRow("just after the next whole second") << autoMode << "12:00:11.001"
                                                      << "12:00:11.001"
                                                      << "event ch1 12:00:11.001 bib2"
                                                      << "delta -48.9" << generated;
    // MANUAL goes off at the end of the table: nothing shows the difference any more.
    QTest::newRow("MANUAL, in the second after the last interval")
        << manual << "12:00:10.500"
        << "12:00:10.500"
        << "event ch1 12:00:10.500 skipped bib1" << QString() << generated + "; log ch1 12:00:10.500 skipped";
    QTest::newRow("MANUAL, at the next whole second") << manual << "12:00:11.000"
                                                      << "12:00:11.000" << QString() << QString() << generated;
}

// A start after the last interval belongs to the run up to the next whole second: it is judged
// against that run's start, carries its bib and is logged with it. From that second on it belongs
// to the next run.
void TestEngineEvents::startAfterTheLastIntervalBelongsToItsRun()
{
    QFETCH(int, mode);
    QFETCH(QString, handledAt);
    QFETCH(QString, eventTime);
    QFETCH(QString, sent);
    QFETCH(QString, delta);
    QFETCH(QString, firstRunLog);

    auto rig = EngineRig::create("11:59:40.000");
    startAtNoonWithBibOne(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, mode);

    rig->runUntil(handledAt);
    const auto event = rig->sendEvent(EngineRig::at(eventTime), kStartLine);
    QCOMPARE(rig->texts("event ch1"), sent.isEmpty() ? QStringList() : QStringList { sent });
    QCOMPARE(rig->texts("delta "), delta.isEmpty() ? QStringList() : QStringList { delta });
    QVERIFY(!event->isScartIn);

    rig->runUntil("12:00:12.000");
    QCOMPARE(rig->texts("log ").join("; "), firstRunLog);
}

void TestEngineEvents::lateStartBelongsToTheRunOfItsStamp_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<SemaInterval>>("table");
    QTest::addColumn<QString>("eventTime");
    QTest::addColumn<QString>("handledAt");
    // What the start is sent as, the delta shown (empty: none) and the events log of its run.
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("delta");
    QTest::addColumn<QString>("log");

    // An empty table: ALPINE SKI, whose silent last interval at +10 s leaves the second after it
    // to its run. The others end at their start moment, lit or silent.
    const QList<SemaInterval> alpine;
    const SemaInterval red { -3, SemaEnum::SEMA_SOUND_BOOP, SemaEnum::SEMA_COLOR_RED, false };
    const QList<SemaInterval> endsLitAtZero { red,
        SemaInterval { 0, SemaEnum::SEMA_SOUND_LONG_BIP, SemaEnum::SEMA_COLOR_GREEN, true } };
    const QList<SemaInterval> endsSilentAtZero { red,
        SemaInterval { 0, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_OFF, false } };
    const int manual = SemaEnum::SEQUENCE_MODE_MANUAL;
    const int autoMode = SemaEnum::SEQUENCE_MODE_AUTO;
    const int autostart = SemaEnum::SEQUENCE_MODE_AUTOSTART;

    const QString alpineSent = QStringLiteral("event ch1 12:00:10.990 skipped bib1");
    const QString alpineLog = QStringLiteral("log ch9 12:00:00.000; log ch1 12:00:10.990 skipped");
    QTest::newRow("ALPINE, AUTO, 20 ms after its run's last tick")
        << autoMode << alpine << "12:00:10.990"
        << "12:00:11.020" << alpineSent << "delta 10.9" << alpineLog;
    QTest::newRow("ALPINE, MANUAL, 20 ms after its run's last tick")
        << manual << alpine << "12:00:10.990"
        << "12:00:11.020" << alpineSent << QString() << alpineLog;
    QTest::newRow("ALPINE, AUTOSTART, 20 ms after its run's last tick")
        << autostart << alpine << "12:00:10.990"
        << "12:00:11.020" << alpineSent << "delta 10.9" << alpineLog;
    QTest::newRow("ALPINE, AUTO, after its run's starts were logged")
        << autoMode << alpine << "12:00:10.990"
        << "12:00:15.990" << alpineSent << "delta 10.9" << alpineLog;
    QTest::newRow("ALPINE, MANUAL, after its run's starts were logged")
        << manual << alpine << "12:00:10.990"
        << "12:00:15.990" << alpineSent << QString() << alpineLog;

    const QString litSent = QStringLiteral("event ch1 12:00:00.990 skipped scart bib1");
    const QString litLog = QStringLiteral("log ch9 12:00:00.000; log ch1 12:00:00.990 skipped scart");
    QTest::newRow("ending lit at 0, AUTO") << autoMode << endsLitAtZero << "12:00:00.990"
                                           << "12:00:01.020" << litSent << "delta 0.9" << litLog;
    QTest::newRow("ending lit at 0, MANUAL") << manual << endsLitAtZero << "12:00:00.990"
                                             << "12:00:01.020" << litSent << QString() << litLog;
    QTest::newRow("ending silent at 0, AUTO") << autoMode << endsSilentAtZero << "12:00:00.990"
                                              << "12:00:01.020"
                                              << "event ch1 12:00:00.990 skipped bib1"
                                              << "delta 0.9"
                                              << "log ch9 12:00:00.000; log ch1 12:00:00.990 skipped";
}

// A start handled after the tick that closed its run, however late, is judged against that run:
// its bib, its start moment, its windows, and logged with it. The next run keeps its own start.
void TestEngineEvents::lateStartBelongsToTheRunOfItsStamp()
{
    QFETCH(int, mode);
    QFETCH(QList<SemaInterval>, table);
    QFETCH(QString, eventTime);
    QFETCH(QString, handledAt);
    QFETCH(QString, sent);
    QFETCH(QString, delta);
    QFETCH(QString, log);

    auto rig = EngineRig::create("11:59:30.000");
    int type = SemaEnum::SEMA_SEQUENCE_ALPINE_SKI;
    if (!table.isEmpty()) {
        rig->setCustomTable(table);
        type = SemaEnum::SEMA_SEQUENCE_CUSTOM;
    }
    startAtNoonWithBibOne(*rig, type, mode);

    rig->runUntil(handledAt);
    rig->sendEvent(EngineRig::at(eventTime), kStartLine);
    QCOMPARE(rig->texts("event ch1"), QStringList { sent });
    QCOMPARE(rig->texts("delta "), delta.isEmpty() ? QStringList() : QStringList { delta });

    rig->runUntil("12:00:30.000");
    QCOMPARE(rig->texts("log ").join("; "), log);
    rig->runUntil("12:01:15.000");
    QStringList generated { "event ch9 12:00:00.000 bib1 auto" };
    if (mode != SemaEnum::SEQUENCE_MODE_MANUAL)
        generated << "event ch9 12:01:00.000 bib2 auto";
    QCOMPARE(rig->texts("event ch9"), generated);
}

void TestEngineEvents::startAfterARunsEndBeforeItsTick_data()
{
    QTest::addColumn<int>("mode");
    // What the start is sent as (empty: it is ignored), and the delta shown.
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("delta");
    QTest::newRow("AUTO") << int(SemaEnum::SEQUENCE_MODE_AUTO) << "event ch1 12:00:01.002 bib2"
                          << "delta -58.9";
    QTest::newRow("MANUAL") << int(SemaEnum::SEQUENCE_MODE_MANUAL) << QString() << QString();
}

// A table ending lit at its start moment ends at the next whole second. A start stamped just after
// it, handled before the tick of that second has run, is not that run's: in AUTO it is an early
// start of the next run, in MANUAL it comes after the run.
void TestEngineEvents::startAfterARunsEndBeforeItsTick()
{
    QFETCH(int, mode);
    QFETCH(QString, sent);
    QFETCH(QString, delta);

    auto rig = EngineRig::create("11:59:30.000");
    rig->setCustomTable({ SemaInterval { -3, SemaEnum::SEMA_SOUND_BOOP, SemaEnum::SEMA_COLOR_RED, false },
        SemaInterval { 0, SemaEnum::SEMA_SOUND_LONG_BIP, SemaEnum::SEMA_COLOR_GREEN, true } });
    startAtNoonWithBibOne(*rig, SemaEnum::SEMA_SEQUENCE_CUSTOM, mode);
    rig->runUntil("12:00:00.900");
    // The clock has passed 12:00:01; the scheduler has not ticked yet.
    rig->setNow("12:00:01.005");
    rig->sendEvent(EngineRig::at("12:00:01.002"), kStartLine);
    QCOMPARE(rig->texts("event ch1"), sent.isEmpty() ? QStringList() : QStringList { sent });
    QCOMPARE(rig->texts("delta "), delta.isEmpty() ? QStringList() : QStringList { delta });
    rig->runUntil("12:00:05.000");
    QCOMPARE(rig->texts("log "), QStringList { "log ch9 12:00:00.000" });
}

void TestEngineEvents::runEndsOnItsTableNotOnALateTick_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("endsLitAtZero"); // else ALPINE SKI, silent at +10 s
    QTest::addColumn<bool>("eventFirst"); // the start is handled before the late tick, else after it
    QTest::addColumn<QString>("eventTime");
    // What the start is sent as (empty: it is ignored), the delta shown (empty: none) and the
    // events log of the first run.
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("delta");
    QTest::addColumn<QString>("log");

    // The scheduler stalls for 2.4 s over the run's end: ALPINE ends at 12:00:11, the table lit at
    // its start moment at 12:00:01. In AUTO the next run starts at 12:01:00.
    const int autoMode = SemaEnum::SEQUENCE_MODE_AUTO;
    const int manual = SemaEnum::SEQUENCE_MODE_MANUAL;
    const QString generated = QStringLiteral("log ch9 12:00:00.000");
    for (const bool eventFirst : { true, false }) {
        const char* order = eventFirst ? "handled before the late tick" : "handled after it";
        QTest::addRow("ALPINE, AUTO, in its last second, %s", order)
            << autoMode << false << eventFirst << "12:00:10.500"
            << "event ch1 12:00:10.500 skipped bib1"
            << "delta 10.5" << generated + "; log ch1 12:00:10.500 skipped";
        QTest::addRow("ALPINE, AUTO, after its end, %s", order) << autoMode << false << eventFirst << "12:00:11.500"
                                                                << "event ch1 12:00:11.500 bib2"
                                                                << "delta -48.5" << generated;
        QTest::addRow("ALPINE, MANUAL, after its end, %s", order)
            << manual << false << eventFirst << "12:00:11.500" << QString() << QString() << generated;
        QTest::addRow("ending lit at 0, AUTO, after its end, %s", order)
            << autoMode << true << eventFirst << "12:00:01.500"
            << "event ch1 12:00:01.500 bib2"
            << "delta -58.5" << generated;
        QTest::addRow("ending lit at 0, MANUAL, after its end, %s", order)
            << manual << true << eventFirst << "12:00:01.500" << QString() << QString() << generated;
    }
}

// A run ends a second after its last interval, also when the tick that gets there comes late: the
// starts stamped after that are the next run's, whenever they are handled.
void TestEngineEvents::runEndsOnItsTableNotOnALateTick()
{
    QFETCH(int, mode);
    QFETCH(bool, endsLitAtZero);
    QFETCH(bool, eventFirst);
    QFETCH(QString, eventTime);
    QFETCH(QString, sent);
    QFETCH(QString, delta);
    QFETCH(QString, log);

    auto rig = EngineRig::create("11:59:30.000");
    int type = SemaEnum::SEMA_SEQUENCE_ALPINE_SKI;
    if (endsLitAtZero) {
        rig->setCustomTable({ SemaInterval { -3, SemaEnum::SEMA_SOUND_BOOP, SemaEnum::SEMA_COLOR_RED, false },
            SemaInterval { 0, SemaEnum::SEMA_SOUND_LONG_BIP, SemaEnum::SEMA_COLOR_GREEN, true } });
        type = SemaEnum::SEMA_SEQUENCE_CUSTOM;
    }
    startAtNoonWithBibOne(*rig, type, mode);
    const qint64 lastTick = EngineRig::at(endsLitAtZero ? "12:00:00.500" : "12:00:10.000") - 100 * EngineRig::kMs;
    rig->runUntil(lastTick);
    rig->clearTrace();
    rig->setNow(lastTick + 2400 * EngineRig::kMs);
    if (!eventFirst)
        rig->tick();
    rig->sendEvent(EngineRig::at(eventTime), kStartLine);
    QCOMPARE(rig->texts("event ch1"), sent.isEmpty() ? QStringList() : QStringList { sent });
    QCOMPARE(rig->texts("delta "), delta.isEmpty() ? QStringList() : QStringList { delta });

    rig->runUntil("12:00:30.000");
    QCOMPARE(rig->texts("log ").join("; "), log);
}

void TestEngineEvents::startStampedBeforeARunEndedIsItsOwn_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("eventTime");
    // What the start is sent and logged as; empty: it came after the run and is ignored.
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("logged");

    // The run ends at 11:59:58.000 and the start is handled at 11:59:58.050; the lap-line key's
    // release, stamped 11:59:58.000, is handled then too.
    const QString before = QStringLiteral("11:59:57.900");
    const QString after = QStringLiteral("11:59:58.020");
    const QString sent = QStringLiteral("event ch1 11:59:57.900 scart bib-");
    const QString logged = QStringLiteral("log ch1 11:59:57.900 scart");
    for (const char* ending : { "stop", "pause", "lap-line pause" }) {
        QTest::addRow("%s, stamped before", ending) << ending << before << sent << logged;
        QTest::addRow("%s, stamped after", ending) << ending << after << QString() << QString();
    }
}

// A run stopped or paused keeps the starts stamped while it ran, handled after it ended; from the
// moment it ended (the key's release for the lap-line key) nothing belongs to it.
void TestEngineEvents::startStampedBeforeARunEndedIsItsOwn()
{
    QFETCH(QString, ending);
    QFETCH(QString, eventTime);
    QFETCH(QString, sent);
    QFETCH(QString, logged);

    auto rig = runningRig();
    if (ending == QLatin1String("lap-line pause")) {
        rig->runUntil("11:59:57.600");
        rig->sendEvent(EngineRig::at("11:59:57.600"), kLapLine, true);
        rig->runUntil("11:59:58.050");
        rig->sendEvent(EngineRig::at("11:59:58.000"), kLapLine, false);
    } else {
        rig->runUntil("11:59:58.000");
        if (ending == QLatin1String("stop"))
            rig->sema().setSequenceStatus(false);
        else
            rig->sema().setIsOff(true);
        rig->runUntil("11:59:58.050");
    }
    QVERIFY(!rig->sema().sequenceStatus() || rig->sema().isOff());
    rig->sendEvent(EngineRig::at(eventTime), kStartLine);
    QCOMPARE(rig->texts("event "), sent.isEmpty() ? QStringList() : QStringList { sent });
    rig->runUntil("11:59:59.100");
    QCOMPARE(rig->texts("log "), logged.isEmpty() ? QStringList() : QStringList { logged });
}

void TestEngineEvents::startStampedBeforeARunBeganIsNotItsOwn_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("eventTime");
    QTest::addColumn<QString>("sent");
    // The run is switched on at 11:59:30.000 (the lap-line key's release is stamped then and handled
    // at 11:59:30.050); the start is handled at 11:59:30.100.
    QTest::newRow("operator's start on the screen, stamped before") << "screen"
                                                                    << "11:59:29.990" << QString();
    QTest::newRow("AUTO, stamped before") << "auto"
                                          << "11:59:29.990" << QString();
    QTest::newRow("lap-line key, stamped before its release") << "lap"
                                                              << "11:59:29.990" << QString();
    QTest::newRow("lap-line key, stamped after its release") << "lap"
                                                             << "11:59:30.020"
                                                             << "event ch1 11:59:30.020 bib1";
}

// A start stamped while the sequence waited, handled once a run was switched on, is not that run's.
void TestEngineEvents::startStampedBeforeARunBeganIsNotItsOwn()
{
    QFETCH(QString, start);
    QFETCH(QString, eventTime);
    QFETCH(QString, sent);

    auto rig = EngineRig::create("11:59:20.000");
    Sema& sema = rig->sema();
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    if (start == QLatin1String("auto")) {
        rig->runUntil("11:59:30.000");
        rig->startAuto(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "12:00:00", 60 * kSecond);
    } else {
        sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_MANUAL);
        sema.initSema();
        if (start == QLatin1String("screen")) {
            rig->runUntil("11:59:30.000");
            sema.setActivationTime(false);
        } else {
            rig->runUntil("11:59:29.500");
            rig->sendEvent(EngineRig::at("11:59:29.500"), kLapLine, true);
            rig->runUntil("11:59:30.050");
            rig->sendEvent(EngineRig::at("11:59:30.000"), kLapLine, false);
        }
    }
    QVERIFY(sema.sequenceStatus() && !sema.isOff());
    rig->runUntil("11:59:30.100");
    rig->sendEvent(EngineRig::at(eventTime), kStartLine);
    QCOMPARE(rig->texts("event "), sent.isEmpty() ? QStringList() : QStringList { sent });
}

void TestEngineEvents::clockSetBackKeepsEveryStart_data()
{
    QTest::addColumn<QString>("setTo");
    QTest::addColumn<QString>("eventTime");
    QTest::addColumn<QString>("delta");
    // At 12:00:30 the clock is set back. The run of 12:00:00 ran from 11:59:40 to 12:00:11; the run
    // of 12:01:00 runs since. AUTO goes on in real time: that run still starts 30 s after the step.
    QTest::newRow("into the time of the ended run") << "11:59:55.000"
                                                    << "11:59:55.400"
                                                    << "delta -29.6";
    QTest::newRow("before every run") << "11:59:30.000"
                                      << "11:59:30.400"
                                      << "delta -29.6";
}

// The clock set back (a synchronisation, the end of summer time) stamps the starts after it with
// times the engine has seen before: they are the running run's starts, never dropped and never
// charged to a run that has ended.
void TestEngineEvents::clockSetBackKeepsEveryStart()
{
    QFETCH(QString, setTo);
    QFETCH(QString, eventTime);
    QFETCH(QString, delta);

    auto rig = runningRig();
    rig->runUntil("12:00:30.000");
    QCOMPARE(rig->texts("log "), QStringList { "log ch9 12:00:00.000" });
    rig->setNow(setTo);
    rig->runFor(500 * EngineRig::kMs);
    rig->sendEvent(EngineRig::at(eventTime), kStartLine);
    QCOMPARE(rig->texts("event ch1"), QStringList { "event ch1 " + eventTime + " bib-" });
    QCOMPARE(rig->texts("delta "), QStringList { delta });
    QCOMPARE(rig->texts("log "), QStringList { "log ch9 12:00:00.000" });
}

void TestEngineEvents::smallStepBackKeepsTheEndedRuns_data()
{
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<QString>("sent");

    // The run of 12:00:00 (bib 1) ended at 12:00:11; the start stamped in its last second reaches
    // the engine after the clock went back. Judged with that run, it is later than its generated
    // start.
    QTest::newRow("80 ms back") << 80 << "event ch1 12:00:10.950 skipped bib1";
    QTest::newRow("900 ms back") << 900 << "event ch1 12:00:10.950 skipped bib1";
    // From one second on the runs are planned anew, and the moments kept of the ended runs are
    // those of another reading of the clock: the run switched on takes the start.
    QTest::newRow("one second back") << 1000 << "event ch1 12:00:10.950 bib2";
}

// A step of the clock back is one from the same size on for the runs planned and for the records
// of the runs that ended: a smaller one leaves a late start with the run it was stamped in.
void TestEngineEvents::smallStepBackKeepsTheEndedRuns()
{
    QFETCH(int, stepMs);
    QFETCH(QString, sent);

    auto rig = EngineRig::create("11:59:30.000");
    startAtNoonWithBibOne(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, SemaEnum::SEQUENCE_MODE_AUTO);
    rig->runUntil("12:00:11.500");
    QCOMPARE(rig->sema().bibNumber(), QStringLiteral("2"));
    rig->setNow(rig->now() - stepMs * EngineRig::kMs);
    // Handled before the next tick: the engine sees the step first with the start.
    rig->runFor(50 * EngineRig::kMs);
    rig->sendEvent(EngineRig::at("12:00:10.950"), kStartLine, true, rig->steadyMs() - 600);
    QCOMPARE(rig->texts("event ch1"), QStringList { sent });
}

void TestEngineEvents::lateStartKeptAcrossAClockStepAhead_data()
{
    QTest::addColumn<QString>("eventTime");
    QTest::addColumn<QString>("stepAt");
    QTest::addColumn<int>("stepSeconds");
    // How long after the step the start is handled.
    QTest::addColumn<int>("handledAfterMs");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("log");
    // A MANUAL run of ALPINE SKI with its start moment at 12:00:00 ends at 12:00:11.
    const QString sentAtEnd = QStringLiteral("event ch1 12:00:10.990 skipped bib1");
    const QString logAtEnd = QStringLiteral("log ch9 12:00:00.000; log ch1 12:00:10.990 skipped");
    QTest::newRow("ten minutes ahead after the run ended") << "12:00:10.990"
                                                           << "12:00:11.300" << 600 << 200 << sentAtEnd << logAtEnd;
    QTest::newRow("ten minutes ahead after the run ended, handled once its starts were written")
        << "12:00:10.990"
        << "12:00:11.300" << 600 << 1500 << sentAtEnd << logAtEnd;
    // The run had made its start: it plays the rest of its table at once and ends.
    QTest::newRow("an hour ahead while the run went on")
        << "12:00:04.500"
        << "12:00:05.000" << 3600 << 200 << "event ch1 12:00:04.500 skipped scart bib1"
        << "log ch9 12:00:00.000; log ch1 12:00:04.500 skipped scart";
}

// A start stamped before the clock stepped ahead (a synchronisation, summer time) and handled
// after it belongs to its run: the run's record is kept for its time on the steady clock, however
// far the clock stepped.
void TestEngineEvents::lateStartKeptAcrossAClockStepAhead()
{
    QFETCH(QString, eventTime);
    QFETCH(QString, stepAt);
    QFETCH(int, stepSeconds);
    QFETCH(int, handledAfterMs);
    QFETCH(QString, sent);
    QFETCH(QString, log);

    auto rig = EngineRig::create("11:59:30.000");
    startAtNoonWithBibOne(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, SemaEnum::SEQUENCE_MODE_MANUAL);
    rig->runUntil(eventTime);
    // The start's record is made at its time; the engine handles it only after the step.
    const qint64 madeAtMs = rig->steadyMs();
    rig->runUntil(stepAt);
    rig->setNow(rig->now() + stepSeconds * kSecond);
    rig->runFor(handledAfterMs * EngineRig::kMs);
    rig->sendEvent(EngineRig::at(eventTime), kStartLine, true, madeAtMs);
    QCOMPARE(rig->texts("event ch1"), QStringList { sent });
    rig->runFor(5 * kSecond);
    QCOMPARE(rig->texts("log ").join("; "), log);
}

// An event delivered late is judged against the interval in force at its own second, however
// many intervals have fired since.
void TestEngineEvents::intervalInForceStepsBackFarEnough()
{
    auto rig = runningRig(SemaEnum::SEMA_SEQUENCE_NORDIC_SKI);
    rig->runUntil("11:59:59.500");
    // Interval 1 (-5 s, red, no window) was in force at 11:59:55; intervals 2 to 5 fired since.
    const auto event = rig->sendEvent(EngineRig::at("11:59:55.500"), kStartLine);
    QVERIFY(!event->isScartIn);
    QCOMPARE(rig->texts("delta "), QStringList { "delta -4.5" });
    const auto inWindow = rig->sendEvent(EngineRig::at("11:59:56.500"), kStartLine);
    QVERIFY(inWindow->isScartIn);
}

void TestEngineEvents::intervalInForceFollowsTheFiringOrder_data()
{
    QTest::addColumn<QString>("eventTime");
    QTest::addColumn<QString>("handledAt");
    QTest::addColumn<bool>("inWindow");
    // Red at -2 s, green in the window at 0, red at +1 s, and the silent end at 0, which fires
    // right after the red of +1 s.
    QTest::newRow("red before the start moment") << "11:59:59.500"
                                                 << "11:59:59.600" << false;
    QTest::newRow("green") << "12:00:00.500"
                           << "12:00:00.600" << true;
    QTest::newRow("green, handled after the table came back to 0") << "12:00:00.500"
                                                                   << "12:00:01.500" << true;
    QTest::newRow("after the end at 0") << "12:00:01.500"
                                        << "12:00:01.600" << false;
}

// A table may come back to an earlier time: the interval in force at a start's second is the last
// one fired by then, in the order the table fires them.
void TestEngineEvents::intervalInForceFollowsTheFiringOrder()
{
    QFETCH(QString, eventTime);
    QFETCH(QString, handledAt);
    QFETCH(bool, inWindow);

    auto rig = EngineRig::create("11:59:30.000");
    rig->setCustomTable({ SemaInterval { -2, SemaEnum::SEMA_SOUND_BOOP, SemaEnum::SEMA_COLOR_RED, false },
        SemaInterval { 0, SemaEnum::SEMA_SOUND_LONG_BIP, SemaEnum::SEMA_COLOR_GREEN, true },
        SemaInterval { 1, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_RED, false },
        SemaInterval { 0, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_OFF, false } });
    startAtNoonWithBibOne(*rig, SemaEnum::SEMA_SEQUENCE_CUSTOM, SemaEnum::SEQUENCE_MODE_AUTO);
    rig->runUntil(handledAt);
    const auto event = rig->sendEvent(EngineRig::at(eventTime), kStartLine);
    QCOMPARE(rig->texts("event ch1").size(), 1);
    QCOMPARE(event->isScartIn, inWindow);
}

void TestEngineEvents::eventAfterTheLastIntervalAddsNoInterval()
{
    auto rig = runningRig();
    rig->runUntil("12:00:10.500");
    const auto event = rig->sendEvent(EngineRig::at("12:00:10.400"), kStartLine);
    QVERIFY(!event->isScartIn);
    QCOMPARE(rig->sema().intervalCount(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI), 9);
    QCOMPARE(rig->sema().getListIntervalColor(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI).size(), 9);
}

void TestEngineEvents::skipOutOfWindow_data()
{
    QTest::addColumn<QString>("eventTime");
    QTest::addColumn<QString>("handledAt");
    QTest::addColumn<bool>("kept");
    QTest::newRow("lights off after the last interval") << "12:00:10.490"
                                                        << "12:00:10.500" << false;
    QTest::newRow("lights not lit yet") << "11:59:44.990"
                                        << "11:59:45.000" << false;
    QTest::newRow("lights green") << "11:59:58.490"
                                  << "11:59:58.500" << true;
    // The lights of the start's own time count, not those lit when it is handled.
    QTest::newRow("lights red, handled once they are off") << "12:00:09.900"
                                                           << "12:00:10.500" << true;
    QTest::newRow("lights not lit yet, handled once they are red") << "11:59:49.900"
                                                                   << "11:59:50.200" << false;
}

void TestEngineEvents::skipOutOfWindow()
{
    QFETCH(QString, eventTime);
    QFETCH(QString, handledAt);
    QFETCH(bool, kept);
    auto rig = runningRig();
    rig->sema().setIsSkipOutOfWindow(true);
    rig->runUntil(handledAt);
    rig->clearTrace();
    rig->sendEvent(EngineRig::at(eventTime), kStartLine);
    QCOMPARE(rig->trace("delta ").size(), kept ? 1 : 0);
    QCOMPARE(rig->trace("event ch1").size(), kept ? 1 : 0);
    rig->runUntil("12:00:12.000");
    QCOMPARE(rig->trace("log ch1").size(), kept ? 1 : 0);
}

// A delta shown at once stays on the band for 5 s: the countdown leaves it alone meanwhile.
void TestEngineEvents::deltaHeldForFiveSeconds()
{
    auto rig = runningRig();
    rig->runUntil("11:59:55.500");
    rig->clearTrace();
    rig->sendEvent(EngineRig::at("11:59:55.420"), kStartLine);
    QCOMPARE(rig->falseStartTimerObject().currentCount, 500u);
    rig->runUntil("12:00:00.400");
    // The band shows the delta, redrawn over the lights of each interval that fires.
    QVERIFY(rig->trace("time ").isEmpty());
    QCOMPARE(rig->texts("delta ").size(), 6);
    QCOMPARE(rig->texts("delta ").removeDuplicates(), 5);
    rig->runUntil("12:00:01.000");
    QCOMPARE(rig->trace("time ").last(), QStringLiteral("12:00:01.000 time 1"));
    QCOMPARE(rig->falseStartTimerObject().currentCount, TimerSoftware::kIdle);
}

void TestEngineEvents::longTimesShowMinutesAndHours_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("startDay");
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("text");

    // A start 12:00:00 on the day startDay days on; with an event, the difference it gives, else
    // the countdown at that moment. The red light is on from 10:58:20, the green from 12:00:00.
    const int one = SemaEnum::VISUALIZATION_MODE_1;
    const QString before = QStringLiteral("10:58:00.000");
    QTest::newRow("59.9 s early") << before << 0 << "11:59:00.100" << one << "-59.9";
    QTest::newRow("a minute early") << before << 0 << "11:59:00.000" << one << "-1:00";
    QTest::newRow("92.4 s early") << before << 0 << "11:58:27.600" << one << "-1:32";
    QTest::newRow("92.4 s early, layout 6 with the bib")
        << before << 0 << "11:58:27.600" << int(SemaEnum::VISUALIZATION_MODE_6) << "-1:32";
    QTest::newRow("26 min 3 s early") << before << 0 << "11:33:57.000" << one << "-26:03";
    QTest::newRow("26 min 3 s early, layout 2")
        << before << 0 << "11:33:57.000" << int(SemaEnum::VISUALIZATION_MODE_2) << "-26:03";
    QTest::newRow("26 min 3 s early, layout 7")
        << before << 0 << "11:33:57.000" << int(SemaEnum::VISUALIZATION_MODE_7) << "-26:03";
    QTest::newRow("59 min 59.9 s early") << before << 0 << "11:00:00.100" << one << "-59:59";
    QTest::newRow("an hour early") << before << 0 << "11:00:00.000" << one << "-1:00";
    QTest::newRow("1 h 0 min 5.5 s late") << before << 0 << "13:00:05.500" << one << "1:00";
    QTest::newRow("25 h early") << "11:00:00.000" << 1 << "11:00:00.000" << one << "-25:00";
    QTest::newRow("countdown of 25 h") << "10:59:30.000" << 1 << QString() << one << "-25:00";
    QTest::newRow("countdown of 9984 h") << "11:59:58.500" << 416 << QString() << one << "-9984:00";
    QTest::newRow("countdown of 500 days") << "11:59:58.500" << 500 << QString() << one << "-500d";
}

// A difference or a countdown of a minute or more shows its minutes, of an hour or more its hours
// (however many), each form whole on the 48 columns of the board. A difference is no wider than a
// countdown of minutes: the lights left of where that starts stay lit.
void TestEngineEvents::longTimesShowMinutesAndHours()
{
    QFETCH(QString, now);
    QFETCH(int, startDay);
    QFETCH(QString, event);
    QFETCH(int, layout);
    QFETCH(QString, text);

    auto rig = EngineRig::create(now);
    rig->inTimingMenu = true;
    Sema& sema = rig->sema();
    sema.setVisualizationMode(layout);
    sema.initSema(); // bib 1
    // A run that lights red 61 min 40 s before its start moment and lasts two hours after it.
    rig->startRedGreenOff(-3700, 7200, startDay, 4 * 3600 * kSecond);
    QVERIFY(sema.sequenceStatus());
    if (event.isEmpty()) {
        rig->runFor(kSecond);
    } else {
        rig->runUntil(event);
        rig->sendEvent(EngineRig::at(event), kStartLine);
    }

    // The text right-aligned at column 46 of the band, in red, as the board's font draws it, with
    // nothing of the lights between its characters.
    const int width = Displayboard::textWidth(text);
    const int column = 46 - width;
    QVERIFY2(column >= 0, qPrintable(QStringLiteral("%1 is %2 columns wide").arg(text).arg(width)));
    Displayboard expected;
    expected.drawText(column, 8, text, DisplayboardEnum::DISP_COLOR_RED, DisplayboardEnum::DISP_COLOR_OFF,
        DisplayboardEnum::DISP_FONT_SMALL, false);
    const QStringList shown = boardGrid(rig->displayboard());
    const QStringList wanted = boardGrid(expected);
    for (int row = 8; row < Displayboard::kRows; ++row)
        QCOMPARE(shown.at(row).mid(column), wanted.at(row).mid(column));

    // The light of the moment of the difference: red from 3700 s before the start, then green.
    const qint64 start = EngineRig::at(QStringLiteral("12:00:00")) + startDay * DateTime::kTicksPerDay;
    if (event.isEmpty() || EngineRig::at(event) < start - 3700 * kSecond)
        return;
    const auto colour = EngineRig::at(event) < start ? SemaEnum::SEMA_COLOR_RED : SemaEnum::SEMA_COLOR_GREEN;
    Displayboard lights;
    lights.drawSemaLights(SemaEnum::VisualizationMode(layout), true, colour, 0, true, false);
    const QStringList lit = boardGrid(lights);
    const int widestCountdown = 46 - Displayboard::textWidth(QStringLiteral("-59:59"));
    for (int row = 7; row < Displayboard::kRows; ++row) {
        for (int x = 0; x < widestCountdown; ++x) {
            if (lit.at(row).at(x) != QLatin1Char('.'))
                QVERIFY2(shown.at(row).at(x) == lit.at(row).at(x),
                    qPrintable(
                        QStringLiteral("the light at %1,%2 is gone:\n%3").arg(x).arg(row).arg(shown.join('\n'))));
        }
    }
}

void TestEngineEvents::delayedDelta()
{
    auto rig = runningRig();
    rig->sema().setDelayFalseStart(3);
    rig->runUntil("11:59:55.500");
    rig->clearTrace();
    rig->sendEvent(EngineRig::at("11:59:55.420"), kStartLine);
    QVERIFY(rig->trace("delta ").isEmpty());
    QVERIFY(rig->sema().isTimerActive("falseStartDelay"));
    QCOMPARE(rig->sema().timerInterval("falseStartDelay"), 3000);
    rig->runUntil("11:59:58.500");
    QVERIFY(rig->sema().expireTimer("falseStartDelay"));
    QCOMPARE(rig->texts("delta "), QStringList { "delta -4.5" });
    QCOMPARE(rig->falseStartTimerObject().currentCount, 500u);
}

void TestEngineEvents::delayOfEveryRange_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("seconds");
    // The timer's milliseconds; -1: the delta is shown at once.
    QTest::addColumn<int>("intervalMs");
    const int longest = Sema::kMaxDelayFalseStart;
    QTest::newRow("longest") << false << longest << longest * 1000;
    QTest::newRow("first too long") << false << longest + 1 << longest * 1000;
    QTest::newRow("int limit") << false << std::numeric_limits<int>::max() << longest * 1000;
    QTest::newRow("negative") << false << -3 << -1;
    QTest::newRow("first too long, from the stored settings") << true << longest + 1 << longest * 1000;
    QTest::newRow("negative, from the stored settings") << true << -3 << -1;
}

// Delays beyond what a timer holds, or below 0, still show the delta: never an overflowed interval.
void TestEngineEvents::delayOfEveryRange()
{
    QFETCH(bool, loaded);
    QFETCH(int, seconds);
    QFETCH(int, intervalMs);
    auto rig = runningRig();
    if (loaded)
        rig->sema().loadSetting(QStringLiteral("DelayFalseStart"), seconds);
    else
        rig->sema().setDelayFalseStart(seconds);
    QVERIFY(rig->sema().delayFalseStart() >= 0 && rig->sema().delayFalseStart() <= Sema::kMaxDelayFalseStart);
    rig->runUntil("11:59:55.500");
    rig->clearTrace();
    rig->sendEvent(EngineRig::at("11:59:55.420"), kStartLine);
    if (intervalMs < 0) {
        QVERIFY(!rig->sema().isTimerActive("falseStartDelay"));
        QVERIFY(rig->texts("delta ").contains(QStringLiteral("delta -4.5")));
        return;
    }
    QVERIFY(rig->trace("delta ").isEmpty());
    QVERIFY(rig->sema().isTimerActive("falseStartDelay"));
    QCOMPARE(rig->sema().timerInterval("falseStartDelay"), intervalMs);
    QVERIFY(rig->sema().expireTimer("falseStartDelay"));
    QCOMPARE(rig->texts("delta "), QStringList { "delta -4.5" });
}

void TestEngineEvents::delayedDeltaNeverSticks_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("stopped") << "stop";
    QTest::newRow("paused") << "pause";
    QTest::newRow("run ended") << "end";
}

// A delta held back by the delay is dropped when its run is over before it is due.
void TestEngineEvents::delayedDeltaNeverSticks()
{
    QFETCH(QString, ending);
    auto rig = runningRig();
    rig->sema().setDelayFalseStart(3);
    rig->runUntil("12:00:08.500");
    rig->sendEvent(EngineRig::at("12:00:08.400"), kStartLine);
    if (ending == QLatin1String("stop"))
        rig->sema().setSequenceStatus(false);
    else if (ending == QLatin1String("pause"))
        rig->sema().setIsOff(true);
    else
        rig->runUntil("12:00:11.500");
    rig->clearTrace();
    QVERIFY(rig->sema().expireTimer("falseStartDelay"));
    QVERIFY(rig->trace("delta ").isEmpty());
    QCOMPARE(rig->falseStartTimerObject().currentCount, TimerSoftware::kIdle);
}

void TestEngineEvents::ignoredEvents_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("isFalling");
    QTest::newRow("rising edge of the start line") << "running" << kStartLine << false;
    QTest::newRow("not running") << "stopped" << kStartLine << true;
    QTest::newRow("paused") << "paused" << kStartLine << true;
    QTest::newRow("stop line, not running") << "stopped" << int(OrvaneEnum::QSTOP_LINE) << true;
}

void TestEngineEvents::ignoredEvents()
{
    QFETCH(QString, state);
    QFETCH(int, channel);
    QFETCH(bool, isFalling);
    auto rig = runningRig();
    rig->runUntil("11:59:58.000");
    if (state == QLatin1String("stopped"))
        rig->sema().setSequenceStatus(false);
    else if (state == QLatin1String("paused"))
        rig->sema().setIsOff(true);
    rig->runUntil("11:59:58.200");
    rig->clearTrace();
    rig->sendEvent(EngineRig::at("11:59:58.100"), channel, isFalling);
    rig->runUntil("11:59:59.500");
    QVERIFY(rig->trace({ "event ", "log ", "delta " }).isEmpty());
}

// Each received start but the last of a run is logged when the next one arrives; the last and
// the generated start at the end of the run. Events carry the current bib.
void TestEngineEvents::everyReceivedStartIsLogged()
{
    auto rig = EngineRig::create("11:59:40.000");
    rig->sema().initSema();
    rig->startAuto(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "12:00:00", 60 * kSecond);
    rig->runUntil("12:00:03.000");
    rig->sendEvent(EngineRig::at("12:00:01.000"), kStartLine);
    QVERIFY(rig->trace("log ").isEmpty());
    rig->sendEvent(EngineRig::at("12:00:02.000"), int(OrvaneEnum::QSTOP_LINE));
    QCOMPARE(rig->texts("log "), QStringList { "log ch1 12:00:01.000 skipped scart" });
    rig->runUntil("12:00:12.000");
    QCOMPARE(rig->texts("log "),
        QStringList(
            { "log ch1 12:00:01.000 skipped scart", "log ch9 12:00:00.000", "log ch3 12:00:02.000 skipped scart" }));
    QCOMPARE(rig->texts("event "),
        QStringList({ "event ch9 12:00:00.000 bib1 auto", "event ch1 12:00:01.000 skipped scart bib1",
            "event ch3 12:00:02.000 skipped scart bib1" }));
    QCOMPARE(rig->sema().bibNumber(), QStringLiteral("2"));
}

void TestEngineEvents::heldStartsAreLoggedAtShutDown()
{
    auto rig = runningRig();
    rig->setHoldJobs(true);
    rig->runUntil("12:00:00.500");
    rig->sendEvent(EngineRig::at("12:00:00.000"), kStartLine);
    // The generation job is still queued when the program shuts down; it runs first.
    QVERIFY(rig->pendingJobs() > 0);
    rig->setHoldJobs(false);
    rig->runJobs();
    QVERIFY(rig->trace("log ").isEmpty());
    rig->sema().shutDown();
    // Equal times: the generated start, skipped for the real one that came first, is logged first.
    QCOMPARE(rig->texts("log "), QStringList({ "log ch9 12:00:00.000 skipped", "log ch1 12:00:00.000" }));
}

void TestEngineEvents::lapLineShortPressStartsManual_data()
{
    QTest::addColumn<bool>("restartWithNextMinute");
    QTest::addColumn<QString>("plannedStart");
    QTest::newRow("next minute") << true << "10:01:00";
    QTest::newRow("from the release") << false << "10:00:48";
}

void TestEngineEvents::lapLineShortPressStartsManual()
{
    QFETCH(bool, restartWithNextMinute);
    QFETCH(QString, plannedStart);
    auto rig = EngineRig::create("10:00:36.000");
    Sema& sema = rig->sema();
    sema.setIsRestartWithNextMinute(restartWithNextMinute);
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_MANUAL);
    rig->sendEvent(EngineRig::at("10:00:36.800"), kLapLine, true);
    QVERIFY(sema.isTimerActive("longPress"));
    QCOMPARE(sema.timerInterval("longPress"), 2000);
    rig->runUntil("10:00:37.300");
    // Released after 0.5 s: the sequence is armed and started from the release.
    rig->sendEvent(EngineRig::at("10:00:37.300"), kLapLine, false);
    QVERIFY(!sema.isTimerActive("longPress"));
    QVERIFY(sema.sequenceStatus());
    QVERIFY(!sema.isOff());
    QCOMPARE(sema.nextStartTime().trimmed(), plannedStart);
    // Lap-line key events are not start events.
    QVERIFY(rig->trace({ "event ", "log " }).isEmpty());
}

void TestEngineEvents::lapLineShortPressPausesAuto()
{
    auto rig = runningRig();
    rig->runUntil("11:59:52.000");
    rig->sendEvent(EngineRig::at("11:59:51.900"), kLapLine, true);
    rig->sendEvent(EngineRig::at("11:59:52.000"), kLapLine, false);
    QVERIFY(rig->sema().isOff());
    rig->sendEvent(EngineRig::at("11:59:53.000"), kLapLine, true);
    rig->sendEvent(EngineRig::at("11:59:53.200"), kLapLine, false);
    QVERIFY(!rig->sema().isOff());
}

void TestEngineEvents::lapLineReleaseBelongsToTheRunOfItsStamp_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("released");
    // The start moment of a new run (empty: none, the sequence stays armed).
    QTest::addColumn<QString>("nextStart");
    // A MANUAL run of ALPINE SKI with its start moment at 12:00:00 ends at 12:00:11; the release is
    // handled at 12:00:11.020, after the tick that ended the run.
    QTest::newRow("released in the run's last second: it paused that run") << "12:00:10.400"
                                                                           << "12:00:10.900" << QString();
    QTest::newRow("released after the run: the operator's start") << "12:00:10.600"
                                                                  << "12:00:11.010"
                                                                  << "12:01:00";
}

// A short press of the operator's key released while a MANUAL run was on pauses that run, however
// late it is handled: once the run has ended and the sequence is armed again, it starts nothing.
void TestEngineEvents::lapLineReleaseBelongsToTheRunOfItsStamp()
{
    QFETCH(QString, pressed);
    QFETCH(QString, released);
    QFETCH(QString, nextStart);
    auto rig = EngineRig::create("11:59:40.000");
    Sema& sema = rig->sema();
    startAtNoonWithBibOne(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, SemaEnum::SEQUENCE_MODE_MANUAL);
    rig->runUntil(pressed);
    rig->sendEvent(EngineRig::at(pressed), kLapLine, true);
    rig->runUntil("12:00:11.020");
    QVERIFY(sema.isOff());
    rig->sendEvent(EngineRig::at(released), kLapLine, false);
    QCOMPARE(sema.isOff(), nextStart.isEmpty());
    QCOMPARE(sema.nextStartTime().trimmed(), nextStart);
    QVERIFY(sema.sequenceStatus());
}

void TestEngineEvents::lapLineLongPressStepsTheRepetitionTime()
{
    auto rig = runningRig();
    Sema& sema = rig->sema();
    // As the application does: the new current repetition time goes into the engine, and a
    // running AUTO sequence that this stopped starts again.
    rig->onRepetitionTimeIndex = [&sema, rig = rig.get()](int index) {
        const bool wasRunning = sema.sequenceStatus();
        if (sema.setRepetitionTime(rig->repetitionTimes[index]) && wasRunning
            && sema.sequenceMode() == SemaEnum::SEQUENCE_MODE_AUTO)
            sema.setSequenceStatus(true);
    };
    rig->repetitionTimeIndexValue = 1;
    rig->repetitionTimes[2] = 120 * kSecond;
    rig->runUntil("11:59:45.000");
    rig->sendEvent(EngineRig::at("11:59:44.900"), kLapLine, true);
    rig->runUntil("11:59:46.900");
    QVERIFY(sema.expireTimer("longPress"));
    QCOMPARE(rig->repetitionTimeIndexValue, 2);
    QCOMPARE(sema.repetitionTime().toLongLong(), 120 * kSecond);
    QVERIFY(sema.sequenceStatus());
    rig->sendEvent(EngineRig::at("11:59:47.500"), kLapLine, false);
    // The release after a long press does nothing more: no pause.
    QVERIFY(!sema.isOff());
    QVERIFY(sema.isTimerActive("info"));
    rig->clearTrace();
    rig->runUntil("11:59:48.000");
    const QStringList drawn = rig->texts("draw 1,0 ");
    QVERIFY(!drawn.isEmpty());
    QVERIFY2(drawn.last().endsWith("02:00"), qPrintable(drawn.last()));
}

void TestEngineEvents::lapLinePressesToldApartByTheirStamps_data()
{
    QTest::addColumn<QString>("pressedAt");
    QTest::addColumn<QString>("pressHandledAt");
    QTest::addColumn<QString>("releasedAt");
    QTest::addColumn<QString>("releaseHandledAt");
    // The long-press timer's milliseconds once the press is handled, and whether it was a long press.
    QTest::addColumn<int>("timerMs");
    QTest::addColumn<bool>("longPress");
    QTest::newRow("short, handled on time") << "11:59:45.000"
                                            << "11:59:45.000"
                                            << "11:59:45.500"
                                            << "11:59:45.500" << 2000 << false;
    QTest::newRow("press handled 300 ms late, released 1.9 s after it") << "11:59:45.000"
                                                                        << "11:59:45.300"
                                                                        << "11:59:46.900"
                                                                        << "11:59:46.950" << 1700 << false;
    QTest::newRow("released 2.1 s after the press, handled before the timer ran out") << "11:59:45.000"
                                                                                      << "11:59:45.300"
                                                                                      << "11:59:47.100"
                                                                                      << "11:59:47.150" << 1700 << true;
}

// A press of the lap-line key is long or short by its own time stamps, however late its press and
// release were handled: a long press steps the repetition time, a short one pauses.
void TestEngineEvents::lapLinePressesToldApartByTheirStamps()
{
    QFETCH(QString, pressedAt);
    QFETCH(QString, pressHandledAt);
    QFETCH(QString, releasedAt);
    QFETCH(QString, releaseHandledAt);
    QFETCH(int, timerMs);
    QFETCH(bool, longPress);

    auto rig = runningRig();
    Sema& sema = rig->sema();
    rig->repetitionTimeIndexValue = 1;
    rig->runUntil(pressHandledAt);
    rig->sendEvent(EngineRig::at(pressedAt), kLapLine, true);
    QVERIFY(sema.isTimerActive("longPress"));
    QCOMPARE(sema.timerInterval("longPress"), timerMs);
    rig->runUntil(releaseHandledAt);
    rig->sendEvent(EngineRig::at(releasedAt), kLapLine, false);
    QVERIFY(!sema.isTimerActive("longPress"));
    QCOMPARE(rig->repetitionTimeIndexValue, longPress ? 2 : 1);
    QCOMPARE(sema.isOff(), !longPress);
}

void TestEngineEvents::lapLinePressTimedOnTheSteadyClock_data()
{
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<int>("stepSeconds");
    // The step comes after the press was recorded and before the engine handled it, else while the
    // key is held.
    QTest::addColumn<bool>("beforeHandled");
    QTest::addColumn<bool>("longPress");
    QTest::newRow("short, the clock stepped 5 s ahead while held") << 500 << 5 << false << false;
    QTest::newRow("short, the clock stepped an hour ahead while held") << 500 << 3600 << false << false;
    QTest::newRow("short, the clock stepped 5 s ahead before the press was handled") << 500 << 5 << true << false;
    QTest::newRow("long, the clock stepped 5 s back while held") << 2500 << -5 << false << true;
    QTest::newRow("long, the clock stepped back an hour while held") << 2500 << -3600 << false << true;
}

// How long the lap-line key was held is measured on the steady clock: a step of the clock (a
// synchronisation, summer time) while it is held neither makes a short press long nor a long one
// short.
void TestEngineEvents::lapLinePressTimedOnTheSteadyClock()
{
    QFETCH(int, heldMs);
    QFETCH(int, stepSeconds);
    QFETCH(bool, beforeHandled);
    QFETCH(bool, longPress);

    auto rig = runningRig();
    Sema& sema = rig->sema();
    rig->repetitionTimeIndexValue = 1;
    rig->runUntil("11:59:45.000");
    const qint64 pressedAt = rig->now();
    const qint64 pressMadeAtMs = rig->steadyMs();
    if (beforeHandled)
        rig->setNow(rig->now() + stepSeconds * kSecond);
    rig->sendEvent(pressedAt, kLapLine, true, pressMadeAtMs);
    QCOMPARE(sema.timerInterval("longPress"), 2000);
    rig->runFor(heldMs / 2 * EngineRig::kMs);
    if (!beforeHandled)
        rig->setNow(rig->now() + stepSeconds * kSecond);
    rig->runFor(heldMs / 2 * EngineRig::kMs);
    rig->sendEvent(rig->now(), kLapLine, false);
    QVERIFY(!sema.isTimerActive("longPress"));
    QCOMPARE(rig->repetitionTimeIndexValue, longPress ? 2 : 1);
    QCOMPARE(sema.isOff(), !longPress);
}

void TestEngineEvents::lapLineResumeCountsFromTheRelease_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("AUTO from the next minute") << int(SemaEnum::SEQUENCE_MODE_AUTO);
    QTest::newRow("AUTOSTART") << int(SemaEnum::SEQUENCE_MODE_AUTOSTART);
}

// The lap-line key released at 10:00:59.990 resumes a paused run as of that moment, though it is
// handled in the next minute: the start of 10:01:00 is still to come.
void TestEngineEvents::lapLineResumeCountsFromTheRelease()
{
    QFETCH(int, mode);

    auto rig = EngineRig::create("10:00:00.000");
    Sema& sema = rig->sema();
    QVERIFY(sema.isRestartWithNextMinute());
    // The table starts at its start moment: nothing of the run of 10:01:00 is past at the release.
    rig->setCustomTable({ SemaInterval { 0, SemaEnum::SEMA_SOUND_LONG_BIP, SemaEnum::SEMA_COLOR_GREEN, true },
        SemaInterval { 5, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_OFF, false } });
    if (mode == SemaEnum::SEQUENCE_MODE_AUTO) {
        rig->startAuto(SemaEnum::SEMA_SEQUENCE_CUSTOM, "09:59:00", 60 * kSecond);
    } else {
        sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_CUSTOM);
        sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTOSTART);
        const QJsonArray list { QJsonObject { { "BibNumber", 1 }, { "Time", "10:01:00" } },
            QJsonObject { { "BibNumber", 2 }, { "Time", "10:02:00" } } };
        QVERIFY(sema.setStartingList(QJsonDocument(
            QJsonObject { { "StartingListName", "L" }, { "StartingListId", "l" }, { "StartingList", list } })));
    }
    rig->runUntil("10:00:20.000");
    sema.setIsOff(true);
    rig->runUntil("10:00:59.700");
    rig->sendEvent(EngineRig::at("10:00:59.700"), kLapLine, true);
    rig->runUntil("10:01:00.010");
    rig->sendEvent(EngineRig::at("10:00:59.990"), kLapLine, false);
    QVERIFY(!sema.isOff());
    QCOMPARE(sema.nextStartTime().trimmed(), QStringLiteral("10:01:00"));
}

VANTOR_TEST_CLASS(TestEngineEvents)
#include "tst_engineevents.moc"
