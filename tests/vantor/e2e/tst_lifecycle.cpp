#include "core/consolewriter.h"
#include "core/logfilewriter.h"
#include "remoteclient.h"
#include "testsupport/stalledconsole.h"
#include "testsupport/stalledmount.h"
#include "testsupport/testmain.h"
#include "testsupport/unwritablefile.h"
#include "testsupport/watchdog.h"
#include "vantorprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpSocket>
#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace {

const QString kAlpineId = QStringLiteral("FB5BC35B-EAF3-4E19-BB64-F5387B230522");

// Sends a request with an identifier and waits at most timeoutMs for its acknowledgement and, when
// answers is given, for a message after it for which answers holds; true when they came.
bool answeredWithin(RemoteClient& client, const QString& section, const QJsonObject& data, const QString& id,
    const std::function<bool(const QByteArray&)>& answers, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    client.send(RemoteClient::frame(section, { data }, id));
    const QByteArray idText = "\"ID\":\"" + id.toUtf8() + "\"";
    if (client.waitForMessage([&idText](const QByteArray& m) { return m.contains(idText); }, timeoutMs).isEmpty())
        return false;
    return !answers || !client.waitForMessage(answers, int(qMax<qint64>(0, timeoutMs - clock.elapsed()))).isEmpty();
}

} // namespace

// The real program: it starts in an empty home, writes its diagnostic log and settings,
// survives SIGTERM as the device does, starts with settings it cannot store, keeps answering
// through a storm of SIGINTs, after the reader of its console has gone and while its console
// takes no output, a killed run leaves its unclean exit recorded, and a fatal signal leaves its
// name and trace in the log.
class TestLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void startsLogsAndPersists();
    void startsWithSettingsThatCannotBeStored();
    void keepsAnsweringThroughASigintStorm();
    void outlivesTheReaderOfItsConsole();
    void keepsAnsweringWhileItsConsoleTakesNothing_data();
    void keepsAnsweringWhileItsConsoleTakesNothing();
    void startsAndAnswersWhileItsDataFolderDoesNotAnswer();
    void fatalSignalIsRecordedInTheLog();
};

void TestLifecycle::startsLogsAndPersists()
{
    QFile::remove(VantorProcess::logPath()); // the lines of this run only
    VantorProcess vantor;
    QVERIFY2(vantor.start(), qPrintable(vantor.output()));
    QVERIFY(vantor.log().contains(QStringLiteral("|init||Version: 1.2.34")));
    QVERIFY(QFile::exists(VantorProcess::settingsPath()));
    {
        QSettings settings(VantorProcess::settingsPath(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("ApplicationCorrectlyClosed")).toBool(), false);
        QCOMPARE(settings.value(QStringLiteral("Version")).toString(), QStringLiteral("1.2.34"));
    }

    vantor.signal(SIGTERM);
    QVERIFY(vantor.waitForLog(QStringLiteral("|SIGTERM")));
    QTest::qWait(200);
    QVERIFY(vantor.isRunning());

    vantor.kill();
    QSettings settings(VantorProcess::settingsPath(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("ApplicationCorrectlyClosed")).toBool(), false);
}

// A folder stands where the settings file should be. What the start-up cannot store is said in
// the diagnostic log, from the first write on; the version cannot be stored either, so the log
// is not cleared as for a new version: the record an earlier run left there stays.
void TestLifecycle::startsWithSettingsThatCannotBeStored()
{
    QFile::remove(VantorProcess::settingsPath());
    QVERIFY(QDir().mkpath(VantorProcess::dataPath()));
    const QByteArray earlier = "DEBUG|2025-01-20 10:00:00.000|handleFault||SIGSEGV\n"
                               "DEBUG|2025-01-20 10:00:00.000|handleFault||0# 0x4c61b in /opt/Vantor+0x4c61b\n";
    {
        QFile log(VantorProcess::logPath());
        QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(log.write(earlier), qint64(earlier.size()));
    }
    TestSupport::UnwritableFile unwritable(VantorProcess::settingsPath());
    QVERIFY(unwritable.isInPlace());

    VantorProcess vantor;
    QVERIFY2(vantor.start(), qPrintable(vantor.output()));
    const QString log = vantor.log();
    QVERIFY2(log.startsWith(QString::fromUtf8(earlier)), qPrintable(log));
    const QRegularExpression notStored(
        QStringLiteral("^WARN\\|[-0-9 :.]{23}\\|reportWrite\\|\\|Settings not stored: ApplicationCorrectlyClosed "
                       "cannot be written to .*/Velmora/Vantor\\.conf$"),
        QRegularExpression::MultilineOption);
    QVERIFY2(log.contains(notStored), qPrintable(log));
    vantor.kill();
}

// Signals interrupt whatever Vantor's threads do at that moment (allocating, logging, answering
// clients); none of it may be left waiting.
void TestLifecycle::keepsAnsweringThroughASigintStorm()
{
    constexpr int kSignals = 1500;
    VantorProcess vantor;
    QVERIFY2(vantor.start(), qPrintable(vantor.output()));
    RemoteClient client;
    QVERIFY(client.connectToServer()); // the server is listening

    std::atomic<bool> stop { false };
    std::atomic<int> answers { 0 };
    // A client that keeps a few requests outstanding the whole time.
    auto flood = [&stop, &answers]() {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, 21967);
        if (!socket.waitForConnected(5000))
            return;
        const QByteArray request = RemoteClient::frame(QStringLiteral("GetVersionNumber"));
        while (!stop) {
            socket.write(request + request + request);
            socket.waitForBytesWritten(100);
            if (socket.waitForReadyRead(100))
                answers += socket.readAll().count('\x02');
        }
    };
    std::thread first(flood);
    std::thread second(flood);
    for (int i = 0; i < kSignals && vantor.isRunning(); ++i) {
        vantor.signal(SIGINT);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop = true;
    first.join();
    second.join();
    QVERIFY(answers > 0);

    QVERIFY(vantor.isRunning());
    // This client has heard the flood's answers too; it looks for the answers to its own request.
    client.send(
        RemoteClient::frame(QStringLiteral("GetVersionNumber"), { QJsonObject() }, QStringLiteral("after-storm")));
    QVERIFY(
        !client
             .waitForMessage([](const QByteArray& message) { return message.contains("\"ID\":\"after-storm\""); }, 20000)
             .isEmpty());
    QVERIFY(!client
                 .waitForMessage(
                     [](const QByteArray& message) { return message.contains("\"VersionNumber\":\"1.2.34\""); }, 20000)
                 .isEmpty());
    QVERIFY(vantor.waitForLog(QStringLiteral("|SIGINT")));
}

// Started as "Vantor | tee file": once tee has ended, every line Vantor writes to its console
// goes nowhere. The SIGINT's log line and trace are such lines; Vantor logs the signal and goes on,
// and says once in the log that its console has ended.
void TestLifecycle::outlivesTheReaderOfItsConsole()
{
    QFile::remove(VantorProcess::logPath()); // the lines of this run only
    QProcess reader;
    reader.setStandardOutputFile(QProcess::nullDevice());
    VantorProcess vantor;
    vantor.pipeConsoleTo(reader);
    QVERIFY(vantor.start());
    reader.start(QStringLiteral("cat"), QStringList());
    QVERIFY(reader.waitForStarted());
    RemoteClient client;
    QVERIFY(client.connectToServer());

    reader.kill();
    QVERIFY(reader.waitForFinished());
    vantor.signal(SIGINT);

    QVERIFY2(vantor.waitForLog(QStringLiteral("|readSignals||SIGINT\n")), qPrintable(vantor.log()));
    client.send(RemoteClient::frame(QStringLiteral("GetVersionNumber"), { QJsonObject() }, QStringLiteral("after")));
    QVERIFY(
        !client
             .waitForMessage([](const QByteArray& message) { return message.contains("\"VersionNumber\":\"1.2.34\""); })
             .isEmpty());
    QVERIFY(vantor.isRunning());
    const QString ended
        = QStringLiteral("|report||Console output ends: standard output and error cannot be written (Broken pipe)\n");
    QVERIFY2(vantor.waitForLog(ended), qPrintable(vantor.log()));
    vantor.signal(SIGINT);
    QTRY_COMPARE(vantor.log().count(QStringLiteral("|readSignals||SIGINT\n")), 2);
    QCOMPARE(vantor.log().count(ended), 1);
}

void TestLifecycle::keepsAnsweringWhileItsConsoleTakesNothing_data()
{
    QTest::addColumn<int>("console");
    QTest::newRow("terminal paused") << int(TestSupport::StalledConsole::PausedTerminal);
    QTest::newRow("pipe of 4 KiB nobody reads") << int(TestSupport::StalledConsole::UnreadPipe);
}

// Started on a terminal that is then paused (Ctrl-S), or with its output in a pipe whose reader
// stays but reads no more ("Vantor | less"): during a run, with the GUI thread logging a line for
// each of a storm of signals and writing their traces, clients are answered and can stop the run.
// The diagnostic log keeps every line; it says how many lines the console did not take, and the
// console, once it takes output again, hears that too.
void TestLifecycle::keepsAnsweringWhileItsConsoleTakesNothing()
{
    QFETCH(int, console);
    constexpr int kSignals = 1200; // more lines than wait for a console
    constexpr int kAnswerMs = 5000;
    TestSupport::StalledConsole stalled { TestSupport::StalledConsole::Kind(console) };
    QVERIFY2(stalled.error().isEmpty(), qPrintable(stalled.error()));
    QFile::remove(VantorProcess::logPath()); // the lines of this run only
    VantorProcess vantor;
    vantor.consoleToFile(stalled.path());
    QVERIFY2(vantor.start(), qPrintable(vantor.log()));
    RemoteClient client;
    QVERIFY(client.connectToServer());
    QTRY_VERIFY(stalled.text().contains("Version: 1.2.34")); // the console took output until now
    stalled.stall();

    // A MANUAL start, now: the run's tones are logged (the tests' tone output).
    const std::function<bool(const QByteArray&)> acknowledged;
    QVERIFY(answeredWithin(client, QStringLiteral("SetStartSequence"),
        QJsonObject { { "SequenceId", kAlpineId }, { "SequenceMode", 0 } }, QStringLiteral("start"), acknowledged,
        kAnswerMs));
    for (int i = 0; i < kSignals; ++i)
        QVERIFY2(vantor.signalAndWait(SIGINT), qPrintable(QString::number(i)));
    QVERIFY(answeredWithin(
        client, QStringLiteral("GetSettings"), QJsonObject(), QStringLiteral("settings"),
        [](const QByteArray& m) { return m.contains("\"Section\":\"GetSettings\",\"Type\":\"Sema\""); }, kAnswerMs));
    QVERIFY2(vantor.waitForLog(QStringLiteral("|play||Tone 2000 Hz, 300 ms\n")), qPrintable(vantor.log()));
    QVERIFY(answeredWithin(
        client, QStringLiteral("SetStopSequence"), QJsonObject(), QStringLiteral("stop"), acknowledged, kAnswerMs));
    QVERIFY(answeredWithin(
        client, QStringLiteral("GetStatus"), QJsonObject(), QStringLiteral("status"),
        [](const QByteArray& m) { return m.contains("\"IsActive\":false"); }, kAnswerMs));

    // Every signal has its line in the log, although the console took none of them.
    QTRY_COMPARE_WITH_TIMEOUT(vantor.log().count(QStringLiteral("|readSignals||SIGINT\n")), kSignals, 20000);
    QVERIFY(!stalled.text().contains("SIGINT"));

    stalled.resume();
    // Counted at the first drop and again once the console has taken what waited: at least the
    // lines that found no room.
    const auto droppedLines = [&vantor]() {
        static const QRegularExpression dropped(
            QStringLiteral("^WARN\\|[-0-9 :.]{23}\\|report\\|\\|Console output dropped: (\\d+) lines of standard "
                           "output and error \\(the console took no more\\)$"),
            QRegularExpression::MultilineOption);
        int lines = 0;
        for (QRegularExpressionMatchIterator it = dropped.globalMatch(vantor.log()); it.hasNext();)
            lines += it.next().captured(1).toInt();
        return lines;
    };
    QTRY_VERIFY_WITH_TIMEOUT(droppedLines() >= kSignals - Vl::Tavix3::UI::ConsoleWriter::kMaxLines, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(stalled.text().contains("Console output dropped: "), 10000);
    QVERIFY(vantor.isRunning());
}

// Vantor starts with its data folder on a network mount whose server went away: its diagnostic log,
// its events log, the internal memory and the USB folder are there, and nothing there answers. It
// starts all the same, within the bounded waits for each, and answers its clients; the console,
// which takes every line, says what does not answer.
void TestLifecycle::startsAndAnswersWhileItsDataFolderDoesNotAnswer()
{
    TestSupport::StalledMount mount(VantorProcess::dataPath());
    if (!mount.isMounted())
        QSKIP(qPrintable(QStringLiteral("no folder that does not answer: ") + mount.error()));
    // A start that waited on the folder ends once it answers (with an error), and is seen to have waited.
    TestSupport::Watchdog answer(60000, [&mount] { mount.release(); });
    VantorProcess vantor;
    QVERIFY(vantor.launch());
    RemoteClient client;
    const bool connected = client.connectToServer(40000);
    const QList<QJsonObject> answers
        = connected ? client.exchange(RemoteClient::frame(QStringLiteral("GetSettings"))) : QList<QJsonObject>();
    QString console;
    const auto told = [&vantor, &console](const QString& text) {
        return QTest::qWaitFor([&]() { return (console += vantor.output()).contains(text); }, 10000);
    };
    const bool logTold = told(QStringLiteral("Diagnostic log %1 does not answer within %2 ms")
                                  .arg(VantorProcess::logPath())
                                  .arg(Vl::Tavix3::UI::LogFileWriter::kAnswerMs));
    const bool eventsTold = told(QStringLiteral("Events log not written: %1/Events_").arg(VantorProcess::dataPath()));
    const bool stillRunning = vantor.isRunning();
    mount.release();
    vantor.kill();

    QVERIFY2(!answer.fired(), "the start waited on the data folder until the test let it answer");
    QVERIFY(connected);
    QVERIFY(!answers.isEmpty());
    QVERIFY2(logTold, qPrintable(console));
    QVERIFY2(eventsTold, qPrintable(console));
    QVERIFY(stillRunning);
}

// The log of a first start is removed once the start-up has seen the new version and then
// written anew: the record still reaches the file, after the program's last lines.
void TestLifecycle::fatalSignalIsRecordedInTheLog()
{
    QFile::remove(VantorProcess::settingsPath()); // a first start, in a home other tests used
    QFile::remove(VantorProcess::logPath());
    VantorProcess vantor;
    QVERIFY2(vantor.start(), qPrintable(vantor.output()));
    vantor.signal(SIGSEGV);
    QTRY_VERIFY_WITH_TIMEOUT(!vantor.isRunning(), 20000);
    QVERIFY(vantor.crashed());
    const QStringList lines = vantor.log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int record = lines.indexOf(QRegularExpression(QStringLiteral("^DEBUG\\|[-0-9 :.]{23}\\|handleFault\\|\\|SIGSEGV$")));
    QVERIFY2(record > 0, qPrintable(vantor.log()));
    QVERIFY2(lines.at(0).contains(QStringLiteral("Version: 1.2.34")), qPrintable(lines.at(0)));
    // The kernel gives a signal sent to the process to any of its threads: the trace is that
    // thread's, its frames in files of the program or its libraries (code made at run time has none).
    const QRegularExpression frame(QStringLiteral(
        "^DEBUG\\|[-0-9 :.]{23}\\|handleFault\\|\\|(\\d+)# 0x[0-9a-f]+(?: in (.+)\\+0x[0-9a-f]+)?$"));
    int inModules = 0;
    for (int i = record + 1; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = frame.match(lines.at(i));
        QVERIFY2(match.hasMatch(), qPrintable(lines.at(i)));
        QCOMPARE(match.captured(1).toInt(), i - record - 1);
        if (!match.captured(2).isEmpty()) {
            QVERIFY2(QFileInfo(match.captured(2)).isFile(), qPrintable(lines.at(i)));
            ++inModules;
        }
    }
    QVERIFY2(inModules > 0, qPrintable(vantor.log()));
}

VANTOR_TEST_CLASS(TestLifecycle)
#include "tst_lifecycle.moc"
