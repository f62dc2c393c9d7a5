#include "core/orvaneenum.h"
#include "enginerig.h"
#include "testsupport/testmain.h"
#include "time/datetime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace Vl::Tavix3::UI;

namespace {

constexpr qint64 kSecond = EngineRig::kSecond;
constexpr qint64 kHour = 3600 * kSecond;

// The trace lines "hh:mm:ss.zzz event ch9 <time> skipped bib<b> auto" of the entries not started:
// each one's diagnostic-log line is expected.
void expectLogLines(const QStringList& events)
{
    const QRegularExpression skipped(QStringLiteral("ch9 (\\d\\d:\\d\\d:\\d\\d)\\.000 skipped bib(\\d+)"));
    for (const QString& event : events) {
        const QRegularExpressionMatch match = skipped.match(event);
        if (match.hasMatch()) {
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(QStringLiteral("^Bib %1 of the starting list not started at %2 ")
                                       .arg(match.captured(2), match.captured(1))));
        }
    }
}

// The bib numbers of the status messages, each as it changed.
QList<int> statusBibs(const EngineRig& rig)
{
    QList<int> bibs;
    for (const QJsonObject& status : rig.statusMessages()) {
        if (status.contains("BibNumber"))
            bibs << status.value("BibNumber").toInt();
    }
    return bibs;
}

// The countdown values of the band, in seconds.
QList<int> countdownValues(const EngineRig& rig)
{
    QList<int> values;
    for (const QString& text : rig.texts("time ")) {
        if (text != QLatin1String("time -"))
            values << text.mid(5).toInt();
    }
    return values;
}

// Starts AUTO at startTime on the given date with a repetition time.
void startAutoOn(EngineRig& rig, int type, const QDate& date, const QString& startTime, qint64 repetition)
{
    Sema& sema = rig.sema();
    sema.setSequenceType(SemaEnum::SemaSequenceType(type));
    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTO);
    const qint64 start = EngineRig::at(date, startTime);
    const qint64 midnight = EngineRig::at(date, "00:00:00");
    sema.setStartDate(QVariant(qlonglong(midnight)));
    sema.setStartTime(QVariant(qlonglong(start - midnight)));
    sema.setRepetitionTime(QVariant(qlonglong(repetition)));
    sema.setSequenceStatus(true);
    rig.runJobs();
}

void installList(EngineRig& rig, int type, const QString& entries)
{
    rig.sema().setSequenceType(SemaEnum::SemaSequenceType(type));
    rig.sema().setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTOSTART);
    QVERIFY(rig.sema().setStartingList(EngineRig::startingList(entries)));
    rig.runJobs();
}

// The table shapes a clock step meets: ending on a silent interval, lit at the start moment, lit
// after it.
void setTable(EngineRig& rig, const QString& shape)
{
    if (shape == QLatin1String("lit at 0")) {
        rig.setCustomTable({ SemaInterval { -5, SemaEnum::SEMA_SOUND_BOOP, SemaEnum::SEMA_COLOR_RED, false },
            SemaInterval { 0, SemaEnum::SEMA_SOUND_LONG_BIP, SemaEnum::SEMA_COLOR_GREEN, true } });
    } else if (shape == QLatin1String("lit after 0")) {
        rig.setCustomTable({ SemaInterval { -5, SemaEnum::SEMA_SOUND_BOOP, SemaEnum::SEMA_COLOR_RED, false },
            SemaInterval { 0, SemaEnum::SEMA_SOUND_LONG_BIP, SemaEnum::SEMA_COLOR_GREEN, true },
            SemaInterval { 5, SemaEnum::SEMA_SOUND_BIP, SemaEnum::SEMA_COLOR_YELLOW, false } });
    }
}

int typeOf(const QString& shape)
{
    return shape == QLatin1String("silent end") ? SemaEnum::SEMA_SEQUENCE_ALPINE_SKI : SemaEnum::SEMA_SEQUENCE_CUSTOM;
}

const QDate kSpringChange(2026, 3, 29);
const QDate kAutumnChange(2026, 10, 25);
const QDate kDay(2026, 3, 10);

} // namespace

// Planned starts: a starting list starts each entry at its own time or tells why not, and a step
// of the clock or a change of summer time re-plans what is planned instead of firing or losing it.
class TestEnginePlanning : public QObject
{
    Q_OBJECT

private slots:
    void autostartStartsEachEntryOrTellsWhy_data();
    void autostartStartsEachEntryOrTellsWhy();
    void autostartPauseGivesTheEntryBack();
    void reinstalledListGoesOnWhereItWas();
    void undatedEntriesAfterMidnightAreReported();
    void clockStepOverAStartSkipsTheRun_data();
    void clockStepOverAStartSkipsTheRun();
    void clockStepOverAStartInEveryMode_data();
    void clockStepOverAStartInEveryMode();
    void clockStepWhileTheBoardShowsTextsWaits();
    void stallOverAStartIsToldAsOne_data();
    void stallOverAStartIsToldAsOne();
    void clockSetBackReplans_data();
    void clockSetBackReplans();
    void autumnChangeKeepsAutoGoing();
    void stepBackBetweenAutoRunsKeepsTheRepetition_data();
    void stepBackBetweenAutoRunsKeepsTheRepetition();
    void startPlannedRightAfterAClockStepKeepsItsTime_data();
    void startPlannedRightAfterAClockStepKeepsItsTime();
    void autumnChangeStartsEveryEntryOnce_data();
    void autumnChangeStartsEveryEntryOnce();
    void springChangeSkipsTheStartsItJumps_data();
    void springChangeSkipsTheStartsItJumps();
};

void TestEnginePlanning::autostartStartsEachEntryOrTellsWhy_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QList<int>>("statusBibs");

    // ALPINE SKI (-10 ... +10 s), the list installed at 12:00:00.
    QTest::newRow("closer together than the sequence lasts")
        << "11 12:00:20; 12 12:00:25; 13 12:00:27; 14 12:00:27; 15 12:00:38; 16 12:01:10"
        << "12:01:25.000"
        << QStringList { "12:00:20.000 event ch9 12:00:20.000 bib11 auto",
               "12:00:25.000 event ch9 12:00:25.000 skipped bib12 auto",
               "12:00:27.000 event ch9 12:00:27.000 skipped bib13 auto",
               "12:00:27.000 event ch9 12:00:27.000 skipped bib14 auto",
               "12:00:38.000 event ch9 12:00:38.000 bib15 auto", "12:01:10.000 event ch9 12:01:10.000 bib16 auto" }
        << QStringList { "12:00:00.000 info Starts closer together than the sequence lasts, will not start: bib 12, "
                         "13, 14",
               "12:00:00.000 info Starts closer together than the sequence lasts, shorter countdown: bib 15",
               "12:00:25.000 info Not started, start during the run of bib 11: bib 12",
               "12:00:27.000 info Not started, start during the run of bib 11: bib 13, 14" }
        << QList<int> { 11, 15, 16, 0 };
    // Bib 43 starts as the run of bib 42 ends: the second of its start is still that run's own.
    QTest::newRow("out of time order")
        << "41 12:00:45; 42 12:00:20; 43 12:00:30; 44 12:01:10"
        << "12:01:25.000"
        << QStringList { "12:00:20.000 event ch9 12:00:20.000 bib42 auto",
               "12:00:30.000 event ch9 12:00:30.000 skipped bib43 auto",
               "12:00:45.000 event ch9 12:00:45.000 bib41 auto", "12:01:10.000 event ch9 12:01:10.000 bib44 auto" }
        << QStringList { "12:00:00.000 info Starts closer together than the sequence lasts, "
                         "will not start: bib 43",
               "12:00:30.000 info Not started, start during the run of bib 42: bib 43" }
        << QList<int> { 42, 41, 44, 0 };
    QTest::newRow("out of time order, room for each")
        << "41 12:01:15; 42 12:00:20; 43 12:00:45; 44 12:01:40"
        << "12:01:55.000"
        << QStringList { "12:00:20.000 event ch9 12:00:20.000 bib42 auto",
               "12:00:45.000 event ch9 12:00:45.000 bib43 auto", "12:01:15.000 event ch9 12:01:15.000 bib41 auto",
               "12:01:40.000 event ch9 12:01:40.000 bib44 auto" }
        << QStringList() << QList<int> { 42, 43, 41, 44, 0 };
    QTest::newRow("two on one time")
        << "51 12:00:20; 52 12:00:20; 53 12:00:50"
        << "12:01:05.000"
        << QStringList { "12:00:20.000 event ch9 12:00:20.000 skipped bib52 auto",
               "12:00:20.000 event ch9 12:00:20.000 bib51 auto", "12:00:50.000 event ch9 12:00:50.000 bib53 auto" }
        << QStringList { "12:00:00.000 info Starts closer together than the sequence lasts, "
                         "will not start: bib 52",
               "12:00:20.000 info Not started, same start time as bib 51: bib 52" }
        << QList<int> { 51, 53, 0 };
    QTest::newRow("past at install") << "61 11:59:00; 62 12:00:20; 63 11:59:30"
                                     << "12:00:35.000"
                                     << QStringList { "12:00:00.000 event ch9 11:59:00.000 skipped bib61 auto",
                                            "12:00:00.000 event ch9 11:59:30.000 skipped bib63 auto",
                                            "12:00:20.000 event ch9 12:00:20.000 bib62 auto" }
                                     << QStringList { "12:00:00.000 info Not started, start time already passed: "
                                                      "bib 61, 63" }
                                     << QList<int> { 62, 0 };
}

// Every entry of a starting list is started once at its time, in time order whatever the order of
// the list, or is reported by bib at the moment it is passed over: to the operator, in the
// diagnostic log, in the events log and to the clients (a skipped start with its bib and time).
// The list warns when it is installed of the starts its runs leave no room for.
void TestEnginePlanning::autostartStartsEachEntryOrTellsWhy()
{
    QFETCH(QString, entries);
    QFETCH(QString, until);
    QFETCH(QStringList, events);
    QFETCH(QStringList, notices);
    QFETCH(QList<int>, statusBibs);

    expectLogLines(events);
    // The warnings at the installation go to the diagnostic log too.
    const QRegularExpression crowded(QStringLiteral("^12:00:00.000 info Starts closer together than the sequence "
                                                    "lasts, (will not start|shorter countdown): bib (.*)$"));
    for (const QString& notice : notices) {
        const QRegularExpressionMatch match = crowded.match(notice);
        if (match.hasMatch()) {
            QTest::ignoreMessage(QtWarningMsg,
                QStringLiteral("Starting list List: starts closer together than the sequence lasts, %1: bibs %2")
                    .arg(match.captured(1) == QLatin1String("will not start") ? "not to be started"
                                                                              : "shorter countdown",
                        match.captured(2))
                    .toUtf8()
                    .constData());
        }
    }
    auto rig = EngineRig::create("12:00:00.000");
    rig->sema().setIsOutputStatusEnabled(true);
    installList(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, entries);
    rig->runUntil(until);

    QCOMPARE(rig->trace("event "), events);
    QCOMPARE(rig->trace({ "info Not started", "info Starts" }), notices);
    QCOMPARE(::statusBibs(*rig), statusBibs);
    for (const QString& event : events) {
        if (event.contains(QLatin1String(" skipped ")))
            QVERIFY2(rig->logRecords().contains(event.mid(19).chopped(5)), qPrintable(event));
    }
    QVERIFY(rig->sema().isOff());
}

// A pause before the planned entry's start gives the entry back: it starts after the resume. An
// entry whose start passes during a pause is reported then.
void TestEnginePlanning::autostartPauseGivesTheEntryBack()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Bib 3 of the starting list not started at 12:01:30 "));
    auto rig = EngineRig::create("12:00:00.000");
    Sema& sema = rig->sema();
    installList(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "1 12:00:20; 2 12:01:00; 3 12:01:30; 4 12:02:00");
    rig->runUntil("12:00:45.000");
    QCOMPARE(sema.bibNumber(), QStringLiteral("2"));
    sema.setIsOff(true);
    rig->runUntil("12:00:55.000");
    sema.setIsOff(false);
    QCOMPARE(sema.bibNumber(), QStringLiteral("2"));
    rig->runUntil("12:01:15.000");
    sema.setIsOff(true);
    rig->runUntil("12:01:50.000");
    sema.setIsOff(false);
    QCOMPARE(sema.bibNumber(), QStringLiteral("4"));
    rig->runUntil("12:02:15.000");

    QCOMPARE(rig->trace("event "),
        QStringList({ "12:00:20.000 event ch9 12:00:20.000 bib1 auto", "12:01:00.000 event ch9 12:01:00.000 bib2 auto",
            "12:01:32.000 event ch9 12:01:30.000 skipped bib3 auto",
            "12:02:00.000 event ch9 12:02:00.000 bib4 auto" }));
    QCOMPARE(rig->trace("info Not started"),
        QStringList { "12:01:32.000 info Not started, start time passed during the pause: bib 3" });
}

// The list installed again during a race (a client sends it anew): the entries started or reported
// are not reported again, and none starts twice.
void TestEnginePlanning::reinstalledListGoesOnWhereItWas()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Bib 2 of the starting list not started at 12:00:25 "));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Starting list List: starts closer together"));
    auto rig = EngineRig::create("12:00:00.000");
    const QString entries = "1 12:00:20; 2 12:00:25; 3 12:01:00";
    installList(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, entries);
    rig->runUntil("12:00:40.000");
    QVERIFY(rig->sema().setStartingList(EngineRig::startingList(entries)));
    rig->runUntil("12:01:15.000");

    QCOMPARE(rig->texts("event "),
        QStringList({ "event ch9 12:00:20.000 bib1 auto", "event ch9 12:00:25.000 skipped bib2 auto",
            "event ch9 12:01:00.000 bib3 auto" }));
    QCOMPARE(rig->texts("info Not started"), QStringList { "info Not started, start during the run of bib 1: bib 2" });
}

// An entry without a date is planned for the day the list is installed: in a list installed
// before midnight, an undated entry after midnight is reported as past; a dated one starts on its
// day.
void TestEnginePlanning::undatedEntriesAfterMidnightAreReported()
{
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression("^Bib 2 of the starting list not started at 00:05:00 10/03/2026: its start had passed"));
    auto rig = EngineRig::create("23:50:00.000");
    installList(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "1 23:55:00; 2 00:05:00; 3 00:06:00 11/03/2026");
    QCOMPARE(rig->trace("info Not started"),
        QStringList { "23:50:00.000 info Not started, start time already passed: bib 2" });
    rig->runUntil(EngineRig::at("00:06:05.000") + DateTime::kTicksPerDay);
    QCOMPARE(rig->trace("event "),
        QStringList({ "23:50:00.000 event ch9 00:05:00.000 skipped bib2 auto",
            "23:55:00.000 event ch9 23:55:00.000 bib1 auto", "00:06:00.000 event ch9 00:06:00.000 bib3 auto" }));
}

void TestEnginePlanning::clockStepOverAStartSkipsTheRun_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("quietFrom");
    QTest::addColumn<QString>("quietUntil");
    QTest::addColumn<bool>("made");

    // AUTO every minute at ten seconds past, the run of 12:00:10 three seconds before its start:
    // "time>time" steps the clock, "run" runs it on.
    for (const QString shape : { "silent end", "lit at 0", "lit after 0" }) {
        const QString firstInterval = shape == QLatin1String("silent end") ? "12:11:00" : "12:11:05";
        QTest::addRow("%s, ahead 600 s", qPrintable(shape))
            << shape << QStringList { "12:00:07.000>12:10:07.000", "run 12:11:15.000" }
            << QStringList { "event ch9 12:11:10.000 bib- auto" }
            << "12:10:07.100 info Starts from 12:00:10 to 12:10:10 skipped: the clock went past them"
            << "12:10:07.000" << firstInterval << false;
        const QString nextInterval = shape == QLatin1String("silent end") ? "12:01:00" : "12:01:05";
        QTest::addRow("%s, ahead 30 s", qPrintable(shape))
            << shape << QStringList { "12:00:07.000>12:00:37.000", "run 12:01:15.000" }
            << QStringList { "event ch9 12:01:10.000 bib- auto" }
            << "12:00:37.100 info Start at 12:00:10 skipped: the clock went past it"
            << "12:00:37.000" << nextInterval << false;
        // Set back, AUTO goes on in real time: the run of 12:00:10 starts three seconds later, at
        // 11:55:10; stepped ahead again, the clock jumps the start of the next run, 11:56:10, and
        // those up to 12:00:10.
        QTest::addRow("%s, back 300 s, then ahead 300 s", qPrintable(shape))
            << shape
            << QStringList { "12:00:07.000>11:55:07.000", "run 11:55:50.000", "11:55:50.000>12:00:50.000",
                   "run 12:01:15.000" }
            << QStringList { "event ch9 11:55:10.000 bib- auto", "event ch9 12:01:10.000 bib- auto" }
            << "12:00:50.100 info Starts from 11:56:10 to 12:00:10 skipped: the clock went past them"
            << "12:00:50.000" << nextInterval << false;
        // A run that made its start is not skipped: the rest of its table follows at once, one group
        // of intervals a tick, and the runs after it that the clock stepped past are told when it
        // ends.
        const QString endsAt = shape == QLatin1String("silent end") ? "12:10:10.700"
            : shape == QLatin1String("lit at 0")                    ? "12:10:10.600"
                                                                    : "12:10:11.000";
        QTest::addRow("%s, ahead 600 s after the start", qPrintable(shape))
            << shape << QStringList { "12:00:10.500>12:10:10.500", "run 12:11:15.000" }
            << QStringList { "event ch9 12:11:10.000 bib- auto" }
            << endsAt + " info Starts from 12:01:10 to 12:10:10 skipped: the clock went past them"
            << "12:10:11.000" << firstInterval << true;
    }
}

// A run whose start moment the clock steps over, before the run reached it, is skipped whole: no
// lights, tone or start for it, the operator told; AUTO goes on with the first run not yet begun.
// Whatever the shape of the table.
void TestEnginePlanning::clockStepOverAStartSkipsTheRun()
{
    QFETCH(QString, shape);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, events);
    QFETCH(QString, notice);
    QFETCH(QString, quietFrom);
    QFETCH(QString, quietUntil);
    QFETCH(bool, made);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Runs? (of|from) .* skipped: the clock stepped past"));
    auto rig = EngineRig::create("11:59:00.000");
    setTable(*rig, shape);
    rig->startAuto(typeOf(shape), "11:00:10", 60 * kSecond);
    bool stepped = false;
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("run "))) {
            rig->runUntil(step.mid(4));
            continue;
        }
        const QStringList times = step.split(QLatin1Char('>'));
        rig->runUntil(times.at(0));
        // The trace from the first step on.
        if (!stepped)
            rig->clearTrace();
        stepped = true;
        rig->setNow(times.at(1));
    }

    QCOMPARE(rig->texts("event "), events);
    QCOMPARE(rig->trace({ "info Start at", "info Starts from" }), QStringList { notice });
    // Nothing of the skipped run shows or sounds until the next run's first interval.
    for (const QString& entry : rig->trace({ "tone ", "lights " })) {
        const QString at = entry.left(12);
        QVERIFY2(at < quietFrom || at >= quietUntil + ".000" || entry.endsWith(QLatin1String("lights OFF")),
            qPrintable(entry));
    }
    // The start of 12:00:10 is in the events log only when it was made.
    QCOMPARE(rig->logRecords().filter("ch9 12:00:10.000").size(), made ? 1 : 0);
}

void TestEnginePlanning::clockStepOverAStartInEveryMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<QString>("log");

    QTest::newRow("MANUAL")
        << int(SemaEnum::SEQUENCE_MODE_MANUAL) << QStringList()
        << QStringList { "12:10:07.100 info Start of bib 4 at 12:00:10 skipped: the clock went past it" }
        << "^Run of 12:00:10 skipped, bib 4: the clock stepped past its start to 12:10:07";
    QTest::newRow("AUTOSTART")
        << int(SemaEnum::SEQUENCE_MODE_AUTOSTART)
        << QStringList { "12:10:07.100 event ch9 12:00:10.000 skipped bib4 auto",
               "12:10:07.100 event ch9 12:05:00.000 skipped bib6 auto",
               "12:10:30.000 event ch9 12:10:30.000 bib5 auto" }
        << QStringList { "12:10:07.100 info Not started, the clock went past the start: bib 4, 6" }
        << "^Bib 6 of the starting list not started at 12:05:00 10/03/2026: the clock stepped past";
}

// The clock stepping ten minutes ahead three seconds before a start: a MANUAL start is skipped and
// the sequence armed again; a starting list reports the entries it jumped, by bib, and goes on.
void TestEnginePlanning::clockStepOverAStartInEveryMode()
{
    QFETCH(int, mode);
    QFETCH(QStringList, events);
    QFETCH(QStringList, notices);
    QFETCH(QString, log);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(log));
    auto rig = EngineRig::create("11:59:50.000");
    Sema& sema = rig->sema();
    if (mode == SemaEnum::SEQUENCE_MODE_MANUAL) {
        sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
        sema.setRemoteStartSequence(SemaEnum::SEQUENCE_MODE_MANUAL, EngineRig::at("12:00:10") - EngineRig::day(),
            EngineRig::day(), boost::none, QVariant(4));
    } else {
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression("^Bib 4 of the starting list not started at 12:00:10 10/03/2026: the clock"));
        installList(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "4 12:00:10; 5 12:10:30; 6 12:05:00");
    }
    QCOMPARE(sema.nextStartTime().trimmed(), QStringLiteral("12:00:10"));
    rig->runUntil("12:00:07.000");
    rig->clearTrace();
    rig->setNow("12:10:07.000");
    rig->runUntil("12:10:45.000");

    QCOMPARE(rig->trace("event "), events);
    QCOMPARE(rig->trace("info Not started") + rig->trace("info Start of"), notices);
    QVERIFY(!rig->texts("log ").contains("log ch9 12:00:10.000"));
    if (mode == SemaEnum::SEQUENCE_MODE_MANUAL) {
        // Armed again for the operator's start, the bib kept for it.
        QVERIFY(sema.isOff());
        QVERIFY(sema.sequenceStatus());
        QCOMPARE(sema.bibNumber(), QStringLiteral("4"));
        QVERIFY(rig->trace("tone ").isEmpty());
    }
}

// A step of the clock while the board shows the remote texts of display-board mode: the run is
// skipped once the engine draws the board again, not over the texts.
void TestEnginePlanning::clockStepWhileTheBoardShowsTextsWaits()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Runs from 12:00:10 to 12:10:10 skipped"));
    auto rig = EngineRig::create("11:59:00.000");
    rig->startAuto(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "11:00:10", 60 * kSecond);
    rig->runUntil("12:00:07.000");
    rig->displayboardModeValue = OrvaneEnum::DISPLAYBOARD_MODE;
    rig->inTimingMenu = true;
    rig->runUntil("12:00:07.500");
    rig->clearTrace();
    rig->setNow("12:10:07.000");
    rig->runUntil("12:10:09.000");
    QVERIFY(rig->trace({ "lights ", "time ", "reset", "tone ", "info " }).isEmpty());

    rig->displayboardModeValue = OrvaneEnum::COUNTDOWN_MODE;
    rig->runUntil("12:11:15.000");
    QCOMPARE(rig->texts("info Starts from"),
        QStringList { "info Starts from 12:00:10 to 12:10:10 skipped: the clock went past them" });
    QCOMPARE(rig->texts("event "), QStringList { "event ch9 12:11:10.000 bib- auto" });
}

void TestEnginePlanning::stallOverAStartIsToldAsOne_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("stall");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("log");
    // The client sends its start again half way through.
    QTest::addColumn<bool>("clientMidway");

    // ALPINE SKI, the start of 12:00:10 with bib 4 (AUTO: every minute from 11:00:10); at
    // 12:00:08.500 the program stops for 2.6 s, or the clock steps as far ahead.
    QTest::newRow("AUTO, held up") << int(SemaEnum::SEQUENCE_MODE_AUTO) << true
                                   << "12:00:11.200 info Start at 12:00:10 skipped: the program was held up"
                                   << "^Run of 12:00:10 skipped: the program was held up past its start until "
                                      "12:00:11$"
                                   << false;
    QTest::newRow("AUTO, clock stepped") << int(SemaEnum::SEQUENCE_MODE_AUTO) << false
                                         << "12:00:11.200 info Start at 12:00:10 skipped: the clock went past it"
                                         << "^Run of 12:00:10 skipped: the clock stepped past its start to 12:00:11$"
                                         << false;
    QTest::newRow("MANUAL, held up")
        << int(SemaEnum::SEQUENCE_MODE_MANUAL) << true
        << "12:00:11.200 info Start of bib 4 at 12:00:10 skipped: the program was held up"
        << "^Run of 12:00:10 skipped, bib 4: the program was held up past its start until 12:00:11$" << false;
    QTest::newRow("AUTOSTART, held up")
        << int(SemaEnum::SEQUENCE_MODE_AUTOSTART) << true
        << "12:00:11.200 info Not started, the program was held up at the start: bib 4"
        << "^Bib 4 of the starting list not started at 12:00:10 10/03/2026: the program was held up past its start$"
        << false;
    QTest::newRow("AUTOSTART, clock stepped")
        << int(SemaEnum::SEQUENCE_MODE_AUTOSTART) << false
        << "12:00:11.200 info Not started, the clock went past the start: bib 4"
        << "^Bib 4 of the starting list not started at 12:00:10 10/03/2026: the clock stepped past its start$" << false;
    // Only the ticks are held up: the client's start, taken meanwhile, leaves the stall whole.
    QTest::newRow("AUTO, held up, the client's start again midway")
        << int(SemaEnum::SEQUENCE_MODE_AUTO) << true
        << "12:00:11.200 info Start at 12:00:10 skipped: the program was held up"
        << "^Run of 12:00:10 skipped: the program was held up past its start until 12:00:11$" << true;
    QTest::newRow("MANUAL, held up, the client's start again midway")
        << int(SemaEnum::SEQUENCE_MODE_MANUAL) << true
        << "12:00:11.200 info Start of bib 4 at 12:00:10 skipped: the program was held up"
        << "^Run of 12:00:10 skipped, bib 4: the program was held up past its start until 12:00:11$" << true;
}

// A start moment that passed while the program was held up (stopped, its threads kept waiting) is
// skipped as one the clock stepped past, and the operator and the diagnostic log are told the true
// reason: the steady clock went on with the clock.
void TestEnginePlanning::stallOverAStartIsToldAsOne()
{
    QFETCH(int, mode);
    QFETCH(bool, stall);
    QFETCH(QString, notice);
    QFETCH(QString, log);
    QFETCH(bool, clientMidway);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(log));
    auto rig = EngineRig::create("11:59:50.000");
    Sema& sema = rig->sema();
    if (mode == SemaEnum::SEQUENCE_MODE_MANUAL) {
        sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
        sema.setRemoteStartSequence(SemaEnum::SEQUENCE_MODE_MANUAL, EngineRig::at("12:00:10") - EngineRig::day(),
            EngineRig::day(), boost::none, QVariant(4));
    } else if (mode == SemaEnum::SEQUENCE_MODE_AUTOSTART) {
        installList(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "4 12:00:10; 5 12:01:10");
    } else {
        rig->startAuto(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "11:00:10", 60 * kSecond);
    }
    rig->runUntil("12:00:08.500");
    rig->clearTrace();
    const qint64 lost = 2600 * EngineRig::kMs;
    if (clientMidway) {
        rig->stallFor(lost / 2);
        const bool manual = mode == SemaEnum::SEQUENCE_MODE_MANUAL;
        sema.setRemoteStartSequence(mode, EngineRig::at(manual ? "12:00:10" : "11:00:10") - EngineRig::day(),
            EngineRig::day(), manual ? boost::none : boost::optional<qint64>(60 * kSecond), QVariant(4));
        rig->stallFor(lost - lost / 2);
    } else if (stall) {
        rig->stallFor(lost);
    } else {
        rig->setNow(rig->now() + lost);
    }
    rig->runUntil("12:00:30.000");

    QCOMPARE(rig->trace({ "info Start", "info Not started" }), QStringList { notice });
    QVERIFY(rig->trace("tone ").isEmpty());
    QVERIFY(!rig->texts({ "event ch9", "log ch9" }).filter(QRegularExpression(" 12:00:10.000 (bib|$)")).size());
}

void TestEnginePlanning::clockSetBackReplans_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("stepAt");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("countdown");

    // ALPINE SKI, the start of 12:00:10 (AUTO: every minute from 11:00:10); the clock goes back an
    // hour.
    // Three seconds before the start. A starting-list entry keeps its time: the run waits for its
    // first interval again and starts an hour later, once. AUTO, whose series has begun, goes on in
    // real time: the run counts down on and starts three seconds later.
    QTest::newRow("AUTOSTART before the start")
        << int(SemaEnum::SEQUENCE_MODE_AUTOSTART) << "12:00:07.000"
        << "12:00:15.000" << QStringList { "event ch9 12:00:10.000 bib7 auto" } << "11:00:08.000 time -3602";
    QTest::newRow("AUTO before the start")
        << int(SemaEnum::SEQUENCE_MODE_AUTO) << "12:00:07.000"
        << "11:01:15.000" << QStringList { "event ch9 11:00:10.000 bib- auto", "event ch9 11:01:10.000 bib- auto" }
        << "11:00:08.000 time -2";
    // Two seconds after the start: the rest of the run follows in its own time, no second start.
    QTest::newRow("AUTOSTART after the start")
        << int(SemaEnum::SEQUENCE_MODE_AUTOSTART) << "12:00:12.000"
        << "11:01:15.000" << QStringList { "event ch9 12:00:10.000 bib7 auto", "event ch9 12:01:00.000 bib8 auto" }
        << "11:00:13.000 time 3";
    QTest::newRow("AUTO after the start")
        << int(SemaEnum::SEQUENCE_MODE_AUTO) << "12:00:12.000"
        << "11:01:15.000" << QStringList { "event ch9 12:00:10.000 bib- auto", "event ch9 11:01:10.000 bib- auto" }
        << "11:00:13.000 time 3";
}

// The clock set back an hour (a synchronisation) while a run is under way.
void TestEnginePlanning::clockSetBackReplans()
{
    QFETCH(int, mode);
    QFETCH(QString, stepAt);
    QFETCH(QString, until);
    QFETCH(QStringList, events);
    QFETCH(QString, countdown);

    auto rig = EngineRig::create("11:59:50.000");
    if (mode == SemaEnum::SEQUENCE_MODE_AUTO)
        rig->startAuto(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "11:00:10", 60 * kSecond);
    else
        installList(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "7 12:00:10; 8 12:01:00");
    rig->runUntil(stepAt);
    rig->setNow(EngineRig::at(stepAt) - kHour);
    rig->runUntil(until);
    if (mode == SemaEnum::SEQUENCE_MODE_AUTOSTART && stepAt == QLatin1String("12:00:12.000"))
        rig->runUntil("12:01:05.000");

    QCOMPARE(rig->texts("event "), events);
    QVERIFY2(rig->trace("time ").contains(countdown), qPrintable(rig->trace("time ").mid(0, 40).join('\n')));
}

// The end of summer time: at 03:00 the clock reads 02:00 again. AUTO every 20 s goes on every
// 20 s through the repeated hour, its countdown never an hour long.
void TestEnginePlanning::autumnChangeKeepsAutoGoing()
{
    auto rig = EngineRig::create();
    rig->setNow(EngineRig::at(kAutumnChange, "02:58:00.000"));
    startAutoOn(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, kAutumnChange, "02:50:10", 20 * kSecond);
    rig->runUntil(EngineRig::at(kAutumnChange, "02:59:59.900"));
    // One tenth of a second on, by the time zone's own rules.
    rig->setNow(EngineRig::localTicks(QDateTime(kAutumnChange, QTime(1, 0), Qt::UTC)));
    QCOMPARE(EngineRig::stamp(rig->now()), QStringLiteral("02:00:00.000"));
    rig->clearTrace();
    rig->runUntil(EngineRig::at(kAutumnChange, "02:01:05.000"));

    QCOMPARE(rig->texts("event "),
        QStringList({ "event ch9 02:00:10.000 bib- auto", "event ch9 02:00:30.000 bib- auto",
            "event ch9 02:00:50.000 bib- auto" }));
    for (const int value : countdownValues(*rig))
        QVERIFY2(value >= -20, qPrintable(QString::number(value)));
    QVERIFY(rig->texts("log ").contains("log ch9 02:00:10.000"));
}

void TestEnginePlanning::stepBackBetweenAutoRunsKeepsTheRepetition_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("every");
    // The last clock reading before the step, and the first after it (empty: the end of summer
    // time, by the time zone's own rules).
    QTest::addColumn<QString>("stepAt");
    QTest::addColumn<QString>("stepTo");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QStringList>("events");

    // ALPINE SKI (-10 ... +10 s). The runs of 02:59:15 and 02:59:45 summer time have been; the next
    // one, 03:00:15, would count down from 03:00:05: it comes 15 s after the change, at 02:00:15.
    QTest::newRow("end of summer time between two runs")
        << kAutumnChange << "02:59:15" << 30 << "02:59:59.900" << QString() << "02:01:20.000"
        << QStringList { "event ch9 02:00:15.000 bib- auto", "event ch9 02:00:45.000 bib- auto",
               "event ch9 02:01:15.000 bib- auto" };
    // The run of 03:00:00 summer time counts down when the clock goes back: it starts on time, at
    // 02:00:00.
    QTest::newRow("end of summer time in the countdown")
        << kAutumnChange << "02:59:00" << 30 << "02:59:59.900" << QString() << "02:01:05.000"
        << QStringList { "event ch9 02:00:00.000 bib- auto", "event ch9 02:00:30.000 bib- auto",
               "event ch9 02:01:00.000 bib- auto" };
    // The change as the last run of summer time ends.
    QTest::newRow("end of summer time at the end of a run")
        << kAutumnChange << "02:59:10" << 20 << "02:59:59.900" << QString() << "02:00:55.000"
        << QStringList { "event ch9 02:00:10.000 bib- auto", "event ch9 02:00:30.000 bib- auto",
               "event ch9 02:00:50.000 bib- auto" };
    // A synchronisation sets the clock back five minutes, to before the first start time, between
    // the runs of 12:00:30 and 12:01:00: the next run comes 15 s later.
    QTest::newRow("set back to before the first start time")
        << kDay << "12:00:00" << 30 << "12:00:45.000"
        << "11:55:45.000"
        << "11:57:05.000"
        << QStringList { "event ch9 11:56:00.000 bib- auto", "event ch9 11:56:30.000 bib- auto",
               "event ch9 11:57:00.000 bib- auto" };
}

// A step of the clock back (the end of summer time, a synchronisation) after AUTO has begun: its
// runs go on a repetition apart in real time, however far back the clock reads; none waits for the
// clock to reach the first start time again, and none is made twice.
void TestEnginePlanning::stepBackBetweenAutoRunsKeepsTheRepetition()
{
    QFETCH(QDate, day);
    QFETCH(QString, from);
    QFETCH(int, every);
    QFETCH(QString, stepAt);
    QFETCH(QString, stepTo);
    QFETCH(QString, until);
    QFETCH(QStringList, events);

    auto rig = EngineRig::create();
    rig->setNow(EngineRig::at(day, from) - 30 * kSecond);
    startAutoOn(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, day, from, every * kSecond);
    rig->runUntil(EngineRig::at(day, stepAt));
    rig->clearTrace();
    rig->setNow(
        stepTo.isEmpty() ? EngineRig::localTicks(QDateTime(day, QTime(1, 0), Qt::UTC)) : EngineRig::at(day, stepTo));
    rig->runUntil(EngineRig::at(day, until));

    QCOMPARE(rig->texts("event "), events);
    for (const int value : countdownValues(*rig))
        QVERIFY2(value >= -every, qPrintable(QString::number(value)));
    QVERIFY(rig->trace("info Start").isEmpty());
}

void TestEnginePlanning::startPlannedRightAfterAClockStepKeepsItsTime_data()
{
    // AUTO of ALPINE SKI every 60 s from 11:59:00 has made its starts of 11:59:00 and 12:00:00 and is
    // then stopped, paused, or counting down to 12:01:00; or a MANUAL sequence is armed. The clock
    // steps at 12:00:40 (counting down: 12:00:55), and a start is planned before the next tick.
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("step"); // seconds
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("start"); // the first start after the step

    const QString clientAuto = QStringLiteral("client's AUTO from 12:00:20");
    const QString clientSame = QStringLiteral("client's AUTO from 11:59:00, as before");
    const QString clientManual = QStringLiteral("client's MANUAL at 11:59:50");
    const auto row = [](const QString& state, int step, const QString& plan, const char* start) {
        QTest::addRow("%s, %+d s, %s", qPrintable(state), step, qPrintable(plan)) << state << step << plan << start;
    };
    // Back 85 s, a step no repetition divides. A series the client or the operator gives on the
    // clock's new reading starts at its time; the client's times the same as those of the series
    // moved by the step are its own still; the operator's start or resume of the series the step
    // came upon goes on with it in real time (11:59:35), with nothing skipped.
    row("stopped", -85, clientAuto, "12:00:20");
    row("paused", -85, clientAuto, "12:00:20");
    row("counting down", -85, clientAuto, "12:00:20");
    row("stopped", -85, clientSame, "12:00:00");
    row("paused", -85, clientSame, "12:00:00");
    // The countdown under way is left alone: its start comes 5 s after the step, in real time.
    row("counting down", -85, clientSame, "11:59:35");
    row("stopped", -85, clientManual, "11:59:50");
    row("counting down", -85, clientManual, "11:59:50");
    row("armed", -85, clientManual, "11:59:50");
    row("stopped", -85, "starting list from 11:59:50", "11:59:50");
    row("stopped", -85, "operator's start", "11:59:35");
    row("paused", -85, "operator's resume", "11:59:35");
    row("paused", -85, "operator's resume on the next minute", "12:00:00");
    row("stopped", -85, "operator's start time 12:00:20", "12:00:20");
    row("armed", -85, "operator's MANUAL start on the next minute", "12:00:00");
    // Ahead 85 s.
    row("stopped", 85, "client's AUTO from 12:02:30", "12:02:30");
    row("paused", 85, "operator's resume", "12:03:00");
}

// A synchronisation sets the clock, and a start is planned before the engine's next tick (a client
// syncs the clock and sends its start in one write; the operator starts at once). The start comes
// at the second it was planned for on the clock's new reading, its countdown drawn towards it, and
// nothing is told as skipped: the step is met by the plan it came upon, not by the one made after it.
void TestEnginePlanning::startPlannedRightAfterAClockStepKeepsItsTime()
{
    QFETCH(QString, state);
    QFETCH(int, step);
    QFETCH(QString, plan);
    QFETCH(QString, start);

    auto rig = EngineRig::create("11:58:30.000");
    Sema& sema = rig->sema();
    if (state == QLatin1String("armed")) {
        sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
        sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_MANUAL);
        sema.setSequenceStatus(true);
        rig->runUntil("12:00:40.000");
    } else {
        rig->startAuto(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "11:59:00", 60 * kSecond);
        rig->runUntil("12:00:30.000");
        if (state == QLatin1String("stopped"))
            sema.setSequenceStatus(false);
        else if (state == QLatin1String("paused"))
            sema.setIsOff(true);
        rig->runUntil(state == QLatin1String("counting down") ? "12:00:55.000" : "12:00:40.000");
    }
    QCOMPARE(rig->texts("event ch9"),
        state == QLatin1String("armed")
            ? QStringList()
            : QStringList({ "event ch9 11:59:00.000 bib- auto", "event ch9 12:00:00.000 bib- auto" }));
    rig->clearTrace();

    rig->setNow(rig->now() + step * kSecond);
    const auto remote = [&sema](int mode, const QString& at, boost::optional<qint64> repetition = boost::none) {
        return sema.setRemoteStartSequence(
            mode, EngineRig::at(at) - EngineRig::day(), EngineRig::day(), repetition, QVariant(7));
    };
    Sema::RemoteStart taken = Sema::RemoteStart::Taken;
    if (plan.startsWith(QLatin1String("client's AUTO from ")))
        taken = remote(SemaEnum::SEQUENCE_MODE_AUTO, plan.section(QLatin1Char(' '), 3, 3).left(8), 60 * kSecond);
    else if (plan == QLatin1String("client's MANUAL at 11:59:50"))
        taken = remote(SemaEnum::SEQUENCE_MODE_MANUAL, QStringLiteral("11:59:50"));
    else if (plan == QLatin1String("starting list from 11:59:50"))
        installList(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, "5 11:59:50; 6 12:00:50");
    else if (plan == QLatin1String("operator's start"))
        sema.setSequenceStatus(true);
    else if (plan.startsWith(QLatin1String("operator's resume"))) {
        sema.setIsRestartWithNextMinute(plan.endsWith(QLatin1String("next minute")));
        sema.setIsOff(false);
    } else if (plan == QLatin1String("operator's start time 12:00:20")) {
        sema.setStartTime(QVariant(qlonglong(EngineRig::at("12:00:20") - EngineRig::day())));
        sema.setSequenceStatus(true);
    } else {
        sema.setIsRestartWithNextMinute(true);
        sema.setActivationTime(false);
    }
    QVERIFY(taken == Sema::RemoteStart::Taken);
    rig->runJobs();
    rig->runUntil(EngineRig::at(start) + 5 * kSecond);

    // The first start after the step, made on its own second, the countdown at -1 the second before.
    const QStringList starts = rig->trace("event ch9");
    QVERIFY2(!starts.isEmpty(), "no start after the step");
    const QString stamp = start + QStringLiteral(".000");
    QCOMPARE(starts.first().section(QLatin1Char(' '), 3, 3), stamp);
    QCOMPARE(starts.first().left(8), start);
    QVERIFY2(
        rig->trace("time ").contains(EngineRig::stamp(EngineRig::at(start) - kSecond) + QStringLiteral(" time -1")),
        qPrintable(rig->trace("time ").join('\n')));
    QVERIFY2(rig->trace({ "info Start", "info Not started" }).isEmpty(),
        qPrintable(rig->trace({ "info Start", "info Not started" }).join('\n')));
    QVERIFY2(rig->texts("event ").filter(QStringLiteral("skipped")).isEmpty(), qPrintable(starts.join('\n')));
}

void TestEnginePlanning::autumnChangeStartsEveryEntryOnce_data()
{
    QTest::addColumn<QString>("installedAt");
    QTest::addColumn<QStringList>("events");

    // The entries' dated local times: 02:00 to 03:00 comes twice, first in summer time.
    QTest::newRow("installed before the hour that comes twice")
        << "01:59:00.000"
        << QStringList { "event ch9 02:00:10.000 bib3 auto", "event ch9 02:00:30.000 bib4 auto",
               "event ch9 02:59:30.000 bib1 auto", "event ch9 02:59:50.000 bib2 auto",
               "event ch9 03:00:20.000 bib5 auto" };
    QTest::newRow("installed in the hour, before its second turn")
        << "02:59:00.000"
        << QStringList { "event ch9 02:00:10.000 skipped bib3 auto", "event ch9 02:00:30.000 skipped bib4 auto",
               "event ch9 02:59:30.000 bib1 auto", "event ch9 02:59:50.000 bib2 auto",
               "event ch9 03:00:20.000 bib5 auto" };
}

// The end of summer time with a starting list: each entry starts once, at its written local time,
// or is reported as not started; the entry written for 03:00:20 starts at 03:00:20 of the time
// that follows the change.
void TestEnginePlanning::autumnChangeStartsEveryEntryOnce()
{
    QFETCH(QString, installedAt);
    QFETCH(QStringList, events);

    expectLogLines(events);
    auto rig = EngineRig::create();
    rig->setNow(EngineRig::at(kAutumnChange, installedAt));
    installList(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI,
        "1 02:59:30 25/10/2026; 2 02:59:50 25/10/2026; 3 02:00:10 25/10/2026; 4 02:00:30 25/10/2026; "
        "5 03:00:20 25/10/2026");
    rig->runUntil(EngineRig::at(kAutumnChange, "02:59:59.900"));
    const QStringList before = rig->texts("event ");
    rig->clearTrace();
    rig->setNow(EngineRig::localTicks(QDateTime(kAutumnChange, QTime(1, 0), Qt::UTC)));
    QCOMPARE(EngineRig::stamp(rig->now()), QStringLiteral("02:00:00.000"));
    rig->runUntil(EngineRig::at(kAutumnChange, "03:00:35.000"));

    QCOMPARE(before + rig->texts("event "), events);
    // The run of bib 2 ends in its own time, ten seconds after its start, and bib 5 counts down to
    // its written time.
    QCOMPARE(rig->trace("lights ").value(0), QStringLiteral("02:00:00.100 lights OFF"));
    QVERIFY(rig->trace("time ").contains("02:00:01.000 time -3619"));
    QVERIFY(rig->sema().isOff());
}

void TestEnginePlanning::springChangeSkipsTheStartsItJumps_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("notices");

    QTest::newRow("AUTO") << int(SemaEnum::SEQUENCE_MODE_AUTO)
                          << QStringList { "event ch9 01:59:10.000 bib- auto", "event ch9 01:59:30.000 bib- auto",
                                 "event ch9 01:59:50.000 bib- auto", "event ch9 03:00:10.000 bib- auto",
                                 "event ch9 03:00:30.000 bib- auto" }
                          << QStringList {
                                 "03:00:00.100 info Starts from 02:00:10 to 02:59:50 skipped: the clock went past them"
                             };
    QTest::newRow("AUTOSTART") << int(SemaEnum::SEQUENCE_MODE_AUTOSTART)
                               << QStringList { "event ch9 01:59:50.000 bib1 auto",
                                      "event ch9 02:00:10.000 skipped bib2 auto",
                                      "event ch9 02:30:00.000 skipped bib3 auto", "event ch9 03:00:30.000 bib4 auto" }
                               << QStringList {
                                      "03:00:00.100 info Not started, the clock went past the start: bib 2, 3"
                                  };
}

// The beginning of summer time: at 02:00 the clock reads 03:00. The start planned for 02:00:10, a
// time that does not come, is skipped whole, and so are the entries of a list in the hour that
// does not come, each reported; what follows starts on time.
void TestEnginePlanning::springChangeSkipsTheStartsItJumps()
{
    QFETCH(int, mode);
    QFETCH(QStringList, events);
    QFETCH(QStringList, notices);

    if (mode == SemaEnum::SEQUENCE_MODE_AUTO) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Runs from 02:00:10 to 02:59:50 skipped"));
    } else {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Bib 2 of the starting list not started at 02:00:10 "));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Bib 3 of the starting list not started at 02:30:00 "));
    }
    auto rig = EngineRig::create();
    rig->setNow(EngineRig::at(kSpringChange, "01:59:00.000"));
    if (mode == SemaEnum::SEQUENCE_MODE_AUTO) {
        startAutoOn(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI, kSpringChange, "01:50:10", 20 * kSecond);
    } else {
        installList(*rig, SemaEnum::SEMA_SEQUENCE_ALPINE_SKI,
            "1 01:59:50 29/03/2026; 2 02:00:10 29/03/2026; 3 02:30:00 29/03/2026; 4 03:00:30 29/03/2026");
    }
    rig->runUntil(EngineRig::at(kSpringChange, "01:59:59.900"));
    rig->setNow(EngineRig::localTicks(QDateTime(kSpringChange, QTime(1, 0), Qt::UTC)));
    QCOMPARE(EngineRig::stamp(rig->now()), QStringLiteral("03:00:00.000"));
    rig->runUntil(EngineRig::at(kSpringChange, "03:00:35.000"));

    QCOMPARE(rig->texts("event "), events);
    QCOMPARE(rig->trace({ "info Starts from", "info Not started" }), notices);
    QVERIFY(!rig->texts("log ").contains("log ch9 02:00:10.000"));
}

VANTOR_TEST_CLASS(TestEnginePlanning)
#include "tst_engineplanning.moc"
