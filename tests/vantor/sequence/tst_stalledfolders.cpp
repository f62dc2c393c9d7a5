// The file store, the workbook import, the engine and the folder listing of the file choosers when
// a folder stops answering (a drive whose server went away): each call costs at most the folder's
// wait, once; later calls there are refused at once; the folder is used again once it answers.
#include "core/stallguard.h"
#include "sequence/filesystemproxymodel.h"
#include "sequence/folderaccess.h"
#include "sequence/folderlisting.h"
#include "sequence/sema.h"
#include "testsupport/stalledmount.h"
#include "testsupport/stallingfile.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <functional>
#include <thread>

using namespace Vl::Tavix3::UI;

namespace {

constexpr int kTimeoutMs = 500;
// How long a call may take before the test calls it stuck: far beyond the wait, however busy the
// machine.
constexpr int kStuckMs = 20000;

QString custom(const QString& name) { return FileSystemProxyModel::getCustomFolderPath() + QLatin1Char('/') + name; }

QString usb(const QString& name) { return FileSystemProxyModel::getUsbFolderPath() + QLatin1Char('/') + name; }

void writeJson(const QString& path, const QJsonObject& object)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson());
}

QJsonObject sequence(const QString& name, const QString& id)
{
    return { { "SequenceName", name }, { "SequenceId", id },
        { "Sequence", QJsonArray { QJsonObject { { "Time", -5 } } } } };
}

// A call made on a thread of its own, so that the test sees it stuck instead of being stuck with it.
// At its end, a call still waiting has the stalled file answer, so that it returns.
class Call
{
public:
    Call(const TestSupport::StallingFile& stalled, std::function<void()> call)
        : m_stalled(stalled)
        , m_thread([this, call]() {
            call();
            m_done = true;
        })
    {
        m_clock.start();
    }
    ~Call()
    {
        if (!m_done)
            m_stalled.answer();
        m_thread.join();
    }
    bool isDone() const { return m_done; }
    // Whether the call returned before the test would call it stuck.
    bool returns()
    {
        return QTest::qWaitFor([this]() { return m_done.load(); }, kStuckMs);
    }
    qint64 elapsed() const { return m_clock.elapsed(); }

private:
    const TestSupport::StallingFile& m_stalled;
    std::atomic<bool> m_done { false };
    QElapsedTimer m_clock;
    std::thread m_thread;
};

enum class Operation {
    SequenceByName,
    SequenceById,
    AllDocuments,
    StartingListFile,
    Workbook,
    ScreenName,
    Store,
    DeleteById
};

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestStalledFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { StallGuard::setTimeoutMs(kTimeoutMs); }
    void cleanupTestCase() { StallGuard::setTimeoutMs(StallGuard::kDefaultTimeoutMs); }
    void init();
    void storeGivesUpAFolderThatDoesNotAnswer_data();
    void storeGivesUpAFolderThatDoesNotAnswer();
    void engineIsNotHeldWhileAFolderIsRead();
    void folderListingFollowsTheFolder();
    void folderListingNeverWaitsTwice();
};

void TestStalledFolders::init()
{
    for (const QString& folder :
        { FileSystemProxyModel::getCustomFolderPath(), FileSystemProxyModel::getUsbFolderPath() })
        QDir(folder).removeRecursively();
    FileSystemProxyModel::createAppDataFolders();
}

void TestStalledFolders::storeGivesUpAFolderThatDoesNotAnswer_data()
{
    QTest::addColumn<bool>("inUsb");
    QTest::addColumn<QString>("stalledName");
    QTest::addColumn<Operation>("operation");

    QTest::newRow("sequence by name, USB folder") << true << "stalled.json" << Operation::SequenceByName;
    QTest::newRow("sequence by id, internal memory") << false << "stalled.json" << Operation::SequenceById;
    QTest::newRow("all documents, internal memory") << false << "stalled.json" << Operation::AllDocuments;
    QTest::newRow("starting list file, USB folder") << true << "list.json" << Operation::StartingListFile;
    QTest::newRow("starting list workbook, USB folder") << true << "list.xlsx" << Operation::Workbook;
    QTest::newRow("name for the chooser, USB folder") << true << "stalled.json" << Operation::ScreenName;
    QTest::newRow("store, internal memory") << false << "stalled.json" << Operation::Store;
    QTest::newRow("delete by id, internal memory") << false << "stalled.json" << Operation::DeleteById;
}

void TestStalledFolders::storeGivesUpAFolderThatDoesNotAnswer()
{
    QFETCH(bool, inUsb);
    QFETCH(QString, stalledName);
    QFETCH(Operation, operation);
    const QString good = inUsb ? usb("good.json") : custom("good.json");
    writeJson(good, sequence("Good", "good"));
    const TestSupport::StallingFile stalled(inUsb ? usb(stalledName) : custom(stalledName));
    QVERIFY(stalled.isInPlace());
    const std::shared_ptr<StallGuard> guard = FolderAccess::guardOf(stalled.path());

    QString outcome;
    {
        Call call(stalled, [&outcome, &stalled, operation]() {
            FileSystemProxyModel model;
            QString problem;
            switch (operation) {
            case Operation::SequenceByName:
                // A name no file holds: every file is read.
                outcome = QString::fromUtf8(FileSystemProxyModel::findSequenceDocumentByName("Missing").toJson());
                break;
            case Operation::SequenceById:
                outcome = QString::fromUtf8(FileSystemProxyModel::findSequenceDocumentById("good").toJson());
                break;
            case Operation::AllDocuments:
                FileSystemProxyModel::loadAllDocuments();
                break;
            case Operation::StartingListFile:
            case Operation::Workbook:
                FileSystemProxyModel::importStartingList(stalled.path(), &problem);
                outcome = problem;
                break;
            case Operation::ScreenName:
                outcome = model.getSequenceName(stalled.path());
                break;
            case Operation::Store:
                outcome = FileSystemProxyModel::storeCustomDocument(
                    FileSystemProxyModel::DocumentKind::Sequence, sequence("New", "good"), &problem);
                break;
            case Operation::DeleteById:
                outcome
                    = FileSystemProxyModel::removeCustomFilesById(FileSystemProxyModel::DocumentKind::Sequence, "good")
                    ? "removed"
                    : "";
                break;
            }
        });
        QVERIFY2(call.returns(), "the call waits on the folder");
        QVERIFY2(call.elapsed() >= kTimeoutMs - 10, qPrintable(QString::number(call.elapsed())));
    }
    QVERIFY(guard->isStalled());
    switch (operation) {
    case Operation::StartingListFile:
    case Operation::Workbook:
        QCOMPARE(outcome, QStringLiteral("The file's folder does not answer"));
        break;
    case Operation::Store:
    case Operation::DeleteById:
        // Nothing written, nothing removed: the folder holds what it held.
        QVERIFY(outcome.isEmpty());
        QCOMPARE(QDir(QFileInfo(good).absolutePath()).entryList(QDir::Files | QDir::System, QDir::Name),
            (QStringList { "good.json", "stalled.json" }));
        break;
    default:
        QVERIFY2(outcome.isEmpty() || outcome == QStringLiteral("{\n}\n") || outcome == QStringLiteral("null"),
            qPrintable(outcome));
        break;
    }

    // Until the folder answers, nothing there is read, not even a sound file, and nobody waits.
    QVERIFY(FileSystemProxyModel::readJsonDocument(good).isNull());
    QVERIFY(guard->isStalled());

    stalled.answer();
    QTRY_VERIFY(!guard->isStalled());
    QCOMPARE(
        FileSystemProxyModel::readJsonDocument(good).object().value("SequenceName").toString(), QStringLiteral("Good"));
}

void TestStalledFolders::engineIsNotHeldWhileAFolderIsRead()
{
    // The default wait: long enough to see the engine free while the folder is read.
    StallGuard::setTimeoutMs(StallGuard::kDefaultTimeoutMs);
    const auto restore = qScopeGuard([]() { StallGuard::setTimeoutMs(kTimeoutMs); });
    writeJson(usb("good.json"), sequence("Good", "good"));
    const TestSupport::StallingFile stalled(usb("stalled.json"));
    QVERIFY(stalled.isInPlace());
    Sema sema;
    {
        Call select(stalled, [&sema]() { sema.selectSequenceByName(QStringLiteral("Missing")); });
        QTest::qWait(300);
        QVERIFY(!select.isDone());
        // The tick, the screens and the command server take the engine's lock all the time.
        sema.getSequenceType();
        QVERIFY2(!select.isDone(), "the engine's lock was held while the folder was read");
        QVERIFY(select.returns());
    }
    stalled.answer();
    QTRY_VERIFY(!FolderAccess::guardOf(stalled.path())->isStalled());
    QVERIFY(sema.selectSequenceByName(QStringLiteral("Good")));
    QCOMPARE(sema.getSequenceType(), SemaEnum::SEMA_SEQUENCE_CUSTOM);
}

void TestStalledFolders::folderListingFollowsTheFolder()
{
    const QString folder = FileSystemProxyModel::getUsbFolderPath();
    writeJson(folder + "/b.json", sequence("B", "b"));
    writeJson(folder + "/A.json", sequence("A", "a"));
    writeJson(folder + "/.hidden.json", sequence("H", "h"));
    QDir().mkpath(folder + "/sub.json");
    FolderListing listing;
    QAbstractItemModelTester tester(&listing, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy status(&listing, &FolderListing::statusChanged);
    QCOMPARE(listing.status(), FolderListing::Null);
    listing.setFolder(QUrl::fromLocalFile(folder));
    QCOMPARE(listing.status(), FolderListing::Ready);
    QCOMPARE(listing.count(), 2);
    QCOMPARE(listing.roleNames().value(FolderListing::FileNameRole), QByteArray("fileName"));
    QCOMPARE(listing.roleNames().value(FolderListing::FilePathRole), QByteArray("filePath"));
    QCOMPARE(listing.data(listing.index(0), FolderListing::FileNameRole).toString(), QStringLiteral("A.json"));
    QCOMPARE(listing.data(listing.index(1), FolderListing::FilePathRole).toString(), folder + "/b.json");

    // A listing that finds nothing new changes nothing; a file come or gone is listed again.
    QSignalSpy reset(&listing, &QAbstractItemModel::modelReset);
    listing.relist();
    QCOMPARE(reset.count(), 0);
    writeJson(folder + "/c.json", sequence("C", "c"));
    QFile::remove(folder + "/A.json");
    listing.relist();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(listing.count(), 2);
    QCOMPARE(listing.data(listing.index(1), FolderListing::FileNameRole).toString(), QStringLiteral("c.json"));
    // Without a call, when the listing looks again by itself.
    listing.setRelistIntervalMs(20);
    writeJson(folder + "/d.json", sequence("D", "d"));
    QTRY_COMPARE(listing.count(), 3);

    listing.setFolder(QUrl());
    QCOMPARE(listing.status(), FolderListing::Null);
    QCOMPARE(listing.count(), 0);
}

void TestStalledFolders::folderListingNeverWaitsTwice()
{
    const QString folder = FileSystemProxyModel::getUsbFolderPath();
    TestSupport::StalledMount mount(folder);
    if (!mount.isMounted())
        QSKIP(qPrintable(QStringLiteral("no folder that does not answer: ") + mount.error()));
    const std::shared_ptr<StallGuard> guard = FolderAccess::guardOf(folder);
    {
        const TestSupport::Watchdog watchdog(kStuckMs, [&mount]() { mount.release(); });
        auto listing = std::make_unique<FolderListing>();
        listing->setFolder(QUrl::fromLocalFile(folder));
        QCOMPARE(listing->status(), FolderListing::Loading);
        QCOMPARE(listing->count(), 0);
        QVERIFY(guard->isStalled());
        // Looking again, and leaving, wait for nothing.
        listing->relist();
        QCOMPARE(listing->status(), FolderListing::Loading);
        listing.reset();
        QVERIFY2(!watchdog.fired(), "the listing waited on the folder that does not answer");
    }
    mount.release();
    QTRY_VERIFY(!guard->isStalled());
}

VANTOR_TEST_CLASS(TestStalledFolders)
#include "tst_stalledfolders.moc"
