#include "core/consolewriter.h"
#include "testsupport/stalledconsole.h"
#include "testsupport/testmain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

using TestSupport::StalledConsole;
using Vl::Tavix3::UI::ConsoleWriter;

namespace {

// The reports a writer made, as the diagnostic log would get them.
class Reports
{
public:
    ConsoleWriter::Reporter reporter()
    {
        return [this](const QString& text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_texts << text;
        };
    }

    QStringList texts() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }

    // The lines the drop reports count together.
    int droppedLines() const
    {
        static const QRegularExpression dropped(
            QStringLiteral("^Console output dropped: (\\d+) lines of standard error \\(the console took no more\\)$"));
        int lines = 0;
        for (const QString& text : texts()) {
            const QRegularExpressionMatch match = dropped.match(text);
            lines += match.hasMatch() ? match.captured(1).toInt() : 0;
        }
        return lines;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_texts;
};

int openForWriting(const StalledConsole& console)
{
    return ::open(QFile::encodeName(console.path()).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

// The lines a console took: without the filler that stalled a pipe, and with the line ends a
// terminal writes ("\r\n") made plain.
QStringList linesTaken(const StalledConsole& console)
{
    QByteArray text = console.text();
    text.replace('\r', QByteArray());
    while (text.startsWith('.'))
        text.remove(0, 1);
    return QString::fromLocal8Bit(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray numbered(int i) { return QByteArrayLiteral("line ") + QByteArray::number(i) + '\n'; }

} // namespace

// The writer of one console stream: whatever the console does, a write returns at once; what finds
// no room is dropped and counted, and the count is reported at once, then once per interval while
// the console stays stalled, and when it has caught up.
class TestConsoleWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesNeverWaitForAStalledConsole_data();
    void writesNeverWaitForAStalledConsole();
    void dropsAreReportedAtOnceThenOncePerIntervalAndWhenCaughtUp();
    void aConsoleWhoseReaderHasGoneIsReportedOnce();
    void linesNeverTakenAreCountedAtTheEnd();
};

void TestConsoleWriter::writesNeverWaitForAStalledConsole_data()
{
    QTest::addColumn<int>("console");
    QTest::newRow("terminal paused") << int(StalledConsole::PausedTerminal);
    QTest::newRow("pipe of 4 KiB nobody reads") << int(StalledConsole::UnreadPipe);
}

// Written from a thread of the test's own: a write that waited would keep it from ever finishing.
void TestConsoleWriter::writesNeverWaitForAStalledConsole()
{
    QFETCH(int, console);
    constexpr int kLines = ConsoleWriter::kMaxLines + 300;
    StalledConsole stalled { StalledConsole::Kind(console) };
    QVERIFY2(stalled.error().isEmpty(), qPrintable(stalled.error()));
    stalled.stall();
    Reports reports;
    const auto writer = std::make_shared<ConsoleWriter>(
        openForWriting(stalled), QStringLiteral("standard error"), reports.reporter());

    struct Progress
    {
        std::atomic<int> accepted { 0 };
        std::atomic<bool> done { false };
    };
    const auto progress = std::make_shared<Progress>();
    std::thread([progress, writer]() {
        for (int i = 0; i < kLines; ++i)
            progress->accepted += writer->write(numbered(i)) ? 1 : 0;
        progress->done = true;
    }).detach(); // should it hang, it must not end the test program with it
    QTRY_VERIFY_WITH_TIMEOUT(progress->done, 10000);
    QCOMPARE(progress->accepted.load(), ConsoleWriter::kMaxLines);

    stalled.resume();
    QTRY_COMPARE_WITH_TIMEOUT(linesTaken(stalled).size(), ConsoleWriter::kMaxLines, 10000);
    const QStringList taken = linesTaken(stalled);
    for (int i = 0; i < taken.size(); ++i)
        QCOMPARE(taken.at(i), QString::fromLatin1(numbered(i).trimmed()));
    QTRY_COMPARE_WITH_TIMEOUT(reports.droppedLines(), kLines - ConsoleWriter::kMaxLines, 10000);
}

// The clock of the reports is the test's; each look of the writer at it is counted.
void TestConsoleWriter::dropsAreReportedAtOnceThenOncePerIntervalAndWhenCaughtUp()
{
    StalledConsole stalled { StalledConsole::UnreadPipe };
    QVERIFY2(stalled.error().isEmpty(), qPrintable(stalled.error()));
    stalled.stall();
    Reports reports;
    std::atomic<qint64> nowMs { 0 };
    std::atomic<int> looks { 0 };
    ConsoleWriter writer(
        openForWriting(stalled), QStringLiteral("standard error"), reports.reporter(), [&nowMs, &looks]() {
            ++looks;
            return nowMs.load();
        });
    const auto report = [](int lines) {
        return QStringLiteral("Console output dropped: %1 lines of standard error (the console took no more)")
            .arg(lines);
    };

    for (int i = 0; i < ConsoleWriter::kMaxLines; ++i)
        QVERIFY(writer.write(numbered(i)));
    QVERIFY(!writer.write(numbered(ConsoleWriter::kMaxLines)));
    QTRY_COMPARE(reports.texts(), QStringList { report(1) });

    // Within the interval the writer looks at the clock and keeps the count.
    for (int i = 0; i < 10; ++i)
        QVERIFY(!writer.write(QByteArrayLiteral("more\n")));
    const int before = looks;
    QTRY_VERIFY(looks >= before + 2);
    QCOMPARE(reports.texts().size(), 1);
    QCOMPARE(writer.unreportedDrops(), qint64(10));

    nowMs += ConsoleWriter::kReportIntervalMs;
    QTRY_COMPARE(reports.texts(), (QStringList { report(1), report(10) }));

    // Dropped within the next interval: reported once the console has taken every waiting line.
    for (int i = 0; i < 5; ++i)
        QVERIFY(!writer.write(QByteArrayLiteral("more\n")));
    stalled.resume();
    QTRY_COMPARE_WITH_TIMEOUT(reports.texts(), (QStringList { report(1), report(10), report(5) }), 10000);
    QCOMPARE(linesTaken(stalled).size(), ConsoleWriter::kMaxLines);
}

// "Vantor | head": the reader has gone. The writer's thread gets EPIPE, not the signal that would
// end the program; the end of the console is reported once, and later lines are dropped quietly.
void TestConsoleWriter::aConsoleWhoseReaderHasGoneIsReportedOnce()
{
    int ends[2] = { -1, -1 };
    QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    Reports reports;
    ConsoleWriter writer(ends[1], QStringLiteral("standard error"), reports.reporter());
    writer.write(QByteArrayLiteral("first\n"));
    QTRY_COMPARE(reports.texts(),
        QStringList { QStringLiteral("Console output ends: standard error cannot be written (Broken pipe)") });
    for (int i = 0; i < 20; ++i)
        QVERIFY(!writer.write(numbered(i)));
    QVERIFY(writer.flush(1000));
    QCOMPARE(reports.texts().size(), 1);
    QCOMPARE(writer.unreportedDrops(), qint64(0));
}

// At the program's end the lines a stalled console never took count as dropped, reported at once
// on the calling thread; they are not written when it takes output again.
void TestConsoleWriter::linesNeverTakenAreCountedAtTheEnd()
{
    StalledConsole stalled { StalledConsole::UnreadPipe };
    QVERIFY2(stalled.error().isEmpty(), qPrintable(stalled.error()));
    stalled.stall();
    Reports reports;
    ConsoleWriter writer(openForWriting(stalled), QStringLiteral("standard error"), reports.reporter());
    for (int i = 0; i < 5; ++i)
        QVERIFY(writer.write(numbered(i)));
    QVERIFY(!writer.flush(50));
    writer.dropWaitingAndReport();
    QCOMPARE(reports.droppedLines(), 5);

    stalled.resume();
    QVERIFY(writer.write(QByteArrayLiteral("after\n")));
    QVERIFY(writer.flush(10000));
    QTRY_COMPARE(linesTaken(stalled), QStringList { QStringLiteral("after") });
}

VANTOR_TEST_CLASS(TestConsoleWriter)
#include "tst_consolewriter.moc"
