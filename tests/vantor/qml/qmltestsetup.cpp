/*
 * Holds the setup slots, named as Qt Quick Test's hooks, and the helper that QML tests reach as
 * testSupport. applicationAvailable builds and publishes the real Application with no GUI
 * application, engine or context. For each engine, qmlEngineAvailable fills the root context with
 * the application's objects, a TestHelper, and fake objects made from QML resources.
 * cleanupTestCase undoes the clock and the shared pointer. The helper records warnings through one
 * process-wide handler, sends key events and edits files. It pins the clock and swaps context
 * properties between the fakes, which it is given, and the application's real objects.
 */
#include "qmltestsetup.h"

#include "app/application.h"
#include "app/startup.h"
#include "core/sharedapplication.h"
#include "device/gps.h"
#include "device/systemhw.h"
#include "remote/serial.h"
#include "sequence/displayboard.h"
#include "sequence/filesystemproxymodel.h"
#include "sequence/sema.h"
#include "time/datetime.h"
#include "tour/toursupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMutex>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

namespace QmlTest {

namespace {

// A QPointer, so once the recording helper is destroyed with its engine this reads null and
// warnings are only passed on.
QPointer<TestHelper> s_recorder;
QtMessageHandler s_previousHandler = nullptr;

void recordingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type >= QtWarningMsg && s_recorder)
        s_recorder->addWarning(message);
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}

// VANTOR_TEST_ROOT when set and non-empty, otherwise the system temporary folder.
QString testRoot()
{
    const QString root = qEnvironmentVariable("VANTOR_TEST_ROOT");
    return root.isEmpty() ? QDir::tempPath() : root;
}

// Pairs of context property name and QML resource; every engine gets its own object of each. Only
// the first four names have real counterparts in useReal.
const char* const kFakes[][2] = {
    { "sema", "qrc:/qmltest/FakeSema.qml" },
    { "systemHw", "qrc:/qmltest/FakeSystemHw.qml" },
    { "gps", "qrc:/qmltest/FakeGps.qml" },
    { "displayboard", "qrc:/qmltest/FakeDisplayboard.qml" },
    { "eventGenerator", "qrc:/qmltest/FakeEventGenerator.qml" },
    { "messageBox", "qrc:/qmltest/FakeMessageBox.qml" },
    { "menuLog", "qrc:/qmltest/MenuLog.qml" },
};

} // namespace

// Returns the warnings recorded since the last resetWarnings; addWarning and resetWarnings both
// emit warningsChanged so QML bindings on warnings update.
QStringList TestHelper::warnings() const { return m_warnings; }

void TestHelper::addWarning(const QString& text)
{
    m_warnings << text;
    emit warningsChanged();
}

void TestHelper::resetWarnings()
{
    m_warnings.clear();
    emit warningsChanged();
}

// The last helper to call this receives the warnings. The handler is installed only while no
// previous handler has been stored, so it is not chained into itself.
void TestHelper::recordWarnings()
{
    s_recorder = this;
    if (!s_previousHandler)
        s_previousHandler = qInstallMessageHandler(recordingHandler);
}

namespace {

// A null window is ignored. Only a press carries text, the key's PortableText form.
void sendKey(QWindow* window, QEvent::Type type, int key, bool autoRepeat, double platformTime)
{
    if (!window)
        return;
    const QString text = type == QEvent::KeyPress ? QKeySequence(key).toString(QKeySequence::PortableText) : QString();
    // Any scan code the platform might give, the same for the key's press and release.
    const quint32 scanCode = platformTime > 0 ? 8 + quint32(key & 0xff) : 0;
    // Key 0x41 with platformTime 1500.7 gives scan code 73 and timestamp 1500. With platformTime 0
    // both are 0. The native virtual key and native modifiers stay 0, and the repeat count is 1.
    QKeyEvent event(type, key, Qt::NoModifier, scanCode, 0, 0, text, autoRepeat, 1);
    event.setTimestamp(ulong(platformTime));
    // Delivered synchronously, so the window has handled the key when pressKey or releaseKey
    // returns.
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

void TestHelper::pressKey(QWindow* window, int key, bool autoRepeat, double platformTime)
{
    sendKey(window, QEvent::KeyPress, key, autoRepeat, platformTime);
}

void TestHelper::releaseKey(QWindow* window, int key, bool autoRepeat, double platformTime)
{
    sendKey(window, QEvent::KeyRelease, key, autoRepeat, platformTime);
}

// Resource paths need the ":/" form that QFile understands.
bool TestHelper::resourceExists(const QString& path) const { return QFile::exists(path); }

QRect TestHelper::availableGeometry(QWindow* window) const
{
    // An empty QRect when there is no window or it has no screen.
    return window && window->screen() ? window->screen()->availableGeometry() : QRect();
}

QString TestHelper::dataFolder(const QString& name) const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') + name;
}

bool TestHelper::writeFile(const QString& path, const QString& text) { return TourSupport::writeTextFile(path, text); }

// A folder is removed with its contents; a path that does not exist counts as success.
bool TestHelper::removePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QDir(path).removeRecursively();
    return !info.exists() || QFile::remove(path);
}

void TestHelper::setClock(qlonglong ticks)
{
    // ticks is captured by value, so every read of the clock gives the same value until
    // resetClock.
    Vl::Tavix3::UI::DateTime::setClock([ticks]() { return qint64(ticks); });
}

void TestHelper::resetClock() { Vl::Tavix3::UI::DateTime::resetClock(); }

// The engine is the helper's parent, as set in qmlEngineAvailable. A name outside the four, or a
// null real object, logs a warning and leaves the property as it was.
void TestHelper::useReal(const QString& name)
{
    const QSharedPointer<Vl::Tavix3::UI::Application> application = Vl::Tavix3::UI::sharedApplication();
    auto* engine = qobject_cast<QQmlEngine*>(parent());
    if (!application || !engine)
        return;
    QObject* object = nullptr;
    if (name == QLatin1String("sema"))
        object = application->sema();
    else if (name == QLatin1String("systemHw"))
        object = application->systemHw();
    else if (name == QLatin1String("gps"))
        object = application->gps();
    else if (name == QLatin1String("displayboard"))
        object = application->displayboard();
    if (!object) {
        qWarning() << "No real object named" << name;
        return;
    }
    engine->rootContext()->setContextProperty(name, object);
}

// Names never passed to addFake are ignored without a warning.
void TestHelper::useFake(const QString& name)
{
    auto* engine = qobject_cast<QQmlEngine*>(parent());
    if (engine && m_fakes.contains(name))
        engine->rootContext()->setContextProperty(name, m_fakes.value(name));
}

void TestHelper::addFake(const QString& name, QObject* fake) { m_fakes.insert(name, fake); }

void TestHelper::setAmbrelSynchronized(bool value)
{
    // Does nothing when no application is published.
    if (const QSharedPointer<Vl::Tavix3::UI::Application> application = Vl::Tavix3::UI::sharedApplication())
        application->setIsAmbrelSynchronized(value);
}

int TestHelper::displayboardPixel(int x, int y) const
{
    const QSharedPointer<Vl::Tavix3::UI::Application> application = Vl::Tavix3::UI::sharedApplication();
    // -1 when there is no application or no display board.
    return application && application->displayboard() ? application->displayboard()->pixel(x, y) : -1;
}

void QmlTestSetup::applicationAvailable()
{
    using namespace Vl::Tavix3::UI;
    // Set before anything reads QStandardPaths, since AppDataLocation, which dataFolder uses, is
    // built from these names.
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Vantor"));
    initResources();
    registerQmlTypes();
    const QString dataPath = testRoot() + QStringLiteral("/appdata");
    QDir().mkpath(dataPath);
    // The data folders exist before the application is created.
    FileSystemProxyModel::createAppDataFolders();
    m_application = QSharedPointer<Application>::create(nullptr, nullptr, dataPath, nullptr);
    setSharedApplication(m_application);
    // Registers the remaining QML types (EventGenerator among them) as the program does.
    m_application->init();
}

void QmlTestSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("application"), m_application.data());
    context->setContextProperty(QStringLiteral("keyEmitter"), m_application->keyEmitter());
    context->setContextProperty(QStringLiteral("infoBarMessage"), m_application->infoBarMessage());
    context->setContextProperty(QStringLiteral("appEmulator"), true);
    context->setContextProperty(QStringLiteral("isDebug"), false);
    // Parented to the engine, so it lives as long as the engine, and useReal and useFake find the
    // engine through parent().
    auto* helper = new TestHelper(engine);
    context->setContextProperty(QStringLiteral("testSupport"), helper);
    // What the screens send to the remote clients: the serial layer's sendSocketData.
    context->setContextProperty(QStringLiteral("serial"), m_application->serial());
    // A fake whose component fails logs its errors and is skipped: that name stays unset on this
    // context and useFake ignores it.
    for (const auto& fake : kFakes) {
        QQmlComponent component(engine, QUrl(QString::fromLatin1(fake[1])));
        QObject* object = component.create();
        if (!object) {
            qWarning() << component.errors();
            continue;
        }
        // The engine owns the fake, so it is destroyed with that engine's context.
        object->setParent(engine);
        context->setContextProperty(QString::fromLatin1(fake[0]), object);
        helper->addFake(QString::fromLatin1(fake[0]), object);
    }
    // The application's own questions ("Delete log files", ...) go to the recording message boxes.
    QPointer<QObject> messageBox = context->contextProperty(QStringLiteral("messageBox")).value<QObject*>();
    m_application->setConfirmationHandler([messageBox](const QString& title) {
        // A QVariant left empty when there is no box or the call fails, so the question is
        // answered false.
        QVariant answer;
        if (messageBox)
            QMetaObject::invokeMethod(messageBox, "sure", Q_RETURN_ARG(QVariant, answer), Q_ARG(QVariant, title));
        return answer.toBool();
    });
}

// The clock is reset and the shared pointer withdrawn before the setup's own reference is dropped,
// so the last reference goes last.
void QmlTestSetup::cleanupTestCase()
{
    Vl::Tavix3::UI::DateTime::resetClock();
    Vl::Tavix3::UI::resetSharedApplication();
    m_application.reset();
}

} // namespace QmlTest
