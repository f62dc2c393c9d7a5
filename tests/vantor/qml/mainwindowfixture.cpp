/*
 * Builds the application and its QML engine as the program does, publishes the application through
 * the shared pointer, initialises it, and waits until the main window is visible. The helpers find
 * parts of the window's QML tree by objectName and by property. The screen-stack helpers call
 * window functions by name and then poll until the stack is no longer busy. One process-wide
 * message handler collects warnings into a static list that every fixture shares. The handler is
 * installed by the constructor and restored by the destructor, so only one fixture should exist at
 * a time.
 */
#include "mainwindowfixture.h"

#include "app/application.h"
#include "app/startup.h"
#include "core/sharedapplication.h"
#include "testsupport/testmain.h"
#include "ui/keyemitter.h"

#include <QDir>
#include <QGuiApplication>
#include <QJSValue>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

using namespace Vl::Tavix3::UI;

namespace {

// Static, so warnings() and clearWarnings() work without a fixture; each constructor empties it.
QStringList s_warnings;
QtMessageHandler s_previousHandler = nullptr;

// Records messages whose type compares at or above QtWarningMsg, and always chains to the handler
// that was in place, so the test log still shows them.
void recordWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type >= QtWarningMsg)
        s_warnings << message;
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}

} // namespace

// Resources and QML types are registered, the data folder is created and both context properties
// are set before init runs.
MainWindowFixture::MainWindowFixture(Start start)
    : m_start(start)
{
    initResources();
    registerQmlTypes();
    const QString dataPath = TestSupport::testRoot() + QStringLiteral("/appdata");
    QDir().mkpath(dataPath);
    m_engine = new QQmlApplicationEngine();
    m_engine->rootContext()->setContextProperty(QStringLiteral("appEmulator"), true);
    m_engine->rootContext()->setContextProperty(QStringLiteral("isDebug"), false);
    m_application = QSharedPointer<Application>::create(
        qobject_cast<QGuiApplication*>(qApp), m_engine, dataPath, m_engine->rootContext());
    // Published before init; the destructor withdraws it before dropping the fixture's own
    // reference.
    setSharedApplication(m_application);
    m_application->init();
    // Installed after the application's own handler, so that both see every message.
    s_warnings.clear();
    s_previousHandler = qInstallMessageHandler(recordWarnings);
    // WorkerThreadsAndPort calls startHardware and then startWorkerThreads, WorkerThreads only the
    // threads, Window neither.
    if (start == Start::WorkerThreadsAndPort)
        m_application->startHardware();
    if (start != Start::Window)
        m_application->startWorkerThreads();
    // The splash would hold the main window back for two seconds in every test.
    if (QObject* splash = m_application->rootObject()->property("splashWindow").value<QObject*>())
        splash->setProperty("timeoutInterval", 1);
    // Polls through the event loop until the application has a window and it shows, failing the
    // test after QTRY_VERIFY's timeout.
    QTRY_VERIFY(window() && window()->isVisible());
}

// The order of teardown matters. The answer timer goes first so it cannot fire into a closing
// application. aboutToQuit runs only when threads were started. The root object is deleted while
// warnings are still recorded. The engine goes last because the application was given it.
MainWindowFixture::~MainWindowFixture()
{
    m_boxAnswerer.reset();
    if (m_start != Start::Window)
        m_application->aboutToQuit();
    m_application->setIsClosing(true);
    delete m_application->rootObject();
    qInstallMessageHandler(s_previousHandler);
    s_previousHandler = nullptr;
    resetSharedApplication();
    m_application.reset();
    delete m_engine;
}

// Can be null before the application has made its window: mainItem and topBox check for that, the
// stack helpers do not.
QQuickWindow* MainWindowFixture::window() const { return m_application->mainWindow(); }

QQuickItem* MainWindowFixture::mainItem() const
{
    return window() ? window()->findChild<QQuickItem*>(QStringLiteral("mainItem")) : nullptr;
}

// The top box is the last element of the QML array messageBoxList: with length 3 it is element 2.
// A missing or empty list gives length 0 and so nullptr.
QQuickItem* MainWindowFixture::topBox() const
{
    QQuickItem* host = mainItem();
    if (!host)
        return nullptr;
    const QJSValue boxes = host->property("messageBoxList").value<QJSValue>();
    const int count = boxes.property(QStringLiteral("length")).toInt();
    return count == 0 ? nullptr : qobject_cast<QQuickItem*>(boxes.property(quint32(count - 1)).toQObject());
}

QQuickItem* MainWindowFixture::currentScreen() const
{
    waitForStack();
    auto* stack = window()->findChild<QQuickItem*>(QStringLiteral("stack"));
    return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
}

// On failure QVERIFY returns from this function only; the caller carries on after the test has
// been marked failed.
void MainWindowFixture::waitForStack() const
{
    auto* stack = window()->findChild<QQuickItem*>(QStringLiteral("stack"));
    QVERIFY(stack);
    QTRY_VERIFY(!stack->property("busy").toBool());
}

// The window's QML openScreen gets the url and properties as QVariants; the result is read only
// after the push transition ends.
QQuickItem* MainWindowFixture::openScreen(const QString& url, const QVariantMap& properties)
{
    QVariant screen;
    if (!QMetaObject::invokeMethod(window(), "openScreen", Q_RETURN_ARG(QVariant, screen), Q_ARG(QVariant, url),
            Q_ARG(QVariant, properties)))
        return nullptr;
    waitForStack();
    return screen.value<QQuickItem*>();
}

void MainWindowFixture::menuPressed()
{
    QMetaObject::invokeMethod(window(), "menuPressed");
    waitForStack();
}

// Clicks the item's centre in scene coordinates: a 100×40 item at scene (20, 300) is clicked at
// (70, 320).
void MainWindowFixture::tap(QQuickItem* item) const
{
    QVERIFY(item);
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// lastX starts at -1, so the first poll never counts as resting. With x read as 240, 120, 0, 0,
// the item rests at the fourth poll, provided 0 + width fits the window.
bool MainWindowFixture::waitUntilAtRestOnScreen(QQuickItem* item, int timeoutMs) const
{
    if (!item)
        return false;
    // At rest: where it was at the last look.
    qreal lastX = -1;
    return QTest::qWaitFor(
        [this, item, &lastX]() {
            const qreal x = item->mapToItem(window()->contentItem(), QPointF()).x();
            const bool resting = x == lastX;
            lastX = x;
            return resting && x >= 0 && x + item->width() <= window()->width();
        },
        timeoutMs);
}

// Depth-first, the first match in declaration order wins; root itself is never compared.
QQuickItem* MainWindowFixture::findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

QStringList MainWindowFixture::warnings() { return s_warnings; }

void MainWindowFixture::clearWarnings() { s_warnings.clear(); }

// Replaces, and so destroys, any earlier answerer. It polls every 10 ms. It answers exactly one
// visible top box and then stops, keeping that box's headerText for answeredHeader().
void MainWindowFixture::answerNextBox(int key)
{
    m_answeredHeader.clear();
    m_boxAnswerer = std::make_unique<QTimer>();
    m_boxAnswerer->setInterval(10);
    QObject::connect(m_boxAnswerer.get(), &QTimer::timeout, [this, key]() {
        QQuickItem* box = topBox();
        if (!box || !box->isVisible())
            return;
        m_boxAnswerer->stop();
        m_answeredHeader = box->property("headerText").toString();
        m_application->keyEmitter()->emitKey(key, box);
    });
    m_boxAnswerer->start();
}
