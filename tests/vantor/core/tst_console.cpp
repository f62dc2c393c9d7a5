#include "core/consolewriter.h"
#include "testsupport/stalledconsole.h"
#include "testsupport/testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using TestSupport::StalledConsole;
using Vl::Tavix3::UI::ConsoleWriter;

namespace {

// The console probe, started with its standard output and error on a console, descriptor 3 on a
// pipe the test reads and its standard input on a pipe the test ends.
class Probe
{
public:
    Probe(const StalledConsole& console, const QByteArray& mode, int lines)
    {
        int status[2] = { -1, -1 };
        int input[2] = { -1, -1 };
        if (::pipe2(status, O_CLOEXEC) != 0 || ::pipe2(input, O_CLOEXEC) != 0)
            return;
        m_status = status[0];
        m_input = input[1];
        const QByteArray consolePath = QFile::encodeName(console.path());
        const QByteArray count = QByteArray::number(lines);
        char* argv[] = { const_cast<char*>(CONSOLE_PROBE), const_cast<char*>(mode.constData()),
            const_cast<char*>(count.constData()), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, consolePath.constData(), O_WRONLY | O_NOCTTY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawn_file_actions_adddup2(&actions, status[1], 3);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(status[1]);
        ::close(input[0]);
    }

    ~Probe()
    {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_status);
        ::close(m_input);
    }

    bool isRunning() const { return m_pid > 0; }

    // Waits until the probe has said the text on descriptor 3.
    bool waitFor(const QByteArray& text, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_said.contains(text)) {
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0)
                return false;
            pollfd ready { m_status, POLLIN, 0 };
            if (::poll(&ready, 1, int(left)) <= 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(m_status, buffer, sizeof(buffer));
            if (got <= 0 && errno != EINTR)
                return false;
            if (got > 0)
                m_said.append(buffer, int(got));
        }
        return true;
    }

    void endInput()
    {
        ::close(m_input);
        m_input = -1;
    }

    // The exit code, once the probe has ended within the time; -1 otherwise.
    int waitForExit(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        int status = 0;
        while (clock.elapsed() < timeoutMs) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_ended = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            QTest::qSleep(10);
        }
        return -1;
    }

    QString said() const { return QString::fromLocal8Bit(m_said); }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = -1;
    int m_input = -1;
    QByteArray m_said;
};

// The numbers of the probe's lines the console took, in their order; the filler that stalled the
// pipe is left out.
QList<int> numbersTaken(const StalledConsole& console)
{
    QList<int> numbers;
    static const QRegularExpression line(QStringLiteral("^\\.*line (\\d+)$"));
    for (const QString& text : QString::fromLocal8Bit(console.text()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            numbers << match.captured(1).toInt();
    }
    return numbers;
}

int droppedLines(const QString& said)
{
    static const QRegularExpression dropped(
        QStringLiteral("^Console output dropped: (\\d+) lines of standard output and error"),
        QRegularExpression::MultilineOption);
    int lines = 0;
    for (QRegularExpressionMatchIterator it = dropped.globalMatch(said); it.hasNext();)
        lines += it.next().captured(1).toInt();
    return lines;
}

} // namespace

// A program that has taken over its console: what any of its threads writes straight to the
// descriptors 1 and 2 (a library, a stack trace) never waits for a console that takes nothing; the
// console gets it once it takes output again, up to what fits in the writer's queue, and what did
// not fit is counted in the program's log. The diagnostic log's handler, in place of Qt's own,
// hands its lines to the console's writer and does not wait either, also without the takeover.
class TestConsole : public QObject
{
    Q_OBJECT

private slots:
    void writesDoNotWaitForTheConsole_data();
    void writesDoNotWaitForTheConsole();
};

void TestConsole::writesDoNotWaitForTheConsole_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<int>("lines");
    QTest::newRow("written straight, all fit") << QByteArray("straight") << 500;
    QTest::newRow("written straight, more than fit") << QByteArray("straight") << 3 * ConsoleWriter::kMaxLines;
    QTest::newRow("logged, all fit") << QByteArray("logged") << 500;
}

void TestConsole::writesDoNotWaitForTheConsole()
{
    QFETCH(QByteArray, mode);
    QFETCH(int, lines);
    StalledConsole console { StalledConsole::UnreadPipe };
    QVERIFY2(console.error().isEmpty(), qPrintable(console.error()));
    console.stall();
    Probe probe(console, mode, lines);
    QVERIFY(probe.isRunning());
    QVERIFY2(probe.waitFor("written\n", 10000), qPrintable(probe.said()));

    console.resume();
    probe.endInput();
    QVERIFY2(probe.waitFor("finished\n", 10000), qPrintable(probe.said()));
    QCOMPARE(probe.waitForExit(10000), 0);

    // The test reads the console on a thread of its own.
    const int dropped = droppedLines(probe.said());
    if (lines <= ConsoleWriter::kMaxLines)
        QCOMPARE(dropped, 0);
    QTRY_COMPARE(numbersTaken(console).size(), lines - dropped);
    const QList<int> taken = numbersTaken(console);
    for (int i = 1; i < taken.size(); ++i)
        QVERIFY2(taken.at(i) > taken.at(i - 1), qPrintable(QString::number(i)));
}

VANTOR_TEST_CLASS(TestConsole)
#include "tst_console.moc"
