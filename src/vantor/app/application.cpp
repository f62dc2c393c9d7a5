/*
 * Builds and runs the Vantor application around its QML screens. The constructor does the start-up
 * bookkeeping, opens the events log and wires this object's own signals. init then creates the
 * hardware, GPS, sema, display board and serial objects, publishes them to QML, registers the
 * types that cross threads, loads settings and language and creates main.qml. startHardware relies
 * on those objects and must follow init; startWorkerThreads runs the scheduler, the events handler
 * and the serial path finder, each on its own QThread, and aboutToQuit stops them and saves the
 * settings. The rest is state the screens bind to: mostly atomic flags, plus two texts guarded by
 * a mutex.
 */
#include "app/application.h"

#include "core/diagnosticlog.h"
#include "core/orvaneenum.h"
#include "core/signalstack.h"
#include "core/version.h"
#include "device/gps.h"
#include "device/gpsenum.h"
#include "device/systemhw.h"
#include "device/systemstatus.h"
#include "events/handleevents.h"
#include "remote/serial.h"
#include "remote/serialpathfinder.h"
#include "sequence/displayboard.h"
#include "sequence/displayboardenum.h"
#include "sequence/sema.h"
#include "sequence/semaenum.h"
#include "time/cyclichandler.h"
#include "time/datetime.h"

#include <QDate>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScreen>
#include <QThread>
#include <QThreadPool>
#include <QUuid>
#include <QVector>
#include <QtQml>

namespace Vl::Tavix3::UI {

namespace {

// A short pause that keeps the screens alive during the start-up.
void pause()
{
    Utils::processEvents(10);
}

// Returns the root itself when it is the window named MainForm, otherwise the first such window
// among all its descendants, since findChild searches recursively; a null root or no match gives
// null.
QQuickWindow* findMainWindow(QObject* root)
{
    if (!root)
        return nullptr;
    auto* window = qobject_cast<QQuickWindow*>(root);
    if (window && window->objectName() == QLatin1String("MainForm"))
        return window;
    return root->findChild<QQuickWindow*>(QStringLiteral("MainForm"));
}

} // namespace

Application::Application(QGuiApplication* guiApplication, QQmlApplicationEngine* engine, const QString& appDataPath,
                         QQmlContext* rootContext, QObject* parent)
    : QObject(parent)
    , m_appSettings(QStringLiteral("Velmora"), QStringLiteral("Vantor"))
{
    // confirm() calls through this; while it is empty, confirm answers false.
    m_confirm = [this](const QString& title) { return m_messageBox.sure(title); };

    startUpBookkeeping();

    // Opened after the bookkeeping, which clears the diagnostic log on a version's first start:
    // a log that does not open is told in the log this run keeps.
    m_eventsLog.setFailingHandler([this]() {
        // Queued, so a failure noticed on whatever thread writes the log is announced from this
        // object's own thread.
        QMetaObject::invokeMethod(this, &Application::isEventsLogFailingChanged, Qt::QueuedConnection);
    });
    m_eventsLog.open(appDataPath, QDateTime::currentDateTime());
    connect(&m_eventsLogExporter, &EventsLogExporter::finished, this, &Application::onExportFinished);

    connect(this, &Application::showMessageBox, this, &Application::onShowMessageBox);
    // The timer's timeout is connected to synchroAtTimeTick only in init, so a start requested
    // before init gives no ticks; the interval is 100 ms.
    connect(this, &Application::startTimerSynchroAtTime, this, [this]() { m_synchroAtTimeTimer.start(100); });
    connect(this, &Application::stopTimerSynchroAtTime, this, [this]() { m_synchroAtTimeTimer.stop(); });

    saveSettings();

    m_guiApplication = guiApplication;
    m_engine = engine;
    m_appDataPath = appDataPath;
    m_rootContext = rootContext;
}

// The display board has no parent and lives until the process ends: the mirror window and
// late jobs may still read it while the application object goes away.
Application::~Application()
{
    // The log's last writes happen as it goes, after this object has stopped taking signals.
    m_eventsLog.setFailingHandler(nullptr);
}

void Application::init()
{
    installMessageHandler();
    qDebug().noquote() << QStringLiteral("Version: ") + getVersion();

    m_systemHw = new SystemHw(this);
    m_gps = new GPS(this);
    m_sema = new Sema(this);
    m_displayboard = new Displayboard();
    pause();

    // The screens tell a held key from one pressed again by its repeats.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(&m_keyRepeatFilter);

    // Without a root context the objects are still created, but the screens cannot reach them by
    // name.
    if (m_rootContext) {
        m_rootContext->setContextProperty(QStringLiteral("sema"), m_sema);
        m_rootContext->setContextProperty(QStringLiteral("displayboard"), m_displayboard);
        m_rootContext->setContextProperty(QStringLiteral("keyEmitter"), &m_keyEmitter);
        m_rootContext->setContextProperty(QStringLiteral("infoBarMessage"), &m_infoBarMessage);
        m_rootContext->setContextProperty(QStringLiteral("eventGenerator"), &m_eventGenerator);
        m_rootContext->setContextProperty(QStringLiteral("messageBox"), &m_messageBox);
        m_rootContext->setContextProperty(QStringLiteral("systemHw"), m_systemHw);
        m_rootContext->setContextProperty(QStringLiteral("gps"), m_gps);
    }

    qmlRegisterType<EventGenerator>("velmora.Orvane", 1, 0, "EventGenerator");
    qmlRegisterType<SystemStatus>("velmora.Orvane", 1, 0, "SystemStatusItem");

    // Registered by name so values of these types can travel through queued connections between
    // the worker threads and this one.
    qRegisterMetaType<TuMessages::EventInput>("TuMessages::EventInput");
    qRegisterMetaType<QVector<int>>("QVector<int>");
    qRegisterMetaType<OrvaneEnum::DateFormat>("OrvaneEnum::DateFormat");
    qRegisterMetaType<OrvaneEnum::TimeFormat>("OrvaneEnum::TimeFormat");
    qRegisterMetaType<OrvaneEnum::Language>("OrvaneEnum::Language");
    qRegisterMetaType<OrvaneEnum::QKeys>("OrvaneEnum::QKeys");
    qRegisterMetaType<OrvaneEnum::DisplayboardMode>("OrvaneEnum::DisplayboardMode");
    qRegisterMetaType<OrvaneEnum::BrightnessMode>("OrvaneEnum::BrightnessMode");
    qRegisterMetaType<SemaEnum::SemaColor>("SemaEnum::SemaColor");
    qRegisterMetaType<SemaEnum::SemaSound>("SemaEnum::SemaSound");
    qRegisterMetaType<SemaEnum::SemaOffMode>("SemaEnum::SemaOffMode");
    qRegisterMetaType<SemaEnum::SemaSequenceType>("SemaEnum::SemaSequenceType");
    qRegisterMetaType<SemaEnum::SemaSequenceMode>("SemaEnum::SemaSequenceMode");
    qRegisterMetaType<SemaEnum::VisualizationMode>("SemaEnum::VisualizationMode");
    qRegisterMetaType<GPSEnum::GPSSyncMode>("GPSEnum::GPSSyncMode");
    qRegisterMetaType<DisplayboardEnum::DisplayboardColor>("DisplayboardEnum::DisplayboardColor");
    qRegisterMetaType<EntityPtr<Event>>("EntityPtr<Event>");
    pause();

    m_serial = new Serial(this);
    if (m_rootContext)
        m_rootContext->setContextProperty(QStringLiteral("serial"), m_serial);

    // The banner is shown before settings and language are loaded.
    m_sema->showStartupBanner();

    loadSettings();
    loadLanguage();
    pause();

    // Published last but before main.qml is created, so bindings see every name from their first
    // evaluation.
    if (m_rootContext)
        m_rootContext->setContextProperty(QStringLiteral("application"), this);

    if (m_engine) {
        QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/main.qml")));
        m_rootObject = component.create();
        m_mainWindow = findMainWindow(m_rootObject);
        // create() returns null on a load or creation error; the errors are printed here, and the
        // window lookup above has then already given null.
        if (component.isError())
            qWarning() << component.errors();
        if (m_rootObject) {
            // C++ ownership keeps the JavaScript garbage collector from deleting the root;
            // parented to the engine, it goes with the engine unless aboutToQuit deletes it first.
            QQmlEngine::setObjectOwnership(m_rootObject, QQmlEngine::CppOwnership);
            m_rootObject->setParent(m_engine);
        }
        if (m_mainWindow)
            m_mainWindow->setTitle(applicationDisplayName());
        else
            qWarning() << "No window named MainForm in qrc:/main.qml";
    }

    connect(&m_synchroAtTimeTimer, &QTimer::timeout, this, &Application::synchroAtTimeTick);

    // The screens listen now: the notices given while they did not (a store or log that cannot be
    // written at start-up) are shown.
    m_screensListen = true;
    Utils::showHeldInfoMessages();
    pause();
}

QString Application::applicationDisplayName() const
{
    return QCoreApplication::applicationName() + QStringLiteral(" - ") + QCoreApplication::applicationVersion();
}

QQuickWindow* Application::mainWindow() const
{
    return m_mainWindow.data();
}

void Application::installMessageHandler()
{
    DiagnosticLog::install();
}

// Must follow init: m_gps, m_systemHw and m_serial are used here without null checks.
void Application::startHardware()
{
    Utils::processEvents(10);
    m_gps->loadSettings();
    m_systemHw->loadSettings();
    m_serial->startServer();
    Utils::processEvents(10);
}

// Neither the thread nor the worker has a parent; the caller reaches the thread through
// worker->thread() and starts it. finished quits the thread by a direct connection, so quit runs
// at once on the worker's thread instead of waiting for this thread's event loop.
HandleEvents* Application::createHandleEventsThread(const QString& threadName)
{
    auto* thread = new QThread();
    if (!threadName.isEmpty())
        thread->setObjectName(threadName);
    SignalStack::installOnStart(thread);
    auto* worker = new HandleEvents();
    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &HandleEvents::process);
    connect(worker, &HandleEvents::finished, thread, &QThread::quit, Qt::DirectConnection);
    return worker;
}

// Three workers, each moved to its own QThread and set going by that thread's started signal; each
// one's finished signal quits its thread.
void Application::startWorkerThreads()
{
    auto* cyclicThread = new QThread();
    cyclicThread->setObjectName(QStringLiteral("CyclicHandler thread"));
    SignalStack::installOnStart(cyclicThread);
    m_cyclicHandler = new CyclicHandler();
    m_cyclicHandler->moveToThread(cyclicThread);
    connect(cyclicThread, &QThread::started, m_cyclicHandler, &CyclicHandler::startTasks);
    connect(m_cyclicHandler, &CyclicHandler::finished, cyclicThread, &QThread::quit, Qt::DirectConnection);
    // The start banner follows the scheduler's start, so this connection exists before it can fire.
    connect(m_cyclicHandler, &CyclicHandler::started, this, &Application::onSchedulerStarted);
    cyclicThread->start(QThread::InheritPriority);

    m_handleEvents = createHandleEventsThread(QStringLiteral("HandleEvents thread"));
    m_handleEvents->thread()->start(QThread::InheritPriority);

    auto* serialThread = new QThread();
    serialThread->setObjectName(QStringLiteral("SerialPathFinder thread"));
    SignalStack::installOnStart(serialThread);
    m_serialPathFinder = new SerialPathFinder();
    m_serialPathFinder->moveToThread(serialThread);
    connect(serialThread, &QThread::started, m_serialPathFinder, &SerialPathFinder::process);
    connect(m_serialPathFinder, &SerialPathFinder::finished, serialThread, &QThread::quit, Qt::DirectConnection);
    serialThread->start(QThread::InheritPriority);

    if (m_rootContext)
        m_rootContext->setContextProperty(QStringLiteral("serialPathFinder"), m_serialPathFinder);
}

// Runs on this object's thread, queued from the scheduler's; it does nothing while no sema exists.
void Application::onSchedulerStarted()
{
    if (!m_sema)
        return;
    m_sema->setInfo(QStringLiteral("Vantor\nV ") + getVersion());
    m_sema->startSequenceCyclic();
}

void Application::closeHandleEventsThread()
{
    Utils::stopThread(&m_handleEvents, true);
}

// Refused too once aboutToQuit has set the closing flag, so no new worker appears during shutdown.
void Application::restartHandleEventsThread()
{
    // A running worker is never replaced: restarting needs a prior close.
    if (m_handleEvents || m_isClosing)
        return;
    m_handleEvents = createHandleEventsThread(QStringLiteral("HandleEvents thread"));
    m_handleEvents->thread()->start(QThread::InheritPriority);
}

// Both are no-ops when no events worker exists.
void Application::suspendEventsThread()
{
    if (m_handleEvents)
        m_handleEvents->setPaused(true);
}

void Application::resumeEventsThread()
{
    if (m_handleEvents)
        m_handleEvents->setPaused(false);
}

// The closing flag is set first: it refuses restartHandleEventsThread and, through
// isClosingChanged, ends any event loop tied with quitOnClosing. The events and serial workers
// stop before the QML root is deleted and the scheduler after it, and ApplicationCorrectlyClosed
// is written only once every earlier step has returned.
void Application::aboutToQuit()
{
    setIsClosing(true);
    qDebug() << "********Init Application::aboutToQuit********";
    if (m_handleEvents)
        emit m_handleEvents->quit();
    Utils::stopThread(&m_handleEvents, false);
    Utils::stopThread(&m_serialPathFinder, false);
    delete m_rootObject.data();
    qDebug() << "********stopThread cyclicHandler********";
    Utils::stopThread(&m_cyclicHandler, true);
    // With the tick stopped, the start events the engine still holds go to the events log.
    if (m_sema)
        m_sema->shutDown();
    m_appSettings.setValue(QStringLiteral("ApplicationCorrectlyClosed"), true);
    qDebug() << "********saveSettings********";
    saveSettings();
    qDebug() << "********Application::aboutToQuit********";
}

QString Application::generateGUID() const
{
    // QUuid::toString gives the braced form of 38 characters; mid(1, 36) drops the braces and
    // keeps the 36-character UUID.
    return QUuid::createUuid().toString().mid(1, 36);
}

// Events are processed after the signal so the screens can draw the wait message before the caller
// continues its work on this thread.
void Application::showWaitPlease(bool showEsc, bool showGauge)
{
    emit waitPleaseChanged(true, showEsc, showGauge);
    Utils::processEvents(50);
}

void Application::showInfo1WaitPlease(const QString& message)
{
    emit info1WaitPleaseChanged(message);
}

void Application::showInfo2WaitPlease(const QString& message)
{
    emit info2WaitPleaseChanged(message);
}

void Application::hideWaitPlease()
{
    emit waitPleaseChanged(false, false, false);
    Utils::processEvents(50);
}

int Application::getMaxScreenWidth() const
{
    // The right edge of the furthest screen, not the sum of widths: screens at x 0 width 800 and
    // at x 800 width 1024 give 1824, and no screen gives 0.
    int width = 0;
    for (const QScreen* screen : QGuiApplication::screens())
        width = std::max(width, screen->geometry().x() + screen->geometry().width());
    return width;
}

QString Application::getVersionNumber() const
{
    return getVersion();
}

QString Application::getAppBuildDate() const
{
    // The build date is expected as yyyy-MM-dd and text that does not parse gives an empty string;
    // only the month-first date format puts the month first, every other format the day.
    const QDate date = QDate::fromString(getBuildDate(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return QString();
    return date.toString(m_dateFormat == OrvaneEnum::DATE_FORMAT_MM_DD_YYYY ? QStringLiteral("MM/dd/yyyy")
                                                                             : QStringLiteral("dd/MM/yyyy"));
}

void Application::playSynchroBeep()
{
    // Skipped while init has not yet created the hardware object.
    if (m_systemHw)
        m_systemHw->setSound(1250, 300);
}

void Application::writeEventRecord(const EntityPtr<Event>& event)
{
    m_eventsLog.append(event);
}

// The copy runs on the exporter's thread: the screens show their wait message until it ends,
// or until it has made no progress for the exporter's stall time.
void Application::exportLogFiles(const QString& path)
{
    showWaitPlease(false, true);
    m_eventsLogExporter.start(path);
}

void Application::onExportFinished(bool copied)
{
    // Exports may overlap: the wait message stays up until none is pending, while each finished
    // export shows its own result.
    if (m_eventsLogExporter.pending() == 0)
        hideWaitPlease();
    if (copied)
        Utils::showInfoMessage(tr("DONE!"));
    else
        Utils::showInfoMessage(tr("Export failed"), 3000, Utils::kErrorColor);
}

void Application::deleteLogFiles()
{
    if (!confirm(QStringLiteral("Delete log files")))
        return;
    // A folder that does not answer has been told of instead.
    if (m_eventsLog.removeAll())
        Utils::showInfoMessage(tr("DONE!"));
}

void Application::onShowMessageBox(const QString& text, int timeout)
{
    m_messageBox.show(text, timeout);
}

bool Application::confirm(const QString& title)
{
    // With no confirmer set, every question is answered no, so nothing guarded by it goes ahead.
    return m_confirm ? m_confirm(title) : false;
}

// Simple properties: assign and announce only a change, unless noted.

void Application::setIsInTimingMenu(bool value)
{
    // exchange hands back the old value, so only a real change is announced, even when several
    // threads set the flag.
    if (m_isInTimingMenu.exchange(value) != value)
        emit isInTimingMenuChanged();
}

quint64 Application::takeScreenTicket()
{
    // Pre-incremented, so the first ticket is 1; the screens hear of it before the caller gets it
    // back.
    const quint64 ticket = ++m_lastScreenTicket;
    emit screenRequestsTicket(ticket);
    return ticket;
}

void Application::screenRequestsDone(qulonglong ticket)
{
    // Tickets come back in order; an older one never takes back a newer one.
    quint64 done = m_screenTicketDone;
    // compare_exchange_weak reloads done on failure, so the loop ends once the stored value
    // reaches ticket: with 5 stored, ticket 3 changes nothing and ticket 7 stores 7.
    while (done < ticket && !m_screenTicketDone.compare_exchange_weak(done, ticket)) { }
}

void Application::setIsInSynchroMenu(bool value)
{
    // These three setters announce every call, change or not.
    m_isInSynchroMenu = value;
    emit isInSynchroMenuChanged();
}

void Application::setIsCheckSynchro(bool value)
{
    m_isCheckSynchro = value;
    emit isCheckSynchroChanged();
}

void Application::setIsTestSynchro(bool value)
{
    m_isTestSynchro = value;
    emit isTestSynchroChanged();
}

bool Application::takeIsCheckSynchro()
{
    // A one-shot take: exchange clears the flag, so of several callers only one sees true for each
    // set, and only that caller announces the change.
    if (!m_isCheckSynchro.exchange(false))
        return false;
    emit isCheckSynchroChanged();
    return true;
}

bool Application::takeIsTestSynchro()
{
    if (!m_isTestSynchro.exchange(false))
        return false;
    emit isTestSynchroChanged();
    return true;
}

void Application::setIsCompleted(bool value)
{
    if (m_isCompleted.exchange(value) != value)
        emit isCompletedChanged();
}

void Application::setCurrentNetworkInterface(const QString& value)
{
    if (m_currentNetworkInterface == value)
        return;
    m_currentNetworkInterface = value;
    emit currentNetworkInterfaceChanged();
}

void Application::setIsClosing(bool value)
{
    if (m_isClosing.exchange(value) != value)
        emit isClosingChanged();
}

void Application::setIsAmbrel(bool value)
{
    if (m_isAmbrel.exchange(value) != value)
        emit isAmbrelChanged();
}

void Application::setIsAmbrelSynchronized(bool value)
{
    // Announced as enabledSyncGPSChanged, not under the property's own name.
    if (m_isAmbrelSynchronized.exchange(value) != value)
        emit enabledSyncGPSChanged();
}

void Application::setIsInTestMenu(bool value)
{
    // The engine neither draws nor fires while the service tests have the board: a run ends, as the
    // operator's stop ends it and with the operator told why, before they take it.
    if (value && !m_isInTestMenu && m_sema)
        m_sema->stopForServiceTests();
    // The engine is stopped before the flag changes, so anything reacting to isInTestMenuChanged
    // finds it already stopped.
    if (m_isInTestMenu.exchange(value) != value)
        emit isInTestMenuChanged();
}

QString Application::displayboardOutput() const
{
    QMutexLocker locker(&m_textMutex);
    return m_displayboardOutput;
}

void Application::setDisplayboardOutput(const QString& value)
{
    {
        // One mutex guards both texts; the signal is emitted after the lock is released, so a
        // directly connected slot can read the property without deadlocking on the same mutex.
        QMutexLocker locker(&m_textMutex);
        if (m_displayboardOutput == value)
            return;
        m_displayboardOutput = value;
    }
    emit displayboardOutputChanged();
}

QString Application::logString() const
{
    QMutexLocker locker(&m_textMutex);
    return m_logString;
}

void Application::setLogString(const QString& value)
{
    {
        QMutexLocker locker(&m_textMutex);
        if (m_logString == value)
            return;
        m_logString = value;
    }
    emit logStringChanged();
}

void Application::appendLogString(const QString& entry)
{
    {
        // Appends without comparing, so every call announces a change, even for an empty entry.
        QMutexLocker locker(&m_textMutex);
        m_logString += entry;
    }
    emit logStringChanged();
}

void Application::showInfoMessage(const QString& text, int time, const QString& color)
{
    // With screens to come, a notice waits until they listen.
    if (m_engine && !m_screensListen) {
        // Only when an engine exists: without one no screens will ever listen, and the notice is
        // emitted at once.
        Utils::holdInfoMessage(text, time, color);
        return;
    }
    emit m_infoBarMessage.showInfoMessage(text, time, color);
}

void Application::countDownSoftwareTimers()
{
    // Each call counts every software timer down by one step.
    for (TimerSoftware& timer : m_timerSoftware)
        timer.countDown();
}

QMetaObject::Connection Application::quitOnClosing(QEventLoop* loop)
{
    // Returns the connection so the caller can drop it; being direct, the loop quits on the thread
    // that changes the closing flag, and only on an actual change.
    return connect(this, &Application::isClosingChanged, loop, &QEventLoop::quit, Qt::DirectConnection);
}

} // namespace Vl::Tavix3::UI
