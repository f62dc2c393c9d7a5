/*
 * Starts the QML client: loads the compiled-in resources, registers the C++ types QML creates,
 * builds the QApplication and engine, installs the shared Application, runs the event loop and
 * returns its exit code. Resources and the high-DPI attribute come before the QApplication exists,
 * and types and context properties come before beforeExec can load QML.
 */
#include "app/startup.h"

#include "app/application.h"
#include "app/datetime.h"
#include "app/gpsenum.h"
#include "app/loglines.h"
#include "app/orvaneenum.h"
#include "app/semaenum.h"
#include "app/sharedapplication.h"
#include "client/backend.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QtQml>

#include <memory>

// Q_INIT_RESOURCE has to be called from the global namespace, so it is wrapped here and called
// from inside the namespace below.
static void initTestVantorResources()
{
    Q_INIT_RESOURCE(testvantor_qml);
    Q_INIT_RESOURCE(testvantor_images);
}

namespace Vl::Orvane::UI {

void initResources() { initTestVantorResources(); }

// Every type shares one URI and version 1.0, so a single QML import reaches them all; the last
// argument is the name QML uses.
void registerQmlTypes()
{
    const char* uri = "velmora.Orvane";
    qmlRegisterType<DateTime>(uri, 1, 0, "DateTimeUtil");
    qmlRegisterType<OrvaneEnum>(uri, 1, 0, "OrvaneEnum");
    qmlRegisterType<SemaEnum>(uri, 1, 0, "SemaEnum");
    qmlRegisterType<GPSEnum>(uri, 1, 0, "GPSEnum");
    qmlRegisterType<Backend>(uri, 1, 0, "Backend");
    qmlRegisterType<LogLines>(uri, 1, 0, "LogLines");
}

int runTestVantor(int argc, char** argv, const std::function<void(QQmlApplicationEngine&)>& beforeExec)
{
    initResources();
    // Qt reads this attribute only when it is set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    auto app = std::make_unique<QApplication>(argc, argv);
    auto engine = std::make_unique<QQmlApplicationEngine>();
    QQmlContext* context = engine->rootContext();

    QCoreApplication::setApplicationVersion(QStringLiteral("0.4.1"));
    QCoreApplication::setApplicationName(QStringLiteral("TestVantor").replace(QLatin1Char(' '), QLatin1Char('_')));
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velmora.example"));
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    engine->addImportPath(QStringLiteral("qrc:/"));

    registerQmlTypes();
    // Both are defined before any QML loads, so bindings that name them find a value instead of
    // failing with a reference error.
    context->setContextProperty(QStringLiteral("application"), nullptr);
    context->setContextProperty(QStringLiteral("isDebug"), false);

    setSharedApplication(QSharedPointer<Application>::create(app.get(), engine.get(), context, nullptr));
    sharedApplication()->init();

    QObject::connect(engine.get(), &QQmlApplicationEngine::quit, app.get(), &QCoreApplication::quit);
    // A direct connection runs the handler at once, while the engine and application still exist.
    QObject::connect(
        app.get(), &QCoreApplication::aboutToQuit, app.get(),
        []() {
            if (const QSharedPointer<Application> current = sharedApplication())
                current->aboutToQuit();
            resetSharedApplication();
        },
        Qt::DirectConnection);

    if (beforeExec)
        beforeExec(*engine);
    const int code = app->exec();
    // The engine goes first so that no QML object outlives the application it runs in.
    engine.reset();
    app.reset();
    return code;
}

} // namespace Vl::Orvane::UI
