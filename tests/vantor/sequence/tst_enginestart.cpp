/*
 * Tests for the Sema sequence engine, driven through an EngineRig whose simulated clock starts at
 * a given time of day: AUTO, MANUAL and AUTOSTART sequences, pausing, remote starts, checks on
 * start values and repetition times, saved settings, and the stop on clock synchronisation. Each
 * test creates a rig, configures its Sema, moves time on with runUntil or runFor, and then checks
 * signal spies, Sema getters and the rig's trace lines, picked out by prefixes such as "tone ",
 * "event " or "info ". Calling clearTrace just before the step under test means only that step's
 * output is compared. Data-driven tests read the rows of their _data partner through QFETCH.
 */
#include "core/appsettingsstore.h"
#include "enginerig.h"
#include "enginetrace.h"
#include "testsupport/testmain.h"
#include "time/datetime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace Vl::Tavix3::UI;

namespace {

// Ticks in one second on the rig's clock; repetition times and durations below are multiples of
// it.
constexpr qint64 kSecond = EngineRig::kSecond;

// Start times are held as ticks since the start of the rig's day, so "10:10:00" becomes
// at("10:10:00") minus day(); pauseAndResume checks startTime against this same form.
qlonglong timeOfDay(const QString& text) { return EngineRig::at(text) - EngineRig::day(); }

// Builds the JSON that setStartingList takes: a list name, an id and an array of bib and time
// entries. Entries are appended in the order given, so a test can pass an unsorted list.
QJsonDocument startingList(const QList<QPair<int, QString>>& entries)
{
    // Each pair becomes one object, with its bib as a number and its time as "hh:mm:ss" text.
    QJsonArray list;
    for (const auto& entry : entries)
        list.append(QJsonObject { { "BibNumber", entry.first }, { "Time", entry.second } });
    return QJsonDocument(
        QJsonObject { { "StartingListName", "List" }, { "StartingListId", "list-1" }, { "StartingList", list } });
}

} // namespace

// Starting, arming, pausing and stopping a sequence; the operator and remote starts.
class TestEngineStart : public QObject
{
    Q_OBJECT

private slots:
    // Each slot with a _data partner runs once per row that the partner adds.
    void autoChoosesTheFirstRunNotBegun_data();
    void autoChoosesTheFirstRunNotBegun();
    void autoNeedsStartAndRepetition_data();
    void autoNeedsStartAndRepetition();
    void manualOperatorStart_data();
    void manualOperatorStart();
    void operatorStartWhileCountingChangesNothing();
    void pauseWithoutSequenceDoesNothing();
    void pauseAndResume_data();
    void pauseAndResume();
    void autostartFollowsTheListInTimeOrder();
    void autostartWithEveryEntryPast();
    void remoteStartAuto_data();
    void remoteStartAuto();
    void remoteStartManualAtAGivenTime();
    void remoteManualStartOnlyForAMomentToCome_data();
    void remoteManualStartOnlyForAMomentToCome();
    void remoteBib_data();
    void remoteBib();
    void remoteStartWithoutSequenceDoesNothing();
    void repeatedRemoteStartKeepsTheLights_data();
    void repeatedRemoteStartKeepsTheLights();
    void changingStartValuesStops_data();
    void changingStartValuesStops();
    void repetitionTimeBelowTheMinimum();
    void minimumRepetitionShowsEveryHour_data();
    void minimumRepetitionShowsEveryHour();
    void startDateCheck_data();
    void startDateCheck();
    void savedData();
    void resavedRepetitionTimes();
    void remoteManualStartWhileARunIsOn_data();
    void remoteManualStartWhileARunIsOn();
    void synchronisationStopsTheRunAndSaysWhy_data();
    void synchronisationStopsTheRunAndSaysWhy();
};

// Columns: the sequence's start time, the rig's clock, the repetition in seconds, and the start
// expected to be planned next.
void TestEngineStart::autoChoosesTheFirstRunNotBegun_data()
{
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("repetition");
    QTest::addColumn<QString>("plannedStart");
    // A -10 s table: a run counts as begun once its first interval is past.
    QTest::newRow("caught up, next run") << "10:00:00"
                                         << "10:05:30.000" << 60 << "10:06:00";
    // At 10:05:55 the 10:06:00 run's first interval, 10:05:50, has passed, so that run counts as
    // begun and the next one, 10:07:00, is planned.
    QTest::newRow("first interval just past") << "10:00:00"
                                              << "10:05:55.000" << 60 << "10:07:00";
    // At 10:04:50 the 10:05:00 run's first interval falls exactly now. It does not count as begun
    // yet, so 10:05:00 is kept.
    QTest::newRow("first interval now") << "10:00:00"
                                        << "10:04:50.000" << 60 << "10:05:00";
    // When the start time is still ahead, the first run is the start time itself.
    QTest::newRow("start ahead") << "10:10:00"
                                 << "10:05:00.000" << 60 << "10:10:00";
    // At 10:04:55 the first interval of the 10:05:00 start (10:04:50) is past, so with a 30 s
    // repetition the plan moves on to 10:05:30.
    QTest::newRow("start ahead, first interval past") << "10:05:00"
                                                      << "10:04:55.000" << 30 << "10:05:30";
    // Hourly runs from 08:00: at 10:05:30 the next grid point is 11:00:00, whose first interval is
    // far ahead.
    QTest::newRow("long repetition") << "08:00:00"
                                     << "10:05:30.000" << 3600 << "11:00:00";
}

// startAuto sets the type, the start and the repetition and switches the sequence on; the start
// must be planned right away and shown in three places.
void TestEngineStart::autoChoosesTheFirstRunNotBegun()
{
    QFETCH(QString, startTime);
    QFETCH(QString, now);
    QFETCH(int, repetition);
    QFETCH(QString, plannedStart);

    auto rig = EngineRig::create(now);
    rig->startAuto(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, startTime, repetition * kSecond);
    QVERIFY(rig->sema().sequenceStatus());
    QVERIFY(!rig->sema().isOff());
    // nextStartTime may be padded, so it is trimmed before it is compared.
    QCOMPARE(rig->sema().nextStartTime().trimmed(), plannedStart);
    // A trace line is a 12-character stamp, a space and "synchro ", 21 characters in all; what is
    // left is the shown start time.
    QCOMPARE(rig->trace("synchro ").last().mid(21), plannedStart);
    QCOMPARE(rig->texts("info ").last().trimmed(), "info Next start: " + plannedStart);
}

// The columns are QVariant so that a missing value can be given as an invalid QVariant.
void TestEngineStart::autoNeedsStartAndRepetition_data()
{
    QTest::addColumn<QVariant>("startTime");
    QTest::addColumn<QVariant>("startDate");
    QTest::addColumn<QVariant>("repetition");
    const QVariant time(timeOfDay("10:10:00"));
    const QVariant date(EngineRig::day());
    // Each of these first three rows leaves out one of the values the AUTO start needs.
    QTest::newRow("no start time") << QVariant() << date << QVariant(60 * kSecond);
    QTest::newRow("no start date") << time << QVariant() << QVariant(60 * kSecond);
    QTest::newRow("no repetition") << time << date << QVariant();
    // A repetition time of zero or less would divide by zero and never end a run.
    QTest::newRow("zero repetition") << time << date << QVariant(0);
    QTest::newRow("negative repetition") << time << date << QVariant(-5 * kSecond);
}

// An AUTO start with a missing or non-positive value must be refused at once: status stays off and
// the operator gets one hint.
void TestEngineStart::autoNeedsStartAndRepetition()
{
    QFETCH(QVariant, startTime);
    QFETCH(QVariant, startDate);
    QFETCH(QVariant, repetition);

    auto rig = EngineRig::create("10:00:00.000");
    Sema& sema = rig->sema();
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    sema.setStartTime(startTime);
    sema.setStartDate(startDate);
    // Clears any repetition time first, so that in the "no repetition" row none is set at all; the
    // other rows then load theirs.
    sema.setRepetitionTime(QVariant());
    if (repetition.isValid())
        sema.loadRepetitionTime(repetition.toLongLong());
    QSignalSpy status(&sema, &Sema::sequenceStatusChanged);
    // The request to switch on is refused, yet the spy below expects one sequenceStatusChanged
    // signal.
    sema.setSequenceStatus(true);
    QVERIFY(!sema.sequenceStatus());
    QCOMPARE(status.count(), 1);
    // Exactly one info line, so the refusal is not reported twice.
    QCOMPARE(rig->texts("info "), QStringList { "info Please insert start time and repetition time" });
    // For 30 s afterwards, no tone and no "synchro 1" line may appear from the refused sequence.
    rig->runUntil("10:00:30.000");
    QVERIFY(rig->trace({ "tone ", "synchro 1" }).isEmpty());
}

// Columns: whether a press restarts from the next whole minute, when the operator presses, the
// expected start, and the tones expected from the press on, as "; "-separated entries.
void TestEngineStart::manualOperatorStart_data()
{
    QTest::addColumn<bool>("restartWithNextMinute");
    QTest::addColumn<QString>("pressedAt");
    QTest::addColumn<QString>("plannedStart");
    QTest::addColumn<QString>("tones");
    // Pressed at 10:00:37 and waiting for 10:01:00: the press beep sounds at once, and the
    // countdown tone comes 10 s before the start, at 10:00:50.
    QTest::newRow("next minute") << true << "10:00:37.000"
                                 << "10:01:00"
                                 << "10:00:37 2000 300; 10:00:50 460 1000";
    // Past intervals fire at once, one group per tick.
    QTest::newRow("next minute, late")
        << true << "10:00:55.000"
        << "10:01:00"
        << "10:00:55 460 1000; 10:00:55 2000 300; 10:00:55.100 922 300; 10:00:56 922 300";
    // The six groups of intervals already due could not all fire before 10:01:00: its start would
    // come after its second, stamped before its light. The next whole minute is taken.
    QTest::newRow("next minute, too late for its countdown") << true << "10:00:59.500"
                                                             << "10:02:00"
                                                             << "10:00:59.500 2000 300";
    // Without the next-minute rule, the countdown begins at the first whole second after the press
    // (10:00:38), and the start comes 10 s later, at 10:00:48.
    QTest::newRow("at once") << false << "10:00:37.300"
                             << "10:00:48"
                             << "10:00:37.300 2000 300; 10:00:38 460 1000";
}

// A MANUAL sequence is armed but stays off until the operator presses; setActivationTime(false) is
// that press.
void TestEngineStart::manualOperatorStart()
{
    QFETCH(bool, restartWithNextMinute);
    QFETCH(QString, pressedAt);
    QFETCH(QString, plannedStart);
    QFETCH(QString, tones);

    auto rig = EngineRig::create("10:00:00.000");
    Sema& sema = rig->sema();
    sema.setIsRestartWithNextMinute(restartWithNextMinute);
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_MANUAL);
    // Switching on in MANUAL mode only arms the sequence, hence isOff() right after.
    sema.setSequenceStatus(true);
    QVERIFY(sema.isOff());
    rig->runUntil(pressedAt);
    // Drops the idle trace so that the tone timetable starts at the press.
    rig->clearTrace();
    sema.setActivationTime(false);
    QVERIFY(!sema.isOff());
    QCOMPARE(sema.nextStartTime().trimmed(), plannedStart);
    // Rows with more than two tone entries, the late catch-up bursts, need only 1 s to cover them;
    // the others need 13 s. For example, 10:00:37 plus 13 s reaches the 10:00:50 tone, and
    // 10:00:55 plus 1 s reaches the 10:00:56 tone.
    rig->runUntil(EngineRig::at(pressedAt) + (tones.count(';') > 1 ? 1 : 13) * kSecond);
    // startsWith lets tones that fall later in the window follow the expected ones.
    QVERIFY(timetable(*rig, "tone ").startsWith(tones));
}

// A second operator press during a countdown must not re-plan the run or sound anything.
void TestEngineStart::operatorStartWhileCountingChangesNothing()
{
    auto rig = EngineRig::create("10:00:37.000");
    Sema& sema = rig->sema();
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_MANUAL);
    sema.setSequenceStatus(true);
    sema.setActivationTime(false);
    rig->runUntil("10:00:45.000");
    rig->clearTrace();
    // The second press, at 10:00:45; the start planned by the first press (10:01:00) must hold.
    sema.setActivationTime(false);
    QCOMPARE(sema.nextStartTime().trimmed(), QStringLiteral("10:01:00"));
    QVERIFY(rig->trace({ "tone ", "synchro " }).isEmpty());
}

// With no sequence type chosen, neither pausing nor switching on has any effect or emits
// isOffChanged.
void TestEngineStart::pauseWithoutSequenceDoesNothing()
{
    auto rig = EngineRig::create("10:00:00.000");
    QSignalSpy off(&rig->sema(), &Sema::isOffChanged);
    rig->sema().changePause();
    rig->sema().setIsOff(false);
    QCOMPARE(off.count(), 0);
    QVERIFY(rig->sema().isOff());
}

void TestEngineStart::pauseAndResume_data()
{
    QTest::addColumn<bool>("restartWithNextMinute");
    QTest::addColumn<QString>("resumedAt");
    QTest::addColumn<QString>("plannedStart");
    // Resumed at 10:00:30 with a 60 s repetition counted from 09:59:00.
    QTest::newRow("from the next minute") << true << "10:00:30.000"
                                          << "10:01:00";
    // At 10:00:55 the next minute is 10:01:00, but its first interval (10:00:50) is past, so the
    // first run planned is 10:02:00.
    QTest::newRow("from the next minute, its first interval past") << true << "10:00:55.000"
                                                                   << "10:02:00";
    // The grid from 09:59:00 in 60 s steps gives 10:01:00 as the next run after 10:00:30.
    QTest::newRow("on the old grid") << false << "10:00:30.000"
                                     << "10:01:00";
    // On the old grid, at 10:00:51 the 10:01:00 run's first interval (10:00:50) has passed, so
    // 10:02:00 is planned.
    QTest::newRow("on the old grid, first interval past") << false << "10:00:51.000"
                                                          << "10:02:00";
}

// Pauses a running AUTO sequence just after its 10:00:00 start and resumes it at resumedAt; the
// resume must re-plan according to restartWithNextMinute.
void TestEngineStart::pauseAndResume()
{
    QFETCH(bool, restartWithNextMinute);
    QFETCH(QString, resumedAt);
    QFETCH(QString, plannedStart);

    auto rig = EngineRig::create("09:59:45.000");
    Sema& sema = rig->sema();
    sema.setIsRestartWithNextMinute(restartWithNextMinute);
    // Started at 09:59:45 on a grid from 09:59:00; the 09:59:00 run is past, so 10:00:00 is the
    // first run.
    rig->startAuto(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "09:59:00", 60 * kSecond);
    QCOMPARE(sema.nextStartTime().trimmed(), QStringLiteral("10:00:00"));
    rig->runUntil("10:00:02.000");
    // Adds an event stamped 10:00:01 during the run, so that the log check below also covers an
    // event arriving after the run's start.
    const auto event = rig->sendEvent(EngineRig::at("10:00:01.000"), 1);
    rig->clearTrace();

    QSignalSpy off(&sema, &Sema::isOffChanged);
    // Pausing sets isOff but keeps sequenceStatus on, and the synchro display shows "-".
    sema.changePause();
    QVERIFY(sema.isOff());
    QVERIFY(sema.sequenceStatus());
    QCOMPARE(off.count(), 1);
    QCOMPARE(rig->texts("synchro "), QStringList { "synchro -" });
    // No tone may sound while paused, even across grid points.
    rig->runUntil(resumedAt);
    QVERIFY(rig->trace("tone ").isEmpty());
    // The paused run's start events are written once no start stamped in it can be on the way.
    QCOMPARE(rig->trace("log "),
        QStringList({ "10:00:03.000 log ch9 10:00:00.000", "10:00:03.000 log ch1 10:00:01.000 skipped scart" }));

    // The second changePause resumes the sequence.
    sema.changePause();
    QVERIFY(!sema.isOff());
    QCOMPARE(sema.nextStartTime().trimmed(), plannedStart);
    if (restartWithNextMinute) {
        // The next whole minute after resuming. For 10:00:30 this is 10:00:00 plus one minute,
        // 10:01:00; it becomes the new start time and today the start date. In the 10:00:55 row
        // the stored start is 10:01:00, while the planned run is 10:02:00.
        const qint64 next = (EngineRig::at(resumedAt) / DateTime::QMIN1 + 1) * DateTime::QMIN1;
        QCOMPARE(sema.startTime().toLongLong(), next - EngineRig::day());
        QCOMPARE(sema.startDate().toLongLong(), EngineRig::day());
    } else {
        // On the old grid the stored start time is not rewritten.
        QCOMPARE(sema.startTime().toLongLong(), timeOfDay("09:59:00"));
    }
}

// AUTOSTART follows the starting list's own times. An entry already past when the list is
// installed is reported and logged as skipped, and once the last entry has run the sequence is off
// with nothing left planned.
void TestEngineStart::autostartFollowsTheListInTimeOrder()
{
    // The warning for bib 9 is expected; ignoreMessage makes the test fail if it is missing.
    QTest::ignoreMessage(QtWarningMsg,
        "Bib 9 of the starting list not started at 10:00:30 10/03/2026: its start had passed when the sequence "
        "started");
    auto rig = EngineRig::create("10:01:00.000");
    Sema& sema = rig->sema();
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_UPHILL_NO_COUNTDOWN);
    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTOSTART);
    // The list is not in time order: each entry starts at its own time all the same. Bib 9 is past.
    QVERIFY(sema.setStartingList(
        startingList({ { 5, "10:02:00" }, { 3, "10:01:30" }, { 7, "10:03:00" }, { 9, "10:00:30" } })));
    QCOMPARE(sema.startListName(), QStringLiteral("List"));
    // Of the future entries, bib 3 at 10:01:30 is the earliest, so it comes first even though it
    // is listed second.
    QCOMPARE(sema.bibNumber(), QStringLiteral("3"));
    QCOMPARE(sema.nextStartTime().trimmed(), QStringLiteral("10:01:30"));
    // The skipped bib 9 is reported as an event when the list is installed, before any run.
    QCOMPARE(rig->texts("event "), QStringList { "event ch9 10:00:30.000 skipped bib9 auto" });
    QCOMPARE(rig->texts("info Not started"), QStringList { "info Not started, start time already passed: bib 9" });

    // By 10:02:13 the 10:02:00 run of bib 5 is over, and bib 7 is next.
    rig->runUntil("10:02:13.000");
    QCOMPARE(sema.bibNumber(), QStringLiteral("7"));
    QCOMPARE(sema.nextStartTime().trimmed(), QStringLiteral("10:03:00"));
    // After the last entry the bib and the next start are cleared, and the engine is off while
    // sequenceStatus stays on.
    rig->runUntil("10:03:13.000");
    QVERIFY(sema.bibNumber().isEmpty());
    QVERIFY(sema.nextStartTime().isEmpty());
    QVERIFY(sema.isOff());
    QVERIFY(sema.sequenceStatus());
    // The events come in time order, not in list order.
    QCOMPARE(rig->texts("event "),
        QStringList({ "event ch9 10:00:30.000 skipped bib9 auto", "event ch9 10:01:30.000 bib3 auto",
            "event ch9 10:02:00.000 bib5 auto", "event ch9 10:03:00.000 bib7 auto" }));
}

// Every entry past when the list is installed: none starts, and each is reported as not started.
void TestEngineStart::autostartWithEveryEntryPast()
{
    // One warning per bib is expected; the pattern matches only the start of each message.
    for (const char* bib : { "1 of the starting list not started at 10:00:00",
             "2 of the starting list not started at 10:30:00", "3 of the starting list not started at 11:00:00" })
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Bib ") + bib));
    // At 11:00:00 even bib 3's start, at exactly 11:00:00, counts as passed.
    auto rig = EngineRig::create("11:00:00.000");
    Sema& sema = rig->sema();
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_RALLY);
    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTOSTART);
    QSignalSpy bib(&sema, &Sema::bibNumberChanged);
    QSignalSpy next(&sema, &Sema::nextStartTimeChanged);
    QVERIFY(sema.setStartingList(startingList({ { 1, "10:00:00" }, { 2, "10:30:00" }, { 3, "11:00:00" } })));
    QVERIFY(sema.isOff());
    QVERIFY(sema.sequenceStatus());
    QVERIFY(sema.bibNumber().isEmpty());
    QVERIFY(sema.nextStartTime().isEmpty());
    // At least one change signal each, because the bib and next start are emptied or updated as
    // the list is processed.
    QVERIFY(bib.count() >= 1);
    QVERIFY(next.count() >= 1);
    QCOMPARE(
        rig->texts("info Not started"), QStringList { "info Not started, start time already passed: bib 1, 2, 3" });
    rig->runUntil("11:01:00.000");
    QVERIFY(rig->trace("tone ").isEmpty());
    QCOMPARE(rig->texts("event "),
        QStringList({ "event ch9 10:00:00.000 skipped bib1 auto", "event ch9 10:30:00.000 skipped bib2 auto",
            "event ch9 11:00:00.000 skipped bib3 auto" }));
    // The skipped starts also reach the events log, one line each.
    QCOMPARE(rig->texts("log "),
        QStringList(
            { "log ch9 10:00:00.000 skipped", "log ch9 10:30:00.000 skipped", "log ch9 11:00:00.000 skipped" }));
}

// Rows for the AUTO repetition check: 20 s is accepted as the minimum for this table, and anything
// below, zero or negative is refused.
void TestEngineStart::remoteStartAuto_data()
{
    QTest::addColumn<qlonglong>("repetition");
    QTest::addColumn<bool>("started");
    QTest::newRow("valid") << 60 * kSecond << true;
    QTest::newRow("the minimum") << 20 * kSecond << true;
    QTest::newRow("below the minimum") << 15 * kSecond << false;
    QTest::newRow("zero") << qlonglong(0) << false;
    QTest::newRow("negative") << -60 * kSecond << false;
}

// A remote AUTO start from MANUAL mode switches the mode whether or not the repetition is
// accepted; a refused repetition brings a message box and no run.
void TestEngineStart::remoteStartAuto()
{
    QFETCH(qlonglong, repetition);
    QFETCH(bool, started);

    auto rig = EngineRig::create("10:00:00.000");
    Sema& sema = rig->sema();
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_MANUAL);
    QSignalSpy mode(&sema, &Sema::sequenceModeChanged);
    sema.setRemoteStartSequence(
        SemaEnum::SEQUENCE_MODE_AUTO, timeOfDay("10:05:00"), EngineRig::day(), repetition, QVariant(12));
    // Exactly one mode change, even in the refused rows.
    QCOMPARE(mode.count(), 1);
    QCOMPARE(sema.sequenceStatus(), started);
    // The start values are written whether or not the start is accepted.
    QCOMPARE(sema.startTime().toLongLong(), timeOfDay("10:05:00"));
    QCOMPARE(sema.startDate().toLongLong(), EngineRig::day());
    QCOMPARE(sema.bibNumber(), QStringLiteral("12"));
    if (started) {
        QCOMPARE(sema.repetitionTime().toLongLong(), repetition);
        QCOMPARE(sema.nextStartTime().trimmed(), QStringLiteral("10:05:00"));
        QVERIFY(rig->trace("box ").isEmpty());
        // A bib given remotely is fixed: the end of a run keeps it.
        rig->runUntil("10:05:12.000");
        QCOMPARE(sema.bibNumber(), QStringLiteral("12"));
    } else {
        // One box naming the minimum, which is 00:00:20 for this table, matching the "the minimum"
        // row.
        QCOMPARE(rig->texts("box ").size(), 1);
        QVERIFY(rig->texts("box ").first().startsWith("box Repetition time is not valid\nThe minimum time is "));
        QVERIFY(rig->texts("box ").first().contains("00:00:20"));
        // A refused start must stay silent past its would-be start at 10:05:00.
        rig->runUntil("10:06:00.000");
        QVERIFY(rig->trace("tone ").isEmpty());
    }
}

// A remote MANUAL start with a time but no date or repetition switches the sequence on for exactly
// that time.
void TestEngineStart::remoteStartManualAtAGivenTime()
{
    auto rig = EngineRig::create("10:00:00.000");
    Sema& sema = rig->sema();
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    QSignalSpy status(&sema, &Sema::sequenceStatusChanged);
    sema.setRemoteStartSequence(
        SemaEnum::SEQUENCE_MODE_MANUAL, timeOfDay("10:00:30.000"), boost::none, boost::none, QVariant());
    QCOMPARE(status.count(), 1);
    // A remote start with a time starts at exactly that time.
    QCOMPARE(sema.nextStartTime().trimmed(), QStringLiteral("10:00:30"));
    rig->runUntil("10:00:31.000");
    // 36 characters cover the first two entries: the beep at the request (10:00:00) and the
    // countdown tone 10 s before 10:00:30.
    QCOMPARE(timetable(*rig, "tone ").left(36), QStringLiteral("10:00:00 2000 300; 10:00:20 460 1000"));
}

// Rows for remote MANUAL starts: a time without a date means its next occurrence, a dated time
// must be still to come, and there must be time left for the due groups of the countdown to fire
// before the start's light.
void TestEngineStart::remoteManualStartOnlyForAMomentToCome_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("startTime");
    // Days after the rig's day; -1 for a start without a date.
    QTest::addColumn<int>("startDay");
    // The start moment given, as "+d hh:mm:ss.zzz" (d days after the rig's day); empty when the start
    // is refused.
    QTest::addColumn<QString>("startsAt");
    // The table: ALPINE SKI, or one whose first interval is its start moment (green, off 5 s later).
    QTest::addColumn<bool>("beginsAtItsStart");
    // At 23:59:00 the next 00:00:20 is just after midnight, on the following day.
    QTest::newRow("without a date, sent before midnight for the coming one")
        << "23:59:00.000"
        << "00:00:20" << -1 << "+1 00:00:20.000" << false;
    QTest::newRow("without a date, later today") << "10:00:00.000"
                                                 << "10:00:30" << -1 << "+0 10:00:30.000" << false;
    // A time of day without a date is the next such moment: the evening's sent in the morning.
    QTest::newRow("without a date, the evening sent in the morning") << "09:00:00.000"
                                                                     << "22:00:00" << -1 << "+0 22:00:00.000" << false;
    // 10:00:00 sent at 10:00:05 has passed today, so it means tomorrow's 10:00:00.
    QTest::newRow("without a date, seconds ago: tomorrow's") << "10:00:05.000"
                                                             << "10:00:00" << -1 << "+1 10:00:00.000" << false;
    QTest::newRow("without a date, sent after midnight for the evening")
        << "00:00:10.000"
        << "23:59:50" << -1 << "+0 23:59:50.000" << false;
    // A moment whose second has begun is past: its lights can no longer change on time.
    QTest::newRow("without a date, the second under way") << "10:00:20.107"
                                                          << "10:00:20" << -1 << QString() << false;
    QTest::newRow("dated, the second under way") << "10:00:20.107"
                                                 << "10:00:20" << 0 << QString() << false;
    // The six groups of the table already due fire one a tick: they must be through before the start
    // moment's light, or the start would be stamped before it.
    QTest::newRow("dated, too close for the countdown to catch up") << "10:00:19.950"
                                                                    << "10:00:20" << 0 << QString() << false;
    // 700 ms before the moment is enough for the catch-up, so the dated start is taken.
    QTest::newRow("dated, close enough for the countdown to catch up") << "10:00:19.300"
                                                                       << "10:00:20" << 0 << "+0 10:00:20.000" << false;
    // Dated today for 00:00:20, but sent at 23:59:00, so that moment is nearly a day gone and the
    // start is refused.
    QTest::newRow("dated, a day ago") << "23:59:00.000"
                                      << "00:00:20" << 0 << QString() << false;
    // A table whose first interval is its start moment has nothing to catch up: only the second counts.
    QTest::newRow("a table beginning at its start, at the first instant of its second")
        << "10:00:20.000"
        << "10:00:20" << -1 << QString() << true;
    QTest::newRow("a table beginning at its start, the second under way") << "10:00:20.107"
                                                                          << "10:00:20" << 0 << QString() << true;
    // For such a table, 50 ms ahead of the second is enough, unlike the ALPINE SKI row with the
    // same clock.
    QTest::newRow("a table beginning at its start, just before the second")
        << "10:00:19.950"
        << "10:00:20" << 0 << "+0 10:00:20.000" << true;
    // Dated tomorrow, so 00:00:20 is 80 s ahead of 23:59:00 and the start is taken.
    QTest::newRow("dated, tomorrow") << "23:59:00.000"
                                     << "00:00:20" << 1 << "+1 00:00:20.000" << false;
}

// A remote MANUAL start is planned for the moment the client meant, or refused when that moment has
// passed: never does the whole table fire at once with a start reported for a time long gone.
void TestEngineStart::remoteManualStartOnlyForAMomentToCome()
{
    QFETCH(QString, now);
    QFETCH(QString, startTime);
    QFETCH(int, startDay);
    QFETCH(QString, startsAt);
    QFETCH(bool, beginsAtItsStart);

    auto rig = EngineRig::create(now);
    Sema& sema = rig->sema();
    if (beginsAtItsStart) {
        // A two-interval custom table with its first light at offset 0, so the start moment and
        // the green light coincide.
        rig->setCustomTable({ SemaInterval { 0, SemaEnum::SEMA_SOUND_LONG_BIP, SemaEnum::SEMA_COLOR_GREEN, true },
            SemaInterval { 5, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_OFF, false } });
        sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_CUSTOM);
    } else {
        sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    }
    // Generated starts are switched on so that a taken start produces the bib's event checked at
    // the end.
    sema.setIsGenerateStart(true);
    // AUTO is set beforehand, so that a refused request can be shown to leave the mode untouched.
    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTO);
    QSignalSpy mode(&sema, &Sema::sequenceModeChanged);
    QSignalSpy status(&sema, &Sema::sequenceStatusChanged);
    // No date for negative startDay; otherwise the rig's day plus startDay whole days.
    const boost::optional<qint64> date
        = startDay < 0 ? boost::none : boost::optional<qint64>(EngineRig::day() + startDay * DateTime::kTicksPerDay);
    // The request time is passed in explicitly, so the engine judges the moment against it rather
    // than against a later tick.
    const qint64 requestedAt = rig->now();

    const Sema::RemoteStart outcome = sema.setRemoteStartSequence(
        SemaEnum::SEQUENCE_MODE_MANUAL, timeOfDay(startTime), date, boost::none, 7, requestedAt);
    // The idle engine's own first ticks are not part of what the start does.
    rig->runFor(kSecond);
    // A refused start must leave no trace at all for 100 s: no mode or status change, no bib, and
    // none of the listed trace kinds.
    if (startsAt.isEmpty()) {
        QCOMPARE(outcome, Sema::RemoteStart::StartTimeRefused);
        rig->clearTrace();
        rig->runFor(100 * kSecond);
        QCOMPARE(mode.count(), 0);
        QCOMPARE(status.count(), 0);
        QCOMPARE(sema.sequenceMode(), SemaEnum::SEQUENCE_MODE_AUTO);
        QCOMPARE(sema.bibNumber(), QString());
        QCOMPARE(rig->trace(QStringList { "tone", "event", "log", "reset", "lights", "synchro" }), QStringList());
        return;
    }
    QCOMPARE(outcome, Sema::RemoteStart::Taken);
    // "+d hh:mm:ss.zzz" is read as the time from the fourth character on, plus d days. For
    // example, "+1 00:00:20.000" gives at("00:00:20.000") plus one day.
    const qint64 moment = EngineRig::at(startsAt.mid(3)) + startsAt.mid(1, 1).toInt() * DateTime::kTicksPerDay;
    // Characters 3 to 10 are the "hh:mm:ss" shown as the next start.
    QCOMPARE(sema.nextStartTime().trimmed(), startsAt.mid(3, 8));
    // A moment more than 100 s ahead, such as 22:00 requested at 09:00, is only armed. Over 100 s
    // nothing sounds but the acknowledging beep, and no event appears.
    if (moment - requestedAt > 100 * kSecond) {
        // A day's moment ahead: armed for it, and nothing sounds meanwhile but the start's beep.
        rig->runFor(100 * kSecond);
        // The beep is stamped at the request; left(8) keeps its "hh:mm:ss".
        QCOMPARE(timetable(*rig, "tone "), EngineRig::stamp(requestedAt).left(8) + " 2000 300");
        QCOMPARE(rig->trace("event "), QStringList());
        return;
    }
    rig->runUntil(moment + kSecond);
    // The countdown begins ten seconds before the moment asked for (after the beep that
    // acknowledges the start), and the one start generated is made at that moment, with the bib.
    if (beginsAtItsStart)
        QVERIFY(rig->trace("lights GREEN").contains(EngineRig::stamp(moment) + " lights GREEN"));
    else if (moment - 10 * kSecond >= requestedAt)
        QCOMPARE(rig->trace("tone ").value(1), EngineRig::stamp(moment - 10 * kSecond) + " tone 460 1000");
    // Exactly one generated event, stamped at the moment and carrying bib 7.
    QCOMPARE(rig->trace("event "),
        QStringList { EngineRig::stamp(moment) + " event ch9 " + EngineRig::stamp(moment) + " bib7 auto" });
}

// Rows for the bib in a remote start: a usable number is shown and announced; text that is not a
// number, or a value beyond int, empties the bib and still announces it; the same bib, no bib, or
// AUTOSTART mode leave the "1" shown before and emit nothing.
void TestEngineStart::remoteBib_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVariant>("bib");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("announced");
    QTest::newRow("number") << int(SemaEnum::SEQUENCE_MODE_MANUAL) << QVariant(42) << "42" << true;
    QTest::newRow("number as text") << int(SemaEnum::SEQUENCE_MODE_MANUAL) << QVariant("17") << "17" << true;
    QTest::newRow("not a number") << int(SemaEnum::SEQUENCE_MODE_MANUAL) << QVariant("abc") << "" << true;
    QTest::newRow("beyond an int") << int(SemaEnum::SEQUENCE_MODE_MANUAL) << QVariant(99999999999LL) << "" << true;
    QTest::newRow("beyond an int, as text")
        << int(SemaEnum::SEQUENCE_MODE_MANUAL) << QVariant("99999999999") << "" << true;
    QTest::newRow("unchanged") << int(SemaEnum::SEQUENCE_MODE_MANUAL) << QVariant(1) << "1" << false;
    QTest::newRow("none given") << int(SemaEnum::SEQUENCE_MODE_MANUAL) << QVariant() << "1" << false;
    QTest::newRow("AUTOSTART ignores it") << int(SemaEnum::SEQUENCE_MODE_AUTOSTART) << QVariant(42) << "1" << false;
}

// No time, date or repetition is given, so only the bib handling is exercised.
void TestEngineStart::remoteBib()
{
    QFETCH(int, mode);
    QFETCH(QVariant, bib);
    QFETCH(QString, shown);
    QFETCH(bool, announced);

    auto rig = EngineRig::create("10:00:00.000");
    Sema& sema = rig->sema();
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    sema.initSema();
    QSignalSpy spy(&sema, &Sema::bibNumberChanged);
    sema.setRemoteStartSequence(mode, boost::none, boost::none, boost::none, bib);
    QCOMPARE(sema.bibNumber(), shown);
    QCOMPARE(spy.count(), announced ? 1 : 0);
}

// With no sequence type chosen, a remote start changes no mode, sets no bib and clears no board.
void TestEngineStart::remoteStartWithoutSequenceDoesNothing()
{
    auto rig = EngineRig::create("10:00:00.000");
    Sema& sema = rig->sema();
    QSignalSpy mode(&sema, &Sema::sequenceModeChanged);
    sema.setRemoteStartSequence(
        SemaEnum::SEQUENCE_MODE_MANUAL, timeOfDay("10:00:30"), boost::none, boost::none, QVariant(3));
    QCOMPARE(mode.count(), 0);
    QVERIFY(sema.bibNumber().isEmpty());
    QVERIFY(rig->trace("reset").isEmpty());
}

// The same repeated-start check in both modes that take a remote time.
void TestEngineStart::repeatedRemoteStartKeepsTheLights_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("MANUAL") << int(SemaEnum::SEQUENCE_MODE_MANUAL);
    QTest::newRow("AUTO") << int(SemaEnum::SEQUENCE_MODE_AUTO);
}

// The same remote start again while the countdown runs changes nothing: the board is not
// cleared and the light in force stays lit until its own end.
void TestEngineStart::repeatedRemoteStartKeepsTheLights()
{
    QFETCH(int, mode);
    auto rig = EngineRig::create("10:00:00.000");
    Sema& sema = rig->sema();
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    // Both calls send identical values, so the second is the same start again.
    const auto start = [&sema, mode]() {
        sema.setRemoteStartSequence(mode, timeOfDay("10:00:30"), EngineRig::day(), 60 * kSecond, QVariant(7));
    };
    start();
    rig->runUntil("10:00:24.000");
    QVERIFY(sema.sequenceStatus());
    const QVariantList lit = rig->displayboard().pixels();
    // Before the repeat, the board must show at least one non-zero pixel, or the comparison below
    // would prove nothing.
    QVERIFY(std::any_of(lit.cbegin(), lit.cend(), [](const QVariant& pixel) { return pixel.toInt() != 0; }));
    rig->clearTrace();

    start();
    QCOMPARE(rig->trace(QStringList { "reset", "lights" }), QStringList());
    // Until just before the next whole second, the pixels must match the snapshot exactly.
    rig->runUntil("10:00:24.900");
    QCOMPARE(rig->displayboard().pixels(), lit);
    QCOMPARE(rig->trace(QStringList { "reset", "lights" }), QStringList());
    QCOMPARE(sema.nextStartTime().trimmed(), QStringLiteral("10:00:30"));
    QCOMPARE(sema.bibNumber(), QStringLiteral("7"));
}

// Each start value is changed through its Qt property name, so setProperty goes through the
// property's write path.
void TestEngineStart::changingStartValuesStops_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("start time") << "startTime" << QVariant(timeOfDay("11:00:00"));
    QTest::newRow("start date") << "startDate" << QVariant(EngineRig::day() + DateTime::kTicksPerDay);
    QTest::newRow("repetition time") << "repetitionTime" << QVariant(120 * kSecond);
    QTest::newRow("sequence mode") << "sequenceMode" << QVariant(int(SemaEnum::SEQUENCE_MODE_MANUAL));
}

// Changing a start value stops a running sequence: the band clears and the run's start events
// go to the events log a second later, when no start stamped in it can be on the way any more.
void TestEngineStart::changingStartValuesStops()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);

    auto rig = EngineRig::create("09:59:45.000");
    Sema& sema = rig->sema();
    rig->startAuto(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "10:00:00", 60 * kSecond);
    rig->runUntil("10:00:02.000");
    rig->clearTrace();
    QSignalSpy status(&sema, &Sema::sequenceStatusChanged);
    QVERIFY(sema.setProperty(property.toLatin1().constData(), value));
    QVERIFY(!sema.sequenceStatus());
    QCOMPARE(status.count(), 1);
    // The time display is reset to "-" when the run stops.
    QVERIFY(rig->texts("time ").contains("time -"));
    rig->runUntil("10:00:10.000");
    QVERIFY(rig->trace("tone ").isEmpty());
    // The 10:00:00 start is logged at 10:00:03, as the existing comment on pauseAndResume
    // describes.
    QCOMPARE(rig->trace("log "), QStringList { "10:00:03.000 log ch9 10:00:00.000" });
}

// A RALLY repetition of 20 s is below that table's minimum of 00:00:31. The check shows one box,
// clears the repetition with one change signal, and zeroes the rig's first stored repetition time.
void TestEngineStart::repetitionTimeBelowTheMinimum()
{
    auto rig = EngineRig::create("10:00:00.000");
    Sema& sema = rig->sema();
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_RALLY);
    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTO);
    sema.setRepetitionTime(QVariant(20 * kSecond));
    QSignalSpy repetition(&sema, &Sema::repetitionTimeChanged);
    sema.checkRepetitionTime();
    QCOMPARE(rig->texts("box ").size(), 1);
    QVERIFY(rig->texts("box ").first().contains("00:00:31"));
    QVERIFY(!sema.repetitionTime().isValid());
    QCOMPARE(repetition.count(), 1);
    QCOMPARE(rig->repetitionTimes[0], qint64(0));
}

// Columns: the seconds before the start at which the red light comes on, the colour of the last
// interval at the start, and the minimum that should be shown.
void TestEngineStart::minimumRepetitionShowsEveryHour_data()
{
    QTest::addColumn<int>("firstLight");
    QTest::addColumn<int>("lastColour");
    QTest::addColumn<QString>("minimum");
    // A red light firstLight seconds before the start moment, the last interval at it: lit, it needs
    // a second of its own.
    QTest::newRow("20 s") << -20 << int(SemaEnum::SEMA_COLOR_GREEN) << "00:00:21";
    QTest::newRow("1 h") << -3599 << int(SemaEnum::SEMA_COLOR_GREEN) << "01:00:00";
    // The last interval is off, so no extra second: 86399 s is 23:59:59.
    QTest::newRow("23 h 59 min 59 s") << -86399 << int(SemaEnum::SEMA_COLOR_OFF) << "23:59:59";
    QTest::newRow("24 h") << -86400 << int(SemaEnum::SEMA_COLOR_OFF) << "24:00:00";
    // Hours are not wrapped at a day: 86400 s shows as 24:00:00.
    QTest::newRow("25 h 0 min 1 s") << -90000 << int(SemaEnum::SEMA_COLOR_GREEN) << "25:00:01";
    // 90000 s is 25 h, and the green last interval adds one second, giving 25:00:01.
    QTest::newRow("48 h 5 s") << -172805 << int(SemaEnum::SEMA_COLOR_OFF) << "48:00:05";
}

// The operator is told the shortest repetition a table allows, with every hour of it.
void TestEngineStart::minimumRepetitionShowsEveryHour()
{
    QFETCH(int, firstLight);
    QFETCH(int, lastColour);
    QFETCH(QString, minimum);
    auto rig = EngineRig::create("10:00:00.000");
    Sema& sema = rig->sema();
    rig->setCustomTable({ SemaInterval { firstLight, SemaEnum::SEMA_SOUND_LONG_BOOP, SemaEnum::SEMA_COLOR_RED, false },
        SemaInterval { 0, SemaEnum::NO_SEMA_SOUND, lastColour, false } });
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_CUSTOM);
    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTO);
    sema.displayRepetitionTimeIsNotValid();
    QCOMPARE(rig->texts("box "), QStringList { "box Repetition time is not valid\nThe minimum time is " + minimum });
}

// Columns: the rig's reply to a confirmation, whether a confirmation should be asked, and what
// checkStartDate should return.
void TestEngineStart::startDateCheck_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("result");
    const qint64 day = EngineRig::day();
    QTest::newRow("none") << QVariant() << false << false << true;
    QTest::newRow("empty text") << QVariant(QString()) << false << false << true;
    QTest::newRow("today") << QVariant(day) << false << false << true;
    QTest::newRow("tomorrow") << QVariant(day + DateTime::kTicksPerDay) << false << false << true;
    // A date equal to the stored one passes without asking, even though it is three days back.
    QTest::newRow("the stored date") << QVariant(day - 3 * DateTime::kTicksPerDay) << false << false << true;
    // Only an earlier date that differs from the stored one asks; the answer decides the result.
    QTest::newRow("yesterday, confirmed") << QVariant(day - DateTime::kTicksPerDay) << true << true << true;
    QTest::newRow("yesterday, refused") << QVariant(day - DateTime::kTicksPerDay) << false << true << false;
}

// The stored start date is set three days back first, so that the "the stored date" row has
// something to match.
void TestEngineStart::startDateCheck()
{
    QFETCH(QVariant, value);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, result);
    auto rig = EngineRig::create("10:00:00.000");
    rig->sema().setStartDate(QVariant(EngineRig::day() - 3 * DateTime::kTicksPerDay));
    rig->confirmAnswer = answer;
    QCOMPARE(rig->sema().checkStartDate(value), result);
    QCOMPARE(rig->texts("confirm ").size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(rig->texts("confirm ").first(), QStringLiteral("confirm The date is earlier than the current date"));
}

// saveCurrentData copies the mode and repetition times to their saved keys, and loadSavedData
// restores them without a mode signal and then removes those keys.
void TestEngineStart::savedData()
{
    auto rig = EngineRig::create("10:00:00.000");
    Sema& sema = rig->sema();
    AppSettingsStore store(QStringLiteral("Velmora"), QStringLiteral("Vantor"));

    // Nothing saved: nothing changes.
    sema.loadSavedData();
    QCOMPARE(sema.sequenceMode(), SemaEnum::SEQUENCE_MODE_AUTO);
    QCOMPARE(rig->repetitionTimes[1], qint64(3000000));

    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTOSTART);
    rig->repetitionTimes[0] = 45 * kSecond;
    sema.saveCurrentData();
    // The mode and the first repetition time are written under the saved keys.
    QCOMPARE(store.value("SavedSequenceMode").toInt(), 2);
    QCOMPARE(store.value("SavedRepetitionTime1").toLongLong(), 45 * kSecond);

    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_MANUAL);
    rig->repetitionTimes[0] = 90 * kSecond;
    QSignalSpy mode(&sema, &Sema::sequenceModeChanged);
    // Loading brings back AUTOSTART and 45 s in place of the MANUAL mode and 90 s set after
    // saving.
    sema.loadSavedData();
    QCOMPARE(sema.sequenceMode(), SemaEnum::SEQUENCE_MODE_AUTOSTART);
    QCOMPARE(mode.count(), 0);
    QCOMPARE(rig->repetitionTimes[0], 45 * kSecond);
    // After loading, the saved keys are gone, so a second load would change nothing.
    QVERIFY(!store.contains("SavedSequenceMode"));
    QVERIFY(!store.contains("SavedRepetitionTime3"));
    // Loading restores the mode silently, without writing the mode's own key.
    QCOMPARE(store.value("SequenceMode").toInt(), int(SemaEnum::SEQUENCE_MODE_MANUAL));
}

// The times a remote client sets during a remote run replace the saved ones, all three together, and
// outside such a run nothing is saved for them.
void TestEngineStart::resavedRepetitionTimes()
{
    auto rig = EngineRig::create("10:00:00.000");
    Sema& sema = rig->sema();
    AppSettingsStore store(QStringLiteral("Velmora"), QStringLiteral("Vantor"));

    rig->repetitionTimes[2] = 150 * kSecond;
    // No saved set exists yet, so none of the four keys may appear.
    sema.resaveRepetitionTimes();
    for (const char* key :
        { "SavedSequenceMode", "SavedRepetitionTime1", "SavedRepetitionTime2", "SavedRepetitionTime3" })
        QVERIFY2(!store.contains(key), key);

    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTO);
    // Creates the saved set, holding AUTO and the third time of 150 s set above.
    sema.saveCurrentData();
    rig->repetitionTimes[0] = 300 * kSecond;
    rig->repetitionTimes[1] = 360 * kSecond;
    // Replaces the saved times with the current ones: 300 s, 360 s and the unchanged 150 s.
    sema.resaveRepetitionTimes();
    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_MANUAL);
    rig->repetitionTimes[0] = 45 * kSecond;
    rig->repetitionTimes[1] = 45 * kSecond;
    rig->repetitionTimes[2] = 45 * kSecond;
    // All three saved times come back over the 45 s values, and so does AUTO.
    sema.loadSavedData();
    QCOMPARE(sema.sequenceMode(), SemaEnum::SEQUENCE_MODE_AUTO);
    QCOMPARE(rig->repetitionTimes[0], 300 * kSecond);
    QCOMPARE(rig->repetitionTimes[1], 360 * kSecond);
    QCOMPARE(rig->repetitionTimes[2], 150 * kSecond);
}

// Bib 1's run for 12:00:00 is counting down when bib 2's start arrives at 11:59:55; only a start
// for the same moment is taken.
void TestEngineStart::remoteManualStartWhileARunIsOn_data()
{
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("events");

    // The run of bib 1 for 12:00:00 counts down; at 11:59:55 a client starts bib 2.
    QTest::newRow("for another moment") << "12:01:00" << false << QStringList { "event ch9 12:00:00.000 bib1 auto" };
    // An empty start time means no time is sent at all.
    QTest::newRow("for now") << QString() << false << QStringList { "event ch9 12:00:00.000 bib1 auto" };
    // The same start again: it stands, with the bib sent now.
    QTest::newRow("for the same moment") << "12:00:00" << true << QStringList { "event ch9 12:00:00.000 bib2 auto" };
}

// A client's MANUAL start while a MANUAL run is switched on: one for another moment cannot be given
// and is refused before anything changes, so the run under way keeps its bib; the same start again
// is taken.
void TestEngineStart::remoteManualStartWhileARunIsOn()
{
    QFETCH(QString, startTime);
    QFETCH(bool, taken);
    QFETCH(QStringList, events);

    auto rig = EngineRig::create("11:59:30.000");
    Sema& sema = rig->sema();
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    // The first remote start, bib 1 at 12:00:00 today, must be taken.
    QCOMPARE(sema.setRemoteStartSequence(
                 SemaEnum::SEQUENCE_MODE_MANUAL, timeOfDay("12:00:00"), EngineRig::day(), boost::none, QVariant(1)),
        Sema::RemoteStart::Taken);
    rig->runUntil("11:59:55.000");
    // No time is sent for the "for now" row.
    const boost::optional<qint64> time
        = startTime.isEmpty() ? boost::none : boost::optional<qint64>(timeOfDay(startTime));
    QCOMPARE(
        sema.setRemoteStartSequence(SemaEnum::SEQUENCE_MODE_MANUAL, time, EngineRig::day(), boost::none, QVariant(2))
            == Sema::RemoteStart::Taken,
        taken);
    // A refused request must not have changed the bib before it was refused.
    QCOMPARE(sema.bibNumber(), taken ? QStringLiteral("2") : QStringLiteral("1"));
    rig->runUntil("12:01:15.000");
    // By 12:01:15 exactly one event has appeared, for the 12:00:00 run.
    QCOMPARE(rig->texts("event "), events);
}

// Columns: the moment of synchronisation, whether the run is paused first, and whether a run is
// still on then.
void TestEngineStart::synchronisationStopsTheRunAndSaysWhy_data()
{
    QTest::addColumn<QString>("at");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("stopped");

    // AUTO every minute from 12:00:00, started at 11:59:30.
    QTest::newRow("waiting for the first interval") << "11:59:45.000" << false << true;
    QTest::newRow("in the countdown") << "11:59:55.000" << false << true;
    QTest::newRow("paused") << "11:59:55.000" << true << true;
    QTest::newRow("stopped") << "11:59:55.000" << false << false;
}

// The radio partner synchronises the clock: a run going (paused included) stops, no light or tone
// of it comes after, and the operator and the diagnostic log are told why; with no run nothing is
// said.
void TestEngineStart::synchronisationStopsTheRunAndSaysWhy()
{
    QFETCH(QString, at);
    QFETCH(bool, paused);
    QFETCH(bool, stopped);

    // The warning is expected only when there is a run to stop.
    if (stopped)
        QTest::ignoreMessage(QtWarningMsg, "Run stopped: the clock was synchronised by the radio partner");
    auto rig = EngineRig::create("11:59:30.000");
    Sema& sema = rig->sema();
    rig->startAuto(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "12:00:00", 60 * kSecond);
    rig->runUntil(at);
    // Pauses through setIsOff(true), leaving sequenceStatus on.
    if (paused)
        sema.setIsOff(true);
    // In the "stopped" row the run is switched off beforehand, so synchronisation finds nothing to
    // stop.
    if (!stopped)
        sema.setSequenceStatus(false);
    // The spy is made after setup, so it counts only what the synchronisation stop emits.
    QSignalSpy status(&sema, &Sema::sequenceStatusChanged);
    rig->clearTrace();
    sema.stopForSynchronisation();

    QVERIFY(!sema.sequenceStatus());
    QCOMPARE(status.count(), stopped ? 1 : 0);
    QCOMPARE(rig->texts("info "),
        stopped ? QStringList { "info Run stopped: the clock was synchronised by the radio partner" } : QStringList());
    rig->runUntil("12:00:15.000");
    // Even past the 12:00:00 run and beyond, no tone or event of the stopped run may appear.
    QVERIFY(rig->texts({ "tone ", "event " }).isEmpty());
}

// The class is declared in this .cpp with Q_OBJECT, so its moc output is included at the end of
// the file.
VANTOR_TEST_CLASS(TestEngineStart)
#include "tst_enginestart.moc"
