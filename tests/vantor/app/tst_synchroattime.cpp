#include "app/application.h"
#include "testsupport/applicationfixture.h"
#include "testsupport/caughtmessages.h"
#include "testsupport/testmain.h"
#include "time/datetime.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <atomic>

using TestSupport::ApplicationFixture;
using TestSupport::CaughtMessages;
using Vl::Tavix3::UI::Application;
using Vl::Tavix3::UI::DateParts;
using Vl::Tavix3::UI::DateTime;

namespace {

constexpr qint64 kMs = DateTime::QMIL1;
constexpr qint64 kTick = 100 * kMs;

// The day the tests run on: that of the end of summer time in the year of the tests.
qint64 day() { return DateTime::dateToTicks(DateParts { 25, 10, 2026 }); }

// Ticks of hh:mm:ss.zzz on that day.
qint64 at(const QString& timeOfDay)
{
    const QStringList parts = timeOfDay.split(QRegularExpression(QStringLiteral("[:.]")));
    const qint64 seconds
        = (parts.value(0).toLongLong() * 60 + parts.value(1).toLongLong()) * 60 + parts.value(2).toLongLong();
    return day() + seconds * DateTime::QSEC1 + parts.value(3).toLongLong() * kMs;
}

QString stamp(qint64 ticks)
{
    const qint64 ms = (ticks - day()) / kMs;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// The application object's synchronisation at a time on a clock the test sets: its timer ticks
// every 100 ms of that clock, and the pulses it reports as sent are noted at the clock's time.
class PulseRig
{
public:
    explicit PulseRig(const QString& startTime)
        : m_app(ApplicationFixture::Stage::Constructed)
        , m_now(at(startTime))
    {
        DateTime::setClock([this]() { return m_now.load(); });
        m_app->setSteadyClock([this]() { return m_steadyMs.load(); });
        QObject::connect(m_app.get(), &Application::synchSent, [this]() { m_sent << stamp(m_now); });
    }
    ~PulseRig() { DateTime::resetClock(); }
    PulseRig(const PulseRig&) = delete;
    PulseRig& operator=(const PulseRig&) = delete;

    Application& app() const { return *m_app.get(); }
    // A step of the clock: the timer's next tick finds it at the time given.
    void setNow(qint64 ticks) { m_now = ticks; }
    // The program held up so long: the clock and the steady clock go on, and the timer does not tick.
    void stallFor(qint64 ticks)
    {
        m_now += ticks;
        m_steadyMs += ticks / kMs;
    }
    // The timer's ticks, 100 ms apart, up to and including the time given.
    void runUntil(qint64 ticks)
    {
        while (m_now + kTick <= ticks) {
            m_now += kTick;
            m_steadyMs += kTick / kMs;
            m_app->tickSynchroAtTime();
        }
    }
    QStringList sent() const { return m_sent; }

private:
    ApplicationFixture m_app;
    std::atomic<qint64> m_now;
    std::atomic<qint64> m_steadyMs { 1000000 };
    QStringList m_sent;
};

} // namespace

// The pulse at a set time across steps of the clock (a synchronisation, the changes to and from
// summer time): one whose time the clock stepped past is not sent late, a repetition never comes
// as a burst, and after a step back the next pulse comes at its time, not once the clock is back
// where it was.
class TestSynchroAtTime : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { DateTime::resetClock(); }

    void pulsesAcrossClockSteps_data();
    void pulsesAcrossClockSteps();
    void pulsesMissedInAStall_data();
    void pulsesMissedInAStall();
};

void TestSynchroAtTime::pulsesAcrossClockSteps_data()
{
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<QString>("pulseTime");
    QTest::addColumn<QString>("repetition");
    // The step: when the clock is read for the last time before it, and what it reads after it
    // (empty: no step).
    QTest::addColumn<QString>("stepAt");
    QTest::addColumn<QString>("stepTo");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QStringList>("sent");
    // The pulse still to come at the end (empty: none), and what the diagnostic log says.
    QTest::addColumn<QString>("pending");
    QTest::addColumn<QStringList>("warnings");

    QTest::newRow("repeated every minute, no step")
        << "11:59:50.000"
        << "12:00:00.000"
        << "00:01:00" << QString() << QString() << "12:02:05.000"
        << QStringList { "12:00:00.300", "12:01:00.300", "12:02:00.300" } << "12:03:00.000" << QStringList();
    QTest::newRow("one pulse, the clock stepped ten minutes past it")
        << "11:59:50.000"
        << "12:00:00.000" << QString() << "11:59:58.000"
        << "12:09:58.000"
        << "12:10:05.000" << QStringList() << QString()
        << QStringList { "Synchronisation pulse of 12:00:00 not sent: the clock stepped past it to 12:09:58" };
    QTest::newRow("repeated every minute, the clock stepped ten minutes ahead")
        << "11:59:50.000"
        << "12:00:00.000"
        << "00:01:00"
        << "12:00:30.000"
        << "12:10:30.000"
        << "12:12:05.000" << QStringList { "12:00:00.300", "12:11:00.300", "12:12:00.300" } << "12:13:00.000"
        << QStringList {
               "Synchronisation pulses from 12:01:00 to 12:10:00 not sent: the clock stepped past them to 12:10:30"
           };
    QTest::newRow("repeated every 30 minutes, 02:00 becoming 03:00")
        << "01:29:50.000"
        << "01:30:00.000"
        << "00:30:00"
        << "01:59:59.900"
        << "03:00:00.000"
        << "03:30:05.000" << QStringList { "01:30:00.300", "03:00:00.300", "03:30:00.300" } << "04:00:00.000"
        << QStringList {
               "Synchronisation pulses from 02:00:00 to 02:30:00 not sent: the clock stepped past them to 03:00:00"
           };
    QTest::newRow("one pulse, the clock set back an hour before it")
        << "11:59:50.000"
        << "12:00:00.000" << QString() << "11:59:55.000"
        << "10:59:55.000"
        << "12:00:05.000" << QStringList { "12:00:00.300" } << QString() << QStringList();
    QTest::newRow("one pulse sent, the clock set back an hour before its end")
        << "11:59:50.000"
        << "12:00:00.000" << QString() << "12:00:00.400"
        << "11:00:00.400"
        << "11:00:05.000" << QStringList { "12:00:00.300" } << QString() << QStringList();
    QTest::newRow("repeated every minute, the clock set back five minutes")
        << "11:55:50.000"
        << "11:56:00.000"
        << "00:01:00"
        << "12:00:30.000"
        << "11:55:30.000"
        << "11:57:05.000"
        << QStringList { "11:56:00.300", "11:57:00.300", "11:58:00.300", "11:59:00.300", "12:00:00.300", "11:56:00.300",
               "11:57:00.300" }
        << "11:58:00.000" << QStringList();
    QTest::newRow("repeated every 30 minutes, 03:00 becoming 02:00")
        << "01:29:50.000"
        << "01:30:00.000"
        << "00:30:00"
        << "02:59:59.900"
        << "02:00:00.000"
        << "02:30:05.000"
        << QStringList { "01:30:00.300", "02:00:00.300", "02:30:00.300", "02:00:00.300", "02:30:00.300" }
        << "03:00:00.000" << QStringList();
    QTest::newRow("repeated from a time ahead, the clock set back before it")
        << "11:59:50.000"
        << "12:00:00.000"
        << "00:01:00"
        << "12:00:30.000"
        << "11:30:30.000"
        << "12:01:05.000" << QStringList { "12:00:00.300", "12:00:00.300", "12:01:00.300" } << "12:02:00.000"
        << QStringList();
}

void TestSynchroAtTime::pulsesAcrossClockSteps()
{
    QFETCH(QString, startTime);
    QFETCH(QString, pulseTime);
    QFETCH(QString, repetition);
    QFETCH(QString, stepAt);
    QFETCH(QString, stepTo);
    QFETCH(QString, until);
    QFETCH(QStringList, sent);
    QFETCH(QString, pending);
    QFETCH(QStringList, warnings);

    const CaughtMessages caught(QtWarningMsg);
    PulseRig rig(startTime);
    rig.app().setRepetitionSynchroAtTime(repetition);
    rig.app().applySynchroAtTime(at(pulseTime), false);
    if (!stepAt.isEmpty()) {
        rig.runUntil(at(stepAt));
        rig.setNow(at(stepTo) - kTick);
    }
    rig.runUntil(at(until));

    QCOMPARE(rig.sent(), sent);
    const boost::optional<qint64> left = rig.app().synchroAtTime();
    QCOMPARE(left ? stamp(*left) : QString(), pending);
    QCOMPARE(caught.texts().filter(QStringLiteral("Synchronisation pulse")), warnings);
}

void TestSynchroAtTime::pulsesMissedInAStall_data()
{
    QTest::addColumn<QString>("repetition");
    QTest::addColumn<int>("stallMs");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("warnings");

    // The pulse of 12:00:00; at 11:59:59.900 the program stops for a while.
    QTest::newRow("one pulse, 1.7 s") << QString() << 1700 << QStringList()
                                      << QStringList { "Synchronisation pulse of 12:00:00 not sent: the program was "
                                                       "held up past it until 12:00:01" };
    QTest::newRow("repeated every 30 s, 2.6 s")
        << "00:00:30" << 2600 << QStringList { "12:00:30.300", "12:01:00.300" }
        << QStringList { "Synchronisation pulse of 12:00:00 not sent: the program was held up past it until 12:00:02" };
    // The series goes on with its first time not yet a second late, 12:00:02.
    QTest::newRow("repeated every second, 2.6 s")
        << "00:00:01" << 2600 << QStringList { "12:00:02.700", "12:00:03.300", "12:00:04.300" }
        << QStringList { "Synchronisation pulses from 12:00:00 to 12:00:01 not sent: the program was held up past "
                         "them until 12:00:02" };
    QTest::newRow("one pulse, 0.5 s") << QString() << 500 << QStringList { "12:00:00.500" } << QStringList();
}

// A pulse whose time passed while the program was held up (stopped, its timer kept waiting) is not
// sent late either, and the diagnostic log says why: the steady clock went on with the clock, which
// did not step.
void TestSynchroAtTime::pulsesMissedInAStall()
{
    QFETCH(QString, repetition);
    QFETCH(int, stallMs);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, warnings);

    const CaughtMessages caught(QtWarningMsg);
    PulseRig rig("11:59:50.000");
    rig.app().setRepetitionSynchroAtTime(repetition);
    rig.app().applySynchroAtTime(at("12:00:00.000"), false);
    rig.runUntil(at("11:59:59.900"));
    rig.stallFor(stallMs * kMs);
    rig.runUntil(at("12:01:05.000"));

    QCOMPARE(rig.sent().mid(0, sent.size()), sent);
    QCOMPARE(caught.texts().filter(QStringLiteral("Synchronisation pulse")), warnings);
}

VANTOR_TEST_CLASS(TestSynchroAtTime)
#include "tst_synchroattime.moc"
