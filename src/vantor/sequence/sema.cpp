/*
 * Sema's settings, properties, bib number, tones, info text and start-up banner. Shared state is
 * read and written under m_stateMutex. Setters change the member under that lock, write m_settings
 * and emit signals after releasing it, and emit only when the value really changed. Changing the
 * sequence mode or one of the start and repetition ticks first follows the clock back, then stops
 * a running sequence, or failing that the run. Board updates either redraw and publish at once
 * when the engine draws the board, or mark the frame stale for a later redraw. The destructor
 * stops the cyclic tick and waits a bounded time for pending jobs before the object goes away.
 */
#include "sequence/sema.h"

#include "app/application.h"
#include "core/sharedapplication.h"
#include "core/version.h"
#include "device/systemhw.h"
#include "sequence/displayboard.h"
#include "sequence/displayboardenum.h"
#include "time/cyclichandler.h"
#include "time/datetime.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace Vl::Tavix3::UI {

namespace {
const QString kSavedSequenceMode = QStringLiteral("SavedSequenceMode");
const QString kSavedRepetitionTime[] = { QStringLiteral("SavedRepetitionTime1"), QStringLiteral("SavedRepetitionTime2"),
    QStringLiteral("SavedRepetitionTime3") };
constexpr uint kFormatCrono = 0x4025;
} // namespace

Sema::Sema(QObject* parent)
    : QObject(parent)
    , m_settings(QStringLiteral("Velmora"), QStringLiteral("Vantor"))
    , m_ports(SemaPorts::forApplication())
{
    // Registering the type lets a SemaInterval travel through queued signal connections.
    qRegisterMetaType<SemaInterval>("SemaInterval");

    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(kLongPressMs);
    m_infoTimer.setSingleShot(true);
    m_infoTimer.setInterval(kInfoTextMs);
    // No interval is set here; the false-start delay gets its interval from whoever starts the
    // timer.
    m_falseStartDelayTimer.setSingleShot(true);

    initIntervalTables();

    // Without a shared application, no application events reach this object.
    if (const QSharedPointer<Application> application = sharedApplication())
        connect(application.data(), &Application::eventReceived, this, &Sema::onEventReceived);
    connect(&m_longPressTimer, &QTimer::timeout, this, &Sema::onLongPressTimeout);
    connect(&m_falseStartDelayTimer, &QTimer::timeout, this, &Sema::onFalseStartDelayTimeout);
    // The info text may be set from any thread; its timer is started on the thread that owns it.
    connect(this, &Sema::startTimerInfo, &m_infoTimer, [this]() { onStartTimerInfo(); });
    connect(&m_infoTimer, &QTimer::timeout, this, &Sema::onInfoTimerTimeout);
}

Sema::~Sema()
{
    // The tick and the start-event jobs call into this object: neither may outlive it.
    if (m_scheduler) {
        // The tick is stopped with the registration mutex held.
        QMutexLocker registration(&m_registrationMutex);
        m_scheduler->stopCyclicEvent(kTickHandle);
    }
    QMutexLocker jobs(&m_jobsMutex);
    // The wait is bounded by kJobsWaitMs. Jobs still pending after that are no longer waited for.
    QDeadlineTimer deadline(kJobsWaitMs);
    while (m_pendingJobs > 0 && !deadline.hasExpired())
        m_jobsDone.wait(&m_jobsMutex, deadline);
}

void Sema::lock() { m_stateMutex.lock(); }

void Sema::unlock() { m_stateMutex.unlock(); }

void Sema::setDisplayboard(Displayboard* board)
{
    QMutexLocker locker(&m_stateMutex);
    m_displayboard = board;
    m_displayboardBoard.setDisplayboard(board);
}

// A board port, once set, is used in place of the adapter around the displayboard.
SemaBoard& Sema::board() { return m_ports.board ? *m_ports.board : m_displayboardBoard; }

// Only the ports that are set replace the current ones, so a partly filled SemaPorts swaps just
// those and keeps the rest.
void Sema::setPorts(const SemaPorts& ports)
{
    QMutexLocker locker(&m_stateMutex);
    if (ports.board)
        m_ports.board = ports.board;
    if (ports.tones)
        m_ports.tones = ports.tones;
    if (ports.remote)
        m_ports.remote = ports.remote;
    if (ports.eventsLog)
        m_ports.eventsLog = ports.eventsLog;
    if (ports.messages)
        m_ports.messages = ports.messages;
    if (ports.jobs)
        m_ports.jobs = ports.jobs;
    if (ports.application)
        m_ports.application = ports.application;
    if (ports.steadyMs)
        m_ports.steadyMs = ports.steadyMs;
}

// The const_cast lets the const queries and expireTimer share one lookup. An unknown name gives
// nullptr, which the callers turn into false or -1.
QTimer* Sema::timerByName(const QString& name) const
{
    if (name == QLatin1String("longPress"))
        return const_cast<QTimer*>(&m_longPressTimer);
    if (name == QLatin1String("falseStartDelay"))
        return const_cast<QTimer*>(&m_falseStartDelayTimer);
    if (name == QLatin1String("info"))
        return const_cast<QTimer*>(&m_infoTimer);
    return nullptr;
}

bool Sema::isTimerActive(const QString& name) const
{
    const QTimer* timer = timerByName(name);
    return timer && timer->isActive();
}

int Sema::timerInterval(const QString& name) const
{
    const QTimer* timer = timerByName(name);
    return timer ? timer->interval() : -1;
}

// Stops the timer and runs its timeout handler at once on the calling thread. A timer that is not
// running is left alone and false is returned.
bool Sema::expireTimer(const QString& name)
{
    QTimer* timer = timerByName(name);
    if (!timer || !timer->isActive())
        return false;
    timer->stop();
    if (timer == &m_longPressTimer)
        onLongPressTimeout();
    else if (timer == &m_falseStartDelayTimer)
        onFalseStartDelayTimeout();
    else
        onInfoTimerTimeout();
    return true;
}

// Starts or stops one of the engine's timers on the thread that owns it, whichever thread asks.
void Sema::startOwnTimer(QTimer& timer, int intervalMs)
{
    // Qt starts and stops a QTimer only from its own thread, so calls from other threads are
    // queued to it. The timer is captured by reference, so it must still exist when the queued
    // call runs.
    if (QThread::currentThread() == timer.thread())
        timer.start(intervalMs);
    else
        QMetaObject::invokeMethod(
            &timer, [&timer, intervalMs]() { timer.start(intervalMs); }, Qt::QueuedConnection);
}

void Sema::stopOwnTimer(QTimer& timer)
{
    if (QThread::currentThread() == timer.thread())
        timer.stop();
    else
        QMetaObject::invokeMethod(
            &timer, [&timer]() { timer.stop(); }, Qt::QueuedConnection);
}

// ---- Settings ----

template <typename T> bool Sema::storeSetting(T& member, T value, const QString& key)
{
    {
        // The compare-and-set happens under the lock and the settings write after it. The return
        // value tells the setter whether to emit. Enum and int values are written as int.
        QMutexLocker locker(&m_stateMutex);
        if (member == value)
            return false;
        member = value;
    }
    m_settings.setValue(key, QVariant::fromValue(int(value)));
    return true;
}

// Booleans are stored as booleans, not as the int the template writes.
template <> bool Sema::storeSetting<bool>(bool& member, bool value, const QString& key)
{
    {
        QMutexLocker locker(&m_stateMutex);
        if (member == value)
            return false;
        member = value;
    }
    m_settings.setValue(key, value);
    return true;
}

void Sema::setIsShowTimeOfDay(bool value)
{
    if (storeSetting(m_isShowTimeOfDay, value, QStringLiteral("IsShowTimeOfDay")))
        emit isShowTimeOfDayChanged();
}

void Sema::setIsCheckFalseStart(bool value)
{
    if (storeSetting(m_isCheckFalseStart, value, QStringLiteral("IsCheckFalseStart")))
        emit isCheckFalseStartChanged();
}

void Sema::setIsGenerateStart(bool value)
{
    if (storeSetting(m_isGenerateStart, value, QStringLiteral("IsGenerateStart")))
        emit isGenerateStartChanged();
}

void Sema::setIsSkipOutOfWindow(bool value)
{
    if (storeSetting(m_isSkipOutOfWindow, value, QStringLiteral("IsSkipOutOfWindow")))
        emit isSkipOutOfWindowChanged();
}

void Sema::setIsRestartWithNextMinute(bool value)
{
    if (storeSetting(m_isRestartWithNextMinute, value, QStringLiteral("IsRestartWithNextMinute")))
        emit isRestartWithNextMinuteChanged();
}

void Sema::setDelayFalseStart(int value)
{
    // The value is clamped before the comparison. A value above kMaxDelayFalseStart is stored as
    // the maximum, and when the maximum is already stored, nothing is written or emitted.
    value = std::clamp(value, 0, kMaxDelayFalseStart);
    if (storeSetting(m_delayFalseStart, value, QStringLiteral("DelayFalseStart")))
        emit delayFalseStartChanged();
}

void Sema::setOffMode(int value)
{
    if (!storeSetting(m_offMode, SemaEnum::SemaOffMode(value), QStringLiteral("OffMode")))
        return;
    {
        // A sequence that is off shows the new mode at once, drawn on a cleared light area: the
        // old mode's lights may reach beyond the new one's.
        QMutexLocker locker(&m_stateMutex);
        // While the engine does not draw the board, the new mode only marks the frame stale.
        if (!drawsBoard()) {
            markFrameStale();
        } else if (m_currentIndex && m_isOff) {
            showOffModeNow();
            publishBoard();
        }
    }
    emit offModeChanged();
}

void Sema::setVisualizationMode(int value)
{
    if (!storeSetting(m_visualizationMode, SemaEnum::VisualizationMode(value), QStringLiteral("VisualizationMode")))
        return;
    {
        // The board is laid out afresh, the light in force drawn in the new layout at once.
        QMutexLocker locker(&m_stateMutex);
        if (drawsBoard()) {
            redrawBoard();
            publishBoard();
        } else {
            // reset(true) clears the board here, because the screens, not the engine, draw it.
            board().reset(true);
            markFrameStale();
        }
    }
    emit visualizationModeChanged();
}

void Sema::setSequenceMode(int mode)
{
    bool stopped = false;
    {
        QMutexLocker locker(&m_stateMutex);
        if (m_sequenceMode == mode)
            return;
        // The sequence is stopped while the old mode is still stored, and only then is the new
        // mode set.
        followClockBack();
        stopped = stopRunningSequence();
        if (!stopped)
            stopRun();
        m_sequenceMode = SemaEnum::SemaSequenceMode(mode);
    }
    // The mode is written to settings outside the lock. sequenceStatusChanged follows only when a
    // running sequence was actually stopped.
    m_settings.setValue(QStringLiteral("SequenceMode"), mode);
    emit sequenceModeChanged();
    if (stopped)
        emit sequenceStatusChanged();
}

// Only fills members: nothing is written back and nothing is emitted. Unknown keys are ignored.
// DelayFalseStart is clamped as the setter clamps it, and the enum values are taken as given.
void Sema::loadSetting(const QString& key, const QVariant& value)
{
    QMutexLocker locker(&m_stateMutex);
    if (key == QLatin1String("VisualizationMode"))
        m_visualizationMode = SemaEnum::VisualizationMode(value.toInt());
    else if (key == QLatin1String("IsShowTimeOfDay"))
        m_isShowTimeOfDay = value.toBool();
    else if (key == QLatin1String("IsCheckFalseStart"))
        m_isCheckFalseStart = value.toBool();
    else if (key == QLatin1String("IsGenerateStart"))
        m_isGenerateStart = value.toBool();
    else if (key == QLatin1String("OffMode"))
        m_offMode = SemaEnum::SemaOffMode(value.toInt());
    else if (key == QLatin1String("IsSkipOutOfWindow"))
        m_isSkipOutOfWindow = value.toBool();
    else if (key == QLatin1String("IsRestartWithNextMinute"))
        m_isRestartWithNextMinute = value.toBool();
    else if (key == QLatin1String("DelayFalseStart"))
        m_delayFalseStart = std::clamp(value.toInt(), 0, kMaxDelayFalseStart);
    else if (key == QLatin1String("SequenceMode"))
        m_sequenceMode = SemaEnum::SemaSequenceMode(value.toInt());
}

// The mode and the three repetition times are kept under separate Saved keys. loadSavedData reads
// them back once and removes them.
void Sema::saveCurrentData()
{
    m_settings.setValue(kSavedSequenceMode, int(sequenceMode()));
    saveRepetitionTimes();
}

void Sema::saveRepetitionTimes()
{
    for (int i = 0; i < 3; ++i)
        m_settings.setValue(kSavedRepetitionTime[i], application().repetitionTimeAt(i));
}

void Sema::resaveRepetitionTimes()
{
    // The three times and the index make one set: restoring the times from before the client's
    // change would leave them mixed with the index the client chose. Nothing saved, nothing to do.
    bool saved = m_settings.contains(kSavedSequenceMode);
    for (const QString& key : kSavedRepetitionTime)
        saved = saved || m_settings.contains(key);
    if (saved)
        saveRepetitionTimes();
}

void Sema::loadSavedData()
{
    // Brought into range as the application's own settings are: a mode no version wrote is not
    // taken, a repetition time is kept within its bounds.
    const bool present = m_settings.contains(kSavedSequenceMode);
    int mode = 0;
    // A mode outside 0 to MAX_SEQUENCE_MODE - 1 is not taken. The key is removed whenever it was
    // present, whether or not its value was taken.
    if (m_settings.readChoice(kSavedSequenceMode, mode,
            [](qint64 value) { return value >= 0 && value < SemaEnum::MAX_SEQUENCE_MODE; })) {
        QMutexLocker locker(&m_stateMutex);
        m_sequenceMode = SemaEnum::SemaSequenceMode(mode);
    }
    if (present)
        m_settings.remove(kSavedSequenceMode);
    for (int i = 0; i < 3; ++i) {
        qint64 ticks = 0;
        // A time that cannot be read within 0 to kMaxRepetitionTime is not applied, and its key
        // stays in the settings.
        if (!m_settings.readQuantity(kSavedRepetitionTime[i], ticks, 0, Application::kMaxRepetitionTime))
            continue;
        m_settings.remove(kSavedRepetitionTime[i]);
        application().setRepetitionTimeAt(i, ticks);
    }
}

// ---- Properties ----

bool Sema::isOff() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_isOff;
}

bool Sema::sequenceStatus() const
{
    QMutexLocker locker(&m_stateMutex);
    // A nonzero m_currentIndex means a sequence is running; 0 means none is.
    return bool(m_currentIndex);
}

static QVariant optionalTickVariant(const boost::optional<qint64>& value)
{
    // An unset tick gives a null QVariant, which the screens can tell apart from 0.
    return value ? QVariant(qlonglong(*value)) : QVariant();
}

QVariant Sema::startTime() const
{
    QMutexLocker locker(&m_stateMutex);
    return optionalTickVariant(m_startTime);
}

QVariant Sema::startDate() const
{
    QMutexLocker locker(&m_stateMutex);
    return optionalTickVariant(m_startDate);
}

QVariant Sema::repetitionTime() const
{
    QMutexLocker locker(&m_stateMutex);
    return optionalTickVariant(m_repetitionTime);
}

// Writes one of the optional tick properties; any change stops a running sequence (stopped).
bool Sema::setOptionalTick(boost::optional<qint64>& member, const QVariant& value, bool& stopped)
{
    QMutexLocker locker(&m_stateMutex);
    // Null, invalid and empty text all count as clearing. An empty value on an unset member is no
    // change, whereas 0 on an unset member is a change.
    const bool empty = value.isNull() || !value.isValid() || value.toString().isEmpty();
    if (empty && !member)
        return false;
    // An equal value changes nothing and leaves a running sequence alone.
    if (!empty && member && *member == value.toLongLong())
        return false;
    followClockBack();
    stopped = stopRunningSequence();
    if (!stopped)
        stopRun();
    if (empty)
        member = boost::none;
    else
        member = value.toLongLong();
    // Another series: it begins at the time it is given.
    m_autoSeriesMoved = 0;
    return true;
}

void Sema::setStartTime(const QVariant& value)
{
    bool stopped = false;
    if (!setOptionalTick(m_startTime, value, stopped))
        return;
    emit startTimeChanged();
    if (stopped)
        emit sequenceStatusChanged();
}

void Sema::setStartDate(const QVariant& value)
{
    bool stopped = false;
    if (!setOptionalTick(m_startDate, value, stopped))
        return;
    emit startDateChanged();
    if (stopped)
        emit sequenceStatusChanged();
}

void Sema::setRepetitionTime(const QVariant& value)
{
    boost::optional<qint64> stored;
    bool stopped = false;
    {
        QMutexLocker locker(&m_stateMutex);
        // setOptionalTick takes m_stateMutex again while this lock is still held. The stored copy
        // is taken under the same lock, so it is the value just written.
        if (!setOptionalTick(m_repetitionTime, value, stopped))
            return;
        stored = m_repetitionTime;
    }
    // An unset repetition time reaches the application as 0.
    application().setCurrentRepetitionTime(stored.value_or(0));
    emit repetitionTimeChanged();
    if (stopped)
        emit sequenceStatusChanged();
}

bool Sema::setRepetitionTime(qint64 ticks)
{
    // Reports whether the stored value changed. The same ticks again return false and stop
    // nothing.
    const QVariant before = repetitionTime();
    setRepetitionTime(QVariant(qlonglong(ticks)));
    return repetitionTime() != before;
}

// Sets the member without stopping a sequence, emitting a signal or telling the application.
void Sema::loadRepetitionTime(qint64 ticks)
{
    QMutexLocker locker(&m_stateMutex);
    m_repetitionTime = ticks;
}

QString Sema::startListName() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_startingList ? m_startingList->name : QString();
}

QString Sema::bibNumber() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_bib ? QString::number(*m_bib) : QString();
}

QString Sema::nextStartTime() const
{
    QMutexLocker locker(&m_stateMutex);
    // Shows the planned start in kFormatCrono. The date beside it is empty for today or when no
    // start is planned.
    return DateTime::displayOptionalTime(m_plannedStart, kFormatCrono);
}

QString Sema::nextStartDate() const
{
    QMutexLocker locker(&m_stateMutex);
    return otherDayText(m_plannedStart);
}

QString Sema::otherDayText(const boost::optional<qint64>& start)
{
    // Empty when no start is set or when the start falls on today's date. Otherwise the start's
    // date is shown.
    if (!start || DateTime::getOnlyDate(*start) == DateTime::getOnlyDate(DateTime::getDateTime()))
        return QString();
    return DateTime::displayDate(*start);
}

bool Sema::isShowingLedTest() const
{
    QMutexLocker locker(&m_stateMutex);
    return bool(m_ledTestSequencer);
}

void Sema::setIsShowingLedTest(bool value)
{
    {
        // The tick steps the sequencer under this lock; it is made and dropped under it too.
        QMutexLocker locker(&m_stateMutex);
        // Only a first switch-on creates the sequencer. A switch-off, or a second switch-on, ends
        // the test, and the signal is emitted in every case.
        if (value && !m_ledTestSequencer) {
            // The sequencer draws on whichever board is in use now: the board port if one is set,
            // otherwise the displayboard adapter.
            m_ledTestSequencer = std::make_unique<LedTestSequencer>(&board());
        } else {
            // A second switch-on counts as a switch-off.
            endLedTest();
        }
    }
    emit isShowingLedTestChanged();
}

bool Sema::endLedTestForRun()
{
    // Called with m_stateMutex held, for example from initSema, and it emits while that lock is
    // held. Returns whether a test was running.
    if (!m_ledTestSequencer)
        return false;
    endLedTest();
    emit isShowingLedTestChanged();
    return true;
}

void Sema::endLedTest()
{
    // The board is cleared; a run's frame, its lights included, comes back at once, or, while the
    // screens hold the board, as soon as the engine draws it again.
    m_ledTestSequencer.reset();
    // The frame is redrawn only if a sequence is running and the engine draws the board.
    if (m_currentIndex && drawsBoard()) {
        redrawFrame();
        publishBoard();
    } else {
        board().reset(true);
        markFrameStale();
    }
}

QString Sema::errorMessage() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_errorMessage;
}

void Sema::setErrorMessage(const QString& value)
{
    {
        QMutexLocker locker(&m_stateMutex);
        if (m_errorMessage == value)
            return;
        m_errorMessage = value;
    }
    emit errorMessageChanged();
}

QSharedPointer<StartingList> Sema::startingList() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_startingList;
}

QString Sema::getStartingListId() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_startingList ? m_startingList->id : QString();
}

// ---- Bib number ----

void Sema::initSema()
{
    {
        QMutexLocker locker(&m_stateMutex);
        // The run screen prepares a run: the board is the run's from now on.
        endLedTestForRun();
        // Every new run starts with bib 1, not fixed. In manual mode, any begun run is ended and
        // the sequence waits, off, at index 0.
        m_isBibFixed = false;
        m_bib = 1;
        if (m_sequenceMode == SemaEnum::SEQUENCE_MODE_MANUAL) {
            if (m_runBegin)
                endRun();
            m_isOff = true;
            m_currentIndex = 0;
        }
    }
    emit bibNumberChanged();
}

void Sema::setBibNumber(boost::optional<int> value)
{
    bool changed = false;
    {
        QMutexLocker locker(&m_stateMutex);
        // The bib counts as fixed even when the same value, or none, is set again. Only a real
        // change is signalled.
        m_isBibFixed = true;
        changed = m_bib != value;
        m_bib = value;
    }
    if (changed)
        emit bibNumberChanged();
}

// ---- Tones, info text and the start-up banner ----

void Sema::playSound(SemaEnum::SemaSound sound)
{
    uint frequency = 0;
    uint duration = 0;
    // Each sound picks a frequency and a duration for the tones port.
    switch (sound) {
    case SemaEnum::SEMA_SOUND_BIP:
        frequency = 922;
        duration = 300;
        break;
    case SemaEnum::SEMA_SOUND_BOOP:
        frequency = 460;
        duration = 300;
        break;
    case SemaEnum::SEMA_SOUND_LONG_BIP:
        frequency = 1840;
        duration = 1000;
        break;
    case SemaEnum::SEMA_SOUND_LONG_BOOP:
        frequency = 460;
        duration = 1000;
        break;
    default:
        // Silent, and any value outside the table: no tone.
        return;
    }
    m_ports.tones->playTone(frequency, duration);
}

void Sema::setInfo(const QString& info)
{
    {
        QMutexLocker locker(&m_stateMutex);
        m_infoText = info;
        // Sent again, a text is told again.
        m_infoTextTold.clear();
    }
    emit startTimerInfo();
}

// Runs on the timer's thread and restarts the kInfoTextMs countdown, so a text sent again is shown
// for the full time.
void Sema::onStartTimerInfo() { m_infoTimer.start(); }

void Sema::onInfoTimerTimeout()
{
    QMutexLocker locker(&m_stateMutex);
    m_infoText.clear();
    m_infoTextOverRun.clear();
    m_infoTextTold.clear();
    // With no sequence running, the text had covered the whole board, which is cleared here.
    if (!m_currentIndex) {
        // The text had the whole board; the time of day comes back with the next second.
        board().fillRect(0, 0, Displayboard::kColumns, Displayboard::kRows, DisplayboardEnum::DISP_COLOR_OFF, false);
    } else if (drawsBoard()) {
        // The text stood in the time of day's rows: the run's frame, the time of day with it, comes
        // back at once.
        redrawFrame();
        publishBoard();
    } else {
        markFrameStale();
    }
}

void Sema::showStartupBanner()
{
    const QSharedPointer<Application> app = sharedApplication();
    if (!app)
        return;
    QMutexLocker locker(&m_stateMutex);
    // setDisplayboard takes m_stateMutex again under this lock. The banner is two small-font
    // lines, at rows 0 and 8, in the time-of-day colour.
    setDisplayboard(app->displayboard());
    const int colour = application().displayboardTimeColor();
    board().drawText(0, 0, QStringLiteral("Vantor"), colour, DisplayboardEnum::DISP_COLOR_OFF,
        DisplayboardEnum::DISP_FONT_SMALL, false);
    board().drawText(0, 8, QStringLiteral("V ") + getVersion(), colour, DisplayboardEnum::DISP_COLOR_OFF,
        DisplayboardEnum::DISP_FONT_SMALL, false);
}

void Sema::showInfo(const QString& text, int timeMs, const QString& colour)
{
    // Passed straight to the messages port. Nothing here keeps or times the message.
    m_ports.messages->showInfoMessage(text, timeMs, colour);
}

} // namespace Vl::Tavix3::UI
