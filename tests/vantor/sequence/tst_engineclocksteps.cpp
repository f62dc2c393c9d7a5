#include "enginerig.h"
#include "testsupport/testmain.h"
#include "time/datetime.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace Vl::Tavix3::UI;

namespace {

constexpr qint64 kSecond = EngineRig::kSecond;
constexpr qint64 kMs = EngineRig::kMs;
constexpr qint64 kRepetitionMs = 30000;
// After the step, a race in AUTO makes a start within this time (a resume waits for the next
// whole minute, and then for a run whose countdown has not begun).
constexpr qint64 kAutoResumesWithinMs = 100000;

const QDate kRaceDay(2026, 3, 10);
const QDate kSpringChange(2026, 3, 29);
const QDate kAutumnChange(2026, 10, 25);

// "hh:mm:ss" and "dd/MM/yyyy" of a clock value, as a client or a list writes them.
QString timeText(qint64 ticks) { return EngineRig::stamp(ticks).left(8); }
QString dateText(qint64 ticks)
{
    const DateParts date = DateTime::ticksToDate(ticks);
    return QStringLiteral("%1/%2/%3")
        .arg(date.day, 2, 10, QLatin1Char('0'))
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.year);
}

// A race of ALPINE SKI (-10 ... +10 s) in one mode, with its first start at the moment "0": AUTO
// every 30 s from 0; AUTOSTART bibs 1 to 4 every 30 s from 0; MANUAL the client's starts of bib 1
// at 0 and of bib 2 at 60 s. At the moment its state names, something happens to the clock:
// it steps, summer time begins or ends, or the program is held up. Everything the race does is
// timed from its beginning on the steady clock, as the operator and the clients act in real time.
class SteppedRace
{
public:
    SteppedRace(int mode, const QString& state, const QString& trigger)
        : m_mode(mode)
        , m_state(state)
        , m_trigger(trigger)
    {
    }

    bool isManual() const { return m_mode == SemaEnum::SEQUENCE_MODE_MANUAL; }

    // The moment of the step, in milliseconds from the first start: just after a tick.
    qint64 stepMs() const
    {
        const QHash<QString, qint64> common { { "idle", -39100 }, { "first countdown", -4100 } };
        const QHash<QString, qint64> manual { { "armed", -25100 }, { "just before the start", -1100 },
            { "start second", 900 }, { "after the start", 4900 }, { "between runs", 11900 }, { "countdown", 55900 },
            { "paused", -5100 }, { "stopped", -5100 } };
        const QHash<QString, qint64> planned { { "armed", -14100 }, { "countdown", 25900 },
            { "just before the start", 28900 }, { "start second", 30900 }, { "after the start", 34900 },
            { "between runs", 45900 }, { "paused", 24900 }, { "stopped", 24900 } };
        if (common.contains(m_state))
            return common.value(m_state);
        return (isManual() ? manual : planned).value(m_state);
    }

    // The clock value of the first start: so that the step comes with the change of summer time.
    qint64 origin() const
    {
        const qint64 lead = (stepMs() + 100) * kMs;
        if (m_trigger == QLatin1String("summer time begins"))
            return EngineRig::at(kSpringChange, "02:00:00.000") - lead;
        if (m_trigger == QLatin1String("summer time ends"))
            return EngineRig::at(kAutumnChange, "03:00:00.000") - lead;
        return EngineRig::at(kRaceDay, "12:00:00.000");
    }

    void step(EngineRig& rig) const
    {
        if (m_trigger == QLatin1String("ahead 600 s"))
            rig.setNow(rig.now() + 600 * kSecond);
        else if (m_trigger == QLatin1String("back 600 s"))
            rig.setNow(rig.now() - 600 * kSecond);
        else if (m_trigger == QLatin1String("summer time begins"))
            rig.setNow(EngineRig::localTicks(QDateTime(kSpringChange, QTime(1, 0), Qt::UTC)));
        else if (m_trigger == QLatin1String("summer time ends"))
            rig.setNow(EngineRig::localTicks(QDateTime(kAutumnChange, QTime(1, 0), Qt::UTC)));
        else
            rig.stallFor(2600 * kMs);
    }

    // The moment the operator resumes or starts again after a pause or a stop (ms).
    static constexpr qint64 kResumeMs = 40000;

    // Runs the race: until 150 s after the step, and as long again as the clock went back, so that
    // what waits for its written time comes.
    void run(EngineRig& rig)
    {
        const qint64 zero = origin();
        rig.setNow(zero - 60 * kSecond);
        const qint64 startSteady = rig.steadyMs() + 60000;
        m_zeroSteadyMs = startSteady;
        Sema& sema = rig.sema();
        sema.setSequenceType(SemaEnum::SEMA_SEQUENCE_ALPINE_SKI);
        sema.setSequenceMode(m_mode);
        if (m_mode == SemaEnum::SEQUENCE_MODE_AUTO) {
            const qint64 midnight = DateTime::floorDiv(zero, DateTime::kTicksPerDay) * DateTime::kTicksPerDay;
            sema.setStartDate(QVariant(qlonglong(midnight)));
            sema.setStartTime(QVariant(qlonglong(zero - midnight)));
            sema.setRepetitionTime(QVariant(qlonglong(kRepetitionMs * kMs)));
        }

        QList<QPair<qint64, std::function<void()>>> steps;
        steps << qMakePair(stepMs(), std::function<void()>([this, &rig]() {
            step(rig);
            m_stepSteadyMs = rig.steadyMs();
        }));
        if (m_mode == SemaEnum::SEQUENCE_MODE_AUTOSTART) {
            QJsonArray entries;
            for (int k = 0; k < 4; ++k) {
                const qint64 at = zero + k * kRepetitionMs * kMs;
                entries.append(
                    QJsonObject { { "BibNumber", k + 1 }, { "Time", timeText(at) }, { "Date", dateText(at) } });
            }
            const QJsonDocument list(QJsonObject {
                { "StartingListName", "Race" }, { "StartingListId", "race" }, { "StartingList", entries } });
            steps << qMakePair(
                qint64(-30000), std::function<void()>([&sema, list]() { QVERIFY(sema.setStartingList(list)); }));
        } else {
            steps << qMakePair(qint64(-30000), std::function<void()>([&sema]() { sema.setSequenceStatus(true); }));
        }
        if (isManual()) {
            steps << qMakePair(qint64(-20000),
                std::function<void()>([this, &sema, zero]() { m_accepted[1] = remoteStart(sema, zero, 1); }))
                  << qMakePair(qint64(12000), std::function<void()>([this, &sema, zero]() {
                         m_accepted[2] = remoteStart(sema, zero + 60 * kSecond, 2);
                     }));
        }
        const qint64 holdMs = isManual() ? -8000 : 22000;
        if (m_state == QLatin1String("paused")) {
            steps << qMakePair(holdMs, std::function<void()>([&sema]() { sema.setIsOff(true); }))
                  << qMakePair(kResumeMs, std::function<void()>([&sema]() { sema.setIsOff(false); }));
        } else if (m_state == QLatin1String("stopped")) {
            steps << qMakePair(holdMs, std::function<void()>([&sema]() { sema.setSequenceStatus(false); }))
                  << qMakePair(kResumeMs, std::function<void()>([&sema]() { sema.setSequenceStatus(true); }));
        }
        std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

        const auto runTo = [&rig, startSteady](qint64 ms) { rig.runFor((startSteady + ms - rig.steadyMs()) * kMs); };
        for (const auto& timed : steps) {
            runTo(timed.first);
            timed.second();
            rig.runJobs();
        }
        qint64 waitMs = 0;
        if (m_trigger == QLatin1String("back 600 s"))
            waitMs = 600000;
        else if (m_trigger == QLatin1String("summer time ends"))
            waitMs = 3600000;
        runTo(stepMs() + 150000 + waitMs);
    }

    qint64 stepSteadyMs() const { return m_stepSteadyMs; }
    // The moment (ms) of the first start on the steady clock, as the race planned it.
    qint64 zeroSteadyMs() const { return m_zeroSteadyMs; }
    // Whether the client's start of that bib was taken (MANUAL).
    bool accepted(int bib) const { return m_accepted.value(bib); }

private:
    static bool remoteStart(Sema& sema, qint64 at, int bib)
    {
        const qint64 midnight = DateTime::floorDiv(at, DateTime::kTicksPerDay) * DateTime::kTicksPerDay;
        return sema.setRemoteStartSequence(
                   SemaEnum::SEQUENCE_MODE_MANUAL, at - midnight, midnight, boost::none, QVariant(bib))
            == Sema::RemoteStart::Taken;
    }

    int m_mode;
    QString m_state;
    QString m_trigger;
    qint64 m_stepSteadyMs = 0;
    qint64 m_zeroSteadyMs = 0;
    QHash<int, bool> m_accepted;
};

// A start sent to the clients: "hh:mm:ss.zzz event ch9 <hh:mm:ss.zzz> [skipped] bib<b> auto".
struct SentStart
{
    qint64 steadyMs;
    QString sentAt;
    QString stamp;
    bool skipped;
    QString bib;
};

QList<SentStart> sentStarts(const EngineRig& rig)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\S+) event ch9 (\\S+) (skipped )?bib(\\S+) auto$"));
    QList<SentStart> starts;
    for (const auto& entry : rig.steadyTrace({ "event ch9" })) {
        const QRegularExpressionMatch match = pattern.match(entry.second);
        if (match.hasMatch()) {
            starts.append(SentStart {
                entry.first, match.captured(1), match.captured(2), !match.captured(3).isEmpty(), match.captured(4) });
        }
    }
    return starts;
}

} // namespace

// A step of the clock (a synchronisation, the changes to and from summer time) or a stall of the
// program, in every state of a race, in every mode.
class TestEngineClockSteps : public QObject
{
    Q_OBJECT

private slots:
    void everyStartOnceAndOnItsSecond_data();
    void everyStartOnceAndOnItsSecond();
};

void TestEngineClockSteps::everyStartOnceAndOnItsSecond_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("trigger");

    const QStringList triggers { "ahead 600 s", "back 600 s", "summer time begins", "summer time ends",
        "held up 2.6 s" };
    const QStringList states { "idle", "armed", "first countdown", "countdown", "just before the start", "start second",
        "after the start", "between runs", "paused", "stopped" };
    for (const int mode :
        { SemaEnum::SEQUENCE_MODE_MANUAL, SemaEnum::SEQUENCE_MODE_AUTO, SemaEnum::SEQUENCE_MODE_AUTOSTART }) {
        for (const QString& state : states) {
            for (const QString& trigger : triggers) {
                QTest::addRow("%s, %s, %s", qPrintable(EngineRig::modeName(mode)), qPrintable(state), qPrintable(trigger))
                    << mode << state << trigger;
            }
        }
    }
}

// Whatever the clock does and whenever: a start is made only on the second it names, with its
// light and tone; none is made twice; each start of a list and each start a client gave is made or
// reported, once; AUTO goes on at its repetition, never waiting for the clock to come round again;
// and what is reported gives the true reason.
void TestEngineClockSteps::everyStartOnceAndOnItsSecond()
{
    QFETCH(int, mode);
    QFETCH(QString, state);
    QFETCH(QString, trigger);

    SteppedRace race(mode, state, trigger);
    auto rig = EngineRig::create("11:00:00.000");
    race.run(*rig);
    const QList<SentStart> starts = sentStarts(*rig);

    // Made on its second, with the start tone of that second; no start tone without its start.
    QStringList madeSeconds;
    QStringList made;
    for (const SentStart& start : starts) {
        if (start.skipped)
            continue;
        QVERIFY2(start.sentAt.left(8) == start.stamp.left(8),
            qPrintable(QStringLiteral("start of %1 sent at %2").arg(start.stamp, start.sentAt)));
        madeSeconds << start.sentAt.left(8);
        // AUTO goes on in real time across a step back: the clock may read the stamps of its
        // runs again, later.
        const QString key = start.stamp + QLatin1Char(' ') + start.bib;
        if (mode != SemaEnum::SEQUENCE_MODE_AUTO)
            QVERIFY2(!made.contains(key), qPrintable(QStringLiteral("start of %1 made twice").arg(key)));
        made << key;
    }
    QStringList toneSeconds;
    for (const QString& tone : rig->trace("tone 1840 1000"))
        toneSeconds << tone.left(8);
    QCOMPARE(toneSeconds, madeSeconds);

    const QStringList notices = rig->texts({ "info Start", "info Not started" });
    if (mode == SemaEnum::SEQUENCE_MODE_AUTOSTART) {
        // Each entry made or reported, once.
        for (int bib = 1; bib <= 4; ++bib) {
            int count = 0;
            for (const SentStart& start : starts)
                count += start.bib == QString::number(bib) ? 1 : 0;
            QVERIFY2(count == 1, qPrintable(QStringLiteral("bib %1: %2 starts sent").arg(bib).arg(count)));
        }
    } else if (mode == SemaEnum::SEQUENCE_MODE_MANUAL) {
        // Each start the client gave is made or reported, once; a pause or a stop by the operator
        // before it ends it.
        const bool heldByOperator = state == QLatin1String("paused") || state == QLatin1String("stopped");
        for (int bib = 1; bib <= 2; ++bib) {
            const int count = made.filter(QRegularExpression(QStringLiteral(" %1$").arg(bib))).size()
                + notices.filter(QStringLiteral("Start of bib %1 at").arg(bib)).size();
            const int expected = race.accepted(bib) && !(bib == 1 && heldByOperator) ? 1 : 0;
            QVERIFY2(count == expected, qPrintable(QStringLiteral("bib %1: %2 times").arg(bib).arg(count)));
        }
    } else {
        // AUTO makes a start soon after the step (or the operator's resume), and then one every
        // repetition, except where it reports the runs it skipped. A series whose first start had
        // not come when the clock went back begins at that start, its written time.
        const bool held = state == QLatin1String("paused") || state == QLatin1String("stopped");
        const qint64 from
            = held ? std::max(race.stepSteadyMs(), race.zeroSteadyMs() + SteppedRace::kResumeMs) : race.stepSteadyMs();
        QList<qint64> after;
        QStringList stamps;
        for (const SentStart& start : starts) {
            if (!start.skipped && start.steadyMs > from) {
                after << start.steadyMs;
                stamps << start.stamp;
            }
        }
        QVERIFY2(!after.isEmpty(), "no start after the step");
        const bool setBack = trigger == QLatin1String("back 600 s") || trigger == QLatin1String("summer time ends");
        if (setBack && race.stepMs() < 0)
            QCOMPARE(stamps.first(), timeText(race.origin()) + QStringLiteral(".000"));
        else
            QVERIFY2(after.first() - from <= kAutoResumesWithinMs,
                qPrintable(QStringLiteral("no start within %1 ms of the step").arg(kAutoResumesWithinMs)));
        const bool skipsTold = !notices.filter(QStringLiteral("skipped")).isEmpty();
        for (int i = 1; i < after.size() && !skipsTold; ++i)
            QVERIFY2(after.at(i) - after.at(i - 1) == kRepetitionMs,
                qPrintable(QStringLiteral("%1 ms between two starts").arg(after.at(i) - after.at(i - 1))));
    }

    // The reason told is the true one: a clock set back skips nothing.
    const QStringList told = notices.filter(QRegularExpression(QStringLiteral("went past|held up")));
    if (trigger == QLatin1String("held up 2.6 s"))
        QVERIFY2(told.filter(QStringLiteral("went past")).isEmpty(), qPrintable(told.join('\n')));
    else if (trigger == QLatin1String("back 600 s") || trigger == QLatin1String("summer time ends"))
        QVERIFY2(told.isEmpty(), qPrintable(told.join('\n')));
    else
        QVERIFY2(told.filter(QStringLiteral("held up")).isEmpty(), qPrintable(told.join('\n')));
}

VANTOR_TEST_CLASS(TestEngineClockSteps)
#include "tst_engineclocksteps.moc"
