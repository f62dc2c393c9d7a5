/*
 * Tests StallGuard, which runs work on a thread of its own and hands back its result as an
 * optional, or nothing once the work outlasts the timeout. A guard that gave up warns once and
 * counts as stalled. While it is stalled, later runs return nothing at once without starting their
 * work. When the late work ends, the guard logs an info message and runs work again. The tests
 * cover this with a file whose open blocks until the file is told to answer. They also check that
 * progress reported through a Watch keeps the caller waiting, and that late work learns through
 * its Watch that it was given up.
 */
#include "core/stallguard.h"
#include "testsupport/caughtmessages.h"
#include "testsupport/stallingfile.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using Vl::Tavix3::UI::StallGuard;
using Vl::Tavix3::UI::StallNotice;

namespace {

// The expected warning texts below spell this out as "300 ms", so they have to change with it.
constexpr int kTimeoutMs = 300;

// Opens the file for reading, as work on a place would; waits as long as the place does not answer.
bool openForReading(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Guards with the same name are one guard, as the first test checks, so each test uses a name of
// its own to keep one test's stall from reaching another.
std::shared_ptr<StallGuard> guardNamed(const char* name) { return StallGuard::of(QString::fromLatin1(name), {}); }

} // namespace

class TestStallGuard : public QObject
{
    Q_OBJECT

private slots:
    // Set once for the whole class, so every run gives up after 300 ms unless a test changes it;
    // the cleanup puts the default back.
    void initTestCase() { StallGuard::setTimeoutMs(kTimeoutMs); }
    void cleanupTestCase() { StallGuard::setTimeoutMs(StallGuard::kDefaultTimeoutMs); }
    void workThatEndsGivesItsResult();
    void placeThatDoesNotAnswerIsGivenUpUntilItAnswers();
    void progressKeepsTheCallerWaiting();
    void lateWorkLearnsThatItWasGivenUp();
};

void TestStallGuard::workThatEndsGivesItsResult()
{
    const auto guard = guardNamed("quick place");
    QCOMPARE(guard->run<int>([]() { return 42; }), std::optional<int>(42));
    QCOMPARE(
        guard->run<QString>([]() { return QStringLiteral("text"); }), std::optional<QString>(QStringLiteral("text")));
    // Each call runs on a thread of its own, never on the caller's.
    const auto caller = std::this_thread::get_id();
    QCOMPARE(guard->run<bool>([caller]() { return std::this_thread::get_id() != caller; }), std::optional<bool>(true));
    QVERIFY(!guard->isStalled());
    QVERIFY(StallGuard::of(QStringLiteral("quick place"), {}) == guard);
}

void TestStallGuard::placeThatDoesNotAnswerIsGivenUpUntilItAnswers()
{
    const TestSupport::StallingFile file(TestSupport::testRoot() + QStringLiteral("/stalled-place"));
    QVERIFY(file.isInPlace());
    const auto guard = guardNamed("stalled place");
    {
        // If a check fails before the file answers, the watchdog's callback answers it, so the
        // blocked open can still end.
        const TestSupport::Watchdog watchdog(20000, [&file]() { file.answer(); });
        TestSupport::CaughtMessages warnings(QtWarningMsg);
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!guard->run<bool>([path = file.path()]() { return openForReading(path); }).has_value());
        // A margin of 5 ms below the timeout allows for timer granularity, and 5 s above it allows
        // for a busy machine: with 300 ms, the accepted range is 295 to 5299 ms.
        QVERIFY2(waited.elapsed() >= kTimeoutMs - 5 && waited.elapsed() < kTimeoutMs + 5000,
            qPrintable(QString::number(waited.elapsed())));
        QVERIFY(guard->isStalled());
        QCOMPARE(warnings.texts(),
            QStringList { QStringLiteral(
                "stalled place does not answer within 300 ms: given up; it is not used until it answers") });

        // While the first work still waits, nothing more is started there, and nobody waits again.
        std::atomic<bool> ran { false };
        waited.restart();
        // The work would set ran and return true, so an empty result with ran still false shows
        // that the work was never started.
        QVERIFY(!guard->run<bool>([&ran]() { return ran = true; }).has_value());
        QVERIFY2(waited.elapsed() < kTimeoutMs, qPrintable(QString::number(waited.elapsed())));
        QVERIFY(!ran);
    }

    // Once the place answers, the late work ends and the place is used again.
    {
        TestSupport::CaughtMessages infos(QtInfoMsg);
        // Answered after the warnings scope has closed; QTRY polls because the late work ends on
        // its own thread.
        file.answer();
        QTRY_VERIFY(!guard->isStalled());
        QTRY_COMPARE(infos.texts(), QStringList { QStringLiteral("stalled place answers again") });
    }
    QCOMPARE(guard->run<int>([]() { return 7; }), std::optional<int>(7));
}

void TestStallGuard::progressKeepsTheCallerWaiting()
{
    // A wait with room for a busy machine between two signs of progress.
    StallGuard::setTimeoutMs(600);
    // Puts 300 ms back even when a check below fails and returns early.
    const auto restore = qScopeGuard([]() { StallGuard::setTimeoutMs(kTimeoutMs); });
    const auto guard = guardNamed("slow place");
    const auto slowWork = [](StallGuard::Watch& watch) {
        // Three times the wait in all, a twelfth of it between two signs of progress.
        for (int step = 0; step < 36; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            watch.progress();
        }
        return true;
    };
    // Given as a std::function taking a Watch, because the work needs its Watch to report
    // progress.
    QCOMPARE(guard->run<bool>(std::function<bool(StallGuard::Watch&)>(slowWork)), std::optional<bool>(true));
    QVERIFY(!guard->isStalled());
}

void TestStallGuard::lateWorkLearnsThatItWasGivenUp()
{
    const TestSupport::StallingFile file(TestSupport::testRoot() + QStringLiteral("/late-place"));
    QVERIFY(file.isInPlace());
    const auto guard = guardNamed("late place");
    const TestSupport::Watchdog watchdog(20000, [&file]() { file.answer(); });
    // -1 means the work has not yet checked; shared ownership keeps the value alive while the
    // given-up work runs on after run has returned.
    auto sawGivenUp = std::make_shared<std::atomic<int>>(-1);
    // Marks the warning as expected; QTest fails the test if it is not emitted.
    QTest::ignoreMessage(
        QtWarningMsg, "late place does not answer within 300 ms: given up; it is not used until it answers");
    const std::optional<bool> result = guard->run<bool>(
        std::function<bool(StallGuard::Watch&)>([path = file.path(), sawGivenUp](StallGuard::Watch& watch) {
            const bool opened = openForReading(path);
            *sawGivenUp = watch.givenUp() ? 1 : 0;
            return opened;
        }));
    QVERIFY(!result.has_value());
    file.answer();
    // A 1 shows that the Watch told work that ran past the timeout it had been given up.
    QTRY_COMPARE(sawGivenUp->load(), 1);
    QTRY_VERIFY(!guard->isStalled());
}

VANTOR_TEST_CLASS(TestStallGuard)
#include "tst_stallguard.moc"
