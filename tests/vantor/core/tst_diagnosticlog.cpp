#include "app/application.h"
#include "core/diagnosticlog.h"
#include "core/logfilewriter.h"
#include "testsupport/applicationfixture.h"
#include "testsupport/smalldisk.h"
#include "testsupport/stallingfile.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <atomic>

using TestSupport::ApplicationFixture;
using Vl::Tavix3::UI::DiagnosticLog;
using Vl::Tavix3::UI::LogFileWriter;

namespace {

std::atomic<int> s_previousCalls{0};
QMutex s_previousMutex;
QStringList s_previousMessages;

void previousHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    ++s_previousCalls;
    QMutexLocker locker(&s_previousMutex);
    s_previousMessages << message;
}

// What the handler installed before it was given, from the first message that contains the text on.
QStringList previousMessagesFrom(const QString& text)
{
    QMutexLocker locker(&s_previousMutex);
    for (int i = 0; i < s_previousMessages.size(); ++i) {
        if (s_previousMessages.at(i).contains(text))
            return s_previousMessages.mid(i);
    }
    return {};
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// The diagnostic log: its line format, the chaining to the handler installed before it, the
// switch that turns the file off, and whole lines from concurrent threads and on a full disk.
class TestDiagnosticLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fields_data();
    void fields();
    void lineFormat();
    void chainsAndWritesTheFile();
    void disabledFileStillCollectsWarnings();
    void concurrentLinesStayWhole();
    void fullDiskLeavesOnlyWholeLines();
    void fileThatDoesNotAnswerHoldsNoThreadForLong();

private:
    QString m_logFile;
};

void TestDiagnosticLog::initTestCase()
{
    // Installed once per process: the previous handler is the one in place at that moment.
    // Test classes run in name order, so no application object has installed it yet.
    QVERIFY(!DiagnosticLog::isInstalled());
    qInstallMessageHandler(previousHandler);
    DiagnosticLog::install();
    DiagnosticLog::install();  // a second call does nothing
    m_logFile = TestSupport::testRoot() + QStringLiteral("/Vantor.log");
}

void TestDiagnosticLog::init()
{
    QFile::remove(m_logFile);
    qApp->setProperty("LOGFILE", m_logFile);
    qApp->setProperty("LOGFILE_ENABLED", true);
}

void TestDiagnosticLog::fields_data()
{
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("entity");
    QTest::newRow("member") << "void __thiscall Vl::Tavix3::UI::Application::aboutToQuit(void)" << "aboutToQuit" << "";
    QTest::newRow("gcc member") << "void Vl::Tavix3::UI::Application::aboutToQuit()" << "aboutToQuit" << "";
    QTest::newRow("template") << "int Vl::X::load<QString>(const QString&)" << "load" << "";
    QTest::newRow("entity") << "void Vl::Entities::Runner::start(int)" << "start" << "Runner";
    QTest::newRow("no match") << "weird" << "weird" << "";
    QTest::newRow("none") << "" << "" << "";
}

void TestDiagnosticLog::fields()
{
    QFETCH(QString, signature);
    QTEST(DiagnosticLog::functionField(signature), "function");
    QTEST(DiagnosticLog::entityField(signature), "entity");
}

void TestDiagnosticLog::lineFormat()
{
    const QDateTime when(QDate(2025, 1, 20), QTime(14, 5, 9, 7));
    QCOMPARE(DiagnosticLog::formatLine(QtWarningMsg, when, "void A::b::run(int)", "text"),
             QStringLiteral("WARN|2025-01-20 14:05:09.007|run||text"));
    QCOMPARE(DiagnosticLog::formatLine(QtInfoMsg, when, QString(), "x"), QStringLiteral("DEBUG|2025-01-20 14:05:09.007|||x"));
    QCOMPARE(DiagnosticLog::formatLine(QtCriticalMsg, when, QString(), "x").left(6), QStringLiteral("ERROR|"));
    QCOMPARE(DiagnosticLog::formatLogStringEntry(QTime(14, 5, 9, 7), "void A::run()", "boom"),
             QStringLiteral("14.05.09.007 run: boom\n"));
}

void TestDiagnosticLog::chainsAndWritesTheFile()
{
    const int before = s_previousCalls;
    qDebug() << "hello";
    QCOMPARE(s_previousCalls.load(), before + 1);
    const QStringList lines = readLines(m_logFile);
    QCOMPARE(lines.size(), 1);
    const QRegularExpression shape(
        QStringLiteral("^DEBUG\\|\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\|chainsAndWritesTheFile\\|\\|hello$"));
    QVERIFY2(shape.match(lines.first()).hasMatch(), qPrintable(lines.first()));
}

void TestDiagnosticLog::disabledFileStillCollectsWarnings()
{
    ApplicationFixture app;
    QFile::remove(m_logFile);
    qApp->setProperty("LOGFILE_ENABLED", false);
    app->setLogString(QString());
    qDebug() << "not collected";
    qWarning() << "collected";
    QVERIFY(!QFile::exists(m_logFile));
    const QRegularExpression entry(
        QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3} disabledFileStillCollectsWarnings: collected\\n$"));
    QVERIFY2(entry.match(app->logString()).hasMatch(), qPrintable(app->logString()));
}

void TestDiagnosticLog::concurrentLinesStayWhole()
{
    const int perThread = 200;
    QList<QThread*> threads;
    for (int t = 0; t < 4; ++t) {
        threads << QThread::create([t]() {
            for (int i = 0; i < perThread; ++i)
                qDebug().noquote() << QStringLiteral("thread%1-line%2-").arg(t).arg(i) + QString(40, QLatin1Char('x'));
        });
        threads.last()->start();
    }
    for (QThread* thread : threads) {
        QVERIFY(thread->wait(20000));
        delete thread;
    }
    const QStringList lines = readLines(m_logFile);
    QCOMPARE(lines.size(), 4 * perThread);
    for (const QString& line : lines)
        QVERIFY2(line.count(QLatin1Char('|')) == 4 && line.endsWith(QString(40, QLatin1Char('x'))), qPrintable(line));
}

void TestDiagnosticLog::fullDiskLeavesOnlyWholeLines()
{
    TestSupport::SmallDisk disk(TestSupport::testRoot() + QStringLiteral("/disk"), 64);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.error()));
    const QString logFile = disk.folder() + QStringLiteral("/Vantor.log");
    qApp->setProperty("LOGFILE", logFile);
    const QString tail(40, QLatin1Char('x'));
    qDebug().noquote() << QStringLiteral("before-") + tail;
    // Full but for what is left in the log's last block: some messages fit, one only in part.
    QVERIFY(disk.fill());
    const int before = s_previousCalls;
    for (int i = 0; i < 300; ++i)
        qDebug().noquote() << QStringLiteral("full%1-").arg(i) + tail;
    // The console still has every message.
    QCOMPARE(s_previousCalls.load(), before + 300);
    QVERIFY(disk.makeRoom());
    qDebug().noquote() << QStringLiteral("after-") + tail;
    qApp->setProperty("LOGFILE", m_logFile);

    // Whole lines only, in order: the first, those the disk took, the one after.
    const QStringList lines = readLines(logFile);
    QVERIFY2(lines.size() > 2 && lines.size() < 302, qPrintable(QString::number(lines.size())));
    for (int i = 0; i < lines.size(); ++i) {
        const QString text = i == 0 ? QStringLiteral("before")
            : i == lines.size() - 1 ? QStringLiteral("after")
                                    : QStringLiteral("full%1").arg(i - 1);
        const QRegularExpression shape(QStringLiteral("^DEBUG\\|\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\|"
                                                      "fullDiskLeavesOnlyWholeLines\\|\\|%1-x{40}$")
                                           .arg(text));
        QVERIFY2(shape.match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
    }
}

void TestDiagnosticLog::fileThatDoesNotAnswerHoldsNoThreadForLong()
{
    // The log file stops answering (a data folder on a network mount whose server went away): the
    // first line held up waits for it at most the answer time, and no later line holds the thread
    // that logs it; the console has every line. Once the file answers, the lines that waited are
    // written, in their order, and the log says so.
    constexpr int kThreads = 4;
    constexpr int kPerThread = 50;
    const QString logFile = TestSupport::testRoot() + QStringLiteral("/stalled/Vantor.log");
    TestSupport::StallingFile stalled(logFile, TestSupport::StallingFile::Opener::Writes);
    QVERIFY(stalled.isInPlace());
    TestSupport::Watchdog answer(20000, TestSupport::Watchdog::AtEnd::Rescue, [&stalled] { stalled.answer(); });
    qApp->setProperty("LOGFILE", logFile);
    const int consoleBefore = s_previousCalls;

    QElapsedTimer clock;
    clock.start();
    qDebug() << "first";
    const qint64 firstMs = clock.restart();
    QList<QThread*> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads << QThread::create([t]() {
            for (int i = 0; i < kPerThread; ++i)
                qDebug().noquote() << QStringLiteral("thread%1-line%2").arg(t).arg(i);
        });
        threads.last()->start();
    }
    for (QThread* thread : threads) {
        QVERIFY(thread->wait(20000));
        delete thread;
    }
    const qint64 restMs = clock.elapsed();
    const int consoleLines = s_previousCalls - consoleBefore;
    answer.rescueNow();
    // What the file takes is read as it comes: a pipe holds only so much.
    QByteArray taken;
    const bool answersAgain = QTest::qWaitFor(
        [&] {
            taken += stalled.takeWritten();
            return LogFileWriter::isAnswering();
        },
        10000);
    qDebug() << "after";
    taken += stalled.takeWritten();
    const QStringList reports = previousMessagesFrom(QStringLiteral("Diagnostic log %1 does not answer").arg(logFile));
    const QStringList written = QString::fromUtf8(taken).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    qApp->setProperty("LOGFILE", m_logFile);

    QVERIFY2(!answer.fired(), "a line waited for the file until the test let it answer");
    QVERIFY2(firstMs < LogFileWriter::kAnswerMs + 1500, qPrintable(QStringLiteral("%1 ms").arg(firstMs)));
    QVERIFY2(restMs < 1500, qPrintable(QStringLiteral("%1 ms").arg(restMs)));
    QVERIFY(consoleLines >= 1 + kThreads * kPerThread);
    QVERIFY(answersAgain);
    QVERIFY2(!reports.isEmpty()
            && reports.first().endsWith(QStringLiteral("within %1 ms: its lines wait in memory and "
                                                       "are written once it answers")
                                            .arg(LogFileWriter::kAnswerMs)),
        qPrintable(reports.join(QLatin1Char('\n'))));
    QVERIFY2(reports.filter(QStringLiteral("Diagnostic log %1 answers again").arg(logFile)).size() == 1,
        qPrintable(reports.join(QLatin1Char('\n'))));

    // Every line, once and whole, each thread's in its order: the first, the report it led to, the
    // threads' lines, the last line and the report that came with it.
    QVERIFY2(written.size() == 4 + kThreads * kPerThread, qPrintable(written.join(QLatin1Char('\n'))));
    QVERIFY2(written.at(0).endsWith(QStringLiteral("||first")), qPrintable(written.at(0)));
    QVERIFY2(written.at(1).startsWith(QStringLiteral("WARN|")) && written.at(1).endsWith(reports.first()),
        qPrintable(written.at(1)));
    QVERIFY2(
        written.at(written.size() - 2).endsWith(QStringLiteral("||after")), qPrintable(written.at(written.size() - 2)));
    QVERIFY2(written.last().contains(QStringLiteral("|Diagnostic log %1 answers again").arg(logFile)),
        qPrintable(written.last()));
    for (int t = 0; t < kThreads; ++t) {
        const QStringList own = written.filter(QStringLiteral("||thread%1-line").arg(t));
        QCOMPARE(own.size(), kPerThread);
        for (int i = 0; i < kPerThread; ++i)
            QVERIFY2(own.at(i).endsWith(QStringLiteral("||thread%1-line%2").arg(t).arg(i)), qPrintable(own.at(i)));
    }
}

VANTOR_TEST_CLASS(TestDiagnosticLog)
#include "tst_diagnosticlog.moc"
