// The operator's questions on the real message box, asked from where the operator asks them: quit
// from the window's close button and by holding a key, delete the logs from the export screen, reset the settings from
// the main menu. "Yes" does it, "No" leaves everything as it was.
#include "app/application.h"
#include "events/eventslog.h"
#include "mainwindowfixture.h"
#include "testsupport/testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Vl::Tavix3::UI;

class TestQuestionsWithMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void quitFromTheCloseButton_data() { answers(); }
    void quitFromTheCloseButton();
    void deleteLogsFromTheExportScreen_data() { answers(); }
    void deleteLogsFromTheExportScreen();
    void resetFromTheMainMenu_data() { answers(); }
    void resetFromTheMainMenu();
    void holdingAKeyAsksToQuitOnce();

private:
    static void answers();

    std::unique_ptr<MainWindowFixture> m_fixture;
};

void TestQuestionsWithMessageBox::answers()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << int(Qt::Key_F2) << true;
    QTest::newRow("No") << int(Qt::Key_F3) << false;
}

void TestQuestionsWithMessageBox::init() { m_fixture = std::make_unique<MainWindowFixture>(); }

void TestQuestionsWithMessageBox::cleanup()
{
    // The settings outlive the fixture: the tests after this one start from the defaults.
    m_fixture->app()->setDateFormat(0);
    m_fixture->app()->setDisplayboardMode(0);
    m_fixture.reset();
}

void TestQuestionsWithMessageBox::quitFromTheCloseButton()
{
    QFETCH(int, key);
    QFETCH(bool, yes);
    QQmlApplicationEngine* engine = m_fixture->app()->engine();
    // Ending the test program's own event loops is not part of the test.
    QObject::disconnect(engine, SIGNAL(quit()), nullptr, nullptr);
    QSignalSpy quit(engine, &QQmlEngine::quit);
    m_fixture->answerNextBox(key);
    m_fixture->window()->close();
    QCOMPARE(m_fixture->answeredHeader(), QStringLiteral("Quit from Vantor\nAre you sure?"));
    QCOMPARE(m_fixture->app()->isClosing(), yes);
    QCOMPARE(m_fixture->window()->isVisible(), !yes);
    QTRY_COMPARE(quit.size(), yes ? 1 : 0);
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

void TestQuestionsWithMessageBox::deleteLogsFromTheExportScreen()
{
    QFETCH(int, key);
    QFETCH(bool, yes);
    const QString older = m_fixture->app()->appDataPath() + QStringLiteral("/Events_2020-01-01_10.00.00.log");
    QFile file(older);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(EventsLog::headerLine().toUtf8() + "\n");
    file.close();
    QQuickItem* screen = m_fixture->openScreen(QStringLiteral("qrc:/menu/Export.qml"),
        { { QStringLiteral("objectName"), QStringLiteral("ExportLog") }, { QStringLiteral("formTitle"), QStringLiteral("EXPORT LOG") } });
    QVERIFY(screen);
    m_fixture->answerNextBox(key);
    m_fixture->tap(MainWindowFixture::findItem(screen, QStringLiteral("deleteTouch")));
    QTRY_COMPARE(m_fixture->answeredHeader(), QStringLiteral("Delete log files\nAre you sure?"));
    QTRY_COMPARE(m_fixture->mainItem()->property("messageBoxListCounter").toInt(), 0);
    m_fixture->app()->eventsLog().waitForWritten();
    QCOMPARE(QFile::exists(older), !yes);
    // This run's log goes on either way.
    QVERIFY(QFile::exists(m_fixture->app()->eventsLog().fileName()));
    QFile::remove(older);
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

void TestQuestionsWithMessageBox::resetFromTheMainMenu()
{
    QFETCH(int, key);
    QFETCH(bool, yes);
    Application* app = m_fixture->app();
    app->setDateFormat(1);
    app->setDisplayboardMode(1);
    // Past the language question of a first start, on the main menu.
    QMetaObject::invokeMethod(m_fixture->window(), "popToFirstScreen");
    QQuickItem* menu = m_fixture->currentScreen();
    QCOMPARE(menu->objectName(), QStringLiteral("initialPage"));
    // The entry is on the main menu's second page (the operator swipes to it).
    menu->property("view").value<QObject*>()->setProperty("currentIndex", 1);
    QQuickItem* entry = nullptr;
    QTRY_VERIFY((entry = MainWindowFixture::findItem(menu, QStringLiteral("menuIcon_ResetToDefault"))));
    // Once the page has moved in and come to rest on screen.
    QVERIFY(m_fixture->waitUntilAtRestOnScreen(entry));
    m_fixture->answerNextBox(key);
    m_fixture->tap(entry);
    QTRY_COMPARE(m_fixture->answeredHeader(), QStringLiteral("Reset to default\nAre you sure?"));
    QTRY_COMPARE(m_fixture->mainItem()->property("messageBoxListCounter").toInt(), 0);
    QCOMPARE(app->dateFormat(), yes ? 0 : 1);
    QCOMPARE(app->displayboardMode(), yes ? 0 : 1);
    QCOMPARE(m_fixture->currentScreen(), menu);
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

// F2, the key that answers yes, held on the main menu as the desktop's keyboard sends it: repeats
// every 30 ms that the platform does not mark as such. After the hold the question comes, its
// repeats do not answer it, and answered no, the key held on asks no more.
void TestQuestionsWithMessageBox::holdingAKeyAsksToQuitOnce()
{
    QQmlApplicationEngine* engine = m_fixture->app()->engine();
    // Ending the test program's own event loops is not part of the test.
    QObject::disconnect(engine, SIGNAL(quit()), nullptr, nullptr);
    const int hold = 300;
    m_fixture->app()->rootObject()->setProperty("power_shutdown_menu", hold);
    QMetaObject::invokeMethod(m_fixture->window(), "popToFirstScreen");
    QQuickItem* menu = m_fixture->currentScreen();
    QSignalSpy released(menu, SIGNAL(functionButtonReleased(QVariant)));
    QQuickWindow* window = m_fixture->window();
    ulong time = 1000;
    const auto send = [window, &time](QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_F2, Qt::NoModifier, 68, 0, 0, QString(), false);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(window, &event);
    };
    QTimer keyboard;
    keyboard.setInterval(30);
    QObject::connect(&keyboard, &QTimer::timeout, [&]() {
        time += 30;
        send(QEvent::KeyRelease);
        send(QEvent::KeyPress);
    });
    // The question waits in an event loop of its own: it is watched and answered from a timer, no
    // once it has had the key's repeats for as long as the hold.
    int asked = 0;
    QString header;
    QElapsedTimer open;
    QTimer answerer;
    answerer.setInterval(10);
    QObject::connect(&answerer, &QTimer::timeout, [&]() {
        QQuickItem* box = m_fixture->topBox();
        if (!box || !box->isVisible()) {
            open.invalidate();
            return;
        }
        if (!open.isValid())
            open.start();
        if (open.elapsed() < hold)
            return;
        ++asked;
        header = box->property("headerText").toString();
        open.invalidate();
        m_fixture->app()->keyEmitter()->emitKey(Qt::Key_F3, box);
    });
    answerer.start();

    send(QEvent::KeyPress);
    keyboard.start();
    QTRY_COMPARE_WITH_TIMEOUT(asked, 1, 30 * hold);
    QCOMPARE(header, QStringLiteral("Quit from Vantor\nAre you sure?"));
    QVERIFY(!m_fixture->app()->isClosing());
    QTest::qWait(3 * hold);
    QCOMPARE(asked, 1);
    keyboard.stop();
    time += 20;
    send(QEvent::KeyRelease);
    QTRY_COMPARE(released.count(), 1);
    QCOMPARE(asked, 1);
    QVERIFY(!m_fixture->app()->isClosing());
    QCOMPARE(m_fixture->currentScreen(), menu);
    QCOMPARE(MainWindowFixture::warnings(), QStringList());
}

VANTOR_TEST_CLASS(TestQuestionsWithMessageBox)
#include "tst_questionswithmessagebox.moc"
