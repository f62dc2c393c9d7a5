#include "enginerig.h"
#include "testsupport/testmain.h"
#include "time/datetime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace Vl::Tavix3::UI;

namespace {

// A starting list from "bib time [date]; ..." (times and dates as a list file writes them).
QJsonDocument startingList(const QString& entries)
{
    QJsonArray list;
    for (const QString& row : entries.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = row.simplified().split(QLatin1Char(' '));
        QJsonObject entry { { "BibNumber", f.at(0).toInt() }, { "Time", f.at(1) } };
        if (f.size() > 2)
            entry.insert("Date", f.at(2));
        list.append(entry);
    }
    return QJsonDocument(
        QJsonObject { { "StartingListName", "List" }, { "StartingListId", "list-1" }, { "StartingList", list } });
}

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

void installList(EngineRig& rig, int type, const QString& entries)
{
    rig.sema().setSequenceType(SemaEnum::SemaSequenceType(type));
    rig.sema().setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTOSTART);
    QVERIFY(rig.sema().setStartingList(startingList(entries)));
    rig.runJobs();
}

} // namespace

// Planned starts: a starting list starts each entry at its own time or tells why not.
class TestEnginePlanning : public QObject
{
    Q_OBJECT

private slots:
    void autostartStartsEachEntryOrTellsWhy_data();
    void autostartStartsEachEntryOrTellsWhy();
    void autostartPauseGivesTheEntryBack();
    void reinstalledListGoesOnWhereItWas();
    void undatedEntriesAfterMidnightAreReported();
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
    QVERIFY(rig->sema().setStartingList(startingList(entries)));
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

VANTOR_TEST_CLASS(TestEnginePlanning)
#include "tst_engineplanning.moc"
