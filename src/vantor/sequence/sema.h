#pragma once

#include "common/semaintervals.h"
#include "core/appsettingsstore.h"
#include "events/event.h"
#include "sequence/ledtestsequencer.h"
#include "sequence/runtimetable.h"
#include "sequence/semaenum.h"
#include "sequence/semaports.h"
#include "sequence/startinglist.h"
#include "sequence/startinglistplan.h"
#include "time/clockstepwatch.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <QWaitCondition>

#include <boost/optional.hpp>
#include <functional>
#include <limits>
#include <memory>

namespace Vl::Tavix3::UI {

class CyclicHandler;
class Displayboard;

// The start-light engine: the interval tables of every sequence type, the selected sequence and
// its modes, starting lists, the lights, tones and board it drives, and its settings.
class Sema : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool isOff READ isOff WRITE setIsOff NOTIFY isOffChanged)
    Q_PROPERTY(bool sequenceStatus READ sequenceStatus WRITE setSequenceStatus NOTIFY sequenceStatusChanged)
    Q_PROPERTY(Vl::Tavix3::UI::SemaEnum::SemaSequenceMode sequenceMode READ sequenceMode WRITE setSequenceMode NOTIFY
            sequenceModeChanged)
    Q_PROPERTY(QVariant startTime READ startTime WRITE setStartTime NOTIFY startTimeChanged)
    Q_PROPERTY(QVariant startDate READ startDate WRITE setStartDate NOTIFY startDateChanged)
    Q_PROPERTY(QVariant repetitionTime READ repetitionTime WRITE setRepetitionTime NOTIFY repetitionTimeChanged)
    Q_PROPERTY(QString startListName READ startListName NOTIFY startListNameChanged)
    Q_PROPERTY(QString bibNumber READ bibNumber NOTIFY bibNumberChanged)
    Q_PROPERTY(QString nextStartTime READ nextStartTime NOTIFY nextStartTimeChanged)
    // The date of the next start when it is not today, in the application's date order; empty for a
    // start today and without one.
    Q_PROPERTY(QString nextStartDate READ nextStartDate NOTIFY nextStartTimeChanged)
    Q_PROPERTY(bool isShowTimeOfDay READ isShowTimeOfDay WRITE setIsShowTimeOfDay NOTIFY isShowTimeOfDayChanged)
    Q_PROPERTY(bool isCheckFalseStart READ isCheckFalseStart WRITE setIsCheckFalseStart NOTIFY isCheckFalseStartChanged)
    Q_PROPERTY(bool isGenerateStart READ isGenerateStart WRITE setIsGenerateStart NOTIFY isGenerateStartChanged)
    Q_PROPERTY(bool isSkipOutOfWindow READ isSkipOutOfWindow WRITE setIsSkipOutOfWindow NOTIFY isSkipOutOfWindowChanged)
    Q_PROPERTY(bool isRestartWithNextMinute READ isRestartWithNextMinute WRITE setIsRestartWithNextMinute NOTIFY
            isRestartWithNextMinuteChanged)
    Q_PROPERTY(int delayFalseStart READ delayFalseStart WRITE setDelayFalseStart NOTIFY delayFalseStartChanged)
    Q_PROPERTY(Vl::Tavix3::UI::SemaEnum::SemaOffMode offMode READ offMode WRITE setOffMode NOTIFY offModeChanged)
    Q_PROPERTY(Vl::Tavix3::UI::SemaEnum::VisualizationMode visualizationMode READ visualizationMode WRITE
            setVisualizationMode NOTIFY visualizationModeChanged)
    Q_PROPERTY(bool isShowingLedTest READ isShowingLedTest WRITE setIsShowingLedTest NOTIFY isShowingLedTestChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)

public:
    // The key of the interval map: (index, sequence type); ordered by index, then type.
    using IntervalKey = QPair<int, int>;

    static constexpr qint64 kTicksPerSecond = 50000;
    // A press of the lap-line key at least this long steps the repetition time.
    static constexpr int kLongPressMs = 2000;

    // The tick's registration with the scheduler (handle, first tick, phase reference, period,
    // restricted slot, tolerance), kept together so that its phase is set in one place. The phase
    // reference lies on the whole-second grid of the clock, so the tick is due on every whole
    // 100 ms and each interval's instant (a whole second) falls on a tick; with a tolerance of one
    // period the tick is first due on the first whole 100 ms after the registration.
    static constexpr int kTickHandle = 0;
    static constexpr qint64 kTickStartTick = 0;
    static constexpr qint64 kTickPhaseRefTick = 0;
    static constexpr unsigned kTickPeriodMs = 100;
    static constexpr unsigned kTickRestricted = 1;
    static constexpr qint64 kTickToleranceTicks = 5000;

    explicit Sema(QObject* parent = nullptr);
    ~Sema() override;

    // Sequence identity and selection.
    Q_INVOKABLE Vl::Tavix3::UI::SemaEnum::SemaSequenceType getSequenceType() const;
    Q_INVOKABLE void setSequenceType(Vl::Tavix3::UI::SemaEnum::SemaSequenceType value);
    Q_INVOKABLE QString getIdFromSequenceType(int sequence) const;
    Q_INVOKABLE QString getNameFromSequenceType(int sequence) const;
    Q_INVOKABLE QString getSelectedSequenceId() const;
    Q_INVOKABLE QString getSelectedSequenceName() const;
    Q_INVOKABLE bool selectSequenceById(const QString& id);
    Q_INVOKABLE bool selectSequenceByName(const QString& name);
    Q_INVOKABLE bool setCustomSequenceFromFile(const QString& fileName);
    QJsonDocument getAllSequences() const;
    QJsonObject sequenceToJson(int sequence) const;
    void loadCustomSequence(const QJsonDocument& document);

    // Interval tables.
    Q_INVOKABLE Vl::Tavix3::UI::SemaInterval getInterval(int index, int sequence) const;
    Q_INVOKABLE void setInterval(int index, int sequence, const Vl::Tavix3::UI::SemaInterval& value);
    Q_INVOKABLE qlonglong getIntervalTime(int index, int sequence) const;
    Q_INVOKABLE void setIntervalTime(int index, int sequence, qlonglong value);
    Q_INVOKABLE Vl::Tavix3::UI::SemaEnum::SemaColor getIntervalColor(int index, int sequence) const;
    Q_INVOKABLE Vl::Tavix3::UI::SemaEnum::SemaSound getIntervalSound(int index, int sequence) const;
    Q_INVOKABLE bool getIntervalIsFalseStartWindow(int index, int sequence) const;
    Q_INVOKABLE void setIntervalColor(int index, int sequence, int value);
    Q_INVOKABLE void setIntervalSound(int index, int sequence, int value);
    Q_INVOKABLE void setIntervalIsFalseStartWindow(int index, int sequence, bool value);
    Q_INVOKABLE QVariantList getListInterval(int sequence) const;
    Q_INVOKABLE QVariantList getListIntervalTime(int sequence) const;
    Q_INVOKABLE QVariantList getListIntervalColor(int sequence) const;
    Q_INVOKABLE QVariantList getListIntervalSound(int sequence) const;
    Q_INVOKABLE QVariantList getListIntervalIsFalseStartWindow(int sequence) const;
    Q_INVOKABLE void resetListInterval(int sequence);
    Q_INVOKABLE void resetAllIntervals();
    Q_INVOKABLE void configurationAlpineSki(int sequenceMode);
    Q_INVOKABLE void configurationNordicSki(int sequenceMode);
    Q_INVOKABLE void configurationRally(int sequenceMode);
    Q_INVOKABLE void configurationShakedown(int sequenceMode);
    Q_INVOKABLE void configurationUpHillNoCountdown(int sequenceMode);
    Q_INVOKABLE void configurationUpHillCountdown(int sequenceMode);
    Q_INVOKABLE QString getStringColor(Vl::Tavix3::UI::SemaEnum::SemaColor color) const;
    Q_INVOKABLE QString getStringSound(Vl::Tavix3::UI::SemaEnum::SemaSound sound) const;
    Q_INVOKABLE qlonglong getMinRepetitionTime() const;
    Q_INVOKABLE void lock();
    Q_INVOKABLE void unlock();
    void initIntervalTables();
    // The number of consecutive intervals of a type from index 0: the length of its table.
    int intervalCount(int sequence) const;

    // Running sequence and display.
    Q_INVOKABLE void startSequenceCyclic();
    // One step of the running sequence; the scheduler calls it every 100 ms on its worker thread.
    void sequenceTick(quint8 slot = 0);
    Q_INVOKABLE void setInfo(const QString& info);
    void playSound(SemaEnum::SemaSound sound);
    void showStartupBanner();
    // The time of day has its place on the board: not running, or shown while running.
    bool isTimeOfDayVisible() const;
    // Writes the start events still held for the events log; called at shut-down once the
    // scheduler has stopped.
    void shutDown();
    // The display-board model the engine draws on; the start-up banner takes it from the application.
    void setDisplayboard(Displayboard* board);
    Displayboard* displayboard() const { return m_displayboard; }

    // Start, modes and repetition.
    Q_INVOKABLE void initSema();
    Q_INVOKABLE void changePause();
    Q_INVOKABLE void setSemaOff(bool resetDisplayboard);
    Q_INVOKABLE void setSemaOff();
    Q_INVOKABLE void setActivationTime(bool fromSerial);
    Q_INVOKABLE bool checkStartDate(const QVariant& value);
    Q_INVOKABLE void displayRepetitionTimeIsNotValid();
    Q_INVOKABLE void saveCurrentData();
    Q_INVOKABLE void loadSavedData();
    // A remote client has set the repetition times while the data saved for its run wait to be
    // restored: the application's three times, as they are now, become the saved ones.
    void resaveRepetitionTimes();
    Q_INVOKABLE bool setStartingListFromFile(const QString& fileName);
    // The radio partner synchronised the clock, or the service tests take the board: a run going
    // (paused included) is stopped as the operator's stop ends it, and the operator and the
    // diagnostic log are told why.
    void stopForSynchronisation();
    void stopForServiceTests();
    void startSequence();
    // The operator's or a remote start: time as given, or the moment of the request (default: now)
    // when none is given.
    void applyActivationTime(
        boost::optional<qint64> time, bool fromSerial, boost::optional<qint64> requestedAt = boost::none);
    void checkRepetitionTime();
    // The next run is switched on; starts stamped from begin (default: now) on are its own.
    void switchOn(boost::optional<qint64> begin = boost::none);
    // What became of a remote start: taken, or refused with nothing changed.
    enum class RemoteStart {
        Taken,
        // A MANUAL moment that had passed when the request came, a start time off a whole second,
        // or an AUTO start without a start time.
        StartTimeRefused,
        // An AUTO start without a repetition time, or with one off a whole second.
        RepetitionTimeRefused,
        // An AUTOSTART with no starting list, or none with a start still to come.
        NoStartingList
    };
    // A remote start, planned as at the moment the request came (default: now): its day, its next
    // whole minute, its first run not yet begun. AUTO needs its start time, start date and repetition
    // time; AUTOSTART starts the starting list installed, whose entries carry their own times, and
    // reads none of the three. A sequence paused is started again. A MANUAL start that comes while a
    // MANUAL run is switched on for another moment is refused.
    RemoteStart setRemoteStartSequence(int mode, boost::optional<qint64> startTime, boost::optional<qint64> startDate,
        boost::optional<qint64> repetitionTime, const QVariant& bib, boost::optional<qint64> requestedAt = boost::none);
    // The moment a remote MANUAL start names: the time of day on its date, or, without a date, the
    // next such moment, the second under way counted in ("22:00:00" sent at 09:00 is tonight's,
    // "00:00:20" sent at 23:59:00 the coming midnight's, "10:00:20" sent at 10:00:20.107 this one).
    static qint64 remoteStartMoment(qint64 startTime, boost::optional<qint64> startDate, qint64 now);
    // Whether that moment has passed: its second has begun, so its lights can no longer change on time.
    static bool isRemoteStartPast(qint64 moment, qint64 now);
    // Whether a client's MANUAL start for that moment (none: for now) must be refused: a MANUAL run is
    // switched on for another planned moment, its countdown begun or not. Only the same start again
    // is taken until the run ends or is stopped; paused or only armed, MANUAL takes any start.
    bool refusesManualStart(boost::optional<qint64> moment) const;
    // Whether a run of the sequence selected, switched on at now for that start moment, makes its
    // start on time, in the first tick of the start moment's second: the intervals already due
    // before it, fired one group a tick, are all through by then.
    bool isStartOnTime(qint64 startMoment, qint64 now) const;
    // Whether the starting list installed has an entry to start at that moment (default: now): one
    // whose run is planned, or one still waiting whose start lies ahead.
    bool hasStartingListEntryToStart(boost::optional<qint64> at = boost::none) const;
    void setBibNumber(boost::optional<int> value);
    bool selectStartingListById(const QString& id);
    bool selectStartingListByName(const QString& name);
    QString getStartingListId() const;
    // The entry of the starting list to start next: the earliest one still waiting whose start lies
    // ahead.
    QSharedPointer<StartingListEntry> getNextStartingListEntry() const;
    void showNextStartInfo();

    // Timing events and false starts.
    void showRepetitionTimeInfo();

    // Starting lists.
    Q_INVOKABLE QVariantMap loadStartingList(const QString& fileName);
    bool setStartingList(const QJsonDocument& document);
    // The starting list a document holds, read and checked as setStartingList does, entries without
    // a date falling on today; null when the document is none, with the (untranslated) reason and
    // the number of the entry at fault (from 1; 0 when the list itself is at fault).
    static QSharedPointer<StartingList> readStartingList(
        const QJsonDocument& document, qint64 today, const char** reason, int* entryNumber = nullptr);
    QSharedPointer<StartingList> startingList() const;

    // Status output.
    void sendStatus(bool force);
    void clearSentStatus();
    // A remote text and its colour on the time band; the caller publishes the board.
    void showText(const QString& text, SemaEnum::SemaColor colour);
    // Status messages are pushed to the remote clients after each change of the board.
    bool isOutputStatusEnabled() const;
    void setIsOutputStatusEnabled(bool value);

    // Properties.
    bool isOff() const;
    // Pause and resume, and start and stop: the screens call them as operations too.
    Q_INVOKABLE void setIsOff(bool off);
    bool sequenceStatus() const;
    Q_INVOKABLE void setSequenceStatus(bool value);
    SemaEnum::SemaSequenceMode sequenceMode() const { return m_sequenceMode; }
    void setSequenceMode(int mode);
    QVariant startTime() const;
    void setStartTime(const QVariant& value);
    QVariant startDate() const;
    void setStartDate(const QVariant& value);
    QVariant repetitionTime() const;
    void setRepetitionTime(const QVariant& value);
    // Sets the repetition time in ticks as the property does; true when it changed.
    bool setRepetitionTime(qint64 ticks);
    // Sets the repetition time without checks or signals (settings loader).
    void loadRepetitionTime(qint64 ticks);
    QString startListName() const;
    QString bibNumber() const;
    QString nextStartTime() const;
    QString nextStartDate() const;
    bool isShowTimeOfDay() const { return m_isShowTimeOfDay; }
    void setIsShowTimeOfDay(bool value);
    bool isCheckFalseStart() const { return m_isCheckFalseStart; }
    void setIsCheckFalseStart(bool value);
    bool isGenerateStart() const { return m_isGenerateStart; }
    void setIsGenerateStart(bool value);
    bool isSkipOutOfWindow() const { return m_isSkipOutOfWindow; }
    void setIsSkipOutOfWindow(bool value);
    bool isRestartWithNextMinute() const { return m_isRestartWithNextMinute; }
    void setIsRestartWithNextMinute(bool value);
    int delayFalseStart() const { return m_delayFalseStart; }
    // Seconds from 0 to kMaxDelayFalseStart; a value beyond is brought to the nearer end.
    void setDelayFalseStart(int value);
    // The status message's word for a colour; empty for "no colour", which the message leaves out.
    static QString statusColourWord(int colour);
    // The longest false-start delay in seconds: the longest whose milliseconds a timer holds.
    static constexpr int kMaxDelayFalseStart = std::numeric_limits<int>::max() / 1000;
    SemaEnum::SemaOffMode offMode() const { return m_offMode; }
    void setOffMode(int value);
    SemaEnum::VisualizationMode visualizationMode() const { return m_visualizationMode; }
    void setVisualizationMode(int value);
    bool isShowingLedTest() const;
    void setIsShowingLedTest(bool value);
    QString errorMessage() const;
    void setErrorMessage(const QString& value);

    // Stores one persisted engine setting read at start-up, without signals.
    void loadSetting(const QString& key, const QVariant& value);

    // for unit testing
    // Replaces the engine's outlets (board, tones, clients, events log, messages, jobs, application
    // state, steady clock); the outlets left empty keep their current implementation.
    void setPorts(const SemaPorts& ports);
    // The engine's single-shot timers by name ("longPress", "falseStartDelay", "info"); expiring
    // one stops it and runs what its timeout runs, as if its time had passed. False when it was idle.
    bool isTimerActive(const QString& name) const;
    int timerInterval(const QString& name) const;
    bool expireTimer(const QString& name);

signals:
    void isOffChanged();
    void sequenceStatusChanged();
    void sequenceModeChanged();
    void semaTabTypeChanged();
    void frequencyChanged();
    void offModeChanged();
    void isShowTimeOfDayChanged();
    void isCheckFalseStartChanged();
    void isGenerateStartChanged();
    void isSkipOutOfWindowChanged();
    void isRestartWithNextMinuteChanged();
    void startTimeChanged();
    void startDateChanged();
    void repetitionTimeChanged();
    void semaGreenChanged(bool isOn);
    void semaYellowChanged(bool isOn);
    void semaRedChanged(bool isOn);
    void semaTimeChanged(const QString& text);
    void timeChanged(const QString& text);
    void delayFalseStartChanged();
    void visualizationModeChanged();
    void startTimerInfo();
    void isShowingLedTestChanged();
    void startListNameChanged();
    void errorMessageChanged();
    void nextStartTimeChanged();
    void bibNumberChanged();

public slots:
    void onEventReceived(const QVariant& event, bool isFalling);

private slots:
    void onLongPressTimeout();
    void onFalseStartDelayTimeout();
    void onStartTimerInfo();
    void onInfoTimerTimeout();

private:
    // The date of a start on another day than today; empty for one today and for none.
    static QString otherDayText(const boost::optional<qint64>& start);

    // A start-event job's view of the run it was queued in.
    struct StartEventJob
    {
        bool first = false;
        SemaInterval fired;
        boost::optional<SemaInterval> previous;
        qint64 plannedStart = 0;
        quint64 run = 0;
        // The job of the run's start moment, the first group at 0 it fired: it makes the run's start.
        bool generates = false;
    };

    // A run that has ended, kept while start events stamped in it may still be on their way: a
    // start belongs to the run its time stamp falls in, however late it is handled.
    struct EndedRun
    {
        quint64 run = 0;
        // The moments from which and up to which starts belonged to it.
        qint64 begin = 0;
        qint64 end = 0;
        // Its end on the steady clock (milliseconds), from which its record ages: a step of the
        // clock neither writes its starts early nor drops its record.
        qint64 endedAtMs = 0;
        boost::optional<qint64> plannedStart;
        boost::optional<int> bib;
        RunTimetable timetable;
        // The index of the next interval it would have fired: no interval after it was in force.
        int nextIndex = 0;
        EntityPtr<Event> generatedStart;
        EntityPtr<Event> receivedStart;
        boost::optional<StartEventJob> startJob;
        // Its start events have gone to the events log; a start arriving later goes there at once.
        bool isLogged = false;
    };

    // The run a start event is judged in, with the start events it holds.
    struct JudgingRun
    {
        quint64 run;
        boost::optional<qint64> plannedStart;
        const RunTimetable& timetable;
        int nextIndex;
        boost::optional<int> bib;
        // The board shows this run's band, where its false-start difference goes.
        bool showsDelta;
        bool isLogged;
        EntityPtr<Event>& generatedStart;
        EntityPtr<Event>& receivedStart;
    };

    bool selectSequence(const QString& text, bool byId);
    // The application's three repetition times, as they are now, become the saved ones.
    void saveRepetitionTimes();
    bool stopRunningSequence();
    // Pause and resume, and the start of a sequence, as asked at the moment given (a key's press
    // handled a little later still counts from its own time stamp).
    void setIsOffAt(bool off, qint64 moment);
    // passedReason: why starting-list entries whose start had passed are not started.
    void startSequenceAt(qint64 moment, StartingListPlan::Reason passedReason = StartingListPlan::Reason::Passed);
    // Installs a stored list a client selected; a refusal is written to the diagnostic log.
    bool installSelectedStartingList(const QJsonDocument& document);
    void writeTable(int sequence, const SemaInterval* table, int count);
    SemaInterval& intervalForEdit(int index, int sequence);
    QVariantList listField(int sequence, SemaIntervalField field) const;
    bool setOptionalTick(boost::optional<qint64>& member, const QVariant& value, bool& stopped);
    template <typename T> bool storeSetting(T& member, T value, const QString& key);

    // The longest wait for queued start-event jobs at shut-down and when the engine goes away.
    static constexpr int kJobsWaitMs = 5000;
    // Starts reach the engine through queues: those stamped in a run that has ended are still
    // taken as its own for this long after its end before its start events are written, ...
    static constexpr qint64 kLateStartGraceMs = 1000;
    // ... and judged against its record, then written at once, for this long, the records of this
    // many runs at most. Both on the steady clock.
    static constexpr qint64 kEndedRunKeptMs = 10 * 60 * 1000;
    static constexpr int kEndedRunsKept = 64;
    // Software-timer counts (10 ms) for which a false-start delta stays on the board.
    static constexpr unsigned kFalseStartHoldCount = 500;
    // How long an info text is shown.
    static constexpr int kInfoTextMs = 4000;
    // The colours of the operator's notices: information, and a warning.
    static inline const QString kInfoColour = QStringLiteral("#007743");
    static inline const QString kWarningColour = QStringLiteral("#d29730");

    SemaBoard& board();
    // isTimeOfDayVisible without taking the state mutex (the caller holds it).
    bool showsTimeOfDay() const { return !m_currentIndex || m_isShowTimeOfDay; }
    SemaApplicationState& application() const { return *m_ports.application; }

    // The tick's steps.
    void runTick();
    bool isNewSecond(qint64 now) const;
    void drawInfoText();
    // Over a run the info text keeps the time of day's rows: drawn again over whatever the run drew
    // there since, before the board goes out; or, in a layout without those rows, told once on the
    // operator's screen.
    void coverWithInfoText();
    // Switches the continuous LED test off and gives the board back (the caller holds the state
    // mutex and tells the screens).
    void endLedTest();
    // A run is prepared or starts, however it comes: it has the board, and a continuous LED test left
    // running ends (the screens are told). True when one ran.
    bool endLedTestForRun();
    void runIntervals(qint64 now);
    // The end of a table; onLastInterval: in the tick of its silent last interval, whose second
    // stays the ending run's own.
    bool endOfTable(qint64 now, bool onLastInterval);
    // The run after the one that ended (or was skipped) at now: planned, or the sequence goes off.
    // Starting-list entries whose start is not after now are passed over for the reason given;
    // countBib: the bib of the run that ended was used; skippedFrom: the start of a run skipped just
    // before, told together with those the plan skips.
    void planNextRun(qint64 now, bool countBib, StartingListPlan::Reason passedReason,
        boost::optional<qint64> skippedFrom = boost::none);
    // True when the interval was the silent last one of its table, which ends the run.
    bool fireInterval(int index, const SemaInterval& interval);
    // Fires the due group of intervals that begins at index; true when it ended the run.
    bool fireIntervalGroup(int index);
    void offDisplay(qint64 now);
    void drawOffModeLights(bool always);
    // The off mode's lights at once, in the blinking light's present phase (paused or waiting).
    void showOffModeNow();
    void countdownStep(qint64 now);
    void finishTick(qint64 now);
    void publishBoard();
    bool isFalseStartDeltaHeld();
    void releaseFalseStartDelta();
    void holdFalseStartDelta();

    // Display primitives.
    void setSemaTime(boost::optional<qint64> time, bool isDelta, SemaEnum::SemaColor colour);
    void showSemaTime(boost::optional<qint64> time, bool isDelta, bool force);
    void setSemaColor(SemaEnum::SemaColor colour, bool force);
    void setSemaColorAll();
    // Tells the screens the colour, once the tick that set it has sent its status.
    void emitColorSignals(SemaEnum::SemaColor colour);
    // The colour's three signals, emitted on the spot.
    void emitColorSignalsNow(SemaEnum::SemaColor colour);
    void lightsOff();
    void redLights();
    void drawLights(SemaEnum::SemaColor colour);
    static bool isLit(SemaEnum::SemaColor colour);
    // The board shows what a client sent with SetSema: its text on the band, or its lights while the
    // engine shows none.
    bool showsClientPicture() const;
    // The time of day: alone on the board outside the timing screens it stands in the middle rows;
    // with a run's or a client's lights and text in the rows below it goes to the top rows, as on the
    // timing screens.
    void drawTimeOfDay();
    bool isTimeOfDayAtTop() const;
    // Outside the timing screens, without a run: the lights, the time of day and a client's text
    // drawn afresh on a cleared board, when the client's picture coming or going moves the time of
    // day.
    void redrawIdleBoard();
    // Clears the board and forgets the colour: no light is shown, and the lamps say so.
    void clearBoardAndColour(bool sendPixels);
    // Display-board text mode on the timing screens: the board belongs to the remote texts.
    bool boardHoldsRemoteTexts() const;
    // The board shows what the engine draws: not the remote texts of display-board mode, nor a
    // service test.
    bool drawsBoard() const;
    // Draws the engine's whole frame again on a cleared board, in the present layout; the caller
    // publishes it.
    void redrawBoard();
    // The frame in force drawn afresh, as redrawBoard does; while a run is off, with its off mode's
    // lights; without a run, a client's picture as redrawIdleBoard draws it. Wherever a run's frame
    // was covered or cleared (a new layout, an info text gone, the board given back by a test or the
    // remote texts) its lights come back this way.
    void redrawFrame();
    // The board shows something else than the engine's frame, or was cleared under it, while the
    // engine does not draw it (a service test, the remote texts of display-board mode): the frame is
    // drawn afresh once the engine draws the board again. Without a run only a client's picture is
    // kept; the time of day comes with the next second anyway.
    void markFrameStale();
    // The colour the lights show: a remote text's own while it stands over a switched-off light.
    SemaEnum::SemaColor shownLightColour() const;
    QString timeBandText() const;
    QString timeOfDayText(qint64 now) const;

    // Start, modes and repetition.
    qint64 firstOffset() const;
    // A run is switched on and its lights have begun: its first interval has fired, or its start
    // moment has come.
    bool isRunUnderWay() const;
    void goOff();
    void stopRun();
    // A run going stops as the operator's stop ends it; the notice (untranslated) goes to the
    // diagnostic log and, translated, to the operator. Nothing happens without a run.
    void stopTellingWhy(const char* notice);
    // While the service tests have the board a run would neither show nor sound until they were left:
    // the LAP key starts or resumes none, and the operator is told. True when they have it.
    bool serviceTestsKeepTheBoard();
    // The run switched on ends now, or at the moment given: starts stamped before that moment are
    // still its own. Nothing queued for it acts on the next run.
    void endRun();
    void endRunAt(qint64 end);
    // The ended runs as the steady clock goes on: a start moment one passed before its job ran
    // gives its start at its end; its start events go to the events log once starts stamped in it
    // can no longer be on their way; its record goes long after. all: everything, at shut-down.
    void settleEndedRuns(bool all = false);
    // The steady clock's milliseconds.
    qint64 steadyNowMs() const;
    // A clock set back (a synchronisation, the end of summer time) makes the moments kept of ended
    // runs and of the present run's beginning those of another reading: the ended runs' starts are
    // written at once, and the present run takes the starts that come from then on.
    void followClock(qint64 clock);
    // A step of the clock since the tick before (a synchronisation, the change to or from summer
    // time), or the ticks held up (a stall of the program): what it does to the runs planned. Then
    // the starting-list entries whose start has come are passed over.
    void followClockSteps(qint64 clock, qint64 now);
    // A step of the clock back, as the reading before it was taken (clock - reading.moved): an AUTO
    // series it came upon goes on in real time; otherwise the runs planned are re-planned for it.
    void noteStepBack(qint64 clock, const ClockStepWatch::Reading& reading);
    // Before what the runs are planned by changes (a start, a pause or resume, a mode, start time,
    // start date or repetition time): a step of the clock back since the last tick is met now, by
    // the plan it came upon, as that tick would have met it; the plan made after it, on the clock's
    // new reading, keeps its times.
    void followClockBack();
    // What the steps noted do to the runs planned.
    void replanForClockSteps(qint64 now);
    // The clock went back by step (whole seconds, negative): a run that made its start goes on in
    // its own time; one whose first interval lies ahead again waits for its start moment, armed
    // afresh (AUTO before its series began: its first start time).
    void replanAfterStepBack(qint64 now, qint64 step);
    // An AUTO series whose first start time had come when the clock, then reading before, went back
    // by step: it goes on in real time, each run a repetition after the one before, the run planned
    // included. False when there is no such series.
    bool moveBegunAutoSeries(qint64 before, qint64 step);
    // The clock stepped past the start moment of the run switched on, or the program was held up
    // past it (ClockMoved, Stalled), before the run reached it: the run is skipped whole, without a
    // start, the operator told why, and the next one planned.
    void skipJumpedRun(qint64 now, StartingListPlan::Reason why);
    // Tells the operator and the diagnostic log of the runs from first to last (their start
    // moments) that the clock stepped past or the program was held up past (why), now reading now.
    void tellSkippedRuns(qint64 first, qint64 last, qint64 now, StartingListPlan::Reason why);
    // The start date and time of the AUTO series, moved with it by the steps of the clock back that
    // came after it began.
    qint64 autoSeriesStart() const;
    // The first AUTO run of the series, a repetition apart, whose first interval is not before now.
    qint64 firstAutoRunAt(qint64 now) const;
    // Starting-list entries not started: each one to the operator, the diagnostic log, the events
    // log and the clients (a skipped generated start with its bib at its time).
    void reportPassedOver(const QList<StartingListPlan::PassedOver>& passedOver);
    // Warns the operator of starts of the installed list that its runs leave no room for.
    void warnCrowdedList(qint64 now);
    // The intervals of a sequence type in index order, as a run fires them.
    QVector<SemaInterval> tableOf(int sequence) const;
    bool hasRepetitionTime() const;
    void showInfo(const QString& text, int timeMs, const QString& colour);

    // Timing events.
    void evaluateEvent(const EntityPtr<Event>& event, bool isFalling);
    void evaluateLapLine(const EntityPtr<Event>& event, bool isFalling);
    void evaluateStart(const EntityPtr<Event>& event);
    void judgeStart(const EntityPtr<Event>& event, qint64 second, const JudgingRun& run);
    // The job of the interval that generates its run's start: the first of its time group, at 0,
    // after an interval of another time.
    static bool isStartMomentJob(const StartEventJob& job);
    void queueStartEventJob(const StartEventJob& job);
    void generateStartEvent(const StartEventJob& job);
    void writeStartEvents(const EntityPtr<Event>& generated, const EntityPtr<Event>& received);
    void startOwnTimer(QTimer& timer, int intervalMs);
    void stopOwnTimer(QTimer& timer);
    QTimer* timerByName(const QString& name) const;

    // Status output.
    void putStatusValue(const QString& key, const QJsonValue& value, QJsonObject& object, bool force);

    int m_pixelCount = 0;
    bool m_isOff = true;
    boost::optional<int> m_currentIndex;
    bool m_isShowTimeOfDay = true;
    bool m_isCheckFalseStart = true;
    bool m_isGenerateStart = true;
    bool m_isSkipOutOfWindow = false;
    SemaEnum::SemaOffMode m_offMode = SemaEnum::SEMA_OFF_MODE_BLINKING_RED;
    bool m_isRestartWithNextMinute = true;
    SemaEnum::VisualizationMode m_visualizationMode = SemaEnum::VISUALIZATION_MODE_1;
    QMap<IntervalKey, SemaInterval> m_intervals;
    SemaEnum::SemaSequenceType m_sequenceType = SemaEnum::NO_SEMA_SEQUENCE;
    SemaEnum::SemaSequenceMode m_sequenceMode = SemaEnum::SEQUENCE_MODE_AUTO;
    boost::optional<qint64> m_activationTime;
    boost::optional<qint64> m_plannedStart;
    boost::optional<qint64> m_repetitionTime = qint64(3000000);
    boost::optional<qint64> m_startTime;
    boost::optional<qint64> m_startDate;
    int m_delayFalseStart = 0;
    EntityPtr<Event> m_generatedStart;
    EntityPtr<Event> m_receivedStart;
    bool m_isOutputStatusEnabled = false;
    std::unique_ptr<LedTestSequencer> m_ledTestSequencer;
    QSharedPointer<StartingList> m_startingList;
    // Which entries of the starting list have been started or passed over, and the one planned.
    StartingListPlan m_listPlan;
    QString m_errorMessage;
    Displayboard* m_displayboard = nullptr; // not owned
    mutable QRecursiveMutex m_stateMutex;
    QMutex m_boardMutex; // taken only inside the state mutex
    AppSettingsStore m_settings;
    boost::optional<qint64> m_shownTime;
    bool m_isDeltaShown = false;
    QString m_timeOfDayText;
    SemaEnum::SemaColor m_currentColor = SemaEnum::NO_SEMA_COLOR;
    SemaEnum::SemaColor m_textColor = SemaEnum::NO_SEMA_COLOR;
    QString m_remoteText;
    SemaEnum::SemaColor m_remoteTextColour = SemaEnum::NO_SEMA_COLOR;
    boost::optional<int> m_bib;
    boost::optional<qint64> m_intervalEnd;
    boost::optional<qint64> m_lastRefresh;
    bool m_blinkPhase = false;
    bool m_isOffModeApplied = false;
    SemaEnum::SemaOffMode m_appliedOffMode = SemaEnum::SEMA_OFF_MODE_OFF;
    bool m_isBoardLayoutSet = false;
    // The board does not show the engine's frame as it stands (a new layout, a run's frame covered
    // while the engine did not draw the board): it is drawn afresh once the engine draws it again.
    bool m_isFrameStale = false;
    bool m_lastTimeOfDayShown = false;
    bool m_lastTimeOfDayAtTop = false;
    QString m_customName;
    QString m_customId;
    QTimer m_falseStartDelayTimer;
    qint64 m_falseStartDelta = 0;
    QTimer m_longPressTimer;
    // The lap-line key's last press on the steady clock (milliseconds): a step of the clock while
    // the key is held makes a press neither long nor short.
    boost::optional<qint64> m_lapPressedAtMs;
    QTimer m_infoTimer;
    QString m_infoText;
    // The info text drawn over a run, as it stands on the board.
    QString m_infoTextOverRun;
    // The info text told on the operator's screen, the run's layout having no room for it.
    QString m_infoTextTold;
    QMap<QString, QVariant> m_lastSentStatus;
    bool m_isBibFixed = false;

    SemaPorts m_ports;
    DisplayboardSemaBoard m_displayboardBoard;
    // Counts the runs: a start-event job or a delayed delta of an earlier run does nothing.
    quint64 m_run = 0;
    quint64 m_delayedDeltaRun = 0;
    // The job that generates the present run's start, queued and not yet run: the run's start is
    // made by the job or by the end of the run, whichever comes first.
    boost::optional<StartEventJob> m_startJob;
    // The present run has fired its start moment: a later group at 0 makes no second start.
    bool m_startMomentFired = false;
    // The clock has reached the present run's start moment while the run was switched on.
    bool m_startReached = false;
    // The moment from which starts belong to the present run; empty while no run is switched on.
    boost::optional<qint64> m_runBegin;
    // Ended runs, oldest first.
    QList<EndedRun> m_endedRuns;
    // Every clock reading the engine takes, against the steady clock.
    ClockStepWatch m_clockWatch;
    // The clock readings of the ticks, and the steps of the clock noted since and not yet
    // re-planned for: back by so much (whole seconds), ahead, or the ticks held up as long.
    ClockStepWatch m_tickClockWatch;
    qint64 m_stepBack = 0;
    bool m_steppedAhead = false;
    bool m_stalled = false;
    // How far steps of the clock back have moved the AUTO series since it began (whole seconds,
    // negative); nothing once its start date, start time or repetition time changes, or a client
    // starts it afresh.
    qint64 m_autoSeriesMoved = 0;
    // Serialises the scheduler registration, which must not run under the state mutex.
    QMutex m_registrationMutex;
    QPointer<CyclicHandler> m_scheduler;
    // Start-event jobs queued and not yet finished; the engine outlives them.
    QMutex m_jobsMutex;
    QWaitCondition m_jobsDone;
    int m_pendingJobs = 0;
};

} // namespace Vl::Tavix3::UI
