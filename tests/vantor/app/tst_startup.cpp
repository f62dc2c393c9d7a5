// Runs the whole start-up and the ordered shut-down in this process: Vantor starts as its main
// does, quits through the QML engine after a moment, and the test checks what it left behind.
#include "app/application.h"
#include "app/startup.h"
#include "core/sharedapplication.h"
#include "core/signalstack.h"
#include "device/systemhw.h"
#include "events/handleevents.h"
#include "remote/serialpathfinder.h"
#include "testsupport/signalstacksurvey.h"
#include "time/cyclichandler.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unistd.h>
#include <utility>

using namespace Vl::Tavix3::UI;

namespace {

// Running count of failed checks; the process exit code at the end depends only on whether it
// stayed zero.
int s_failures = 0;

// Prints one PASS or FAIL line and counts failures without stopping, so every later check still
// runs and reports, even after an early one fails.
void check(bool condition, const char* what)
{
    std::printf("%s: %s\n", condition ? "PASS" : "FAIL", what);
    if (!condition)
        ++s_failures;
}

// True only when the worker exists, has a thread, that thread carries exactly the given object
// name and it is running; a null worker or thread gives false instead of a crash.
bool threadRuns(QObject* worker, const char* name)
{
    return worker && worker->thread() && worker->thread()->objectName() == QLatin1String(name)
           && worker->thread()->isRunning();
}

// Every thread of Vantor's own has a signal stack of its own, where the record of a stack
// overflow is written: the GUI thread, the scheduler and its workers (the engine's tick runs on
// one), the event thread, the command server and the tone workers.
void checkSignalStacks()
{
    using TestSupport::SignalStackSurvey;
    // Each entry pairs a thread-name prefix with how many threads of that prefix must be found:
    // one for each single thread, one per scheduler slot for the tasks, and one per tone table
    // entry for the audio workers.
    const QList<SignalStackSurvey::Awaited> expected {
        { QStringLiteral("CyclicHandler thread"), 1 },
        { QStringLiteral("CyclicTask "), int(CyclicHandler::kSlotCount) }, // the scheduler starts them later
        { QStringLiteral("HandleEvents thread"), 1 },
        { QStringLiteral("SerialPathFinder thread"), 1 },
        { QStringLiteral("AudioOutput thread"), int(std::size(SystemHw::kToneTable)) },
    };
    const QList<SignalStackSurvey::Thread> threads = SignalStackSurvey::take(expected);
    const auto hasStack = [](const SignalStackSurvey::Thread& thread) {
        // A thread counts only when it answered the survey and its signal stack is at least
        // SignalStack::kSize.
        return thread.answered && thread.stackSize >= SignalStack::kSize;
    };
    bool described = false;
    for (const SignalStackSurvey::Awaited& wanted : expected) {
        const QList<SignalStackSurvey::Thread> named = SignalStackSurvey::named(threads, wanted.prefix);
        // The count must match exactly, so both a missing thread and an extra one with the same
        // prefix fail the check.
        const bool all = named.size() == wanted.count && std::all_of(named.begin(), named.end(), hasStack);
        // std::exchange sets described and returns its old value, so the full survey is printed
        // once, at the first prefix that fails, not once per failure.
        if (!all && !std::exchange(described, true))
            std::printf("%s\n", qPrintable(SignalStackSurvey::describe(threads)));
        // The prefix is trimmed for the message so "CyclicTask " reads without its trailing space.
        check(all, qPrintable(QStringLiteral("each %1 has its signal stack").arg(wanted.prefix.trimmed())));
    }
    // The GUI thread is found by its thread id equalling the process id, as the main thread's does
    // on Linux.
    check(std::any_of(threads.begin(), threads.end(),
              [&hasStack](const SignalStackSurvey::Thread& thread) {
                  return thread.id == int(::getpid()) && hasStack(thread);
              }),
        "the GUI thread has its signal stack");
}

} // namespace

int main(int argc, char** argv)
{
    QString dataPath;
    // The callback runs inside the start-up, with the engine built; it checks the running
    // application and keeps the data folder for the checks made after the event loop ends.
    const int result = runVantor(argc, argv, [&dataPath](QQmlApplicationEngine& engine) {
        const QSharedPointer<Application> app = sharedApplication();
        check(!app.isNull(), "the application object is published before the event loop");
        check(app && app->mainWindow() && app->mainWindow()->objectName() == QLatin1String("MainForm"),
              "the main window MainForm exists");
        check(app && threadRuns(app->cyclicHandler(), "CyclicHandler thread"), "the scheduler thread runs");
        check(app && threadRuns(app->handleEvents(), "HandleEvents thread"), "the event thread runs");
        check(app && threadRuns(app->serialPathFinder(), "SerialPathFinder thread"), "the command-server thread runs");
        check(QCoreApplication::applicationVersion() == QLatin1String("1.2.34"), "the version comes from :/VERSION");
        checkSignalStacks();
        dataPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // Quitting through the engine after half a second ends the event loop, so runVantor
        // returns and the shut-down checks below can run.
        QTimer::singleShot(500, &engine, [&engine]() { emit engine.quit(); });
    });

    check(result == 0, "the event loop ends normally");
    check(sharedApplication().isNull(), "the application object is released at shut-down");

    // Reads the settings the ordered shut-down wrote under the same organisation and application
    // names.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmora"), QStringLiteral("Vantor"));
    check(store.value(QStringLiteral("ApplicationCorrectlyClosed")).toBool(), "ApplicationCorrectlyClosed is true");
    check(store.value(QStringLiteral("Version")).toString() == QLatin1String("1.2.34"), "the version is stored");

    for (const char* folder : {"/Custom", "/USB", "/Temp"})
        check(QDir(dataPath + QLatin1String(folder)).exists(), folder);
    check(!QDir(dataPath).entryList({QStringLiteral("Events_*.log")}, QDir::Files).isEmpty(),
          "this run's events log exists");

    QFile log(dataPath + QStringLiteral("/Vantor.log"));
    check(log.open(QIODevice::ReadOnly | QIODevice::Text), "the diagnostic log exists");
    const QString text = QString::fromUtf8(log.readAll());
    int position = 0;
    for (const char* step : {"|Version: 1.2.34", "********Init Application::aboutToQuit********",
                             "********stopThread cyclicHandler********", "********saveSettings********",
                             "********Application::aboutToQuit********", "********~OrvaneApplication********"}) {
        // Each search starts where the previous step was found, so the steps must appear in the
        // log in this order; a missing step leaves the position unchanged and the rest are still
        // checked.
        const int found = text.indexOf(QLatin1String(step), position);
        check(found >= 0, step);
        if (found >= 0)
            position = found;
    }
    // Exit code 1 when any check failed, so a caller sees the failure without reading the printed
    // lines.
    return s_failures == 0 ? 0 : 1;
}
