// The file choosers and the starting-list viewer on the real start-light engine and message box:
// a sequence file opens the run screen for it, a starting list is shown as stored, installed with
// a tap, or refused with the engine's reason in a message box.
#include "app/application.h"
#include "core/stallguard.h"
#include "mainwindowfixture.h"
#include "sequence/filesystemproxymodel.h"
#include "sequence/folderaccess.h"
#include "sequence/sema.h"
#include "sequence/semaenum.h"
#include "testsupport/infobarnotices.h"
#include "testsupport/stalledmount.h"
#include "testsupport/stallingfile.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"
#include "ui/infobarmessage.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Vl::Tavix3::UI;
using TestSupport::noticesOf;

namespace {

// Makes the file's folder first, as the path may lie in a folder not yet made; the QFile closes
// when it leaves scope, so the bytes are on disk before any chooser reads the folder.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The wait for a folder in the tests of folders that do not answer, and the time after which the
// test gets a screen stuck on such a folder going again, to fail instead of hanging.
constexpr int kFolderWaitMs = 500;
// Forty times the 500 ms folder wait, so a guard that gives up on time leaves the watchdog unfired
// by a wide margin.
constexpr int kStuckMs = 20000;

} // namespace

// Each test gets a new main window and an emptied custom folder from init; cleanup drops the
// window first, then the folder it could still be listing.
class TestFileScreensWithEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sequenceFileOpensTheRunScreen();
    void startingListIsViewedAndInstalled();
    void refusedStartingListShowsTheReason();
    void chooserOfAFileThatDoesNotAnswer();
    void chooserOfAFolderThatDoesNotAnswer();

private:
    // Opens a chooser of the custom folder and waits until it lists exactly one entry; returns
    // null if the screen does not open or the count never reaches one, so each caller writes just
    // one file first.
    QQuickItem* openChooser(const QString& url, const QString& objectName);
    // Sequence files are found by their full path after the "menuIcon_" prefix, starting lists by
    // the fixed name "ReadStartingList", as the tests below use them.
    QQuickItem* icon(QQuickItem* screen, const QString& name) const
    {
        return MainWindowFixture::findItem(screen, QStringLiteral("menuIcon_") + name);
    }

    std::unique_ptr<MainWindowFixture> m_fixture;
    // Emptied and made again by init, so no file of an earlier test is listed and the one-entry
    // wait of openChooser holds.
    QString m_custom;
};

void TestFileScreensWithEngine::init()
{
    m_custom = FileSystemProxyModel::getCustomFolderPath();
    QDir(m_custom).removeRecursively();
    QDir().mkpath(m_custom);
    // Built after the folder is ready, so the window never sees it missing.
    m_fixture = std::make_unique<MainWindowFixture>();
}

void TestFileScreensWithEngine::cleanup()
{
    // The window goes before its folder is removed.
    m_fixture.reset();
    QDir(m_custom).removeRecursively();
}

QQuickItem* TestFileScreensWithEngine::openChooser(const QString& url, const QString& objectName)
{
    QQuickItem* screen = m_fixture->openScreen(url,
        { { QStringLiteral("objectName"), objectName }, { QStringLiteral("formTitle"), QStringLiteral("CUSTOM") },
            { QStringLiteral("formParam"), QStringLiteral("custom") }, { QStringLiteral("pageSource"), QString() } });
    // The folder is read in the background.
    if (screen && !QTest::qWaitFor([screen]() { return screen->property("modelCount").toInt() == 1; }))
        return nullptr;
    // Reached only once the background read has listed the one file.
    return screen;
}

void TestFileScreensWithEngine::sequenceFileOpensTheRunScreen()
{
    const QString path = m_custom + QStringLiteral("/alpha.json");
    // Two steps at -5 s and 0 s; their times come back below as the custom sequence's intervals,
    // -5 then 0.
    writeFile(path,
        R"({"SequenceName":"Alpha","SequenceId":"A-1","Sequence":[)"
        R"({"Time":-5,"Color":1,"Sound":1,"IsFalseStartWindow":false},)"
        R"({"Time":0,"Color":3,"Sound":3,"IsFalseStartWindow":true}]})");
    Sema* sema = m_fixture->app()->sema();
    sema->setSequenceMode(SemaEnum::SEQUENCE_MODE_MANUAL);
    QQuickItem* chooser = openChooser(QStringLiteral("qrc:/menu/Import.qml"), QStringLiteral("importCustom"));
    QVERIFY(chooser);
    // The entry appears only when the background listing is done, hence the wait.
    QTRY_VERIFY(icon(chooser, path));
    m_fixture->tap(icon(chooser, path));
    // The run screen replaces the chooser once the tap has been handled, not at once.
    QTRY_VERIFY(m_fixture->currentScreen() != chooser);
    QQuickItem* run = m_fixture->currentScreen();
    QVERIFY(run->property("isRunScreen").toBool());
    QCOMPARE(run->property("formTitle").toString(), QStringLiteral("Alpha"));
    QCOMPARE(sema->getSequenceType(), SemaEnum::SEMA_SEQUENCE_CUSTOM);
    QCOMPARE(sema->getSelectedSequenceName(), QStringLiteral("Alpha"));
    // Interval times arrive as qlonglong values, so the expected list holds qlonglong too.
    QCOMPARE(sema->getListIntervalTime(SemaEnum::SEMA_SEQUENCE_CUSTOM), (QVariantList { qlonglong(-5), qlonglong(0) }));
    QVERIFY(sema->sequenceStatus());
    // Going back from the run screen returns to the chooser and stops the running sequence.
    m_fixture->menuPressed();
    QCOMPARE(m_fixture->currentScreen(), chooser);
    QVERIFY(!sema->sequenceStatus());
    // No QML warning was logged anywhere on the way.
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

void TestFileScreensWithEngine::startingListIsViewedAndInstalled()
{
    const QString path = m_custom + QStringLiteral("/race.json");
    // The second entry carries a date; it is row "start1" in the viewer, showing "Num 14",
    // "23:59:30" and "31/12/2099" as stored.
    writeFile(path,
        R"({"StartingListName":"Race A","StartingListId":"a","StartingList":[)"
        R"({"BibNumber":12,"Time":"23:59:00"},{"BibNumber":14,"Time":"23:59:30","Date":"31/12/2099"}]})");
    Sema* sema = m_fixture->app()->sema();
    QQuickItem* chooser
        = openChooser(QStringLiteral("qrc:/menu/ImportStartingList.qml"), QStringLiteral("ImportStartingListForm"));
    QVERIFY(chooser);
    QTRY_VERIFY(icon(chooser, QStringLiteral("ReadStartingList")));
    QQuickItem* entry = icon(chooser, QStringLiteral("ReadStartingList"));

    // A long press shows the entries as the file holds them, without installing the list.
    entry->setProperty("longPressTime", 50);
    // Mouse events go to the window, so the entry's centre is mapped to scene coordinates.
    const QPoint centre = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)).toPoint();
    QTest::mousePress(m_fixture->window(), Qt::LeftButton, Qt::NoModifier, centre);
    // Held until the long-press timer has fired, however slowly the event loop turns.
    QObject* longPressTimer = entry->property("longPressTimer").value<QObject*>();
    QVERIFY(longPressTimer);
    // The timer stops when it fires; 20 s leaves room for a slow event loop.
    QTRY_VERIFY_WITH_TIMEOUT(!longPressTimer->property("running").toBool(), 20000);
    QTest::mouseRelease(m_fixture->window(), Qt::LeftButton, Qt::NoModifier, centre);
    // The viewer is named after the file it shows.
    QTRY_COMPARE(m_fixture->currentScreen()->objectName(), path);
    QQuickItem* viewer = m_fixture->currentScreen();
    // One row per entry of the file: 2.
    QTRY_COMPARE(viewer->property("modelCount").toInt(), 2);
    QTRY_VERIFY(MainWindowFixture::findItem(viewer, QStringLiteral("start1")));
    QQuickItem* second = MainWindowFixture::findItem(viewer, QStringLiteral("start1"));
    QCOMPARE(MainWindowFixture::findItem(second, QStringLiteral("bibText"))->property("text").toString(),
        QStringLiteral("Num 14"));
    QCOMPARE(MainWindowFixture::findItem(second, QStringLiteral("timeText"))->property("text").toString(),
        QStringLiteral("23:59:30"));
    QCOMPARE(MainWindowFixture::findItem(second, QStringLiteral("dateText"))->property("text").toString(),
        QStringLiteral("31/12/2099"));
    // The long press only viewed the list, so no list name is set yet.
    QVERIFY(sema->startListName().isEmpty());
    m_fixture->menuPressed();
    QCOMPARE(m_fixture->currentScreen(), chooser);

    // A tap installs it and goes back.
    m_fixture->tap(icon(chooser, QStringLiteral("ReadStartingList")));
    // Installing happens after the tap, so the name is awaited before the screen change.
    QTRY_COMPARE(sema->startListName(), QStringLiteral("Race A"));
    QTRY_VERIFY(m_fixture->currentScreen() != chooser);
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

void TestFileScreensWithEngine::refusedStartingListShowsTheReason()
{
    // An hour of 25 is past any time of day, so the engine refuses the list.
    writeFile(m_custom + QStringLiteral("/bad.json"),
        R"({"StartingListName":"Bad","StartingListId":"b","StartingList":[{"BibNumber":1,"Time":"25:00:00"}]})");
    Sema* sema = m_fixture->app()->sema();
    QQuickItem* chooser
        = openChooser(QStringLiteral("qrc:/menu/ImportStartingList.qml"), QStringLiteral("ImportStartingListForm"));
    QVERIFY(chooser);
    QTRY_VERIFY(icon(chooser, QStringLiteral("ReadStartingList")));

    // Set before the tap so the message box is answered with Escape as soon as it opens.
    m_fixture->answerNextBox(Qt::Key_Escape);
    m_fixture->tap(icon(chooser, QStringLiteral("ReadStartingList")));
    QTRY_COMPARE(m_fixture->answeredHeader(), QStringLiteral("Error to set time"));
    // A count of 0 means no message box is left open after the answer.
    QTRY_COMPARE(m_fixture->mainItem()->property("messageBoxListCounter").toInt(), 0);
    // A refused list leaves the operator on the chooser with nothing installed.
    QCOMPARE(m_fixture->currentScreen(), chooser);
    QVERIFY(sema->startListName().isEmpty());
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

void TestFileScreensWithEngine::chooserOfAFileThatDoesNotAnswer()
{
    // A 500 ms guard lets the notice come quickly; the scope guard puts the default back even when
    // a QVERIFY leaves the test early.
    StallGuard::setTimeoutMs(kFolderWaitMs);
    const auto restore = qScopeGuard([]() { StallGuard::setTimeoutMs(StallGuard::kDefaultTimeoutMs); });
    const QString alpha = m_custom + QStringLiteral("/alpha.json");
    writeFile(alpha, R"({"SequenceName":"Alpha","SequenceId":"A-1","Sequence":[]})");
    QSignalSpy info(m_fixture->app()->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    QQuickItem* main = m_fixture->currentScreen();
    {
        // Lives only inside this block, so the later chooser lists alpha.json alone.
        const TestSupport::StallingFile stalled(m_custom + QStringLiteral("/stalled.json"));
        QVERIFY(stalled.isInPlace());
        // After 20 s the watchdog answers the file itself, so a stuck window lets the test end and
        // fail on fired() rather than hang.
        const TestSupport::Watchdog watchdog(kStuckMs, [&stalled]() { stalled.answer(); });
        QQuickItem* chooser = m_fixture->openScreen(QStringLiteral("qrc:/menu/Import.qml"),
            { { QStringLiteral("objectName"), QStringLiteral("importCustom") },
                { QStringLiteral("formTitle"), QStringLiteral("CUSTOM") },
                { QStringLiteral("formParam"), QStringLiteral("custom") },
                { QStringLiteral("pageSource"), QString() } });
        QVERIFY(chooser);
        // Exactly one notice, though the read stays stalled.
        QTRY_COMPARE(noticesOf(info, QStringLiteral("Internal memory does not answer")), 1);
        // The window goes on answering the operator.
        m_fixture->menuPressed();
        QCOMPARE(m_fixture->currentScreen(), main);
        // The menu press was handled while the file still did not answer.
        QVERIFY2(!watchdog.fired(), "the window waited on the file that does not answer");
        // Once answered, the guard reports that the memory answers again, once.
        stalled.answer();
        QTRY_COMPARE(noticesOf(info, QStringLiteral("Internal memory answers again")), 1);
    }
    // Once the folder answers, its files are listed again.
    QQuickItem* chooser = openChooser(QStringLiteral("qrc:/menu/Import.qml"), QStringLiteral("importCustom"));
    // The stalled file is gone, so only alpha.json makes up the one entry awaited.
    QVERIFY(chooser);
    QTRY_VERIFY(icon(chooser, alpha));
}

void TestFileScreensWithEngine::chooserOfAFolderThatDoesNotAnswer()
{
    // Same short guard as for the stalled file, restored the same way.
    StallGuard::setTimeoutMs(kFolderWaitMs);
    const auto restore = qScopeGuard([]() { StallGuard::setTimeoutMs(StallGuard::kDefaultTimeoutMs); });
    const QString usb = FileSystemProxyModel::getUsbFolderPath();
    QSignalSpy info(m_fixture->app()->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    QQuickItem* main = m_fixture->currentScreen();
    {
        TestSupport::StalledMount mount(usb);
        // Some machines cannot make a mount that does not answer; the test is skipped there with
        // the reason given.
        if (!mount.isMounted())
            QSKIP(qPrintable(QStringLiteral("no folder that does not answer: ") + mount.error()));
        // Releases the mount after 20 s so a blocked window cannot hang the test.
        const TestSupport::Watchdog watchdog(kStuckMs, [&mount]() { mount.release(); });
        QQuickItem* chooser = m_fixture->openScreen(QStringLiteral("qrc:/menu/ImportStartingList.qml"),
            { { QStringLiteral("objectName"), QStringLiteral("ImportStartingListForm") },
                { QStringLiteral("formTitle"), QStringLiteral("USB") },
                { QStringLiteral("formParam"), QStringLiteral("USB") }, { QStringLiteral("pageSource"), QString() } });
        QVERIFY(chooser);
        QTRY_COMPARE(noticesOf(info, QStringLiteral("USB folder does not answer")), 1);
        // Nothing is listed while the folder does not answer.
        QCOMPARE(chooser->property("modelCount").toInt(), 0);
        // Leaving the chooser does not wait for the folder either.
        m_fixture->menuPressed();
        QCOMPARE(m_fixture->currentScreen(), main);
        // Leaving happened before the watchdog's 20 s were up.
        QVERIFY2(!watchdog.fired(), "the window waited on the folder that does not answer");
    }
    // The mount is released as it leaves scope; the folder's guard sees that only later, hence the
    // wait.
    QTRY_VERIFY(!FolderAccess::guardOf(usb)->isStalled());
}

VANTOR_TEST_CLASS(TestFileScreensWithEngine)
#include "tst_filescreenswithengine.moc"
