/*
 * Tests the application object together with its event worker and events log. The worker is either
 * fed inputs directly on the test thread, so signals arrive before the call returns, or started on
 * its own thread through the application's restart, suspend, resume and close calls. The log
 * writes in the background, so the tests wait for it before reading the file, and the exports that
 * copy it report through the info bar signal with the text first and the colour third. init()
 * gives each test a fresh directory and application set as the shared one, and cleanup() closes
 * the worker and drops both.
 */
#include "app/application.h"
#include "app/startup.h"
#include "core/diagnosticlog.h"
#include "core/orvaneenum.h"
#include "core/sharedapplication.h"
#include "core/utils.h"
#include "events/eventslogexport.h"
#include "events/handleevents.h"
#include "testsupport/smalldisk.h"
#include "testsupport/stallingfile.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <memory>
#include <optional>

using namespace Vl::Tavix3::UI;

namespace {
// Base tick value the inputs are offset from; expected ticks are written relative to it.
constexpr qint64 T = 85984560000000;

// An input with no event id whose event type field carries the channel number, so a test picks the
// channel by passing 3 or 5.
TuMessages::EventInput makeInput(int channel, qint64 ticks, TuMessages::EventEdgeType edge)
{
    TuMessages::EventInput input;
    input.set_eventid(EVENT_ID_NONE);
    input.set_ticks(ticks);
    input.set_type(static_cast<TuMessages::EventType>(channel));
    input.set_edge(edge);
    return input;
}
} // namespace

// The event worker inside the application object: the signals it publishes on, the shared
// flags, the Bluetooth list, the worker's life cycle and the events log behind the application.
class TestApplicationEvents : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void publishesOnTheApplication();
    void captureClearsTheApplicationFlag();
    void btConnectionsLiveInTheApplication();
    void workerLifeCycle();
    void generatorReachesTheEngineSignal();
    void eventRecordsReachTheLog();
    void refusedDeletionKeepsTheLogs();
    void exportSaysDoneOnlyWhenEverythingWasCopied();
    void exportSaysDoneWithTheLinesThatWait_data();
    void exportSaysDoneWithTheLinesThatWait();
    void unwritableLogAtStartIsToldInTheScreensLanguage();
    void stalledExportDoesNotHoldTheScreens();
    void unopenedLogIsKeptInTheDiagnosticLogOfANewVersion();

private:
    // A new temporary directory per test, removed in cleanup() after the application that writes
    // into it is gone.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Also installed as the shared application, which is how workers and log code find it.
    QSharedPointer<Application> m_application;
};

void TestApplicationEvents::init()
{
    m_dir = std::make_unique<QTemporaryDir>(TestSupport::testRoot() + QStringLiteral("/app-XXXXXX"));
    QVERIFY(m_dir->isValid());
    // The data path lies inside the test's own directory, so the events log of one test never
    // meets another's.
    m_application = QSharedPointer<Application>::create(nullptr, nullptr, m_dir->path(), nullptr);
    setSharedApplication(m_application);
}

void TestApplicationEvents::cleanup()
{
    if (m_application) {
        // Closing is set first: restartHandleEventsThread() starts no worker while closing, as
        // workerLifeCycle() shows, so none can appear after the close.
        m_application->setIsClosing(true);
        m_application->closeHandleEventsThread();
    }
    // The shared reference is dropped before the test's own, so the application object is
    // destroyed at the next line.
    resetSharedApplication();
    m_application.reset();
    m_dir.reset();
}

void TestApplicationEvents::publishesOnTheApplication()
{
    // The worker is not moved to a thread here: calling it directly emits eventReceived before the
    // call returns, so the spy counts at once.
    HandleEvents worker;
    QSignalSpy spy(m_application.data(), &Application::eventReceived);
    worker.eventInputReceived(makeInput(3, T + 7, TuMessages::EDGE_FALLING));
    worker.eventInputReceived(makeInput(3, T + 100, TuMessages::EDGE_RISING));
    QCOMPARE(spy.count(), 2);
    const auto falling = spy.at(0).at(0).value<EntityPtr<Event>>();
    QVERIFY(falling);
    QCOMPARE(falling->physicalChannel, qint64(3));
    // The falling edge given at T + 7 is published with ticks T + 5, two lower than its input.
    QCOMPARE(falling->ticks, T + 5);
    // The second signal argument is the edge: true for the falling input, false for the rising
    // one.
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    QCOMPARE(spy.at(1).at(1).toBool(), false);

    // Without the application object inputs are dropped.
    resetSharedApplication();
    // With no shared application the worker has nowhere to publish, and the count stays at 2.
    worker.eventInputReceived(makeInput(3, T + 100000, TuMessages::EDGE_FALLING));
    QCOMPARE(spy.count(), 2);
}

void TestApplicationEvents::captureClearsTheApplicationFlag()
{
    HandleEvents worker;
    QSignalSpy events(m_application.data(), &Application::eventReceived);
    QSignalSpy synchro(m_application.data(), &Application::synchroEvent);
    QSignalSpy flag(m_application.data(), &Application::isCheckSynchroChanged);
    // With the check flag set, the next falling edge is captured as a synchronisation instead of
    // being published as an event.
    m_application->setIsCheckSynchro(true);
    worker.eventInputReceived(makeInput(5, T + 3, TuMessages::EDGE_FALLING));
    QCOMPARE(synchro.count(), 1);
    QCOMPARE(synchro.at(0).at(0).toUInt(), 5u);
    // Unlike a published event, the capture keeps the input's ticks exactly as given.
    QCOMPARE(synchro.at(0).at(1).toLongLong(), T + 3);
    QVERIFY(!m_application->isCheckSynchro());
    // Two changes: setIsCheckSynchro(true), then the capture clearing the flag.
    QCOMPARE(flag.count(), 2); // set, then cleared by the capture
    QCOMPARE(events.count(), 0);

    // A second request is a second capture; without a request the edge is an event.
    m_application->setIsTestSynchro(true);
    worker.eventInputReceived(makeInput(5, T + 100003, TuMessages::EDGE_FALLING));
    QVERIFY(!m_application->isTestSynchro());
    // No flag is set now, so this edge goes to eventReceived: two captures and one event.
    worker.eventInputReceived(makeInput(5, T + 200003, TuMessages::EDGE_FALLING));
    QCOMPARE(synchro.count(), 2);
    QCOMPARE(events.count(), 1);

    // takeIsCheckSynchro() returns the flag and clears it, so a second take after one set gives
    // false.
    QVERIFY(!m_application->takeIsCheckSynchro());
    m_application->setIsCheckSynchro(true);
    QVERIFY(m_application->takeIsCheckSynchro());
    QVERIFY(!m_application->takeIsCheckSynchro());
}

void TestApplicationEvents::btConnectionsLiveInTheApplication()
{
    HandleEvents worker;
    TuMessages::EventBTConnect message;
    message.set_eventid(1);
    message.set_ticks(T);
    message.set_device_address("00:11:22:33:44:55");
    worker.onEventBTConnectReceived(message);
    // The same device sent twice still leaves a single entry.
    worker.onEventBTConnectReceived(message);
    // The list is read under the application's own mutex, the one that guards it against the
    // worker.
    QMutexLocker locker(&m_application->btConnectionsMutex());
    QCOMPARE(m_application->btConnections().size(), 1);
    QCOMPARE(m_application->btConnections().at(0).connectTicks, T);
}

void TestApplicationEvents::workerLifeCycle()
{
    // Suspend and resume without a worker do nothing.
    m_application->suspendEventsThread();
    m_application->resumeEventsThread();
    QVERIFY(!m_application->handleEvents());

    m_application->restartHandleEventsThread();
    HandleEvents* worker = m_application->handleEvents();
    QVERIFY(worker);
    // The worker lives on its own thread, named so it can be found.
    QCOMPARE(worker->thread()->objectName(), QStringLiteral("HandleEvents thread"));

    // A running worker is never replaced.
    m_application->restartHandleEventsThread();
    QCOMPARE(m_application->handleEvents(), worker);

    m_application->suspendEventsThread();
    QVERIFY(worker->isPaused());
    m_application->resumeEventsThread();
    QVERIFY(!worker->isPaused());

    // After closing, suspend, resume and a second close find no worker and do nothing.
    m_application->closeHandleEventsThread();
    QVERIFY(!m_application->handleEvents());
    m_application->suspendEventsThread();
    m_application->resumeEventsThread();
    m_application->closeHandleEventsThread();

    m_application->restartHandleEventsThread();
    QVERIFY(m_application->handleEvents());
    m_application->closeHandleEventsThread();

    // No new worker while the program closes.
    m_application->setIsClosing(true);
    m_application->restartHandleEventsThread();
    QVERIFY(!m_application->handleEvents());
}

void TestApplicationEvents::generatorReachesTheEngineSignal()
{
    QList<QPair<EntityPtr<Event>, bool>> received;
    // Queued, so the lambda runs on the test thread when the wait inside the retry loop processes
    // events.
    connect(
        m_application.data(), &Application::eventReceived, this,
        [&received](const QVariant& event, bool isFalling) {
            received.append({ event.value<EntityPtr<Event>>(), isFalling });
        },
        Qt::QueuedConnection);
    m_application->restartHandleEventsThread();
    QVERIFY(m_application->handleEvents());

    // The worker connects to the generator when its thread has started.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&]() {
            m_application->eventGenerator()->generateEvent(EventGenerator::EVT_GEN_TYPE_START_KEY, false);
            QTest::qWait(20);
            return !received.isEmpty();
        }(),
        5000);
    // The start key arrives as channel 5 and not as a falling edge.
    QCOMPARE(received.first().first->physicalChannel, qint64(5));
    QCOMPARE(received.first().second, false);
}

void TestApplicationEvents::eventRecordsReachTheLog()
{
    auto event = EntityPtr<Event>::create();
    // Ticks chosen so the time and date columns of the record are known in advance.
    event->ticks = 85985280000000 + 2266939500; // 30/06/2024 12:35:38.7900
    event->physicalChannel = 9;
    event->isAuto = true;
    m_application->writeEventRecord(event);
    // The date follows the date format in force when the record is handed over.
    m_application->setDateFormat(OrvaneEnum::DATE_FORMAT_MM_DD_YYYY);
    m_application->writeEventRecord(event);
    // Writing happens in the background; without this wait the file could still lack the records.
    m_application->eventsLog().waitForWritten();
    QFile file(m_application->eventsLog().fileName());
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The header line plus the two records.
    QCOMPARE(lines.size(), 3);
    // The columns are the id, 0, the channel, the time, the date, 1 for an automatic event, then 0
    // and 0.
    QCOMPARE(lines.at(1), event->id + QStringLiteral(";0;9;12:35:38.7900;30/06/2024;1;0;0"));
    QCOMPARE(lines.at(2), event->id + QStringLiteral(";0;9;12:35:38.7900;06/30/2024;1;0;0"));
}

void TestApplicationEvents::refusedDeletionKeepsTheLogs()
{
    const QString fileName = m_application->eventsLog().fileName();
    auto event = EntityPtr<Event>::create();
    m_application->writeEventRecord(event);

    QString askedTitle;
    // The handler stands in for the dialog: it records the title asked about and refuses.
    m_application->setConfirmationHandler([&askedTitle](const QString& title) {
        askedTitle = title;
        return false;
    });
    m_application->deleteLogFiles();
    QCOMPARE(askedTitle, QStringLiteral("Delete log files"));
    m_application->writeEventRecord(EntityPtr<Event>::create());
    m_application->eventsLog().waitForWritten();
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Header and both records remain, three newlines, so the refusal deleted nothing.
    QCOMPARE(QString::fromLocal8Bit(file.readAll()).count(QLatin1Char('\n')), 3);
    file.close();

    m_application->setConfirmationHandler([](const QString&) { return true; });
    m_application->deleteLogFiles();
    m_application->eventsLog().waitForWritten();
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Once confirmed, only the header line is left in the file.
    QCOMPARE(QString::fromLocal8Bit(file.readAll()).count(QLatin1Char('\n')), 1);
}

void TestApplicationEvents::exportSaysDoneOnlyWhenEverythingWasCopied()
{
    QSignalSpy info(m_application->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    const QString target = m_dir->path() + QStringLiteral("/export");
    QVERIFY(QDir().mkpath(target));
    // The target is given as a file URL; the failing export below passes a plain path, and the
    // test with the stalled stick shows plain paths also export.
    m_application->exportLogFiles(QUrl::fromLocalFile(target).toString());
    // The export runs in the background, so the report is polled for.
    QTRY_COMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(0).toString(), QStringLiteral("DONE!"));
    // Argument 0 is the text shown and argument 2 its colour; this one is the green of success.
    QCOMPARE(info.at(0).at(2).toString(), QStringLiteral("#007743"));
    QVERIFY(QFile::exists(target + QLatin1Char('/') + QFileInfo(m_application->eventsLog().fileName()).fileName()));

    m_application->exportLogFiles(m_dir->path() + QStringLiteral("/missing"));
    QTRY_COMPARE(info.count(), 2);
    QCOMPARE(info.at(1).at(0).toString(), QStringLiteral("Export failed"));
    // A failure is shown in the colour of failures, not in the green of success.
    QCOMPARE(info.at(1).at(2).toString(), QStringLiteral("#d12f2f"));
}

void TestApplicationEvents::exportSaysDoneWithTheLinesThatWait_data()
{
    // True puts the data folder on a small disk that is then filled; false puts a plain file where
    // the folder should be.
    QTest::addColumn<bool>("fullDisk"); // else a data folder in which the log cannot be opened
    QTest::newRow("log cannot be opened") << false;
    QTest::newRow("full disk") << true;
}

void TestApplicationEvents::exportSaysDoneWithTheLinesThatWait()
{
    QFETCH(bool, fullDisk);
    // Drops the application init() made, so a new one can be built on the prepared data path.
    cleanup();
    m_dir = std::make_unique<QTemporaryDir>(TestSupport::testRoot() + QStringLiteral("/app-XXXXXX"));
    const QString dataPath = m_dir->path() + QStringLiteral("/data");
    std::optional<TestSupport::SmallDisk> disk;
    if (fullDisk) {
        disk.emplace(dataPath, 64);
        // A disk that cannot be mounted here skips the test and reports why.
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->error()));
    } else {
        QFile blocker(dataPath);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // Expected before the application is created, because creating it is what logs the
        // warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Events log not opened: ")));
    }
    m_application = QSharedPointer<Application>::create(nullptr, nullptr, dataPath, nullptr);
    setSharedApplication(m_application);
    // The notice of a log that did not open waits for the screens, which init() would let listen.
    Utils::showHeldInfoMessages();
    if (fullDisk) {
        // Filled only after the application has opened its log, so the log opens and the writes
        // that follow fail.
        QVERIFY(disk->fill());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Events log not written: ")));
    }
    QStringList expected { EventsLog::headerLine() };
    // 500 records on channels 1 to 4, each line also added to the expected export.
    for (int i = 0; i < 500; ++i) {
        auto event = EntityPtr<Event>::create();
        event->physicalChannel = 1 + i % 4;
        m_application->writeEventRecord(event);
        expected << EventsLog::recordLine(*event);
    }
    m_application->eventsLog().waitForWritten();

    QSignalSpy info(m_application->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    const QString target = m_dir->path() + QStringLiteral("/export");
    QVERIFY(QDir().mkpath(target));
    m_application->exportLogFiles(QUrl::fromLocalFile(target).toString());
    QTRY_VERIFY(!info.isEmpty());
    QCOMPARE(info.last().at(0).toString(), QStringLiteral("DONE!"));
    QCOMPARE(info.last().at(2).toString(), QStringLiteral("#007743"));
    QFile copy(target + QLatin1Char('/') + QFileInfo(m_application->eventsLog().fileName()).fileName());
    QVERIFY(copy.open(QIODevice::ReadOnly | QIODevice::Text));
    // The export has the header and all 500 records, including the lines the log itself could not
    // write.
    QCOMPARE(QString::fromLocal8Bit(copy.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);

    // Room again: the log itself takes the lines, and the operator hears of it.
    if (fullDisk) {
        QVERIFY(disk->makeRoom());
    } else {
        QVERIFY(QFile::remove(dataPath));
        QVERIFY(QDir().mkpath(dataPath));
    }
    m_application->writeEventRecord(EntityPtr<Event>::create());
    m_application->eventsLog().waitForWritten();
    // The last info message now reports the log written again.
    QCOMPARE(info.last().at(0).toString(), QStringLiteral("Events log written again"));
    resetSharedApplication();
    m_application.reset();
    // The disk is released only after the application, the last user of its files, is gone.
    disk.reset();
    cleanup();
}

void TestApplicationEvents::unwritableLogAtStartIsToldInTheScreensLanguage()
{
    // Drops init()'s application, so the settings below are in place before a new one is built.
    cleanup();
    initResources();
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmora"), QStringLiteral("Vantor"));
    // The screens' language comes from these settings; removing it again at the end keeps it from
    // other tests.
    store.setValue("CurrentLanguage", int(OrvaneEnum::LANGUAGE_DEU));
    store.setValue("Version", "1.2.34");
    store.sync();
    m_dir = std::make_unique<QTemporaryDir>(TestSupport::testRoot() + QStringLiteral("/app-XXXXXX"));
    // A plain file where the data folder should be: the log of this run cannot be opened.
    const QString dataPath = m_dir->path() + QStringLiteral("/data");
    {
        QFile blocker(dataPath);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Events log not opened: ")));
    m_application = QSharedPointer<Application>::create(nullptr, nullptr, dataPath, nullptr);
    setSharedApplication(m_application);
    QSignalSpy info(m_application->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    // Building the application shows nothing yet: the notice is held.
    QCOMPARE(info.count(), 0);
    // The notice waits for the screens, and comes in the language they show.
    m_application->init();
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(0).toString(), QStringLiteral("Ereignislog nicht schreibbar"));
    QCOMPARE(info.at(0).at(2).toString(), QStringLiteral("#d12f2f"));

    store.remove("CurrentLanguage");
    store.sync();
    // The log never opened, so this write is expected to warn.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Events log line not written")));
    m_application->writeEventRecord(EntityPtr<Event>::create());
    m_application->eventsLog().waitForWritten();
    cleanup();
}

namespace {

// The whole file, or an empty array when it cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestApplicationEvents::stalledExportDoesNotHoldTheScreens()
{
    QSignalSpy info(m_application->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    QSignalSpy wait(m_application.data(), &Application::waitPleaseChanged);
    const QString stick = m_dir->path() + QStringLiteral("/stick");
    QVERIFY(QDir().mkpath(stick));
    m_application->writeEventRecord(EntityPtr<Event>::create());
    m_application->exportLogFiles(stick);
    QTRY_COMPARE(info.count(), 1);
    QCOMPARE(info.at(0).at(0).toString(), QStringLiteral("DONE!"));
    const QString copy = stick + QLatin1Char('/') + QFileInfo(m_application->eventsLog().fileName()).fileName();
    const QByteArray goodCopy = readAll(copy);
    // Header and one record.
    QCOMPARE(goodCopy.count('\n'), 2);

    // The stick stops answering: the next copy waits in its first file call (opening the file the
    // copy is written to first).
    const QString temporary = EventsLogExport::temporaryName(copy);
    // Opens of the export's temporary file for writing stall until answer() is called; the
    // finished copy keeps its own name, so the earlier copy is left alone.
    const TestSupport::StallingFile stalled(temporary, TestSupport::StallingFile::Opener::Writes);
    QVERIFY(stalled.isInPlace());
    // A test stuck on the stick itself is let go, to fail instead of hanging.
    const TestSupport::Watchdog watchdog(20000, [&stalled]() { stalled.answer(); });
    // An export stalled for 300 ms is given up and reported as failed.
    m_application->eventsLogExporter().setStallTimeout(300);
    m_application->writeEventRecord(EntityPtr<Event>::create());
    QElapsedTimer held;
    held.start();
    m_application->exportLogFiles(stick);
    // A second press behind it.
    m_application->exportLogFiles(stick);
    // Both calls return within 5 seconds although the copy is stalled, and the wait flag is
    // raised.
    QVERIFY2(held.elapsed() < 5000, qPrintable(QStringLiteral("held for %1 ms").arg(held.elapsed())));
    QCOMPARE(wait.last().at(0).toBool(), true);

    // Both are reported while the copy still waits, and the wait message ends.
    QTRY_COMPARE_WITH_TIMEOUT(info.count(), 3, 15000);
    for (int i = 1; i < 3; ++i) {
        QCOMPARE(info.at(i).at(0).toString(), QStringLiteral("Export failed"));
        QCOMPARE(info.at(i).at(2).toString(), QStringLiteral("#d12f2f"));
    }
    QCOMPARE(wait.last().at(0).toBool(), false);
    // The temporary file still exists because the stalled call has not returned.
    QVERIFY(QFileInfo(temporary).exists());

    // The stick answers again: the cancelled export stops, the export behind it does not begin,
    // and the earlier copy is whole with nothing left beside it.
    stalled.answer();
    // Both checks, because the stalled file could still be a link after the file it points to is
    // gone.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo(temporary).exists() && !QFileInfo(temporary).isSymLink(), 15000);
    // A short grace period so a wrongly started second export would have time to show itself
    // below.
    QTest::qWait(200);
    QCOMPARE(readAll(copy), goodCopy);
    QCOMPARE(
        QDir(stick).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList { QFileInfo(copy).fileName() });
    // Still three reports, so the export queued behind the cancelled one never ran.
    QCOMPARE(info.count(), 3);

    // The next export copies the log as it now stands.
    m_application->exportLogFiles(stick);
    QTRY_COMPARE(info.count(), 4);
    QCOMPARE(info.at(3).at(0).toString(), QStringLiteral("DONE!"));
    // Header and the two records written so far.
    QCOMPARE(readAll(copy).count('\n'), 3);
}

void TestApplicationEvents::unopenedLogIsKeptInTheDiagnosticLogOfANewVersion()
{
    cleanup();
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmora"), QStringLiteral("Vantor"));
    // A stored version that the running program treats as a previous one, so its start clears the
    // old diagnostic log.
    store.setValue("Version", "1.0.0");
    store.sync();
    m_dir = std::make_unique<QTemporaryDir>(TestSupport::testRoot() + QStringLiteral("/app-XXXXXX"));
    const QString logFile = m_dir->path() + QStringLiteral("/Vantor.log");
    {
        QFile log(logFile);
        QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Text));
        // A line of the previous version that the start must clear.
        log.write("DEBUG|2025-01-20 10:00:00.000|main||a line of the previous version\n");
    }
    // A plain file where the data folder should be: the log of this run cannot be opened.
    const QString dataPath = m_dir->path() + QStringLiteral("/data");
    {
        QFile blocker(dataPath);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // The application's log settings are saved here and restored once the application exists, so
    // later tests see them unchanged.
    const QVariant previousFile = qApp->property("LOGFILE");
    const QVariant previousEnabled = qApp->property("LOGFILE_ENABLED");
    qApp->setProperty("LOGFILE", logFile);
    qApp->setProperty("LOGFILE_ENABLED", true);
    // Diagnostic output now goes to the test's log file, where the application's warning can be
    // read back.
    DiagnosticLog::install();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Events log not opened: ")));
    m_application = QSharedPointer<Application>::create(nullptr, nullptr, dataPath, nullptr);
    setSharedApplication(m_application);
    qApp->setProperty("LOGFILE_ENABLED", previousEnabled);
    qApp->setProperty("LOGFILE", previousFile);

    // The first start of this version cleared the log of the previous one, and then told why this
    // run's events cannot be written.
    const QString text = QString::fromLocal8Bit(readAll(logFile));
    // Both are printed on failure, so the whole log text is shown.
    QVERIFY2(!text.contains(QLatin1String("previous version")), qPrintable(text));
    // A warning line naming the events file under the blocked data folder.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("^WARN\\|.*\\|Events log not opened: .*/data/Events_"),
                 QRegularExpression::MultilineOption)),
        qPrintable(text));
    cleanup();
}

VANTOR_TEST_CLASS(TestApplicationEvents)
#include "tst_applicationevents.moc"
