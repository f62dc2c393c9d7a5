// Timing events: the lap line as the operator's key, start events judged against the false-start
// windows, the start the engine generates at the start moment, and the events log of each run.
#include "core/exceptionhandler.h"
#include "core/orvaneenum.h"
#include "sequence/sema.h"
#include "time/datetime.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

#include <algorithm>
#include <exception>
#include <limits>

namespace Vl::Tavix3::UI {

namespace {

constexpr qint64 kSecond = Sema::kTicksPerSecond;
// False-start deltas are shown in tenths, truncated toward zero.
constexpr qint64 kDeltaUnit = DateTime::QDEC1;

qint64 floorToSecond(qint64 ticks)
{
    qint64 seconds = ticks / kSecond;
    if (ticks % kSecond < 0)
        --seconds;
    return seconds * kSecond;
}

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
// repetition time (onLongPressTimeout).
void Sema::evaluateLapLine(const EntityPtr<Event>& event, bool isFalling)
{
    QMutexLocker locker(&m_stateMutex);
    if (isFalling) {
        startOwnTimer(m_longPressTimer, m_longPressTimer.interval());
        return;
    }
    if (!m_longPressTimer.isActive())
        return;
    stopOwnTimer(m_longPressTimer);
    if (m_sequenceMode == SemaEnum::SEQUENCE_MODE_MANUAL && m_isOff) {
        setSequenceStatus(true);
        applyActivationTime(event->ticks, false);
    } else {
        changePause();
    }
}

void Sema::evaluateStart(const EntityPtr<Event>& event)
{
    QMutexLocker locker(&m_stateMutex);
    const qint64 second = floorToSecond(event->ticks);
    // A start in the second after the last interval of the run that ended is that run's; from the
    // next whole second on, starts belong to the next run.
    if (m_endingRun && second >= m_endingRun->until)
        closeEndingRun();
    if (m_endingRun) {
        EndingRun& ending = *m_endingRun;
        // Its silent last interval has switched its lights off.
        judgeStart(event, second,
            { ending.run, ending.plannedStart, ending.tableEnd, ending.bib, SemaEnum::SEMA_COLOR_OFF,
                m_currentIndex && !m_isOff, ending.generatedStart, ending.receivedStart });
        return;
    }
    if (!m_currentIndex || m_isOff)
        return;
    judgeStart(event, second,
        { m_run, m_plannedStart, *m_currentIndex, m_bib, m_currentColor, true, m_generatedStart, m_receivedStart });
}

void Sema::judgeStart(const EntityPtr<Event>& event, qint64 second, const JudgingRun& run)
{
    // The interval in force: the last one whose moment is not after the event's second.
    int index = run.nextIndex;
    while (index > 0) {
        const qint64 moment = run.plannedStart.value_or(0) + getInterval(index, m_sequenceType).time * kSecond;
        if (second >= moment)
            break;
        --index;
    }

    boost::optional<qint64> reference;
    if (run.generatedStart)
        reference = run.generatedStart->ticks;
    else
        reference = run.plannedStart;
    if (!reference)
        return;
    m_falseStartDelta = (event->ticks - *reference) / kDeltaUnit * kDeltaUnit;

    if (m_isSkipOutOfWindow && (run.colour == SemaEnum::SEMA_COLOR_OFF || run.colour == SemaEnum::NO_SEMA_COLOR))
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
            event->isScartIn = getInterval(index, m_sequenceType).isFalseStartWindow;
    }

    // Of a real and a generated start the later one is skipped; within 0.1 s the generated one.
    if (m_isGenerateStart && run.generatedStart) {
        if (m_falseStartDelta > 0)
            event->isSkipped = true;
        else
            run.generatedStart->isSkipped = true;
    }

    event->bibNumber = run.bib;
    event->isAuto = false;
    m_ports.remote->sendEvent(event);
    if (run.receivedStart)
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
        if (!isStartMomentJob(job))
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
        } else if (m_endingRun && m_endingRun->startJob && m_endingRun->startJob->run == job.run) {
            m_endingRun->startJob.reset();
            generated = &m_endingRun->generatedStart;
            received = &m_endingRun->receivedStart;
            bib = m_endingRun->bib;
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

// A run ends: its start events go to the events log and nothing queued for it acts any more. A
// start moment it has passed still gives its start, though the job has not run yet. It is closed
// at once as an ending run is at the end of its second.
void Sema::endRun()
{
    keepEndingRun(0);
    closeEndingRun();
}

void Sema::keepEndingRun(qint64 until)
{
    closeEndingRun();
    EndingRun ending;
    ending.run = m_run;
    ending.plannedStart = m_plannedStart;
    ending.bib = m_bib;
    ending.tableEnd = m_currentIndex.value_or(0);
    ending.until = until;
    ending.generatedStart = m_generatedStart;
    ending.receivedStart = m_receivedStart;
    ending.startJob = m_startJob;
    m_endingRun = ending;
    m_generatedStart.reset();
    m_receivedStart.reset();
    m_startJob.reset();
    ++m_run;
}

void Sema::closeEndingRun()
{
    if (!m_endingRun)
        return;
    if (m_endingRun->startJob) {
        const StartEventJob job = *m_endingRun->startJob;
        generateStartEvent(job);
    }
    writeStartEvents(m_endingRun->generatedStart, m_endingRun->receivedStart);
    m_endingRun = boost::none;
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
}

} // namespace Vl::Tavix3::UI
