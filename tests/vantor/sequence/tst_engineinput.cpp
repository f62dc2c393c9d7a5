#include "enginerig.h"
#include "testsupport/caughtmessages.h"
#include "testsupport/pythonscript.h"
#include "testsupport/testmain.h"
#include "time/datetime.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace Vl::Tavix3::UI;
using Vl::Common::TickTime;

namespace {

constexpr qint64 kSecond = EngineRig::kSecond;
// Every scenario runs on to this moment: the list's last start and a few AUTO runs are past by then.
const QString kHorizon = QStringLiteral("12:02:05.000");

QString workbookFolder() { return TestSupport::testRoot() + QStringLiteral("/engineworkbooks"); }

qint64 timeOfDay(const QString& text) { return EngineRig::at(text) - EngineRig::day(); }

const QString kList = QStringLiteral("21 12:00:00; 22 12:00:30; 23 12:01:00");

// The starts of a request that leaves the engine exactly as it was: every light, tone, start and
// board change as without it.
const char* const kAsBefore = "as before";

int modeValue(const QString& mode)
{
    if (mode == QLatin1String("MANUAL"))
        return SemaEnum::SEQUENCE_MODE_MANUAL;
    return mode == QLatin1String("AUTO") ? SemaEnum::SEQUENCE_MODE_AUTO : SemaEnum::SEQUENCE_MODE_AUTOSTART;
}

// The engine in a state, the clock at the moment the state is met. The table: red from 5 s before
// the start moment, green at it (the start light), off 5 s after. MANUAL starts by the operator's
// start for the next whole minute at 11:59:40; AUTO from 12:00:00 every 30 s; AUTOSTART from the list
// of bibs 21, 22 and 23 at 12:00:00, 12:00:30 and 12:01:00. withList: the list is installed in the
// other modes too, before the mode is chosen.
std::shared_ptr<EngineRig> rigIn(const QString& mode, const QString& state, bool withList)
{
    auto rig = EngineRig::create("11:59:00.000");
    Sema& sema = rig->sema();
    rig->setCustomTable({ SemaInterval { -5, SemaEnum::SEMA_SOUND_BOOP, SemaEnum::SEMA_COLOR_RED, false },
        SemaInterval { 0, SemaEnum::SEMA_SOUND_LONG_BIP, SemaEnum::SEMA_COLOR_GREEN, true },
        SemaInterval { 5, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_OFF, false } });
    sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_CUSTOM);
    if (withList || mode == QLatin1String("AUTOSTART")) {
        // Installed while nothing can start: AUTO without a start time.
        if (!sema.setStartingList(EngineRig::startingList(kList)))
            return nullptr;
    }
    sema.setSequenceMode(modeValue(mode));
    if (mode == QLatin1String("AUTO")) {
        sema.setStartDate(QVariant(qlonglong(EngineRig::day())));
        sema.setStartTime(QVariant(timeOfDay("12:00:00")));
        sema.setRepetitionTime(QVariant(30 * kSecond));
    }
    if (state == QLatin1String("idle")) {
        rig->runUntil("11:59:50.000");
        return rig;
    }
    sema.setSequenceStatus(true);
    rig->runJobs();
    if (state == QLatin1String("armed")) {
        rig->runUntil("11:59:50.000");
        return rig;
    }
    if (mode == QLatin1String("MANUAL")) {
        rig->runUntil("11:59:40.000");
        sema.setActivationTime(false);
        rig->runJobs();
    }
    // Planned by the operator's start at 11:59:40, its first interval (red) at 11:59:55 not yet come.
    const QHash<QString, QString> metAt { { "planned", "11:59:41.000" },
        { "planned, its first interval near", "11:59:54.800" }, { "counting down", "11:59:57.000" },
        { "on the start second", "12:00:00.300" }, { "after the start", "12:00:03.000" },
        { "between runs", "12:00:15.000" }, { "list done", "12:01:15.000" } };
    if (metAt.contains(state)) {
        rig->runUntil(metAt.value(state));
        return rig;
    }
    rig->runUntil("11:59:57.000");
    if (state == QLatin1String("paused"))
        sema.changePause();
    else if (state == QLatin1String("stopped"))
        sema.setSequenceStatus(false);
    else
        return nullptr;
    rig->runJobs();
    rig->runUntil("11:59:58.000");
    return rig;
}

// The starts the engine generated, not passed over, from the moment given on: "hh:mm:ss bib<b>".
QStringList startsFrom(const EngineRig& rig, qint64 from)
{
    QStringList starts;
    const QRegularExpression start(QStringLiteral("^(\\S+) event ch9 (\\d\\d:\\d\\d:\\d\\d)\\.000 (bib\\S+) auto$"));
    for (const QString& line : rig.trace("event ch9 ")) {
        const QRegularExpressionMatch match = start.match(line);
        if (match.hasMatch() && EngineRig::at(match.captured(1)) >= from)
            starts << match.captured(2) + QLatin1Char(' ') + match.captured(3);
    }
    return starts;
}

// Every start the engine generated is stamped at the moment its light went green, and sent then;
// a start passed over names its entry's time and has no light.
void verifyStartsAtTheirLights(const EngineRig& rig)
{
    const QStringList greens = rig.trace("lights GREEN");
    for (const QString& line : rig.trace("event ch9 ")) {
        if (line.contains(QLatin1String(" skipped ")))
            continue;
        const QString stamp = line.section(QLatin1Char(' '), 3, 3);
        QVERIFY2(line.startsWith(stamp + QLatin1Char(' ')), qPrintable(line + " sent at another moment"));
        QVERIFY2(greens.contains(stamp + QStringLiteral(" lights GREEN")),
            qPrintable(line + " has no green light at its moment; greens: " + greens.join(", ")));
    }
}

// The ticks a client's text names, read as the readers read it when they took decimals: what would
// reach the engine if a reader let a fraction through.
boost::optional<qint64> written(const QString& text, bool duration = false)
{
    qint64 ticks = 0;
    const bool read = duration ? TickTime::parseDuration(text, &ticks) : TickTime::parseTimeOfDay(text, &ticks);
    return read ? boost::optional<qint64>(ticks) : boost::none;
}

// A request of the table: a client's start (its mode and the fields it gives, texts as written),
// a starting-list file or a workbook. The outcome: "taken", "start time", "repetition time", "no list"
// (a client's start refused), "refused" (a list refused).
QString send(EngineRig& rig, const QString& request)
{
    Sema& sema = rig.sema();
    const auto client = [&sema, &rig](int mode, boost::optional<qint64> time, boost::optional<qint64> date,
                            boost::optional<qint64> repetition) {
        switch (sema.setRemoteStartSequence(mode, time, date, repetition, QVariant(), rig.now())) {
        case Sema::RemoteStart::Taken:
            return QStringLiteral("taken");
        case Sema::RemoteStart::StartTimeRefused:
            return QStringLiteral("start time");
        case Sema::RemoteStart::RepetitionTimeRefused:
            return QStringLiteral("repetition time");
        case Sema::RemoteStart::NoStartingList:
            return QStringLiteral("no list");
        }
        return QString();
    };
    const qint64 day = EngineRig::day();
    QString outcome;
    if (request == QLatin1String("AUTOSTART"))
        outcome = client(SemaEnum::SEQUENCE_MODE_AUTOSTART, boost::none, boost::none, boost::none);
    else if (request == QLatin1String("AUTOSTART 10:00:00 every 00:01:00"))
        outcome = client(SemaEnum::SEQUENCE_MODE_AUTOSTART, written("10:00:00"), day, written("00:01:00", true));
    else if (request == QLatin1String("AUTO"))
        outcome = client(SemaEnum::SEQUENCE_MODE_AUTO, boost::none, boost::none, boost::none);
    else if (request == QLatin1String("MANUAL"))
        outcome = client(SemaEnum::SEQUENCE_MODE_MANUAL, boost::none, boost::none, boost::none);
    else if (request.startsWith(QLatin1String("MANUAL ")))
        outcome = client(SemaEnum::SEQUENCE_MODE_MANUAL, written(request.section(' ', 1, 1)), day, boost::none);
    else if (request.startsWith(QLatin1String("AUTO ")))
        outcome = client(SemaEnum::SEQUENCE_MODE_AUTO, written(request.section(' ', 1, 1)), day,
            written(request.section(' ', 3, 3), true));
    else if (request.startsWith(QLatin1String("list file ")))
        outcome = sema.setStartingList(EngineRig::startingList(request.mid(10))) ? "taken" : "refused";
    else if (request.startsWith(QLatin1String("workbook ")))
        outcome
            = sema.setStartingListFromFile(workbookFolder() + QLatin1Char('/') + request.mid(9)) ? "taken" : "refused";
    rig.runJobs();
    return outcome;
}

// The whole trace of a scenario left alone to the horizon, each built once.
QStringList untouchedTrace(const QString& mode, const QString& state, bool withList)
{
    static QHash<QString, QStringList> traces;
    const QString key = mode + QLatin1Char('|') + state + QLatin1Char('|') + QString::number(withList);
    if (!traces.contains(key)) {
        auto rig = rigIn(mode, state, withList);
        if (!rig)
            return { QStringLiteral("no such state") };
        rig->runUntil(kHorizon);
        traces.insert(key, rig->trace(QStringList { QString() }));
    }
    return traces.value(key);
}

struct Cell
{
    const char* mode;
    const char* state;
};

// Every state each mode can be met in.
const Cell kCells[] = { { "MANUAL", "idle" }, { "MANUAL", "armed" }, { "MANUAL", "planned" },
    { "MANUAL", "planned, its first interval near" }, { "MANUAL", "counting down" },
    { "MANUAL", "on the start second" }, { "MANUAL", "after the start" }, { "MANUAL", "between runs" },
    { "MANUAL", "paused" }, { "MANUAL", "stopped" }, { "AUTO", "idle" }, { "AUTO", "counting down" },
    { "AUTO", "on the start second" }, { "AUTO", "after the start" }, { "AUTO", "between runs" }, { "AUTO", "paused" },
    { "AUTO", "stopped" }, { "AUTOSTART", "idle" }, { "AUTOSTART", "counting down" },
    { "AUTOSTART", "on the start second" }, { "AUTOSTART", "after the start" }, { "AUTOSTART", "between runs" },
    { "AUTOSTART", "paused" }, { "AUTOSTART", "stopped" }, { "AUTOSTART", "list done" } };

} // namespace

// Starts as they are written, and remote starts with fields left out, met in every state the engine
// can be in: every start the engine makes is stamped at the moment its light changes, a request taken
// starts what it names, and a request refused changes nothing at all.
class TestEngineInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void requestsInEveryState_data();
    void requestsInEveryState();
    void workbookDateTimeCellsStartOnTheirDay();
    void listEntryTooCloseForItsCountdown_data();
    void listEntryTooCloseForItsCountdown();
};

void TestEngineInput::initTestCase()
{
    QDir(workbookFolder()).removeRecursively();
    const QString failure = TestSupport::runPythonScript(QStringList { QStringLiteral(WORKBOOKS_SCRIPT), workbookFolder() });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestEngineInput::requestsInEveryState_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("state");
    // The list is installed before the state is entered (always in AUTOSTART).
    QTest::addColumn<bool>("withList");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("outcome");
    // The starts generated from the request on, "hh:mm:ss bib<b>; ...", or kAsBefore; a refused
    // request always leaves the engine as it was.
    QTest::addColumn<QString>("starts");

    const auto row = [](const char* mode, const char* state, bool withList, const char* request, const char* outcome,
                         const char* starts) {
        QTest::addRow("%s, %s%s: %s", mode, state, withList ? " with a list" : "", request)
            << QString::fromLatin1(mode) << QString::fromLatin1(state) << withList << QString::fromLatin1(request)
            << QString::fromLatin1(outcome) << QString::fromLatin1(starts);
    };

    // An AUTOSTART without start values, a list installed: the list starts with its next entry at
    // the entry's time, and a countdown of the list under way goes on untouched.
    const char* const wholeList = "12:00:00 bib21; 12:00:30 bib22; 12:01:00 bib23";
    const char* const listAfterItsFirst = "12:00:30 bib22; 12:01:00 bib23";
    for (const char* mode : { "MANUAL", "AUTO" }) {
        row(mode, "idle", true, "AUTOSTART", "taken", wholeList);
        row(mode, "counting down", true, "AUTOSTART", "taken", wholeList);
        row(mode, "on the start second", true, "AUTOSTART", "taken", listAfterItsFirst);
        row(mode, "after the start", true, "AUTOSTART", "taken", listAfterItsFirst);
        row(mode, "between runs", true, "AUTOSTART", "taken", listAfterItsFirst);
        row(mode, "paused", true, "AUTOSTART", "taken", wholeList);
        row(mode, "stopped", true, "AUTOSTART", "taken", wholeList);
    }
    row("MANUAL", "armed", true, "AUTOSTART", "taken", wholeList);
    row("MANUAL", "planned", true, "AUTOSTART", "taken", wholeList);
    row("MANUAL", "planned, its first interval near", true, "AUTOSTART", "taken", wholeList);
    row("AUTOSTART", "idle", true, "AUTOSTART", "taken", wholeList);
    row("AUTOSTART", "counting down", true, "AUTOSTART", "taken", kAsBefore);
    row("AUTOSTART", "on the start second", true, "AUTOSTART", "taken", kAsBefore);
    row("AUTOSTART", "after the start", true, "AUTOSTART", "taken", kAsBefore);
    row("AUTOSTART", "between runs", true, "AUTOSTART", "taken", kAsBefore);
    row("AUTOSTART", "paused", true, "AUTOSTART", "taken", wholeList);
    row("AUTOSTART", "stopped", true, "AUTOSTART", "taken", wholeList);
    // The start values an AUTOSTART may carry are not its own: its entries' times are.
    row("AUTOSTART", "stopped", true, "AUTOSTART 10:00:00 every 00:01:00", "taken", wholeList);
    row("AUTO", "counting down", true, "AUTOSTART 10:00:00 every 00:01:00", "taken", wholeList);

    // The AUTO start under way asked for again: a countdown goes on untouched, a pause ends.
    const char* const fromNoon = "12:00:00; 12:00:30; 12:01:00; 12:01:30; 12:02:00";
    const char* const afterNoon = "12:00:30; 12:01:00; 12:01:30; 12:02:00";
    const char* const sameAuto = "AUTO 12:00:00 every 00:00:30";
    row("AUTO", "idle", false, sameAuto, "taken", fromNoon);
    row("AUTO", "counting down", false, sameAuto, "taken", kAsBefore);
    row("AUTO", "on the start second", false, sameAuto, "taken", kAsBefore);
    row("AUTO", "after the start", false, sameAuto, "taken", kAsBefore);
    row("AUTO", "between runs", false, sameAuto, "taken", kAsBefore);
    row("AUTO", "paused", false, sameAuto, "taken", afterNoon);
    row("AUTO", "stopped", false, sameAuto, "taken", afterNoon);

    // Without a list with a start to come, an AUTOSTART would never start: refused.
    for (const Cell& cell : kCells) {
        if (qstrcmp(cell.mode, "AUTOSTART") == 0 && qstrcmp(cell.state, "list done") != 0)
            continue;
        const bool withList = qstrcmp(cell.mode, "AUTOSTART") == 0;
        row(cell.mode, cell.state, withList, "AUTOSTART", "no list", "");
        row(cell.mode, cell.state, withList, "AUTOSTART 10:00:00 every 00:01:00", "no list", "");
    }

    // A MANUAL start without a time: the operator's start, at the next whole minute whose start can
    // be given on time; while a MANUAL run is on it is refused, and the run goes on as it was.
    row("MANUAL", "idle", false, "MANUAL", "taken", "12:00:00 bib-");
    row("MANUAL", "armed", false, "MANUAL", "taken", "12:00:00 bib-");
    row("MANUAL", "planned", false, "MANUAL", "start time", kAsBefore);
    row("MANUAL", "planned, its first interval near", false, "MANUAL", "start time", kAsBefore);
    row("MANUAL", "counting down", false, "MANUAL", "start time", kAsBefore);
    row("MANUAL", "on the start second", false, "MANUAL", "start time", kAsBefore);
    row("MANUAL", "after the start", false, "MANUAL", "start time", kAsBefore);
    row("MANUAL", "between runs", false, "MANUAL", "taken", "12:01:00 bib-");
    row("MANUAL", "paused", false, "MANUAL", "taken", "12:00:00 bib-");
    row("MANUAL", "stopped", false, "MANUAL", "taken", "12:00:00 bib-");
    row("AUTO", "idle", false, "MANUAL", "taken", "12:00:00 bib-");
    row("AUTO", "counting down", false, "MANUAL", "taken", "12:00:00 bib-");
    row("AUTO", "on the start second", false, "MANUAL", "taken", "12:01:00 bib-");
    row("AUTO", "after the start", false, "MANUAL", "taken", "12:01:00 bib-");
    row("AUTO", "between runs", false, "MANUAL", "taken", "12:01:00 bib-");
    row("AUTO", "paused", false, "MANUAL", "taken", "12:00:00 bib-");
    row("AUTO", "stopped", false, "MANUAL", "taken", "12:00:00 bib-");
    row("AUTOSTART", "idle", true, "MANUAL", "taken", "12:00:00 bib-");
    row("AUTOSTART", "counting down", true, "MANUAL", "taken", "12:00:00 bib21");
    row("AUTOSTART", "on the start second", true, "MANUAL", "taken", "12:01:00 bib21");
    row("AUTOSTART", "after the start", true, "MANUAL", "taken", "12:01:00 bib21");
    row("AUTOSTART", "between runs", true, "MANUAL", "taken", "12:01:00 bib22");
    row("AUTOSTART", "paused", true, "MANUAL", "taken", "12:00:00 bib21");
    row("AUTOSTART", "stopped", true, "MANUAL", "taken", "12:00:00 bib21");
    row("AUTOSTART", "list done", true, "MANUAL", "taken", "12:02:00 bib-");

    // A MANUAL start for a moment of its own: taken where no MANUAL run is switched on for a planned
    // moment; from the start given until the run ends, its countdown begun or not, refused with the
    // run going on as it was, unless it is the same start again.
    const char* const atOne = "MANUAL 12:01:00";
    row("MANUAL", "idle", false, atOne, "taken", "12:01:00 bib-");
    row("MANUAL", "armed", false, atOne, "taken", "12:01:00 bib-");
    row("MANUAL", "planned", false, atOne, "start time", kAsBefore);
    row("MANUAL", "planned, its first interval near", false, atOne, "start time", kAsBefore);
    row("MANUAL", "counting down", false, atOne, "start time", kAsBefore);
    row("MANUAL", "on the start second", false, atOne, "start time", kAsBefore);
    row("MANUAL", "after the start", false, atOne, "start time", kAsBefore);
    row("MANUAL", "between runs", false, atOne, "taken", "12:01:00 bib-");
    row("MANUAL", "paused", false, atOne, "taken", "12:01:00 bib-");
    row("MANUAL", "stopped", false, atOne, "taken", "12:01:00 bib-");
    for (const char* state : { "planned", "planned, its first interval near", "counting down" })
        row("MANUAL", state, false, "MANUAL 12:00:00", "taken", kAsBefore);

    // Refused in every state, with nothing changed: an AUTO start without its values, and times
    // with a fraction of a second, whose starts would be stamped at another moment than their light,
    // from a client, a starting-list file and a workbook.
    for (const Cell& cell : kCells) {
        const bool withList = qstrcmp(cell.mode, "AUTOSTART") == 0;
        row(cell.mode, cell.state, withList, "AUTO", "start time", "");
        row(cell.mode, cell.state, withList, "MANUAL 12:01:00.5", "start time", "");
        row(cell.mode, cell.state, withList, "AUTO 12:01:00.5 every 00:00:30", "start time", "");
        row(cell.mode, cell.state, withList, "AUTO 12:01:00 every 00:00:30.5", "repetition time", "");
        row(cell.mode, cell.state, withList, "list file 24 12:01:30; 25 12:01:13.5", "refused", "");
        row(cell.mode, cell.state, withList, "workbook rigdayfraction.xlsx", "refused", "");
        // Written in whole seconds, the same AUTO start is taken in every state: its runs start at
        // their lights, from the first whose countdown has not begun (the bibs go on from the last).
        row(cell.mode, cell.state, withList, "AUTO 12:01:00.000 every 00:00:30", "taken",
            qstrcmp(cell.state, "list done") == 0 ? "12:01:30; 12:02:00" : "12:01:00; 12:01:30; 12:02:00");
    }
}

void TestEngineInput::requestsInEveryState()
{
    QFETCH(QString, mode);
    QFETCH(QString, state);
    QFETCH(bool, withList);
    QFETCH(QString, request);
    QFETCH(QString, outcome);
    QFETCH(QString, starts);

    // The only warnings: the entries passed over, told in the diagnostic log.
    const TestSupport::CaughtMessages warnings(QtWarningMsg);
    const auto onlyPassedOver = [&warnings]() {
        const QRegularExpression passedOver(QStringLiteral("^Bib \\d+ of the starting list not started at "));
        for (const QString& text : warnings.texts())
            QVERIFY2(passedOver.match(text).hasMatch(), qPrintable(text));
    };

    auto rig = rigIn(mode, state, withList);
    QVERIFY(rig);
    const qint64 requestedAt = rig->now();
    const QString sent = send(*rig, request);
    rig->runUntil(kHorizon);
    verifyStartsAtTheirLights(*rig);
    QCOMPARE(sent, outcome);
    if (outcome == QLatin1String("taken") && starts != QLatin1String(kAsBefore)) {
        QString made = startsFrom(*rig, requestedAt).join(QStringLiteral("; "));
        if (!starts.contains(QLatin1String("bib")))
            made.remove(QRegularExpression(QStringLiteral(" bib[^;]+")));
        QCOMPARE(made, starts);
    } else {
        // The engine goes on exactly as it would have without the request.
        const QStringList trace = rig->trace(QStringList { QString() });
        rig.reset();
        QCOMPARE(trace, untouchedTrace(mode, state, withList));
    }
    onlyPassedOver();
}

// A workbook whose start-time cells hold a date and a time: each entry starts on its cell's day, the
// one of the day before is reported as past instead of started today.
void TestEngineInput::workbookDateTimeCellsStartOnTheirDay()
{
    QTest::ignoreMessage(QtWarningMsg,
        "Bib 41 of the starting list not started at 12:00:00 09/03/2026: its start had passed when the sequence "
        "started");
    auto rig = rigIn(QStringLiteral("AUTOSTART"), QStringLiteral("idle"), false);
    QVERIFY(rig);
    // Installed in AUTOSTART, the list starts at once.
    QCOMPARE(send(*rig, QStringLiteral("workbook rigday.xlsx")), QStringLiteral("taken"));
    rig->runUntil(kHorizon);
    verifyStartsAtTheirLights(*rig);
    QCOMPARE(startsFrom(*rig, EngineRig::at("11:59:50.000")), QStringList({ "12:01:00 bib42", "12:02:00 bib43" }));
    QCOMPARE(rig->texts("info Not started"), QStringList { "info Not started, start time already passed: bib 41" });
}

void TestEngineInput::listEntryTooCloseForItsCountdown_data()
{
    QTest::addColumn<QString>("installedAt");
    QTest::addColumn<QString>("starts");
    // ALPINE SKI: six groups of intervals before the start moment, fired one a tick when already due.
    QTest::newRow("its countdown caught up in time") << "11:59:59.300"
                                                     << "12:00:00 bib21; 12:01:00 bib22";
    QTest::newRow("too close for its countdown") << "11:59:59.600"
                                                 << "12:01:00 bib22";
    QTest::newRow("in its start second") << "12:00:00.100"
                                         << "12:01:00 bib22";
}

// A list installed so close to an entry's start that the intervals already due could not all fire
// before it: the entry is passed over and told, rather than started late and stamped before its light.
void TestEngineInput::listEntryTooCloseForItsCountdown()
{
    QFETCH(QString, installedAt);
    QFETCH(QString, starts);
    const TestSupport::CaughtMessages warnings(QtWarningMsg);
    auto rig = EngineRig::create(installedAt);
    rig->sema().setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
    rig->sema().setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTOSTART);
    QVERIFY(rig->sema().setStartingList(EngineRig::startingList("21 12:00:00; 22 12:01:00")));
    rig->runUntil("12:01:02.000");
    QCOMPARE(startsFrom(*rig, 0).join(QStringLiteral("; ")), starts);
    QCOMPARE(rig->trace("tone 1840").size(), starts.count(QLatin1Char(';')) + 1);
    // Each start at its start tone.
    for (const QString& start : startsFrom(*rig, 0))
        QVERIFY2(rig->trace("tone 1840").contains(start.left(8) + ".000 tone 1840 1000"), qPrintable(start));
    QCOMPARE(warnings.texts().size(), starts.startsWith(QLatin1String("12:00:00")) ? 0 : 1);
}

VANTOR_TEST_CLASS(TestEngineInput)
#include "tst_engineinput.moc"
