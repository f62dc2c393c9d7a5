// Timing events: the lap line as the operator's key, start events judged against the false-start
// windows, the start the engine generates at the start moment, and the events log of each run.
#include "core/exceptionhandler.h"
#include "core/orvaneenum.h"
#include "core/steadyclock.h"
#include "sequence/sema.h"
#include "time/datetime.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <algorithm>
#include <exception>
#include <limits>

namespace Vl::Tavix3::UI {

namespace {

constexpr qint64 kTicksPerMs = Sema::kTicksPerSecond / 1000;
// False-start deltas are shown in tenths, truncated toward zero.
constexpr qint64 kDeltaUnit = DateTime::QDEC1;

} // namespace

void Sema::onEventReceived(const QVariant& event, bool isFalling)
{
    try {
        const EntityPtr<Event> record = event.value<EntityPtr<Event>>();
        if (record)
            evaluateEvent(record, isFalling);
    } catch (const std::exception& e) {
        VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::Sema::onEventReceived");
    }
}

void Sema::evaluateEvent(const EntityPtr<Event>& event, bool isFalling)
{
    if (event->physicalChannel == OrvaneEnum::QLAP_LINE)
        evaluateLapLine(event, isFalling);
    else if (isFalling)
        evaluateStart(event);
}

// The lap line is the operator's key: a short press starts or pauses, a long press steps the
// repetition time (onLongPressTimeout). Both are told apart on the steady clock, from the moments
// the key's events were recorded: a step of the clock while the key is held changes nothing.
void Sema::evaluateLapLine(const EntityPtr<Event>& event, bool isFalling)
{
    bool longPress = false;
    {
        QMutexLocker locker(&m_stateMutex);
        if (isFalling) {
            m_lapPressedAtMs = event->steadyMs;
            // The long press is counted from the press, however late it was handled.
            const qint64 waitedMs = steadyNowMs() - event->steadyMs;
            startOwnTimer(m_longPressTimer, int(std::clamp<qint64>(kLongPressMs - waitedMs, 0, kLongPressMs)));
            return;
        }
        if (!m_longPressTimer.isActive())
            return;
        stopOwnTimer(m_longPressTimer);
        // Released 2 s or more after the press, though handled before the timer ran out.
        longPress = m_lapPressedAtMs && event->steadyMs - *m_lapPressedAtMs >= kLongPressMs;
        if (!longPress && !serviceTestsKeepTheBoard()) {
            if (m_sequenceMode == SemaEnum::SEQUENCE_MODE_MANUAL && m_isOff) {
                // Released while a run was on and handled once it had ended: the press paused that
                // run, which is over already, and starts no other.
                const qint64 stamp = event->ticks;
                const bool inEndedRun = std::any_of(m_endedRuns.cbegin(), m_endedRuns.cend(),
                    [stamp](const EndedRun& ended) { return stamp >= ended.begin && stamp < ended.end; });
                if (!inEndedRun) {
                    setSequenceStatus(true);
                    applyActivationTime(event->ticks, false);
                }
            } else {
                // The pause and the resume take effect at the release.
                setIsOffAt(!m_isOff, event->ticks);
            }
        }
    }
    if (longPress)
        onLongPressTimeout();
}

void Sema::evaluateStart(const EntityPtr<Event>& event)
{
    QMutexLocker locker(&m_stateMutex);
    // A start belongs to the run its time stamp falls in, whenever it is handled: an ended run
    // whose time it was, or the run switched on since before it.
    const qint64 clock = DateTime::getDateTime();
    followClock(clock);
    const qint64 stamp = event->ticks;
    const qint64 second = DateTime::floorToSecond(stamp);
    // The tick of the start's second may not have run yet (the scheduler's thread follows the clock
    // a little behind): it runs first, so that a run that ended at that second is over.
    if (m_currentIndex && !m_isOff && m_lastRefresh && second > *m_lastRefresh
        && DateTime::floorToSecond(clock) >= second)
        sequenceTick(0);
    const bool boardShowsARun = m_currentIndex && !m_isOff;
    for (EndedRun& ended : m_endedRuns) {
        if (stamp < ended.begin || stamp >= ended.end)
            continue;
        judgeStart(event, second,
            { ended.run, ended.plannedStart, ended.timetable, ended.nextIndex, ended.bib, boardShowsARun,
                ended.isLogged, ended.generatedStart, ended.receivedStart });
        return;
    }
    if (!boardShowsARun || !m_runBegin || stamp < *m_runBegin)
        return;
    const RunTimetable timetable(tableOf(m_sequenceType), m_plannedStart.value_or(0));
    judgeStart(event, second,
        { m_run, m_plannedStart, timetable, *m_currentIndex, m_bib, true, false, m_generatedStart, m_receivedStart });
}

void Sema::judgeStart(const EntityPtr<Event>& event, qint64 second, const JudgingRun& run)
{
    boost::optional<qint64> reference;
    if (run.generatedStart)
        reference = run.generatedStart->ticks;
    else
        reference = run.plannedStart;
    if (!reference)
        return;
    m_falseStartDelta = (event->ticks - *reference) / kDeltaUnit * kDeltaUnit;

    // The interval in force and the lights, both at the start's own second.
    const int index = run.timetable.intervalInForce(second, run.nextIndex);
    const SemaEnum::SemaColor lights = run.timetable.lightsAt(second, run.nextIndex);
    if (m_isSkipOutOfWindow && (lights == SemaEnum::SEMA_COLOR_OFF || lights == SemaEnum::NO_SEMA_COLOR))
        return;

    if (m_isCheckFalseStart) {
        if (m_delayFalseStart <= 0) {
            if (run.showsDelta) {
                holdFalseStartDelta();
                showSemaTime(m_falseStartDelta, true, false);
            }
        } else {
            m_delayedDeltaRun = run.run;
            // In 64 bits: the milliseconds of a long delay overflow an int.
            const qint64 delayMs = std::min<qint64>(qint64(m_delayFalseStart) * 1000, std::numeric_limits<int>::max());
            startOwnTimer(m_falseStartDelayTimer, int(delayMs));
        }
        if (m_falseStartDelta != 0)
            event->isScartIn = run.timetable.isFalseStartWindow(index);
    }

    // Of a real and a generated start the later one is skipped; within 0.1 s the generated one.
    // Once a run's starts are written, its generated start stands as written.
    bool generatedSkipped = false;
    if (m_isGenerateStart && run.generatedStart) {
        if (m_falseStartDelta > 0 || run.isLogged) {
            event->isSkipped = true;
        } else {
            run.generatedStart->isSkipped = true;
            generatedSkipped = true;
        }
    }

    event->bibNumber = run.bib;
    event->isAuto = false;
    m_ports.remote->sendEvent(event);
    // The clients have the generated start as made: they get it again, skipped, as the events log
    // will have it.
    if (generatedSkipped)
        m_ports.remote->sendEvent(run.generatedStart);
    if (run.isLogged)
        m_ports.eventsLog->writeEventRecord(event);
    else if (run.receivedStart)
        m_ports.eventsLog->writeEventRecord(run.receivedStart);
    run.receivedStart = event;
}

void Sema::onFalseStartDelayTimeout()
{
    QMutexLocker locker(&m_stateMutex);
    // A delta of a run that has since stopped, paused or ended is not shown any more.
    if (m_delayedDeltaRun != m_run || !m_currentIndex || m_isOff)
        return;
    holdFalseStartDelta();
    showSemaTime(m_falseStartDelta, true, false);
}

void Sema::onLongPressTimeout()
{
    // The application moves on to the next usable repetition time and hands it to the engine.
    application().setRepetitionTimeIndex(application().repetitionTimeIndex() + 1);
    checkRepetitionTime();
    if (sequenceStatus() && repetitionTime().isValid())
        showRepetitionTimeInfo();
}

void Sema::showRepetitionTimeInfo()
{
    {
        QMutexLocker locker(&m_stateMutex);
        if (!m_currentIndex)
            return;
        m_infoText = m_repetitionTime ? DateTime::displayRepetitionTime(*m_repetitionTime) : QString();
    }
    emit startTimerInfo();
}

// ---- The generated start ----

void Sema::queueStartEventJob(const StartEventJob& job)
{
    {
        QMutexLocker jobs(&m_jobsMutex);
        ++m_pendingJobs;
    }
    m_ports.jobs->run([this, job]() {
        generateStartEvent(job);
        QMutexLocker jobs(&m_jobsMutex);
        if (--m_pendingJobs == 0)
            m_jobsDone.wakeAll();
    });
}

bool Sema::isStartMomentJob(const StartEventJob& job)
{
    return job.first && job.fired.time == 0 && (!job.previous || job.previous->time != 0);
}

void Sema::generateStartEvent(const StartEventJob& job)
{
    try {
        QMutexLocker locker(&m_stateMutex);
        if (!job.generates)
            return;
        // The start belongs to the run the job was queued in; it is made once, by the job or by
        // the end of that run, whichever comes first. A run stopped before its start moment has
        // none.
        EntityPtr<Event>* generated = nullptr;
        EntityPtr<Event>* received = nullptr;
        boost::optional<int> bib;
        if (m_startJob && m_startJob->run == job.run) {
            m_startJob.reset();
            generated = &m_generatedStart;
            received = &m_receivedStart;
            bib = m_bib;
        } else {
            for (EndedRun& ended : m_endedRuns) {
                if (!ended.startJob || ended.startJob->run != job.run)
                    continue;
                ended.startJob.reset();
                generated = &ended.generatedStart;
                received = &ended.receivedStart;
                bib = ended.bib;
                break;
            }
        }
        if (!generated || !m_isGenerateStart)
            return;

        const auto event = EntityPtr<Event>::create();
        event->ticks = job.plannedStart;
        event->physicalChannel = kGeneratedStartChannel;
        event->isAuto = true;

        if (*received) {
            if (job.plannedStart < (*received)->ticks) {
                (*received)->isSkipped = true;
                m_ports.remote->sendEvent(*received);
            } else {
                event->isSkipped = true;
            }
        }
        *generated = event;
        event->bibNumber = bib;
        m_ports.remote->sendEvent(event);
    } catch (const std::exception& e) {
        VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::Sema::generateStartEvent");
    }
}

// ---- The events log of a run ----

void Sema::writeStartEvents(const EntityPtr<Event>& generated, const EntityPtr<Event>& received)
{
    if (generated && received) {
        // Time order; at equal times the generated start first.
        if (received->ticks < generated->ticks) {
            m_ports.eventsLog->writeEventRecord(received);
            m_ports.eventsLog->writeEventRecord(generated);
        } else {
            m_ports.eventsLog->writeEventRecord(generated);
            m_ports.eventsLog->writeEventRecord(received);
        }
    } else if (generated) {
        m_ports.eventsLog->writeEventRecord(generated);
    } else if (received) {
        m_ports.eventsLog->writeEventRecord(received);
    }
}

void Sema::endRun() { endRunAt(DateTime::getDateTime()); }

void Sema::endRunAt(qint64 end)
{
    if (m_runBegin || m_generatedStart || m_receivedStart || m_startJob) {
        EndedRun ended;
        ended.run = m_run;
        ended.begin = std::min(m_runBegin.value_or(end), end);
        ended.end = end;
        // An end still ahead (the rest of a silent last interval's second) is aged from then; one
        // already past from now, as the clock may have stepped over the time between.
        ended.endedAtMs = steadyNowMs() + std::max<qint64>(0, end - DateTime::getDateTime()) / kTicksPerMs;
        ended.plannedStart = m_plannedStart;
        ended.bib = m_bib;
        ended.timetable = RunTimetable(tableOf(m_sequenceType), m_plannedStart.value_or(0));
        ended.nextIndex = m_currentIndex.value_or(0);
        ended.generatedStart = m_generatedStart;
        ended.receivedStart = m_receivedStart;
        ended.startJob = m_startJob;
        m_endedRuns.append(ended);
    }
    m_runBegin.reset();
    m_generatedStart.reset();
    m_receivedStart.reset();
    m_startJob.reset();
    m_startMomentFired = false;
    m_startReached = false;
    ++m_run;
    settleEndedRuns();
}

qint64 Sema::steadyNowMs() const { return m_ports.steadyMs ? m_ports.steadyMs() : SteadyClock::nowMs(); }

void Sema::settleEndedRuns(bool all)
{
    const qint64 nowMs = steadyNowMs();
    // Oldest first, so that the events log holds the runs in their order.
    for (EndedRun& ended : m_endedRuns) {
        if (ended.startJob && (all || nowMs >= ended.endedAtMs)) {
            const StartEventJob job = *ended.startJob;
            generateStartEvent(job);
            ended.startJob.reset();
        }
        if (!ended.isLogged && (all || nowMs - ended.endedAtMs >= kLateStartGraceMs)) {
            writeStartEvents(ended.generatedStart, ended.receivedStart);
            ended.isLogged = true;
        }
    }
    while (!m_endedRuns.isEmpty() && m_endedRuns.first().isLogged
        && (all || nowMs - m_endedRuns.first().endedAtMs >= kEndedRunKeptMs || m_endedRuns.size() > kEndedRunsKept))
        m_endedRuns.removeFirst();
}

void Sema::followClock(qint64 clock)
{
    // A step back smaller than the one the runs are planned by leaves the moments kept as they are.
    if (m_clockWatch.read(clock, steadyNowMs()).steppedBack()) {
        settleEndedRuns(true);
        m_endedRuns.clear();
        if (m_runBegin)
            m_runBegin = std::numeric_limits<qint64>::min();
    }
}

QVector<SemaInterval> Sema::tableOf(int sequence) const
{
    QVector<SemaInterval> table;
    for (auto it = m_intervals.constFind(IntervalKey(0, sequence)); it != m_intervals.cend();
         it = m_intervals.constFind(IntervalKey(table.size(), sequence)))
        table.append(it.value());
    return table;
}

void Sema::shutDown()
{
    // A start-event job still queued holds the generated start of the last run.
    {
        QMutexLocker jobs(&m_jobsMutex);
        QDeadlineTimer deadline(kJobsWaitMs);
        while (m_pendingJobs > 0 && !deadline.hasExpired())
            m_jobsDone.wait(&m_jobsMutex, deadline);
    }
    QMutexLocker locker(&m_stateMutex);
    endRun();
    settleEndedRuns(true);
}

} // namespace Vl::Tavix3::UI
