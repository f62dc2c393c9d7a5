/*
 * Holds the one object that QML and the back end both reach: it is a QObject whose properties and
 * invokable methods the screens bind to, and an ApplicationServices implementation through which
 * the rest of the program reads the date and time formats, the closing flag, the message queues
 * and the software timers. Most shared values are std::atomic, so the worker threads can read and
 * write them without a lock. Text values sit under m_textMutex, the time-of-day pulse under
 * m_synchroMutex, and the Bluetooth list under its own mutex. Threads that must wait for queued
 * screen requests use a ticket: one is taken here, the GUI thread answers it, and the ticket is
 * then checked here.
 */
#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QTranslator>
#include <QVariant>
#include <QVersionNumber>

#include <array>
#include <atomic>
#include <functional>
#include <boost/optional.hpp>

#include "core/applicationservices.h"
#include "core/appsettingsstore.h"
#include "core/messagequeue.h"
#include "core/utils.h"
#include "events/btconnectioninfo.h"
#include "events/event.h"
#include "events/eventgenerator.h"
#include "events/eventslog.h"
#include "events/eventslogexporter.h"
#include "time/clockstepwatch.h"
#include "time/timersoftware.h"
#include "ui/infobarmessage.h"
#include "ui/keyemitter.h"
#include "ui/keyrepeatfilter.h"
#include "ui/msgbox.h"

// Forward declarations only: the header holds just pointers to these Qt classes, so including it
// does not pull in the Qt Quick headers.
class QGuiApplication;
class QQmlApplicationEngine;
class QQmlContext;
class QQuickWindow;

namespace Vl::Tavix3::UI {

// Components held only by pointer here, declared forward so their headers are not needed to
// include this one.
class CyclicHandler;
class Displayboard;
class GPS;
class HandleEvents;
class Sema;
class Serial;
class SerialPathFinder;
class SystemHw;

// The single application object of Vantor: owns the long-lived components, holds the
// user-interface settings and the flags several subsystems share, and carries the signals
// through which the event thread, the engine and the command server reach the screens.
class Application : public QObject, public ApplicationServices
{
    Q_OBJECT

    Q_PROPERTY(int currentLanguage READ currentLanguage WRITE setCurrentLanguage NOTIFY currentLanguageChanged)
    Q_PROPERTY(QString languageChanged READ languageChanged NOTIFY currentLanguageChanged)
    Q_PROPERTY(bool isInTimingMenu READ isInTimingMenu WRITE setIsInTimingMenu NOTIFY isInTimingMenuChanged)
    Q_PROPERTY(QString logString READ logString WRITE setLogString NOTIFY logStringChanged)
    Q_PROPERTY(QString dateTimeFormatString READ dateTimeFormatString NOTIFY dateTimeFormatStringChanged)
    Q_PROPERTY(QString dateFormatString READ dateFormatString NOTIFY dateFormatStringChanged)
    Q_PROPERTY(QString timeFormatString READ timeFormatString NOTIFY timeFormatStringChanged)
    Q_PROPERTY(int dateFormat READ dateFormat WRITE setDateFormat NOTIFY dateFormatChanged)
    Q_PROPERTY(int timeFormat READ timeFormat WRITE setTimeFormat NOTIFY timeFormatChanged)
    Q_PROPERTY(bool isInSynchroMenu READ isInSynchroMenu WRITE setIsInSynchroMenu NOTIFY isInSynchroMenuChanged)
    Q_PROPERTY(bool isCheckSynchro READ isCheckSynchro WRITE setIsCheckSynchro NOTIFY isCheckSynchroChanged)
    Q_PROPERTY(bool isTestSynchro READ isTestSynchro WRITE setIsTestSynchro NOTIFY isTestSynchroChanged)
    Q_PROPERTY(qlonglong lastSynchroTime READ lastSynchroTime WRITE setLastSynchroTime)
    Q_PROPERTY(bool waitPleaseVisible READ waitPleaseVisible WRITE setWaitPleaseVisible)
    Q_PROPERTY(QString synchroAtTime READ synchroAtTimeText WRITE setSynchroAtTime NOTIFY synchroAtTimeChanged)
    Q_PROPERTY(QString repetitionSynchroAtTime READ repetitionSynchroAtTimeText WRITE setRepetitionSynchroAtTime
                   NOTIFY repetitionSynchroAtTimeChanged)
    Q_PROPERTY(bool isHighContrast READ isHighContrast WRITE setIsHighContrast NOTIFY isHighContrastChanged)
    Q_PROPERTY(bool isSynchronized READ isSynchronized WRITE setIsSynchronized NOTIFY isSynchronizedChanged)
    Q_PROPERTY(bool isTapHandlerEnabled READ isTapHandlerEnabled WRITE setIsTapHandlerEnabled
                   NOTIFY isTapHandlerEnabledChanged)
    Q_PROPERTY(bool isCompleted READ isCompleted WRITE setIsCompleted NOTIFY isCompletedChanged)
    Q_PROPERTY(QString currentNetworkInterface READ currentNetworkInterface WRITE setCurrentNetworkInterface
                   NOTIFY currentNetworkInterfaceChanged)
    Q_PROPERTY(bool isClosing READ isClosing WRITE setIsClosing NOTIFY isClosingChanged)
    Q_PROPERTY(int displayboardMode READ displayboardMode WRITE setDisplayboardMode NOTIFY displayboardModeChanged)
    Q_PROPERTY(bool isAmbrel READ isAmbrel WRITE setIsAmbrel NOTIFY isAmbrelChanged)
    Q_PROPERTY(QString displayboardOutput READ displayboardOutput WRITE setDisplayboardOutput
                   NOTIFY displayboardOutputChanged)
    Q_PROPERTY(qlonglong repetitionTime1 READ repetitionTime1 WRITE setRepetitionTime1 NOTIFY repetitionTime1Changed)
    Q_PROPERTY(qlonglong repetitionTime2 READ repetitionTime2 WRITE setRepetitionTime2 NOTIFY repetitionTime2Changed)
    Q_PROPERTY(qlonglong repetitionTime3 READ repetitionTime3 WRITE setRepetitionTime3 NOTIFY repetitionTime3Changed)
    Q_PROPERTY(int repetitionTimeIndex READ repetitionTimeIndex WRITE setRepetitionTimeIndex
                   NOTIFY repetitionTimeIndexChanged)
    Q_PROPERTY(int displayboardTimeColor READ displayboardTimeColor WRITE setDisplayboardTimeColor
                   NOTIFY displayboardTimeColorChanged)
    Q_PROPERTY(bool isInTestMenu READ isInTestMenu WRITE setIsInTestMenu NOTIFY isInTestMenuChanged)
    Q_PROPERTY(bool enabledSyncGPS READ enabledSyncGPS NOTIFY enabledSyncGPSChanged)
    // The events log cannot be written: its lines wait in memory, and a power-off would lose them.
    Q_PROPERTY(bool isEventsLogFailing READ isEventsLogFailing NOTIFY isEventsLogFailingChanged)

public:
    // The three default repetition times double at each step: 1500000, 3000000, 6000000. They seed
    // m_repetitionTime1 to m_repetitionTime3 below.
    static constexpr qint64 kDefaultRepetitionTime1 = 1500000;
    static constexpr qint64 kDefaultRepetitionTime2 = 3000000;
    static constexpr qint64 kDefaultRepetitionTime3 = 6000000;
    // Seeds m_displayboardTimeColor.
    static constexpr int kDefaultDisplayboardTimeColor = 2;
    // The longest repetition time the screens and the remote commands give: a time of day.
    static constexpr qint64 kMaxRepetitionTime = 4320000000LL - 1;

    // The four pointers and the path are stored as references in the fields below, not owned;
    // parent is the usual QObject parent and may stay null.
    Application(QGuiApplication* guiApplication, QQmlApplicationEngine* engine, const QString& appDataPath,
                QQmlContext* rootContext, QObject* parent = nullptr);
    ~Application() override;

    // Life cycle, in the order start-up and shut-down call them.
    void init();
    void startHardware();
    void startWorkerThreads();
    HandleEvents* createHandleEventsThread(const QString& threadName);
    void aboutToQuit();
    void installMessageHandler();
    void loadLanguage();

    // Owned components.
    SystemHw* systemHw() const { return m_systemHw; }
    GPS* gps() const { return m_gps; }
    Sema* sema() const { return m_sema; }
    Displayboard* displayboard() const { return m_displayboard; }
    Serial* serial() const { return m_serial; }
    CyclicHandler* cyclicHandler() const { return m_cyclicHandler; }
    HandleEvents* handleEvents() const { return m_handleEvents; }
    SerialPathFinder* serialPathFinder() const { return m_serialPathFinder; }
    // These return the address of a member object, so the pointer is valid exactly as long as this
    // Application lives.
    KeyEmitter* keyEmitter() { return &m_keyEmitter; }
    InfoBarMessage* infoBarMessage() { return &m_infoBarMessage; }
    EventGenerator* eventGenerator() { return &m_eventGenerator; }
    MsgBox* messageBox() { return &m_messageBox; }
    std::array<TimerSoftware, 7>& timerSoftware() { return m_timerSoftware; }
    // Only SIGNAL_SEMA_1 selects queue 1; every other SignalSema value, including any added later,
    // falls to queue 0. For example, SIGNAL_SEMA_1 gives m_messageQueues[1], and anything else
    // gives m_messageQueues[0].
    MessageQueue& messageQueue(Utils::SignalSema sema) override
    {
        return m_messageQueues[sema == Utils::SIGNAL_SEMA_1 ? 1 : 0];
    }
    EventsLog& eventsLog() { return m_eventsLog; }
    EventsLogExporter& eventsLogExporter() { return m_eventsLogExporter; }
    // Read live from the events log on each call rather than cached, so the property's
    // isEventsLogFailingChanged notification has to be emitted by whoever sees the log's state
    // change.
    bool isEventsLogFailing() const { return m_eventsLog.isFailing(); }
    AppSettingsStore& appSettings() { return m_appSettings; }
    QQuickWindow* mainWindow() const override;
    QObject* rootObject() const { return m_rootObject; }
    QQmlContext* rootContext() const { return m_rootContext; }
    QQmlApplicationEngine* engine() const { return m_engine; }
    QString appDataPath() const { return m_appDataPath; }
    QString applicationDisplayName() const;

    // Bluetooth connections: written by the event thread, read and marked by the command server.
    QMutex& btConnectionsMutex() { return m_btConnectionsMutex; }
    // The list is handed out by reference with no lock taken, so every caller locks
    // btConnectionsMutex() around its whole use of it.
    QList<BTConnectionInfo>& btConnections() { return m_btConnections; }

    // Properties.
    int currentLanguage() const { return m_currentLanguage; }
    void setCurrentLanguage(int language);
    // Always returns an empty string but notifies with currentLanguageChanged. A QML binding that
    // appends it to a text is therefore re-evaluated on each language switch without its text
    // being altered.
    QString languageChanged() const { return QString(); }
    bool isInTimingMenu() const { return m_isInTimingMenu; }
    void setIsInTimingMenu(bool value);
    QString logString() const;
    void setLogString(const QString& value);
    void appendLogString(const QString& entry) override;
    QString dateTimeFormatString() const;
    QString dateFormatString() const;
    QString timeFormatString() const;
    // Read with an atomic load, as an ApplicationServices override, so code on any thread can
    // format dates with it.
    int dateFormat() const override { return m_dateFormat; }
    void setDateFormat(int value);
    int timeFormat() const override { return m_timeFormat; }
    void setTimeFormat(int value);
    bool isInSynchroMenu() const { return m_isInSynchroMenu; }
    void setIsInSynchroMenu(bool value);
    bool isCheckSynchro() const { return m_isCheckSynchro; }
    void setIsCheckSynchro(bool value);
    bool isTestSynchro() const { return m_isTestSynchro; }
    void setIsTestSynchro(bool value);
    // Clear a capture flag and tell whether it was set, in one step: the event thread's capture.
    bool takeIsCheckSynchro();
    // The same single-step read-and-clear as takeIsCheckSynchro, for the test flag.
    bool takeIsTestSynchro();
    qlonglong lastSynchroTime() const { return m_lastSynchroTime; }
    // Unlike most setters here, this one and setWaitPleaseVisible store a plain, non-atomic field
    // and emit nothing; their properties have no NOTIFY signal either, so QML bindings to them do
    // not refresh on change.
    void setLastSynchroTime(qlonglong value) { m_lastSynchroTime = value; }
    bool waitPleaseVisible() const { return m_waitPleaseVisible; }
    void setWaitPleaseVisible(bool value) { m_waitPleaseVisible = value; }
    // Each time of day has two faces: a text form for the QML properties, and a boost::optional
    // form for the back end, where an empty optional means no time is set.
    QString synchroAtTimeText() const;
    void setSynchroAtTime(const QString& text);
    QString repetitionSynchroAtTimeText() const;
    void setRepetitionSynchroAtTime(const QString& text);
    boost::optional<qint64> synchroAtTime() const;
    boost::optional<qint64> repetitionSynchroAtTime() const;
    bool isHighContrast() const { return m_isHighContrast; }
    void setIsHighContrast(bool value);
    bool isSynchronized() const { return m_isSynchronized; }
    void setIsSynchronized(bool value);
    bool isTapHandlerEnabled() const { return m_isTapHandlerEnabled; }
    void setIsTapHandlerEnabled(bool value);
    bool isCompleted() const { return m_isCompleted; }
    void setIsCompleted(bool value);
    QString currentNetworkInterface() const { return m_currentNetworkInterface; }
    void setCurrentNetworkInterface(const QString& value);
    bool isClosing() const override { return m_isClosing; }
    void setIsClosing(bool value);
    int displayboardMode() const { return m_displayboardMode; }
    void setDisplayboardMode(int value);
    bool isAmbrel() const { return m_isAmbrel; }
    void setIsAmbrel(bool value);
    QString displayboardOutput() const;
    void setDisplayboardOutput(const QString& value);
    qlonglong repetitionTime1() const { return m_repetitionTime1; }
    void setRepetitionTime1(qlonglong value);
    qlonglong repetitionTime2() const { return m_repetitionTime2; }
    void setRepetitionTime2(qlonglong value);
    qlonglong repetitionTime3() const { return m_repetitionTime3; }
    void setRepetitionTime3(qlonglong value);
    int repetitionTimeIndex() const { return m_repetitionTimeIndex; }
    void setRepetitionTimeIndex(int index);
    int displayboardTimeColor() const { return m_displayboardTimeColor; }
    void setDisplayboardTimeColor(int value);
    bool isInTestMenu() const { return m_isInTestMenu; }
    void setIsInTestMenu(bool value);
    // The inverse of m_isAmbrelSynchronized, with no field of its own, so its change signal can
    // only come from setIsAmbrelSynchronized. That setter is declared out of line, unlike its
    // inline neighbours.
    bool enabledSyncGPS() const { return !m_isAmbrelSynchronized; }

    // Shared flags without a property.
    bool ambrelSyncEnabled() const { return m_ambrelSyncEnabled; }
    // A plain atomic store with no signal, since this flag has no property.
    void setAmbrelSyncEnabled(bool value) { m_ambrelSyncEnabled = value; }
    bool isAmbrelSynchronized() const { return m_isAmbrelSynchronized; }
    void setIsAmbrelSynchronized(bool value);
    // These three have no setter, so only Application's own members change them; the values here
    // are their field initializers until then.
    bool versionChanged() const { return m_versionChanged; }
    QVersionNumber storedVersion() const { return m_storedVersion; }
    bool applicationCorrectlyClosed() const { return m_applicationCorrectlyClosed; }

    // The services of the foundation and the screens' helper objects.
    void showInfoMessage(const QString& text, int time, const QString& color) override;
    void countDownSoftwareTimers() override;
    // Returns the thread this QObject currently lives in, which is the thread its queued slots and
    // timers run on.
    QThread* applicationThread() const override { return thread(); }
    // The returned connection lets the caller disconnect the quit once its event loop has
    // finished.
    QMetaObject::Connection quitOnClosing(QEventLoop* loop) override;

    // Back-end operations.
    void setRepetitionTime(qint64 ticks);
    void applySynchroAtTime(boost::optional<qint64> ticks, bool isTimeOfDay);
    void playSynchroBeep();
    void writeEventRecord(const EntityPtr<Event>& event);

    // Invokable operations.
    Q_INVOKABLE bool loadSettings();
    Q_INVOKABLE void saveSettings();
    Q_INVOKABLE QString generateGUID() const;
    Q_INVOKABLE void suspendEventsThread();
    Q_INVOKABLE void resumeEventsThread();
    Q_INVOKABLE void showWaitPlease(bool showEsc = false, bool showGauge = false);
    Q_INVOKABLE void showInfo1WaitPlease(const QString& message);
    Q_INVOKABLE void showInfo2WaitPlease(const QString& message);
    Q_INVOKABLE void hideWaitPlease();
    Q_INVOKABLE int getMaxScreenWidth() const;
    Q_INVOKABLE QString getVersionNumber() const;
    Q_INVOKABLE QString getAppBuildDate() const;
    // These three always return an empty string.
    Q_INVOKABLE QString getSerialNumber() const { return QString(); }
    Q_INVOKABLE QString getHostname() const { return QString(); }
    Q_INVOKABLE QString getOsBuildDate() const { return QString(); }
    Q_INVOKABLE void closeHandleEventsThread();
    Q_INVOKABLE void restartHandleEventsThread();
    Q_INVOKABLE bool existTranslationFile(const QString& file) const;
    Q_INVOKABLE void sendSettings();
    // The framed Settings message of the current values.
    QString settingsMessage() const;
    Q_INVOKABLE qlonglong getRepetitionTime() const;
    Q_INVOKABLE void deleteLogFiles();
    Q_INVOKABLE void exportLogFiles(const QString& path);
    Q_INVOKABLE void resetToDefault();

    // The command server's screen requests (showHandleSequenceMenu, hideHandleSequenceMenu,
    // showDisplayboardOutputMenu, closeNewSessionMenu) are handled on the GUI thread one after the
    // other. A thread that must act only after them takes a ticket: screenRequestsTicket goes out
    // behind them, and the main window hands the ticket back through screenRequestsDone once it has
    // handled them all.
    quint64 takeScreenTicket();
    // Compared with >=, so handing back a later ticket also marks every earlier one done. For
    // example, with m_screenTicketDone at 7, tickets 5 and 7 are done and 8 is not. This holds
    // only if tickets are handed back in the order they were taken. Ticket 0 counts as done from
    // the start, since both counters begin at 0.
    bool isScreenTicketDone(quint64 ticket) const { return m_screenTicketDone >= ticket; }
    // Takes qulonglong, the type QML can pass, which matches the quint64 ticket.
    Q_INVOKABLE void screenRequestsDone(qulonglong ticket);

    // for unit testing: replaces the operator's confirmation (normally a message box).
    void setConfirmationHandler(std::function<bool(const QString&)> handler) { m_confirm = std::move(handler); }
    // for unit testing: one tick of the synchronisation-at-time timer, as its 100 ms period brings it.
    void tickSynchroAtTime() { synchroAtTimeTick(); }
    // for unit testing: the steady clock (milliseconds) the synchronisation at a time tells a step of
    // the clock from a stall by.
    void setSteadyClock(std::function<qint64()> steadyMs) { m_steadyMs = std::move(steadyMs); }

public slots:
    // Has the same parameters as the showMessageBox signal, so that signal can be connected
    // straight to it.
    void onShowMessageBox(const QString& text, int timeout);

signals:
    void currentLanguageChanged();
    void isInTimingMenuChanged();
    void dateTimeFormatStringChanged();
    void dateFormatStringChanged();
    void timeFormatStringChanged();
    void dateFormatChanged();
    void timeFormatChanged();
    void isInSynchroMenuChanged();
    void isCheckSynchroChanged();
    void isTestSynchroChanged();
    // Each of these three signals carries the physical channel of the input; eventReceived marks
    // the event as a falling edge unless told otherwise.
    void synchroEvent(uint physicalChannel, qlonglong ticks);
    void statusLineEvent(uint physicalChannel, bool isFalling);
    void eventReceived(const QVariant& event, bool isFalling = true);
    void waitPleaseChanged(bool show, bool showEsc, bool showGauge);
    void info1WaitPleaseChanged(const QString& message);
    void info2WaitPleaseChanged(const QString& message);
    void showFormMessage(const QString& message);
    void isCompletedChanged();
    void logStringChanged();
    void synchroAtTimeChanged();
    void isHighContrastChanged();
    void reloadMenuModel(const QString& name);
    void repetitionSynchroAtTimeChanged();
    void isClosingChanged();
    void isAmbrelChanged();
    void isSynchronizedChanged();
    void isTapHandlerEnabledChanged();
    void currentNetworkInterfaceChanged();
    void synchSent();
    void showHandleSequenceMenu(int sequenceType);
    void hideHandleSequenceMenu();
    void showDisplayboardOutputMenu();
    // A client switched the display-board mode: the NEW SESSION screens of the old mode close.
    void closeNewSessionMenu();
    void screenRequestsTicket(qulonglong ticket);
    void startTimerSynchroAtTime();
    void stopTimerSynchroAtTime();
    void displayboardModeChanged();
    void displayboardOutputChanged();
    void repetitionTime1Changed();
    void repetitionTime2Changed();
    void repetitionTime3Changed();
    void repetitionTimeIndexChanged();
    void displayboardTimeColorChanged();
    void isInTestMenuChanged();
    void backgroundConfigChanged();
    void enabledSyncGPSChanged();
    void isEventsLogFailingChanged();
    void internalFilesChanged();
    void showMessageBox(const QString& text, int timeout);

private:
    // Private steps of init and of the synchronisation at a time, not meant for the screens or
    // other threads.
    void startUpBookkeeping();
    // Loads one of the engine's settings that is present in the store: a choice isValid accepts, a flag.
    void loadEngineChoice(const QString& key, const std::function<bool(qint64)>& isValid);
    // The flag counterpart of loadEngineChoice, for a key read as on or off with no range to
    // check.
    void loadEngineFlag(const QString& key);
    // The body run by each timer tick and by tickSynchroAtTime.
    void synchroAtTimeTick();
    // Sets the pulse's time (empty: none); written: a time given by a caller, not the next one of
    // a repetition.
    void armSynchroAtTime(boost::optional<qint64> ticks, bool written);
    void onSchedulerStarted();
    // Asks the operator to confirm the action named by title; m_confirm can replace the question.
    bool confirm(const QString& title);
    // Receives whether the exporter copied the log files.
    void onExportFinished(bool copied);

    // References given at construction.
    QGuiApplication* m_guiApplication = nullptr;
    QQmlApplicationEngine* m_engine = nullptr;
    QString m_appDataPath;
    QQmlContext* m_rootContext = nullptr;

    // Owned components.
    SystemHw* m_systemHw = nullptr;
    GPS* m_gps = nullptr;
    Sema* m_sema = nullptr;
    Displayboard* m_displayboard = nullptr;
    Serial* m_serial = nullptr;
    CyclicHandler* m_cyclicHandler = nullptr;
    HandleEvents* m_handleEvents = nullptr;
    SerialPathFinder* m_serialPathFinder = nullptr;

    KeyEmitter m_keyEmitter;
    KeyRepeatFilter m_keyRepeatFilter;
    InfoBarMessage m_infoBarMessage;
    EventGenerator m_eventGenerator;
    MsgBox m_messageBox;

    // QPointer clears itself when the QML object or window is destroyed, so a late reader gets
    // null instead of a dangling pointer.
    QPointer<QObject> m_rootObject;
    QPointer<QQuickWindow> m_mainWindow;

    // Persisted user-interface settings.
    std::atomic<int> m_currentLanguage{99};
    std::atomic<int> m_dateFormat{0};
    std::atomic<int> m_timeFormat{0};
    std::atomic<bool> m_isHighContrast{false};
    std::atomic<bool> m_isTapHandlerEnabled{false};
    std::atomic<int> m_displayboardMode{0};
    std::atomic<int> m_displayboardTimeColor{kDefaultDisplayboardTimeColor};
    std::atomic<qint64> m_repetitionTime1{kDefaultRepetitionTime1};
    std::atomic<qint64> m_repetitionTime2{kDefaultRepetitionTime2};
    std::atomic<qint64> m_repetitionTime3{kDefaultRepetitionTime3};
    std::atomic<int> m_repetitionTimeIndex{0};
    std::atomic<bool> m_isSynchronized{false};

    // Shared flags and values.
    std::atomic<bool> m_isInTimingMenu{false};
    // The newest ticket taken and the newest handed back; see isScreenTicketDone.
    std::atomic<quint64> m_lastScreenTicket{0};
    std::atomic<quint64> m_screenTicketDone{0};
    std::atomic<bool> m_isInSynchroMenu{false};
    std::atomic<bool> m_isCheckSynchro{false};
    std::atomic<bool> m_isTestSynchro{false};
    std::atomic<bool> m_isInTestMenu{false};
    std::atomic<bool> m_isCompleted{false};
    std::atomic<bool> m_isClosing{false};
    std::atomic<bool> m_screensListen{false};  // the QML listens to the info bar
    // Plain fields, unlike the atomics around them.
    bool m_waitPleaseVisible = false;
    qlonglong m_lastSynchroTime = 0;
    std::atomic<bool> m_isAmbrel{false};
    std::atomic<bool> m_ambrelSyncEnabled{false};
    std::atomic<bool> m_isAmbrelSynchronized{false};
    // The interface shown until another is set.
    QString m_currentNetworkInterface = QStringLiteral("eth0");
    // mutable so the const getters such as logString and displayboardOutput can lock it.
    mutable QMutex m_textMutex;  // guards the text members below
    QString m_displayboardOutput;
    QString m_logString;

    // Synchronisation at a time.
    mutable QMutex m_synchroMutex;
    boost::optional<qint64> m_synchroAtTime;
    boost::optional<qint64> m_repetitionSynchroAtTime;
    // Set once the pulse for the current time has been given, so that the same time is not acted
    // on twice.
    bool m_synchroAtTimeFired = false;
    // The time last given by a caller: a repetition set back by the clock goes on no earlier.
    boost::optional<qint64> m_synchroAtTimeWritten;
    // The clock readings of the timer's ticks, against which a step of the clock or a stall is seen.
    ClockStepWatch m_synchroClockWatch;
    // The clock source; setSteadyClock replaces it in tests.
    std::function<qint64()> m_steadyMs;
    // A member QTimer belongs to the thread Application lives in, and a QTimer can only be started
    // or stopped from its own thread.
    QTimer m_synchroAtTimeTimer;

    // The seven software timers that countDownSoftwareTimers steps and timerSoftware() hands out
    // by reference.
    std::array<TimerSoftware, 7> m_timerSoftware;
    // One queue per index that messageQueue() selects.
    std::array<MessageQueue, 2> m_messageQueues;

    QMutex m_btConnectionsMutex;
    QList<BTConnectionInfo> m_btConnections;

    AppSettingsStore m_appSettings;
    // QTranslator loading from memory does not copy the data, so m_catalogue must stay alive and
    // unchanged while m_translator is installed.
    QTranslator m_translator;
    // The catalogue read from the working directory, which m_translator reads from memory.
    QByteArray m_catalogue;
    // Start-up defaults, kept until the stored settings and version are read: closed cleanly,
    // version unchanged, stored version 0.0.0.
    bool m_applicationCorrectlyClosed = true;
    bool m_versionChanged = false;
    QVersionNumber m_storedVersion{0, 0, 0};

    EventsLog m_eventsLog;
    // Built from m_eventsLog, which is declared just above it. Members are initialised in
    // declaration order, so moving this line above m_eventsLog would hand the exporter an
    // unconstructed log.
    EventsLogExporter m_eventsLogExporter{m_eventsLog};

    // Empty unless setConfirmationHandler has been called.
    std::function<bool(const QString&)> m_confirm;
};

} // namespace Vl::Tavix3::UI
