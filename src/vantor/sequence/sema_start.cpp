// Starting, arming, pausing, resuming and stopping a sequence in its three modes, the operator and
// remote starts, the repetition-time and start-date checks, and the next start of a starting list.
#include "core/orvaneenum.h"
#include "core/settingsfile.h"
#include "sequence/sema.h"
#include "time/datetime.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>

namespace Vl::Tavix3::UI {

namespace {

constexpr qint64 kSecond = Sema::kTicksPerSecond;
constexpr qint64 kMinute = DateTime::QMIN1;
constexpr uint kFormatCrono = 0x4025;
constexpr uint kOperatorStartBeepHz = 2000;
constexpr uint kOperatorStartBeepMs = 300;
// A run stopped by something else than the operator is told this long.
constexpr int kStopNoticeMs = 5000;

qint64 ceilToSecond(qint64 ticks) { return -DateTime::floorToSecond(-ticks); }

// A time exactly on a minute gives the following minute.
qint64 nextWholeMinute(qint64 ticks) { return (DateTime::floorDiv(ticks, kMinute) + 1) * kMinute; }

} // namespace

qint64 Sema::firstOffset() const
{
    const auto first = m_intervals.constFind(IntervalKey(0, m_sequenceType));
    return first == m_intervals.cend() ? 0 : first->time * kSecond;
}

bool Sema::isRunUnderWay() const
{
    return m_currentIndex && !m_isOff && m_plannedStart && (*m_currentIndex > 0 || m_startReached);
}

bool Sema::hasRepetitionTime() const
{
    // A repetition time of zero or less cannot space two runs: it counts as none.
    return m_repetitionTime && *m_repetitionTime > 0;
}

// The sequence waits, lights off, with a cleared board.
void Sema::goOff()
{
    m_listPlan.release(m_startReached);
    if (m_runBegin)
        endRun();
    m_isOff = true;
    emit isOffChanged();
    clearBoardAndColour(false);
}

void Sema::startSequence() { startSequenceAt(DateTime::getDateTime()); }

void Sema::startSequenceAt(qint64 moment, StartingListPlan::Reason passedReason)
{
    QMutexLocker locker(&m_stateMutex);
    followClockBack();
    const bool starting = !m_currentIndex;
    application().applySynchroAtTime(boost::none, false);
    // A run switched on ends here, before its start moment and bib give way to the next one's; its
    // starting-list entry is done once the run has reached its start, else it waits again.
    m_listPlan.release(m_startReached);
    if (m_runBegin)
        endRun();

    // A table without intervals has nothing to count down: it is never armed.
    if (!m_intervals.contains(IntervalKey(0, m_sequenceType))) {
        if (m_currentIndex)
            stopRun();
        if (m_sequenceType != SemaEnum::NO_SEMA_SEQUENCE)
            showInfo(tr("The sequence has no intervals"), 1500, kWarningColour);
        return;
    }
    endLedTestForRun();

    switch (m_sequenceMode) {
    case SemaEnum::SEQUENCE_MODE_MANUAL:
        m_isOff = true;
        emit isOffChanged();
        clearBoardAndColour(false);
        m_currentIndex = 0;
        lightsOff();
        m_intervalEnd = boost::none;
        return;

    case SemaEnum::SEQUENCE_MODE_AUTOSTART: {
        lightsOff();
        m_intervalEnd = boost::none;
        m_currentIndex = boost::none;
        setSemaTime(boost::none, false, SemaEnum::SEMA_COLOR_OFF);
        // An entry whose intervals already due could not all fire before its start would be started
        // late and stamped before its light: it is passed over as one whose start has passed.
        const qint64 clock = DateTime::getDateTime();
        qint64 passedUpTo = DateTime::floorToSecond(moment);
        for (QSharedPointer<StartingListEntry> next = m_listPlan.peekNext(passedUpTo);
             next && !isStartOnTime(next->startTick, clock); next = m_listPlan.peekNext(passedUpTo))
            passedUpTo = next->startTick;
        QList<StartingListPlan::PassedOver> passedOver;
        const QSharedPointer<StartingListEntry> entry = m_listPlan.takeNext(passedUpTo, passedReason, passedOver);
        reportPassedOver(passedOver);
        // Clients send the list before they start it, perhaps with another sequence then: the list
        // is checked against the sequence it starts with.
        if (starting)
            warnCrowdedList(DateTime::floorToSecond(moment));
        if (!entry) {
            m_bib = boost::none;
            m_plannedStart = boost::none;
            emit bibNumberChanged();
            emit nextStartTimeChanged();
            goOff();
            m_currentIndex = 0;
            lightsOff();
            m_intervalEnd = boost::none;
            return;
        }
        m_plannedStart = entry->startTick;
        m_bib = entry->bibNumber;
        emit bibNumberChanged();
        m_currentIndex = 0;
        lightsOff();
        m_intervalEnd = boost::none;
        switchOn();
        application().applySynchroAtTime(m_plannedStart, false);
        showNextStartInfo();
        m_lastRefresh = boost::none;
        sequenceTick(0);
        return;
    }

    default: {
        if (!m_startTime || !m_startDate || !hasRepetitionTime()) {
            showInfo(tr("Please insert start time and repetition time"), 1500, kWarningColour);
            return;
        }
        lightsOff();
        m_intervalEnd = boost::none;
        m_plannedStart = *m_startDate + *m_startTime;
        m_currentIndex = boost::none;
        checkRepetitionTime();
        setSemaTime(boost::none, false, SemaEnum::SEMA_COLOR_OFF);
        if (!hasRepetitionTime())
            return;

        m_plannedStart = firstAutoRunAt(DateTime::floorToSecond(std::min(moment, qint64(DateTime::getDateTime()))));

        m_currentIndex = 0;
        lightsOff();
        m_intervalEnd = boost::none;
        switchOn();
        application().applySynchroAtTime(m_plannedStart, false);
        m_lastRefresh = boost::none;
        sequenceTick(0);
        showNextStartInfo();
        return;
    }
    }
}

qint64 Sema::autoSeriesStart() const { return *m_startDate + *m_startTime + m_autoSeriesMoved; }

qint64 Sema::firstAutoRunAt(qint64 now) const
{
    // Catch up by whole repetitions, then take the first run whose first interval is not past.
    const qint64 repetition = *m_repetitionTime;
    qint64 planned = autoSeriesStart();
    if (now > planned)
        planned += (now - planned) / repetition * repetition;
    const qint64 offset = firstOffset();
    if (planned + offset < now)
        planned += ((now - planned - offset) + repetition - 1) / repetition * repetition;
    return planned;
}

void Sema::switchOn(boost::optional<qint64> begin)
{
    QMutexLocker locker(&m_stateMutex);
    endLedTestForRun();
    m_isOff = false;
    const qint64 now = DateTime::getDateTime();
    endRunAt(now);
    m_runBegin = begin ? std::min(*begin, now) : now;
    emit isOffChanged();
    clearBoardAndColour(false);
}

void Sema::setSequenceStatus(bool value)
{
    {
        QMutexLocker locker(&m_stateMutex);
        if (value == bool(m_currentIndex))
            return;
        if (value)
            startSequence();
        else
            stopRun();
    }
    emit sequenceStatusChanged();
}

// The operator's stop: the run ends, its start events go to the events log, the band clears.
void Sema::stopRun()
{
    m_listPlan.release(m_startReached);
    endRun();
    m_currentIndex = boost::none;
    releaseFalseStartDelta();
    setSemaTime(boost::none, false, SemaEnum::SEMA_COLOR_OFF);
}

void Sema::stopForSynchronisation()
{
    stopTellingWhy(QT_TR_NOOP("Run stopped: the clock was synchronised by the radio partner"));
}

void Sema::stopForServiceTests() { stopTellingWhy(QT_TR_NOOP("Run stopped: the service tests took the board")); }

void Sema::stopTellingWhy(const char* notice)
{
    {
        QMutexLocker locker(&m_stateMutex);
        if (!stopRunningSequence())
            return;
        qWarning().noquote() << QLatin1String(notice);
        showInfo(tr(notice), kStopNoticeMs, kWarningColour);
    }
    emit sequenceStatusChanged();
}

bool Sema::serviceTestsKeepTheBoard()
{
    if (!application().isInTestMenu())
        return false;
    showInfo(tr("The service tests have the board: the LAP key starts no run"), kStopNoticeMs, kWarningColour);
    return true;
}

bool Sema::stopRunningSequence()
{
    QMutexLocker locker(&m_stateMutex);
    if (!m_currentIndex)
        return false;
    stopRun();
    return true;
}

void Sema::setIsOff(bool off) { setIsOffAt(off, DateTime::getDateTime()); }

void Sema::setIsOffAt(bool off, qint64 moment)
{
    bool runningChanged = false;
    {
        QMutexLocker locker(&m_stateMutex);
        if (m_sequenceType == SemaEnum::NO_SEMA_SEQUENCE || off == m_isOff)
            return;
        followClockBack();
        const bool wasRunning = bool(m_currentIndex);
        m_isOff = off;
        clearBoardAndColour(false);
        if (off) {
            application().applySynchroAtTime(boost::none, false);
            m_listPlan.release(m_startReached);
            endRunAt(std::min(moment, qint64(DateTime::getDateTime())));
            releaseFalseStartDelta();
            if (m_sequenceMode == SemaEnum::SEQUENCE_MODE_MANUAL)
                m_currentIndex = 0;
        } else {
            if (m_isRestartWithNextMinute) {
                const qint64 next = nextWholeMinute(DateTime::floorToSecond(moment));
                const qint64 timeOfDay = next % DateTime::kTicksPerDay;
                m_startTime = timeOfDay;
                m_startDate = next - timeOfDay;
                m_autoSeriesMoved = 0;
            }
            startSequenceAt(moment, StartingListPlan::Reason::Paused);
        }
        runningChanged = wasRunning != bool(m_currentIndex);
    }
    emit isOffChanged();
    if (runningChanged)
        emit sequenceStatusChanged();
}

void Sema::changePause() { setIsOff(!isOff()); }

void Sema::setSemaOff(bool resetDisplayboard)
{
    bool textCleared = false;
    {
        QMutexLocker locker(&m_stateMutex);
        m_listPlan.release(m_startReached);
        if (m_runBegin)
            endRun();
        m_isOff = true;
        emit isOffChanged();
        if (resetDisplayboard) {
            {
                // The board is cleared of a client's picture too: nothing of it is kept to be drawn
                // again, and the time of day is the board's alone.
                QMutexLocker boardLocker(&m_boardMutex);
                textCleared = !m_remoteText.isEmpty();
                m_remoteText.clear();
                m_textColor = SemaEnum::NO_SEMA_COLOR;
            }
            clearBoardAndColour(false);
        } else {
            m_currentColor = SemaEnum::NO_SEMA_COLOR;
            application().applySynchroAtTime(boost::none, false);
        }
    }
    if (textCleared)
        emit semaTimeChanged(QString());
}

void Sema::setSemaOff() { setSemaOff(true); }

void Sema::setActivationTime(bool fromSerial) { applyActivationTime(boost::none, fromSerial); }

void Sema::applyActivationTime(boost::optional<qint64> time, bool fromSerial, boost::optional<qint64> requestedAt)
{
    QMutexLocker locker(&m_stateMutex);
    followClockBack();
    const qint64 offset = firstOffset();
    const qint64 clock = DateTime::getDateTime();
    const qint64 now = requestedAt ? std::min(*requestedAt, clock) : clock;
    if ((!time || !fromSerial) && m_isRestartWithNextMinute) {
        const qint64 t = time ? *time : now;
        // The next whole minute whose start can still be given on time: one whose intervals already
        // due could not all fire before it would be stamped before its light.
        qint64 start = nextWholeMinute(t);
        while (!isStartOnTime(start, clock))
            start += kMinute;
        m_activationTime = start + offset;
    } else if (time) {
        m_activationTime = *time + (fromSerial ? offset : 0);
    } else {
        m_activationTime = now;
    }

    if (m_sequenceMode != SemaEnum::SEQUENCE_MODE_MANUAL)
        return;
    if (m_isOff && m_currentIndex) {
        const qint64 activation = ceilToSecond(*m_activationTime);
        m_activationTime = DateTime::floorToSecond(*m_activationTime);
        m_plannedStart = activation - offset;
        m_shownTime = offset;
        application().applySynchroAtTime(m_plannedStart, false);
        // The operator's own start is on from the moment given; a remote one from now.
        switchOn(fromSerial ? boost::none : time);
        m_lastRefresh = m_activationTime;
        sequenceTick(0);
        showNextStartInfo();
        m_ports.tones->playTone(kOperatorStartBeepHz, kOperatorStartBeepMs);
    }
    m_activationTime = boost::none;
}

bool Sema::checkStartDate(const QVariant& value)
{
    if (value.isNull() || !value.isValid() || value.toString().isEmpty())
        return true;
    {
        QMutexLocker locker(&m_stateMutex);
        if (m_startDate && *m_startDate == value.toLongLong())
            return true;
    }
    if (value.toLongLong() >= DateTime::getDate())
        return true;
    // Asked without the state lock: the question waits for the operator.
    return m_ports.messages->confirm(QStringLiteral("The date is earlier than the current date"));
}

void Sema::displayRepetitionTimeIsNotValid()
{
    // Every hour of it: a table may span more than a day.
    const QString minimum = DateTime::displayTotalTime(getMinRepetitionTime());
    m_ports.messages->showMessageBox(tr("Repetition time is not valid\nThe minimum time is %1").arg(minimum), 2000);
}

void Sema::checkRepetitionTime()
{
    QMutexLocker locker(&m_stateMutex);
    // The settings written under the lock are not waited for: the tick needs the lock for the lights.
    const SettingsFile::NoWaitScope noWait;
    if (m_sequenceMode != SemaEnum::SEQUENCE_MODE_AUTO || !m_repetitionTime || *m_repetitionTime == 0)
        return;
    if (getMinRepetitionTime() > *m_repetitionTime) {
        displayRepetitionTimeIsNotValid();
        setRepetitionTime(QVariant());
    }
}

qint64 Sema::remoteStartMoment(qint64 startTime, boost::optional<qint64> startDate, qint64 now)
{
    if (startDate)
        return *startDate + startTime;
    const qint64 day = DateTime::kTicksPerDay;
    const qint64 moment = DateTime::floorDiv(now, day) * day + startTime;
    return moment < DateTime::floorToSecond(now) ? moment + day : moment;
}

bool Sema::isRemoteStartPast(qint64 moment, qint64 now) { return DateTime::floorToSecond(moment) <= now; }

bool Sema::refusesManualStart(boost::optional<qint64> moment) const
{
    QMutexLocker locker(&m_stateMutex);
    // Planned and switched on from the start given until the run ends: before its first interval as
    // much as during its countdown.
    return m_sequenceMode == SemaEnum::SEQUENCE_MODE_MANUAL && m_currentIndex && !m_isOff && m_plannedStart
        && (!moment || *moment != *m_plannedStart);
}

bool Sema::isStartOnTime(qint64 startMoment, qint64 now) const
{
    // The intervals already due fire one group a tick, the first at once: the start moment's group
    // comes in the first tick of its second only when they are all through before it.
    int dueGroups = 0;
    boost::optional<int> groupTime;
    for (const SemaInterval& interval : tableOf(m_sequenceType)) {
        if (interval.time >= 0 || startMoment + interval.time * kSecond > now)
            break;
        if (!groupTime || *groupTime != interval.time)
            ++dueGroups;
        groupTime = interval.time;
    }
    const qint64 tick = qint64(kTickPeriodMs) * DateTime::QMIL1;
    return now + dueGroups * tick < DateTime::floorToSecond(startMoment) + tick;
}

bool Sema::hasStartingListEntryToStart(boost::optional<qint64> at) const
{
    QMutexLocker locker(&m_stateMutex);
    return m_listPlan.taken() || m_listPlan.peekNext(DateTime::floorToSecond(at ? *at : DateTime::getDateTime()));
}

Sema::RemoteStart Sema::setRemoteStartSequence(int mode, boost::optional<qint64> startTime,
    boost::optional<qint64> startDate, boost::optional<qint64> repetitionTime, const QVariant& bib,
    boost::optional<qint64> requestedAt)
{
    QMutexLocker locker(&m_stateMutex);
    followClockBack();
    // The request waited for its run screen: it is planned as at the moment it came.
    const qint64 clock = DateTime::getDateTime();
    const qint64 moment = requestedAt ? std::min(*requestedAt, clock) : clock;
    // The mode and repetition time are stored under the lock: not waited for, the lights need it.
    const SettingsFile::NoWaitScope noWait;
    if (m_sequenceType == SemaEnum::NO_SEMA_SEQUENCE)
        return RemoteStart::Taken;

    // What cannot be started as asked is refused before anything changes. The lights change on whole
    // seconds: a start time or repetition time with a fraction of a second would give starts stamped
    // at another moment than their light. A MANUAL start for a moment that has passed would fire the
    // whole table at once and report a start that never was.
    boost::optional<qint64> activation;
    switch (mode) {
    case SemaEnum::SEQUENCE_MODE_MANUAL:
        // Its day, and whether its moment had passed, are as when the request came; whether its
        // start can still be given on time is a matter of now, once its run screen is shown.
        if (startTime) {
            activation = remoteStartMoment(*startTime, startDate, moment);
            if (!DateTime::isWholeSecond(*activation) || isRemoteStartPast(*activation, moment)
                || !isStartOnTime(*activation, clock))
                return RemoteStart::StartTimeRefused;
        }
        break;
    case SemaEnum::SEQUENCE_MODE_AUTO:
        if (!startTime || !startDate || !DateTime::isWholeSecond(*startTime + *startDate))
            return RemoteStart::StartTimeRefused;
        if (!repetitionTime || !DateTime::isWholeSecond(*repetitionTime))
            return RemoteStart::RepetitionTimeRefused;
        break;
    case SemaEnum::SEQUENCE_MODE_AUTOSTART:
        if (!hasStartingListEntryToStart(moment))
            return RemoteStart::NoStartingList;
        break;
    default:
        break;
    }
    // A MANUAL run switched on takes no other start until it ends: one for another moment (or for
    // now) would be dropped while its bib went to the run under way. The same start again is taken.
    if (mode == SemaEnum::SEQUENCE_MODE_MANUAL && refusesManualStart(activation))
        return RemoteStart::StartTimeRefused;
    // The board is cleared for a start that starts or arms something: the same start again during
    // a countdown must leave the light in force alone.
    const auto clearBoard = [this]() { clearBoardAndColour(true); };

    if (mode != SemaEnum::SEQUENCE_MODE_AUTOSTART && bib.isValid()) {
        m_isBibFixed = true;
        // Read from its text: QVariant::toInt would cut a number beyond the int range down to its
        // low 32 bits, another bib.
        bool isNumber = false;
        const int number = bib.toString().trimmed().toInt(&isNumber, 10);
        const boost::optional<int> value = isNumber ? boost::optional<int>(number) : boost::none;
        if (value != m_bib) {
            m_bib = value;
            emit bibNumberChanged();
        }
    }

    setSequenceMode(mode);

    if (mode == SemaEnum::SEQUENCE_MODE_MANUAL) {
        if (!m_currentIndex || m_isOff)
            clearBoard();
        if (!m_currentIndex) {
            startSequence();
            emit sequenceStatusChanged();
        }
        applyActivationTime(activation, true, moment);
        return RemoteStart::Taken;
    }

    if (mode == SemaEnum::SEQUENCE_MODE_AUTO) {
        setStartTime(QVariant(qlonglong(*startTime)));
        setStartDate(QVariant(qlonglong(*startDate)));
        // A repetition time of zero or less would never end a run: refused like one below the minimum.
        if (*repetitionTime <= 0 || getMinRepetitionTime() > *repetitionTime) {
            displayRepetitionTimeIsNotValid();
            return RemoteStart::Taken;
        }
        setRepetitionTime(QVariant(qlonglong(*repetitionTime)));
    }
    // A countdown under way is left alone; stopped or paused, the sequence starts: AUTO at its first
    // run not yet begun, AUTOSTART with the list's next entry, those whose start came during a pause
    // told as such.
    if (m_currentIndex && !m_isOff)
        return RemoteStart::Taken;
    // The client names the series' first start by the clock as it reads: a series before it with the
    // same times, moved by a step of the clock back, is not the client's.
    if (mode == SemaEnum::SEQUENCE_MODE_AUTO)
        m_autoSeriesMoved = 0;
    const bool wasRunning = bool(m_currentIndex);
    const bool wasPaused = wasRunning && m_plannedStart;
    clearBoard();
    startSequenceAt(moment, wasPaused ? StartingListPlan::Reason::Paused : StartingListPlan::Reason::Passed);
    if (wasRunning != bool(m_currentIndex))
        emit sequenceStatusChanged();
    return RemoteStart::Taken;
}

QSharedPointer<StartingListEntry> Sema::getNextStartingListEntry() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_listPlan.peekNext(DateTime::floorToSecond(DateTime::getDateTime()));
}

void Sema::showNextStartInfo()
{
    QMutexLocker locker(&m_stateMutex);
    if (!m_plannedStart)
        return;
    // A start on another day names its date.
    const QString date = otherDayText(m_plannedStart);
    showInfo(tr("Next start") + QStringLiteral(": ")
            + DateTime::displayTime(*m_plannedStart, kFormatCrono, false, false, 0, false, nullptr)
            + (date.isEmpty() ? QString() : QLatin1Char(' ') + date),
        3000, kInfoColour);
    emit nextStartTimeChanged();
}

} // namespace Vl::Tavix3::UI
