#include "app/application.h"
#include "core/stallguard.h"
#include "events/eventslog.h"
#include "testsupport/applicationfixture.h"
#include "testsupport/blockingfolder.h"
#include "testsupport/caughtmessages.h"
#include "testsupport/infobarnotices.h"
#include "testsupport/smalldisk.h"
#include "testsupport/stalledmount.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"
#include "time/datetime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

#include <memory>
#include <optional>

using namespace Vl::Tavix3::UI;

namespace {

const QDateTime kRunStart(QDate(2025, 1, 20), QTime(14, 5, 9));

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

EntityPtr<Event> makeEvent(const QString& id, qint64 ticks = 85984560000000)
{
    auto event = EntityPtr<Event>::create();
    event->id = id;
    event->ticks = ticks;
    event->physicalChannel = 1;
    return event;
}

// The time a folder is given to answer (StallGuard's), shortened until the result goes.
std::shared_ptr<void> shortFolderTime(int ms)
{
    StallGuard::setTimeoutMs(ms);
    return std::shared_ptr<void>(nullptr, [](void*) { StallGuard::setTimeoutMs(StallGuard::kDefaultTimeoutMs); });
}

// Long enough that the retry timer never fires during a test that does not wait for it.
constexpr int kNoRetry = 24 * 3600 * 1000;

// The lines of a burst handed over without waiting, as the log should hold them.
QStringList appendBurst(EventsLog& log, const QString& prefix, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const auto event = makeEvent(prefix + QString::number(i));
        log.append(event);
        lines << EventsLog::recordLine(*event);
    }
    return lines;
}

} // namespace

// The events log: its file, header and record lines, their order, export and delete, and
// what it does when the file cannot be opened or the disk is full.
class TestEventsLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileNameAndHeader();
    void sameSecondAppendsToOneFile();
    void recordLine_data();
    void recordLine();
    void recordsKeepTheOrderOfTheCalls();
    void recordsFromSeveralThreadsStayWhole();
    void pendingRecordsWrittenAtDestruction();
    void unopenableLogIsHarmless();
    void linesWaitForAFolderThatCannotBeWritten_data() { waysBack(); }
    void linesWaitForAFolderThatCannotBeWritten();
    void fullDiskKeepsEveryLineWhole_data() { waysBack(); }
    void fullDiskKeepsEveryLineWhole();
    void linesStillWaitingAtTheEndGoToTheDiagnosticLog();
    void exportHoldsTheLinesThatWait_data();
    void exportHoldsTheLinesThatWait();
    void exportCopiesEveryLog_data();
    void exportCopiesEveryLog();
    void exportReportsFailure();
    void failedExportKeepsTheEarlierCopies();
    void exportFailsWithoutTheWaitingLines_data();
    void exportFailsWithoutTheWaitingLines();
    void exportFailsWhenAnEarlierLogDoesNotFit();
    void exportOntoItselfKeepsTheLog();
    void deleteStartsAFreshFile();
    void folderThatDoesNotAnswerHoldsNobody();
    void lineWaitingOnTheFolderIsToldWhileItWaits();
    void endLeavesTheCloseToAFolderThatStoppedAnswering_data();
    void endLeavesTheCloseToAFolderThatStoppedAnswering();

private:
    // How the lines that waited reach the file once it takes them.
    static void waysBack();
    // A folder the log cannot be opened in (a plain file stands there, which stops even root), or,
    // with a size, the folder of a disk of that many KiB; empty when no such disk can be made here.
    QString unwritableFolder(std::optional<TestSupport::SmallDisk>& disk, int diskKiB = 0);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void TestEventsLog::init()
{
    m_dir = std::make_unique<QTemporaryDir>(TestSupport::testRoot() + QStringLiteral("/eventslog-XXXXXX"));
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->path() + QStringLiteral("/data");
    QVERIFY(QDir().mkpath(m_folder));
}

void TestEventsLog::cleanup() { m_dir.reset(); }

QString TestEventsLog::unwritableFolder(std::optional<TestSupport::SmallDisk>& disk, int diskKiB)
{
    if (diskKiB > 0) {
        disk.emplace(m_dir->path() + QStringLiteral("/disk"), diskKiB);
        return disk->isMounted() ? disk->folder() : QString();
    }
    const QString folder = m_dir->path() + QStringLiteral("/blocked");
    QFile blocker(folder);
    return blocker.open(QIODevice::WriteOnly) ? folder : QString();
}

void TestEventsLog::fileNameAndHeader()
{
    EventsLog log;
    log.open(m_folder, kRunStart);
    QCOMPARE(log.fileName(), m_folder + QStringLiteral("/Events_2025-01-20_14.05.09.log"));
    QCOMPARE(readLines(log.fileName()),
        QStringList { QStringLiteral("Id;BibNumber;PhysicalChannel;Time;Date;IsAuto;IsSkipped;IsScartIn") });
}

void TestEventsLog::sameSecondAppendsToOneFile()
{
    {
        EventsLog first;
        first.open(m_folder, kRunStart);
        first.append(makeEvent(QStringLiteral("a")));
    }
    EventsLog second;
    second.open(m_folder, kRunStart);
    second.append(makeEvent(QStringLiteral("b")));
    second.waitForWritten();
    const QStringList lines = readLines(second.fileName());
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), EventsLog::headerLine());
    QVERIFY(lines.at(1).startsWith(QLatin1String("a;")));
    QCOMPARE(lines.at(2), EventsLog::headerLine());
    QVERIFY(lines.at(3).startsWith(QLatin1String("b;")));
    QCOMPARE(QDir(m_folder).entryList(QDir::Files).size(), 1);
}

void TestEventsLog::recordLine_data()
{
    QTest::addColumn<int>("bib"); // -1: none
    QTest::addColumn<qint64>("channel");
    QTest::addColumn<bool>("isAuto");
    QTest::addColumn<bool>("isSkipped");
    QTest::addColumn<bool>("isScartIn");
    QTest::addColumn<QString>("expected"); // the fields after Id and before Time; and the flags

    QTest::newRow("no bib is written as 0") << -1 << qint64(1) << false << false << false << "0;1|0;0;0";
    QTest::newRow("bib 0") << 0 << qint64(2) << false << true << false << "0;2|0;1;0";
    QTest::newRow("generated start") << 17 << qint64(9) << true << false << false << "17;9|1;0;0";
    QTest::newRow("false start, radio channel") << 123 << qint64(191) << false << false << true << "123;191|0;0;1";
    QTest::newRow("64-bit channel") << 5 << (qint64(1) << 40) << true << true << true << "5;1099511627776|1;1;1";
}

void TestEventsLog::recordLine()
{
    QFETCH(int, bib);
    QFETCH(qint64, channel);
    QFETCH(bool, isAuto);
    QFETCH(bool, isSkipped);
    QFETCH(bool, isScartIn);
    QFETCH(QString, expected);

    Event event;
    event.id = QStringLiteral("0f8c2d55-8f5c-4a79-9d3a-000000000001");
    if (bib >= 0)
        event.bibNumber = bib;
    event.ticks = 85985280000000 + 2266939500; // 30/06/2024 12:35:38.7900
    event.physicalChannel = channel;
    event.isAuto = isAuto;
    event.isSkipped = isSkipped;
    event.isScartIn = isScartIn;

    const QStringList parts = expected.split(QLatin1Char('|'));
    const QString line = event.id + QLatin1Char(';') + parts.at(0) + QLatin1Char(';')
        + DateTime::displayTime(event.ticks) + QLatin1Char(';') + DateTime::displayDate(event.ticks) + QLatin1Char(';')
        + parts.at(1);
    QCOMPARE(EventsLog::recordLine(event), line);
    QVERIFY2(line.contains(QLatin1String(";12:35:38.7900;30/06/2024;")), qPrintable(line));
    QCOMPARE(EventsLog::recordLine(event).count(QLatin1Char(';')), 7);

    EventsLog log;
    log.open(m_folder, kRunStart);
    log.append(EntityPtr<Event>::create(event));
    log.waitForWritten();
    QCOMPARE(readLines(log.fileName()), (QStringList { EventsLog::headerLine(), line }));
}

void TestEventsLog::recordsKeepTheOrderOfTheCalls()
{
    EventsLog log;
    log.open(m_folder, kRunStart);
    QStringList expected { EventsLog::headerLine() };
    for (int i = 0; i < 3000; ++i) {
        const auto event = makeEvent(QStringLiteral("e%1").arg(i, 4, 10, QLatin1Char('0')));
        log.append(event);
        expected << EventsLog::recordLine(*event);
        if (i % 500 == 0)
            QThread::yieldCurrentThread();
    }
    log.waitForWritten();
    QCOMPARE(readLines(log.fileName()), expected);
}

void TestEventsLog::recordsFromSeveralThreadsStayWhole()
{
    EventsLog log;
    log.open(m_folder, kRunStart);
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(QThread::create([&log, t]() {
            for (int i = 0; i < kPerThread; ++i)
                log.append(makeEvent(QStringLiteral("t%1-%2").arg(t).arg(i, 4, 10, QLatin1Char('0'))));
        }));
        threads.back()->start();
    }
    for (auto& thread : threads)
        QVERIFY(thread->wait(30000));
    log.waitForWritten();

    const QStringList lines = readLines(log.fileName());
    QCOMPARE(lines.size(), 1 + kThreads * kPerThread);
    // Each thread's records stay in the order that thread handed them over.
    QVector<int> next(kThreads, 0);
    for (const QString& line : lines.mid(1)) {
        QCOMPARE(line.count(QLatin1Char(';')), 7);
        const QString id = line.section(QLatin1Char(';'), 0, 0);
        const int t = id.mid(1, 1).toInt();
        QCOMPARE(id, QStringLiteral("t%1-%2").arg(t).arg(next[t]++, 4, 10, QLatin1Char('0')));
    }
}

void TestEventsLog::pendingRecordsWrittenAtDestruction()
{
    QString fileName;
    {
        EventsLog log;
        log.open(m_folder, kRunStart);
        fileName = log.fileName();
        for (int i = 0; i < 200; ++i)
            log.append(makeEvent(QString::number(i)));
    }
    const QStringList lines = readLines(fileName);
    QCOMPARE(lines.size(), 201);
    QVERIFY(lines.last().startsWith(QLatin1String("199;")));
}

void TestEventsLog::unopenableLogIsHarmless()
{
    QString fileName;
    {
        EventsLog log;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Events log not opened")));
        log.open(m_folder + QStringLiteral("/missing/folder"), kRunStart);
        fileName = log.fileName();
        log.append(makeEvent(QStringLiteral("x")));
        log.waitForWritten();
        QVERIFY(!QFile::exists(fileName));
        // A line that never found its file is kept in the diagnostic log when the log goes away.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Events log line not written: x;")));
    }
    QVERIFY(!QFile::exists(fileName));
}

void TestEventsLog::waysBack()
{
    QTest::addColumn<bool>("byRetryTimer"); // else by the next line
    QTest::newRow("next line") << false;
    QTest::newRow("retry timer") << true;
}

void TestEventsLog::linesWaitForAFolderThatCannotBeWritten()
{
    QFETCH(bool, byRetryTimer);
    // The operator's info bar.
    TestSupport::ApplicationFixture app(TestSupport::ApplicationFixture::Stage::Constructed);
    QSignalSpy notices(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);

    std::optional<TestSupport::SmallDisk> noDisk;
    const QString folder = unwritableFolder(noDisk);
    QVERIFY(!folder.isEmpty());
    EventsLog log;
    // Only the way under test may write the lines that waited.
    log.setRetryInterval(byRetryTimer ? 10 : kNoRetry);
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^Events log not opened: .*/blocked/Events_")));
    log.open(folder, kRunStart);

    QStringList expected { EventsLog::headerLine() };
    for (int i = 0; i < 3; ++i) {
        const auto event = makeEvent(QStringLiteral("e%1").arg(i));
        log.append(event);
        expected << EventsLog::recordLine(*event);
        log.waitForWritten(); // each line meets the closed file on its own
    }
    // Then a burst, handed over while the writer meets the closed file again and again.
    expected << appendBurst(log, QStringLiteral("burst"), 3000);
    log.waitForWritten();
    QVERIFY(!QFileInfo(log.fileName()).exists());
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("Events log cannot be written"));
    QCOMPARE(notices.at(0).at(2).toString(), QStringLiteral("#d12f2f"));

    // The folder becomes writable: the lines that waited arrive, once each, in order, after the header.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().mkpath(folder));
    if (byRetryTimer) {
        QTRY_COMPARE_WITH_TIMEOUT(readLines(log.fileName()), expected, 20000);
    } else {
        const auto event = makeEvent(QStringLiteral("e3"));
        log.append(event);
        expected << EventsLog::recordLine(*event);
        log.waitForWritten();
        QCOMPARE(readLines(log.fileName()), expected);
    }
    // The operator is told that nothing waits any more.
    QTRY_COMPARE(notices.count(), 2);
    QCOMPARE(notices.at(1).at(0).toString(), QStringLiteral("Events log written again"));
    QCOMPARE(notices.at(1).at(2).toString(), QStringLiteral("#007743"));

    const auto after = makeEvent(QStringLiteral("after"));
    log.append(after);
    expected << EventsLog::recordLine(*after);
    log.waitForWritten();
    QCOMPARE(readLines(log.fileName()), expected);
    QCOMPARE(notices.count(), 2);
}

void TestEventsLog::fullDiskKeepsEveryLineWhole()
{
    QFETCH(bool, byRetryTimer);
    TestSupport::ApplicationFixture app(TestSupport::ApplicationFixture::Stage::Constructed);
    QSignalSpy notices(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    TestSupport::SmallDisk disk(m_dir->path() + QStringLiteral("/disk"), 64);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.error()));

    EventsLog log;
    log.setRetryInterval(byRetryTimer ? 10 : kNoRetry);
    log.open(disk.folder(), kRunStart);
    // The disk is full but for what is left in the log's last block: some lines fit, one only in
    // part.
    QVERIFY(disk.fill());
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(QStringLiteral("^Events log not written: .*/Events_2025-01-20_14.05.09.log \\(")));
    QStringList expected = QStringList { EventsLog::headerLine() } + appendBurst(log, QStringLiteral("full"), 1000);
    log.waitForWritten();

    // The file holds whole lines only, the first ones in order; the others wait.
    const QStringList taken = readLines(log.fileName());
    QVERIFY2(taken.size() > 1 && taken.size() < expected.size(), qPrintable(QString::number(taken.size())));
    QCOMPARE(taken, expected.mid(0, taken.size()));
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("Events log cannot be written"));
    QCOMPARE(notices.at(0).at(2).toString(), QStringLiteral("#d12f2f"));

    // Space comes back: every line that waited arrives once, in order, whole.
    QVERIFY(disk.makeRoom());
    if (byRetryTimer) {
        QTRY_COMPARE_WITH_TIMEOUT(readLines(log.fileName()), expected, 20000);
    } else {
        expected << appendBurst(log, QStringLiteral("next"), 1);
        log.waitForWritten();
        QCOMPARE(readLines(log.fileName()), expected);
    }
    QTRY_COMPARE(notices.count(), 2);
    QCOMPARE(notices.at(1).at(0).toString(), QStringLiteral("Events log written again"));
    QCOMPARE(notices.at(1).at(2).toString(), QStringLiteral("#007743"));
}

void TestEventsLog::linesStillWaitingAtTheEndGoToTheDiagnosticLog()
{
    TestSupport::SmallDisk disk(m_dir->path() + QStringLiteral("/disk"), 64);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.error()));

    QString fileName;
    QStringList expected { EventsLog::headerLine() };
    QStringList warnings;
    {
        const TestSupport::CaughtMessages caught(QtWarningMsg);
        {
            EventsLog log;
            log.setRetryInterval(kNoRetry);
            log.open(disk.folder(), kRunStart);
            fileName = log.fileName();
            QVERIFY(disk.fill());
            expected << appendBurst(log, QStringLiteral("end"), 1000);
        }
        warnings = caught.texts();
    }

    // What the disk took, then each line it did not take, whole and in order, in the
    // diagnostic log: every line once.
    const QStringList taken = readLines(fileName);
    QVERIFY(taken.size() < expected.size());
    const QString prefix = QStringLiteral("Events log line not written: ");
    QStringList told;
    for (const QString& warning : qAsConst(warnings)) {
        if (warning.startsWith(prefix))
            told << warning.mid(prefix.size());
    }
    QCOMPARE(taken + told, expected);
}

void TestEventsLog::exportHoldsTheLinesThatWait_data()
{
    QTest::addColumn<bool>("fullDisk"); // else a folder in which the log cannot be opened
    QTest::newRow("log cannot be opened") << false;
    QTest::newRow("full disk") << true;
}

void TestEventsLog::exportHoldsTheLinesThatWait()
{
    QFETCH(bool, fullDisk);
    std::optional<TestSupport::SmallDisk> disk;
    const QString folder = unwritableFolder(disk, fullDisk ? 64 : 0);
    if (folder.isEmpty() && disk)
        QSKIP(qPrintable(disk->error()));
    QVERIFY(!folder.isEmpty());

    EventsLog log;
    log.setRetryInterval(kNoRetry);
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(
            fullDisk ? QStringLiteral("^Events log not written: ") : QStringLiteral("^Events log not opened: ")));
    log.open(folder, kRunStart);
    if (fullDisk)
        QVERIFY(disk->fill());
    QStringList expected = QStringList { EventsLog::headerLine() } + appendBurst(log, QStringLiteral("wait"), 1000);
    log.waitForWritten();
    QVERIFY(readLines(log.fileName()).size() < expected.size());

    // The copy of this run's file holds every event of the run; a second export replaces it.
    const QString target = m_dir->path() + QStringLiteral("/export");
    QVERIFY(QDir().mkpath(target));
    const QString copy = target + QStringLiteral("/Events_2025-01-20_14.05.09.log");
    QVERIFY(log.exportTo(target));
    QCOMPARE(readLines(copy), expected);
    QVERIFY(log.exportTo(QUrl::fromLocalFile(target).toString()));
    QCOMPARE(readLines(copy), expected);

    // The lines still wait for the log itself, and reach it once it takes them.
    if (fullDisk) {
        QVERIFY(disk->makeRoom());
    } else {
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
    }
    expected << appendBurst(log, QStringLiteral("after"), 1);
    log.waitForWritten();
    QCOMPARE(readLines(log.fileName()), expected);
}

void TestEventsLog::exportCopiesEveryLog_data()
{
    QTest::addColumn<bool>("asUrl");
    QTest::newRow("folder path") << false;
    QTest::newRow("file URL") << true;
}

void TestEventsLog::exportCopiesEveryLog()
{
    QFETCH(bool, asUrl);
    // An older run's log, and a stale copy of it at the target that must be replaced.
    const QString older = m_folder + QStringLiteral("/Events_2025-01-19_08.00.00.log");
    {
        QFile file(older);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write("older run\n");
    }
    const QString target = m_dir->path() + QStringLiteral("/export");
    QVERIFY(QDir().mkpath(target));
    {
        QFile stale(target + QStringLiteral("/Events_2025-01-19_08.00.00.log"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
    }

    EventsLog log;
    log.open(m_folder, kRunStart);
    log.append(makeEvent(QStringLiteral("before")));
    const QString where = asUrl ? QUrl::fromLocalFile(target).toString() : target;
    QVERIFY(log.exportTo(where));

    const QString copied = target + QStringLiteral("/Events_2025-01-20_14.05.09.log");
    QCOMPARE(readLines(copied), readLines(log.fileName()));
    QCOMPARE(readLines(copied).size(), 2); // the record queued before the export is in the copy
    QCOMPARE(readLines(target + QStringLiteral("/Events_2025-01-19_08.00.00.log")), QStringList { "older run" });

    // Recording goes on in the same file.
    log.append(makeEvent(QStringLiteral("after")));
    log.waitForWritten();
    const QStringList lines = readLines(log.fileName());
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.last().startsWith(QLatin1String("after;")));
}

void TestEventsLog::exportReportsFailure()
{
    EventsLog log;
    log.open(m_folder, kRunStart);
    QVERIFY(!log.exportTo(m_dir->path() + QStringLiteral("/no/such/folder")));
    QVERIFY(!log.exportTo(QString()));
    // The log is still open and recording after a failed export.
    log.append(makeEvent(QStringLiteral("still")));
    log.waitForWritten();
    QCOMPARE(readLines(log.fileName()).size(), 2);
}

void TestEventsLog::failedExportKeepsTheEarlierCopies()
{
    TestSupport::SmallDisk stick(m_dir->path() + QStringLiteral("/stick"), 64);
    if (!stick.isMounted())
        QSKIP(qPrintable(stick.error()));
    {
        QFile older(m_folder + QStringLiteral("/Events_2025-01-19_08.00.00.log"));
        QVERIFY(older.open(QIODevice::WriteOnly | QIODevice::Text));
        older.write("older run\n");
    }
    EventsLog log;
    log.open(m_folder, kRunStart);
    appendBurst(log, QStringLiteral("first"), 3);
    QVERIFY(log.exportTo(stick.folder()));
    const QString runCopy = stick.folder() + QStringLiteral("/Events_2025-01-20_14.05.09.log");
    const QString olderCopy = stick.folder() + QStringLiteral("/Events_2025-01-19_08.00.00.log");
    const QStringList firstRun = readLines(runCopy);
    QCOMPARE(firstRun.size(), 4);
    QCOMPARE(readLines(olderCopy), QStringList { "older run" });

    // The stick is full at the next export, which needs more room than the first copies take:
    // both copies stay as the first export left them, and no piece of a new copy is left beside them.
    appendBurst(log, QStringLiteral("more"), 300);
    log.waitForWritten();
    QVERIFY(stick.fill());
    QVERIFY(!log.exportTo(stick.folder()));
    QCOMPARE(readLines(runCopy), firstRun);
    QCOMPARE(readLines(olderCopy), QStringList { "older run" });
    QCOMPARE(QDir(stick.folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
        (QStringList { "Events_2025-01-19_08.00.00.log", "Events_2025-01-20_14.05.09.log", "filler" }));

    // Room again: the next export replaces the copy with the whole log.
    QVERIFY(stick.makeRoom());
    QVERIFY(log.exportTo(stick.folder()));
    QCOMPARE(readLines(runCopy), readLines(log.fileName()));
    QCOMPARE(readLines(runCopy).size(), 304);
}

void TestEventsLog::exportFailsWithoutTheWaitingLines_data()
{
    QTest::addColumn<bool>("logOpens"); // else a plain file stands where the log's folder should be
    QTest::addColumn<bool>("intoLogFolder"); // else onto a stick too small for the lines that wait
    QTest::newRow("full disk, into the log folder itself") << true << true;
    QTest::newRow("full disk, onto a stick too small for them") << true << false;
    QTest::newRow("log never opened, onto a stick too small for them") << false << false;
}

void TestEventsLog::exportFailsWithoutTheWaitingLines()
{
    QFETCH(bool, logOpens);
    QFETCH(bool, intoLogFolder);
    std::optional<TestSupport::SmallDisk> disk;
    const QString folder = unwritableFolder(disk, logOpens ? 256 : 0);
    if (folder.isEmpty() && disk)
        QSKIP(qPrintable(disk->error()));
    QVERIFY(!folder.isEmpty());
    EventsLog log;
    log.setRetryInterval(kNoRetry);
    if (logOpens) {
        log.open(folder, kRunStart);
        QVERIFY(disk->fill());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Events log not written: ")));
    } else {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Events log not opened: ")));
        log.open(folder, kRunStart);
    }
    // About 130 KB of lines wait, twice what the stick holds.
    QStringList expected = QStringList { EventsLog::headerLine() } + appendBurst(log, QStringLiteral("wait"), 3000);
    log.waitForWritten();
    const QStringList inTheLog = readLines(log.fileName());
    QVERIFY(inTheLog.size() < expected.size());

    std::optional<TestSupport::SmallDisk> stick;
    QString target = folder;
    if (!intoLogFolder) {
        stick.emplace(m_dir->path() + QStringLiteral("/stick"), 64);
        if (!stick->isMounted())
            QSKIP(qPrintable(stick->error()));
        target = stick->folder();
    }
    QVERIFY(!log.exportTo(target));
    if (intoLogFolder)
        QCOMPARE(readLines(log.fileName()), inTheLog);
    else
        QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());

    // Nothing is lost: the lines still wait for the log and reach it once it has room.
    if (logOpens) {
        QVERIFY(disk->makeRoom());
    } else {
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
    }
    expected << appendBurst(log, QStringLiteral("after"), 1);
    log.waitForWritten();
    QCOMPARE(readLines(log.fileName()), expected);
}

// An earlier run's log that the stick cannot take fails the export, though this run's copy is made.
void TestEventsLog::exportFailsWhenAnEarlierLogDoesNotFit()
{
    TestSupport::SmallDisk stick(m_dir->path() + QStringLiteral("/stick"), 64);
    if (!stick.isMounted())
        QSKIP(qPrintable(stick.error()));
    const QString olderName = QStringLiteral("Events_2025-01-19_08.00.00.log");
    {
        QFile older(m_folder + QLatin1Char('/') + olderName);
        QVERIFY(older.open(QIODevice::WriteOnly | QIODevice::Text));
        QVERIFY(older.write(QByteArray(100 * 1024, 'x') + '\n') > 0);
    }
    EventsLog log;
    log.open(m_folder, kRunStart);
    appendBurst(log, QStringLiteral("run"), 3);
    log.waitForWritten();

    QVERIFY(!log.exportTo(stick.folder()));
    QCOMPARE(QDir(stick.folder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
        QStringList { "Events_2025-01-20_14.05.09.log" });
    QCOMPARE(readLines(stick.folder() + QStringLiteral("/Events_2025-01-20_14.05.09.log")), readLines(log.fileName()));
}

void TestEventsLog::exportOntoItselfKeepsTheLog()
{
    EventsLog log;
    log.open(m_folder, kRunStart);
    log.append(makeEvent(QStringLiteral("kept")));
    QVERIFY(log.exportTo(QUrl::fromLocalFile(m_folder).toString()));
    QVERIFY(log.exportTo(m_folder + QStringLiteral("/.")));
    log.append(makeEvent(QStringLiteral("next")));
    log.waitForWritten();
    const QStringList lines = readLines(log.fileName());
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(1).startsWith(QLatin1String("kept;")));
}

void TestEventsLog::deleteStartsAFreshFile()
{
    const QString older = m_folder + QStringLiteral("/Events_2025-01-19_08.00.00.log");
    QFile file(older);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString other = m_folder + QStringLiteral("/Vantor.log");
    QFile keep(other);
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();

    EventsLog log;
    log.open(m_folder, kRunStart);
    log.append(makeEvent(QStringLiteral("gone")));
    log.removeAll();
    log.append(makeEvent(QStringLiteral("one")));
    log.waitForWritten();

    QVERIFY(!QFile::exists(older));
    QVERIFY(QFile::exists(other));
    const QStringList lines = readLines(log.fileName());
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), EventsLog::headerLine());
    QVERIFY(lines.at(1).startsWith(QLatin1String("one;")));
}

void TestEventsLog::folderThatDoesNotAnswerHoldsNobody()
{
    // The events log's folder stops answering (a data folder on a network mount whose server went
    // away): only the writer waits on it. Opening the log, a removal and the end of a log wait for it
    // at most the folder's time, events are handed over at once, and the operator is told once. Once
    // the folder answers again, the events that waited are written, in their order, and the operator
    // hears of it.
    constexpr int kFolderMs = 500;
    TestSupport::ApplicationFixture app(TestSupport::ApplicationFixture::Stage::Constructed);
    QSignalSpy notices(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    const QString folder = m_dir->path() + QStringLiteral("/stalled");
    auto mount = std::make_unique<TestSupport::StalledMount>(folder);
    if (!mount->isMounted())
        QSKIP(qPrintable(QStringLiteral("no folder that does not answer: ") + mount->error()));
    TestSupport::StalledMount* stalled = mount.get();
    const std::shared_ptr<void> restore = shortFolderTime(kFolderMs);
    TestSupport::Watchdog watchdog(20000, [stalled]() { stalled->release(); });

    EventsLog log;
    log.setRetryInterval(kNoRetry);
    QElapsedTimer clock;
    clock.start();
    log.open(folder, kRunStart);
    const qint64 openMs = clock.restart();
    const bool failingAfterOpen = log.isFailing();
    QStringList expected { EventsLog::headerLine() };
    expected << appendBurst(log, QStringLiteral("e"), 100);
    const qint64 appendMs = clock.restart();
    const bool removed = log.removeAll();
    const qint64 removeMs = clock.restart();
    const int stallNotices = TestSupport::noticesOf(notices, QStringLiteral("Events log cannot be written"));
    qint64 endMs = 0;
    {
        EventsLog ending;
        ending.open(folder, kRunStart.addSecs(1));
        ending.append(makeEvent(QStringLiteral("lost")));
        clock.restart();
    }
    endMs = clock.elapsed();
    const bool heldNobody = !watchdog.fired();

    // The folder answers again: what waited there ends (with an error), and the folder is as it was.
    stalled->release();
    mount.reset();
    const auto after = makeEvent(QStringLiteral("after"));
    log.append(after);
    expected << EventsLog::recordLine(*after);
    const bool writtenAgain = QTest::qWaitFor([&log]() { return !log.isFailing(); }, 10000);
    log.waitForWritten();
    EventsLog::writerPool()->waitForDone(10000);

    QVERIFY2(heldNobody, "a caller waited on the folder until the test let it answer");
    QVERIFY2(openMs < kFolderMs + 1500, qPrintable(QStringLiteral("%1 ms").arg(openMs)));
    QVERIFY(failingAfterOpen);
    QVERIFY2(appendMs < 500, qPrintable(QStringLiteral("%1 ms").arg(appendMs)));
    QVERIFY(!removed);
    QVERIFY2(removeMs < kFolderMs + 1500, qPrintable(QStringLiteral("%1 ms").arg(removeMs)));
    QVERIFY2(endMs < kFolderMs + 1500, qPrintable(QStringLiteral("%1 ms").arg(endMs)));
    QCOMPARE(stallNotices, 1);
    QVERIFY(writtenAgain);
    QCOMPARE(readLines(log.fileName()), expected);
    // The operator hears that the log is written again. A write that is slow once the folder answers
    // (a busy machine) is told of as a wait, and its end again, once more.
    QTRY_VERIFY(TestSupport::noticesOf(notices, QStringLiteral("Events log written again")) >= 1);
}

void TestEventsLog::lineWaitingOnTheFolderIsToldWhileItWaits()
{
    // The events log's folder stops answering during a run while no line is written, and a start
    // comes some seconds later (a data folder on a network mount whose server went away): the writer
    // waits on the folder with that line, and no event comes after it. Once it has waited the
    // folder's time the operator is told, while the line still waits; once the folder answers, the
    // line is written and the operator hears of it.
    constexpr int kFolderMs = 500;
    TestSupport::ApplicationFixture app(TestSupport::ApplicationFixture::Stage::Constructed);
    QSignalSpy notices(app->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    TestSupport::BlockingFolder folder(m_dir->path() + QStringLiteral("/blocking"));
    if (!folder.isMounted())
        QSKIP(qPrintable(QStringLiteral("no folder that stops answering: ") + folder.error()));
    const std::shared_ptr<void> restore = shortFolderTime(kFolderMs);
    TestSupport::Watchdog watchdog(20000, [&folder]() { folder.release(); });
    const TestSupport::CaughtMessages caught(QtWarningMsg);

    EventsLog log;
    log.setRetryInterval(kNoRetry);
    log.open(folder.folder(), kRunStart);
    folder.block();
    const QStringList expected = QStringList { EventsLog::headerLine() } + appendBurst(log, QStringLiteral("start"), 1);
    const bool told = QTest::qWaitFor(
        [&notices] { return TestSupport::noticesOf(notices, QStringLiteral("Events log cannot be written")) > 0; },
        10000);
    const bool lineWaited = folder.holdsACall() && log.isFailing();
    const QStringList warnings = caught.texts();
    folder.release();
    const bool writtenAgain = QTest::qWaitFor(
        [&notices] { return TestSupport::noticesOf(notices, QStringLiteral("Events log written again")) > 0; }, 10000);
    log.waitForWritten();

    QVERIFY2(!watchdog.fired(), "the operator was told only once the test let the folder answer");
    QVERIFY(told);
    QVERIFY(lineWaited);
    QCOMPARE(warnings
                 .filter(QStringLiteral("Events log not written: %1 does not answer within %2 ms")
                             .arg(log.fileName())
                             .arg(kFolderMs))
                 .size(),
        1);
    QVERIFY(writtenAgain);
    QVERIFY(!log.isFailing());
    QCOMPARE(readLines(log.fileName()), expected);
    QCOMPARE(TestSupport::noticesOf(notices, QStringLiteral("Events log cannot be written")), 1);
}

void TestEventsLog::endLeavesTheCloseToAFolderThatStoppedAnswering_data()
{
    QTest::addColumn<bool>("lineWaits"); // else the writer is idle, the file open
    QTest::newRow("nothing to write") << false;
    QTest::newRow("a line on its way") << true;
}

void TestEventsLog::endLeavesTheCloseToAFolderThatStoppedAnswering()
{
    // The events log's folder stops answering while the log is open (a data folder on a network
    // mount whose server went away), and Vantor closes: the end of the log, which closes the file
    // (a close waits for the folder too), waits for it at most the folder's time. A line that had
    // not reached the file by then is in the diagnostic log. Once the folder answers, the writer
    // closes the file, with every line it took in it.
    QFETCH(bool, lineWaits);
    constexpr int kFolderMs = 500;
    TestSupport::BlockingFolder folder(m_dir->path() + QStringLiteral("/blocking"));
    if (!folder.isMounted())
        QSKIP(qPrintable(QStringLiteral("no folder that stops answering: ") + folder.error()));
    const std::shared_ptr<void> restore = shortFolderTime(kFolderMs);
    TestSupport::Watchdog watchdog(20000, [&folder]() { folder.release(); });

    QStringList expected { EventsLog::headerLine() };
    QString fileName;
    qint64 endMs = 0;
    QStringList warnings;
    {
        const TestSupport::CaughtMessages caught(QtWarningMsg);
        auto log = std::make_unique<EventsLog>();
        log->open(folder.folder(), kRunStart);
        fileName = log->fileName();
        expected << appendBurst(*log, QStringLiteral("before"), 1);
        log->waitForWritten();
        folder.block();
        if (lineWaits) {
            expected << appendBurst(*log, QStringLiteral("last"), 1);
            QTRY_VERIFY(folder.holdsACall());
        }
        QElapsedTimer clock;
        clock.start();
        log.reset();
        endMs = clock.elapsed();
        warnings = caught.texts();
    }
    const bool heldNobody = !watchdog.fired();
    const bool closeWaits = folder.holdsACall();
    folder.release();
    EventsLog::writerPool()->waitForDone(10000);

    QVERIFY2(heldNobody, "the end of the log waited on the folder until the test let it answer");
    QVERIFY2(endMs < kFolderMs + 1500, qPrintable(QStringLiteral("%1 ms").arg(endMs)));
    QVERIFY(closeWaits);
    QCOMPARE(warnings.filter(QStringLiteral("Events log not closed: ")).size(), 1);
    QCOMPARE(warnings.filter(QStringLiteral("Events log line not written: ")),
        lineWaits ? QStringList { QStringLiteral("Events log line not written: ") + expected.last() } : QStringList());
    QCOMPARE(readLines(fileName), expected);
}

VANTOR_TEST_CLASS(TestEventsLog)
#include "tst_eventslog.moc"
