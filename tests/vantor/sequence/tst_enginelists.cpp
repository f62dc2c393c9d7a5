#include "enginerig.h"
#include "sequence/filesystemproxymodel.h"
#include "testsupport/pythonscript.h"
#include "testsupport/testmain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <utility>

using namespace Vl::Tavix3::UI;

namespace {

constexpr qint64 kSecond = EngineRig::kSecond;

// The starting list of every run here: bibs 1 to 6, every 30 s from 12:00:00 on the rig's day.
const QList<QPair<int, QString>> kStarts { { 1, "12:00:00" }, { 2, "12:00:30" }, { 3, "12:01:00" }, { 4, "12:01:30" },
    { 5, "12:02:00" }, { 6, "12:02:30" } };
const QString kDate = QStringLiteral("10/03/2026");

QJsonObject listObject(const QList<QPair<int, QString>>& starts)
{
    QJsonArray entries;
    for (const auto& start : starts)
        entries.append(QJsonObject { { "BibNumber", start.first }, { "Time", start.second }, { "Date", kDate } });
    return QJsonObject { { "StartingListName", "Race" }, { "StartingListId", "race-1" }, { "StartingList", entries } };
}

// What a run shows and gives out: the frames the board published, the tones, the starts sent to
// the clients and the events log, each with its time.
QStringList outputOf(const EngineRig& rig)
{
    return rig.frames() + rig.trace({ "tone ", "event " }) + rig.logRecords();
}

// A scripted race in one mode, ALPINE SKI (-10 ... +10 s), starts at 12:00:00 and every 30 s (MANUAL:
// the operator's starts for 12:00:00 and 12:01:00), with the list installed before the sequence was
// chosen. The state names the moment of the action under test, and the steps the state needs (a
// pause, a stop).
class Race
{
public:
    Race(int mode, const QString& state)
        : m_mode(mode)
        , m_state(state)
    {
    }

    // The moment of the action under test in this state.
    QString moment() const
    {
        const bool manual = m_mode == SemaEnum::SEQUENCE_MODE_MANUAL;
        if (m_state == QLatin1String("idle"))
            return "11:59:20.050";
        if (m_state == QLatin1String("armed"))
            return manual ? "11:59:35.050" : "11:59:45.050";
        if (m_state == QLatin1String("countdown"))
            return manual ? "11:59:55.050" : "12:00:25.050";
        if (m_state == QLatin1String("start second"))
            return manual ? "12:00:00.050" : "12:00:30.050";
        if (m_state == QLatin1String("after the start"))
            return manual ? "12:00:05.050" : "12:00:35.050";
        if (m_state == QLatin1String("between runs"))
            return manual ? "12:00:11.050" : "12:00:45.050";
        // Paused or stopped two seconds before.
        return manual ? "11:59:54.050" : "12:00:24.050";
    }

    // Runs the race until 12:01:45 with the action at its moment.
    void run(EngineRig& rig, const std::function<void(EngineRig&)>& action) const
    {
        Sema& sema = rig.sema();
        QVERIFY(sema.setStartingList(QJsonDocument(listObject(kStarts))));
        sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
        sema.setSequenceMode(m_mode);
        if (m_mode == SemaEnum::SEQUENCE_MODE_AUTO) {
            sema.setStartDate(QVariant(qlonglong(EngineRig::day())));
            sema.setStartTime(QVariant(qlonglong(EngineRig::at("12:00:00") - EngineRig::day())));
            sema.setRepetitionTime(QVariant(qlonglong(30 * kSecond)));
        }
        const bool manual = m_mode == SemaEnum::SEQUENCE_MODE_MANUAL;
        QList<QPair<QString, std::function<void()>>> steps {
            { "11:59:30.000", [&sema]() { sema.setSequenceStatus(true); } },
            { moment(), [&rig, &action]() { action(rig); } },
        };
        if (manual) {
            steps << qMakePair(
                QString("11:59:40.000"), std::function<void()>([&sema]() { sema.setActivationTime(false); }))
                  << qMakePair(
                         QString("12:00:12.000"), std::function<void()>([&sema]() { sema.setActivationTime(false); }));
        }
        const QString holdAt = manual ? "11:59:52.000" : "12:00:22.000";
        if (m_state == QLatin1String("paused")) {
            steps << qMakePair(holdAt, std::function<void()>([&sema]() { sema.setIsOff(true); }))
                  << qMakePair(QString("12:00:40.000"), std::function<void()>([&sema]() { sema.setIsOff(false); }));
        } else if (m_state == QLatin1String("stopped")) {
            steps << qMakePair(holdAt, std::function<void()>([&sema]() { sema.setSequenceStatus(false); }))
                  << qMakePair(
                         QString("12:00:40.000"), std::function<void()>([&sema]() { sema.setSequenceStatus(true); }));
        }
        std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& step : steps) {
            rig.runUntil(step.first);
            step.second();
            rig.runJobs();
        }
        rig.runUntil("12:01:45.000");
    }

private:
    int m_mode;
    QString m_state;
};

} // namespace

// A starting list selected or installed at any moment of a race: from the operator's file chooser
// (a list file or a workbook) or by a client's selection of a stored list.
class TestEngineLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listInstalledLeavesTheRunsAlone_data();
    void listInstalledLeavesTheRunsAlone();
    void otherListDuringACountdownKeepsThatStart();
    void crowdedListToldWhenAutostartStarts_data();
    void crowdedListToldWhenAutostartStarts();

private:
    QString m_listFile;
    QString m_workbook;
};

void TestEngineLists::initTestCase()
{
    const QString folder = TestSupport::testRoot() + QStringLiteral("/lists");
    QVERIFY(QDir().mkpath(folder));
    m_listFile = folder + QStringLiteral("/race.json");
    QFile file(m_listFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(listObject(kStarts)).toJson());
    file.close();

    m_workbook = folder + QStringLiteral("/Race.xlsx");
    QStringList rows { m_workbook };
    for (const auto& start : kStarts)
        rows << QStringLiteral("%1,%2,%3").arg(start.first).arg(start.second, kDate);
    const QString failure = TestSupport::runPythonScript(QStringList { QStringLiteral(LIST_WORKBOOK_SCRIPT) } + rows);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QVERIFY(!FileSystemProxyModel::storeCustomDocument(
        FileSystemProxyModel::DocumentKind::StartingList, listObject(kStarts))
                 .isEmpty());
}

void TestEngineLists::listInstalledLeavesTheRunsAlone_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("path");
    // What the race does then: goes on as without the list ("unchanged"), or starts as though the
    // operator had started it at that moment ("starts").
    QTest::addColumn<QString>("expected");

    const QStringList states { "idle", "armed", "countdown", "start second", "after the start", "between runs",
        "paused", "stopped" };
    for (const int mode :
        { SemaEnum::SEQUENCE_MODE_MANUAL, SemaEnum::SEQUENCE_MODE_AUTO, SemaEnum::SEQUENCE_MODE_AUTOSTART }) {
        for (const QString& state : states) {
            // A sequence that follows a list and waits to be started starts with it.
            const bool starts = mode == SemaEnum::SEQUENCE_MODE_AUTOSTART
                && (state == QLatin1String("idle") || state == QLatin1String("stopped"));
            for (const char* path : { "list file", "workbook", "client" }) {
                QTest::addRow("%s, %s, %s", qPrintable(EngineRig::modeName(mode)), qPrintable(state), path)
                    << mode << state << QString(path) << (starts ? "starts" : "unchanged");
            }
        }
    }
}

// The list selected or installed in any state of a race in any mode: a run whose countdown has
// begun goes on with its lights, tones and start as they were, nothing is played twice, and nothing
// is dropped; AUTO and MANUAL do not follow a list and are left as they are; the same list again
// during AUTOSTART changes nothing. The race is run twice, with and without the list (or with the
// operator's start in its place), and what the board, the tones, the clients and the events log got
// is compared.
void TestEngineLists::listInstalledLeavesTheRunsAlone()
{
    QFETCH(int, mode);
    QFETCH(QString, state);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    const Race race(mode, state);
    const auto install = [this, path](EngineRig& rig) {
        Sema& sema = rig.sema();
        if (path == QLatin1String("list file"))
            QVERIFY(sema.setStartingListFromFile(m_listFile));
        else if (path == QLatin1String("workbook"))
            QVERIFY(sema.setStartingListFromFile(m_workbook));
        else
            QVERIFY(sema.selectStartingListById(QStringLiteral("race-1")));
    };
    const auto reference = [expected](EngineRig& rig) {
        if (expected == QLatin1String("starts"))
            rig.sema().setSequenceStatus(true);
    };

    QStringList withList;
    {
        auto rig = EngineRig::create("11:59:00.000");
        race.run(*rig, install);
        withList = outputOf(*rig);
    }
    QStringList without;
    {
        auto rig = EngineRig::create("11:59:00.000");
        race.run(*rig, reference);
        without = outputOf(*rig);
    }
    QCOMPARE(withList, without);
}

// During AUTOSTART a list without the bib counting down is installed: its run goes on and starts,
// a start of the new list that falls in that run is told as such, and the runs after it follow the
// new list.
void TestEngineLists::otherListDuringACountdownKeepsThatStart()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Starting list Race: starts closer together"));
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression("^Bib 8 of the starting list not started at 12:00:35 .*during the run of bib 2$"));
    auto rig = EngineRig::create("11:59:00.000");
    Sema& sema = rig->sema();
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTOSTART);
    QVERIFY(sema.setStartingList(QJsonDocument(listObject(kStarts))));
    rig->runUntil("12:00:25.050");
    QCOMPARE(sema.bibNumber(), QStringLiteral("2"));
    QVERIFY(sema.setStartingList(
        QJsonDocument(listObject({ { 1, "12:00:00" }, { 8, "12:00:35" }, { 3, "12:01:00" }, { 9, "12:01:40" } }))));
    QCOMPARE(sema.bibNumber(), QStringLiteral("2"));
    rig->runUntil("12:01:55.000");

    QCOMPARE(rig->texts("event "),
        QStringList({ "event ch9 12:00:00.000 bib1 auto", "event ch9 12:00:30.000 bib2 auto",
            "event ch9 12:00:35.000 skipped bib8 auto", "event ch9 12:01:00.000 bib3 auto",
            "event ch9 12:01:40.000 bib9 auto" }));
    QCOMPARE(rig->texts({ "info Starts closer", "info Not started" }),
        QStringList({ "info Starts closer together than the sequence lasts, will not start: bib 8",
            "info Not started, start during the run of bib 2: bib 8" }));
    QCOMPARE(rig->trace("tone 460 1000"),
        QStringList({ "11:59:50.000 tone 460 1000", "12:00:20.000 tone 460 1000", "12:00:50.000 tone 460 1000",
            "12:01:30.000 tone 460 1000" }));
}

void TestEngineLists::crowdedListToldWhenAutostartStarts_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("by the operator") << "operator";
    QTest::newRow("by a client") << "client";
}

// A client sends the list first and then starts it with its sequence: the starts closer together
// than that sequence lasts are told when AUTOSTART starts, and once only.
void TestEngineLists::crowdedListToldWhenAutostartStarts()
{
    QFETCH(QString, start);

    QTest::ignoreMessage(
        QtWarningMsg, "Starting list Race: starts closer together than the sequence lasts, not to be started: bibs 3");
    QTest::ignoreMessage(
        QtWarningMsg, "Starting list Race: starts closer together than the sequence lasts, shorter countdown: bibs 4");
    auto rig = EngineRig::create("11:59:00.000");
    Sema& sema = rig->sema();
    QVERIFY(sema.setStartingList(
        QJsonDocument(listObject({ { 1, "12:00:00" }, { 2, "12:00:30" }, { 3, "12:00:35" }, { 4, "12:00:45" } }))));
    QVERIFY(rig->texts("info Starts closer").isEmpty());
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    if (start == QLatin1String("operator")) {
        sema.setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTOSTART);
        sema.setSequenceStatus(true);
    } else {
        sema.setRemoteStartSequence(SemaEnum::SEQUENCE_MODE_AUTOSTART, EngineRig::at("12:00:00") - EngineRig::day(),
            EngineRig::day(), 30 * kSecond, QVariant());
    }
    QVERIFY(sema.sequenceStatus());
    QCOMPARE(sema.bibNumber(), QStringLiteral("1"));
    QCOMPARE(rig->trace("info Starts closer"),
        QStringList({ "11:59:00.000 info Starts closer together than the sequence lasts, will not start: bib 3",
            "11:59:00.000 info Starts closer together than the sequence lasts, shorter countdown: bib 4" }));
}

VANTOR_TEST_CLASS(TestEngineLists)
#include "tst_enginelists.moc"
