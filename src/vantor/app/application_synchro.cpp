// Synchronisation at a chosen time: the pulse the device emits at that time and, optionally,
// again after a fixed interval.
#include "app/application.h"

#include "core/steadyclock.h"
#include "device/systemhw.h"
#include "time/datetime.h"

#include <QDebug>

#include <algorithm>

namespace Vl::Tavix3::UI {

namespace {
constexpr qint64 kFireDelay = 10000;    // 0.2 s after the time: report the pulse as sent
constexpr qint64 kFinishDelay = 25000;  // 0.5 s after the time: arm the next one or clear
// A pulse that the tick finds this long after its time was stepped over by the clock (or the timer
// stood still as long): it is not sent late.
constexpr qint64 kLateLimit = DateTime::QSEC1;
constexpr uint kCronoFormat = 0x4025;

// The first point of the series anchor + k × period (k of either sign) that is not late at now:
// less than the late limit before it.
qint64 firstPointNotLate(qint64 now, qint64 anchor, qint64 period)
{
    return anchor + (DateTime::floorDiv(now - kLateLimit - anchor, period) + 1) * period;
}

QString crono(qint64 ticks) { return DateTime::displayCronoTime(ticks, kCronoFormat).trimmed(); }
} // namespace

boost::optional<qint64> Application::synchroAtTime() const
{
    QMutexLocker locker(&m_synchroMutex);
    return m_synchroAtTime;
}

boost::optional<qint64> Application::repetitionSynchroAtTime() const
{
    QMutexLocker locker(&m_synchroMutex);
    return m_repetitionSynchroAtTime;
}

QString Application::synchroAtTimeText() const
{
    const boost::optional<qint64> value = synchroAtTime();
    return value ? DateTime::displayCronoTime(*value, kCronoFormat) : QString();
}

QString Application::repetitionSynchroAtTimeText() const
{
    const boost::optional<qint64> value = repetitionSynchroAtTime();
    return value ? DateTime::displayCronoTime(*value, kCronoFormat) : QString();
}

void Application::applySynchroAtTime(boost::optional<qint64> ticks, bool isTimeOfDay)
{
    if (ticks && isTimeOfDay) {
        if (DateTime::getTime() < *ticks)
            ticks = DateTime::getDate() + *ticks;
        else
            ticks = DateTime::getDate() + *ticks + DateTime::kTicksPerDay;
    }
    armSynchroAtTime(ticks, true);
}

void Application::armSynchroAtTime(boost::optional<qint64> ticks, bool written)
{
    {
        QMutexLocker locker(&m_synchroMutex);
        m_synchroAtTime = ticks;
        if (written)
            m_synchroAtTimeWritten = ticks;
        if (ticks)
            m_synchroAtTimeFired = false;
        else
            m_synchroClockWatch.reset();
    }
    if (ticks) {
        if (!m_synchroAtTimeTimer.isActive())
            emit startTimerSynchroAtTime();
        if (m_systemHw)
            m_systemHw->setHwSynchroAtTime(*ticks, 3, 0);
    } else {
        emit stopTimerSynchroAtTime();
        if (m_systemHw)
            m_systemHw->setHwSynchroAtTime(0, 0, 3);
    }
    emit synchroAtTimeChanged();
}

void Application::setSynchroAtTime(const QString& text)
{
    m_synchroAtTimeTimer.stop();
    if (!text.isEmpty()) {
        applySynchroAtTime(DateTime::stringToTimeWithPoint(text, false, ':', '.'), true);
        return;
    }
    applySynchroAtTime(boost::none, false);
    {
        QMutexLocker locker(&m_synchroMutex);
        m_synchroAtTime = boost::none;
    }
    emit synchroAtTimeChanged();
}

void Application::setRepetitionSynchroAtTime(const QString& text)
{
    const boost::optional<qint64> value =
        text.isEmpty() ? boost::none : DateTime::stringToTimeWithPoint(text, false, ':', '.');
    {
        QMutexLocker locker(&m_synchroMutex);
        m_repetitionSynchroAtTime = value;
    }
    emit repetitionSynchroAtTimeChanged();
}

void Application::synchroAtTimeTick()
{
    const qint64 now = DateTime::getDateTime();
    bool sent = false;
    bool finished = false;
    bool disarm = false;
    boost::optional<qint64> next;
    qint64 firedAt = 0;
    // The pulses not sent, from the first to the last of their series.
    boost::optional<qint64> skippedFrom;
    qint64 skippedTo = 0;
    bool stalled = false;
    {
        QMutexLocker locker(&m_synchroMutex);
        const ClockStepWatch::Reading reading
            = m_synchroClockWatch.read(now, m_steadyMs ? m_steadyMs() : SteadyClock::nowMs());
        const bool steppedBack = reading.steppedBack();
        // What made a pulse late: a step of the clock, or a stall of the program as long.
        stalled = !reading.steppedAhead();
        const qint64 repetition
            = m_repetitionSynchroAtTime && *m_repetitionSynchroAtTime > 0 ? *m_repetitionSynchroAtTime : 0;
        if (m_synchroAtTime && steppedBack) {
            // The clock was set back (a synchronisation, the end of summer time). A pulse sent is
            // done with; a repeated one goes on at the first time of its series still to come, not
            // once the clock is back where it was, and no earlier than the time it was given. A
            // single pulse not sent keeps its time.
            const qint64 at = *m_synchroAtTime;
            if (repetition > 0) {
                const qint64 planned
                    = std::max(m_synchroAtTimeWritten.value_or(at), firstPointNotLate(now, at, repetition));
                if (planned != at || m_synchroAtTimeFired) {
                    finished = true;
                    next = planned;
                }
            } else if (m_synchroAtTimeFired) {
                finished = true;
                m_synchroAtTime = boost::none;
            }
        } else if (m_synchroAtTime) {
            const qint64 at = *m_synchroAtTime;
            if (!m_synchroAtTimeFired && now > at + kFireDelay) {
                m_synchroAtTimeFired = true;
                if (now - at >= kLateLimit) {
                    // The clock stepped past its time: a pulse sent now would be a late one.
                    skippedFrom = at;
                    skippedTo = at;
                    disarm = true;
                } else {
                    sent = true;
                    firedAt = at + kFinishDelay;
                }
            }
            if (now > at + kFinishDelay) {
                finished = true;
                if (repetition > 0) {
                    next = at + repetition;
                    // The pulses of the series that the clock stepped past are not caught up one
                    // a tick: the series goes on with its first time not yet late.
                    if (skippedFrom || now - *next >= kLateLimit) {
                        const qint64 resume = firstPointNotLate(now, at, repetition);
                        if (!skippedFrom)
                            skippedFrom = *next;
                        skippedTo = std::max(*skippedFrom, resume - repetition);
                        next = resume;
                    }
                } else {
                    m_synchroAtTime = boost::none;
                }
            }
        }
    }
    if (skippedFrom && *skippedFrom == skippedTo) {
        const QString text = stalled
            ? QStringLiteral("Synchronisation pulse of %1 not sent: the program was held up past it until %2")
            : QStringLiteral("Synchronisation pulse of %1 not sent: the clock stepped past it to %2");
        qWarning().noquote() << text.arg(crono(*skippedFrom), crono(now));
    } else if (skippedFrom) {
        const QString text = stalled
            ? QStringLiteral(
                "Synchronisation pulses from %1 to %2 not sent: the program was held up past them until %3")
            : QStringLiteral("Synchronisation pulses from %1 to %2 not sent: the clock stepped past them to %3");
        qWarning().noquote() << text.arg(crono(*skippedFrom), crono(skippedTo), crono(now));
    }
    if (sent) {
        if (m_systemHw)
            m_systemHw->setHwSynchroAtTime(firedAt, 0, 3);
        emit synchSent();
    }
    if (finished) {
        m_synchroAtTimeTimer.stop();
        if (next) {
            armSynchroAtTime(next, false);
        } else {
            {
                QMutexLocker locker(&m_synchroMutex);
                m_synchroClockWatch.reset();
            }
            if (disarm && m_systemHw)
                m_systemHw->setHwSynchroAtTime(0, 0, 3);
            emit synchroAtTimeChanged();
        }
        emit reloadMenuModel(QStringLiteral("SynchroOutput"));
    }
}

} // namespace Vl::Tavix3::UI
