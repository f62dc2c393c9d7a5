// Planned starts against the clock: what a step of the clock (a synchronisation, the change to or
// from summer time) does to the runs planned, and the starting-list entries that cannot be
// started, reported by bib.
#include "events/event.h"
#include "sequence/runtimetable.h"
#include "sequence/sema.h"
#include "time/datetime.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>

namespace Vl::Tavix3::UI {

namespace {

constexpr qint64 kSecond = Sema::kTicksPerSecond;
// A tick that finds the clock at least this far ahead of the tick before: the clock stepped ahead,
// or the ticks were held up as long (a stall of the program, told from a step by the steady clock);
// a start moment passed meanwhile was never shown.
constexpr qint64 kJumpAhead = 2 * kSecond;
// While the sequence is paused an entry is passed over this long after its start: a resume by the
// operator's key, handled a little later, still counts from the key's own moment.
constexpr qint64 kPausedGrace = 2 * kSecond;
constexpr uint kFormatCrono = 0x4025;
constexpr int kNoticeMs = 5000;
// The bibs one notice names; the diagnostic log names every one.
constexpr int kNoticeBibs = 10;

QString crono(qint64 ticks)
{
    return DateTime::displayTime(ticks, kFormatCrono, false, false, 0, false, nullptr).trimmed();
}

// The bibs, the first count of them when there are more.
QString bibList(const QList<int>& bibs, int count = kNoticeBibs)
{
    QStringList texts;
    for (int i = 0; i < bibs.size() && i < count; ++i)
        texts << QString::number(bibs.at(i));
    if (bibs.size() > count)
        texts << QStringLiteral("…");
    return texts.join(QStringLiteral(", "));
}

QList<int> bibsOf(const QList<QSharedPointer<StartingListEntry>>& entries)
{
    QList<int> bibs;
    for (const QSharedPointer<StartingListEntry>& entry : entries)
        bibs << entry->bibNumber;
    return bibs;
}

// Why an entry was not started, for the diagnostic log.
QString logReason(const StartingListPlan::PassedOver& passed)
{
    const int other = passed.other ? passed.other->bibNumber : 0;
    switch (passed.reason) {
    case StartingListPlan::Reason::DuringRun:
        return QStringLiteral("its start came during the run of bib %1").arg(other);
    case StartingListPlan::Reason::SameTime:
        return QStringLiteral("its start is that of bib %1").arg(other);
    case StartingListPlan::Reason::ClockMoved:
        return QStringLiteral("the clock stepped past its start");
    case StartingListPlan::Reason::Stalled:
        return QStringLiteral("the program was held up past its start");
    case StartingListPlan::Reason::Paused:
        return QStringLiteral("its start came while the sequence was paused");
    case StartingListPlan::Reason::Passed:
        break;
    }
    return QStringLiteral("its start had passed when the sequence started");
}

} // namespace

// ---- Clock steps ----

void Sema::followClockSteps(qint64 clock, qint64 now)
{
    const ClockStepWatch::Reading reading = m_tickClockWatch.read(clock, steadyNowMs());
    const bool jumped = reading.moved >= kJumpAhead;
    const bool steppedAhead = jumped && reading.steppedAhead();
    const bool stalled = jumped && !steppedAhead;
    if (reading.steppedBack()) {
        noteStepBack(clock, reading);
    } else if (steppedAhead) {
        m_steppedAhead = true;
    } else if (stalled) {
        m_stalled = true;
    }
    // What a step does to the run is drawn on the board: it waits while the board shows something
    // else (the remote texts of display-board mode, a service test).
    if (drawsBoard())
        replanForClockSteps(now);

    // A starting-list entry whose start comes while another run goes on (or while paused, or that
    // the clock stepped past) is not started, and is told at that moment.
    if (m_sequenceMode == SemaEnum::SEQUENCE_MODE_AUTOSTART && m_currentIndex) {
        const StartingListPlan::Reason reason = steppedAhead ? StartingListPlan::Reason::ClockMoved
            : m_isOff                                        ? StartingListPlan::Reason::Paused
                                                             : StartingListPlan::Reason::DuringRun;
        QList<StartingListPlan::PassedOver> passedOver;
        m_listPlan.passDue(m_isOff ? now - kPausedGrace : now, reason, passedOver);
        reportPassedOver(passedOver);
    }
}

void Sema::noteStepBack(qint64 clock, const ClockStepWatch::Reading& reading)
{
    // In whole seconds, so that a run keeps its moments on the second: what passed between the two
    // readings is well below half a second.
    const qint64 step = DateTime::floorToSecond(reading.step() + kSecond / 2);
    if (!moveBegunAutoSeries(clock - reading.moved, step))
        m_stepBack += step;
}

void Sema::followClockBack()
{
    const qint64 clock = DateTime::getDateTime();
    const qint64 steadyMs = steadyNowMs();
    followClock(clock);
    // Only a step back is taken here: a stall of the ticks is judged over their whole interval.
    if (!m_tickClockWatch.peek(clock, steadyMs).steppedBack())
        return;
    noteStepBack(clock, m_tickClockWatch.read(clock, steadyMs));
    if (drawsBoard())
        replanForClockSteps(DateTime::floorToSecond(clock));
}

void Sema::replanForClockSteps(qint64 now)
{
    if (m_stepBack != 0)
        replanAfterStepBack(now, m_stepBack);
    if ((m_steppedAhead || m_stalled) && m_currentIndex && !m_isOff && m_plannedStart && !m_startReached
        && now - *m_plannedStart >= kSecond)
        skipJumpedRun(now, m_steppedAhead ? StartingListPlan::Reason::ClockMoved : StartingListPlan::Reason::Stalled);
    m_stepBack = 0;
    m_steppedAhead = false;
    m_stalled = false;
}

bool Sema::moveBegunAutoSeries(qint64 before, qint64 step)
{
    if (m_sequenceMode != SemaEnum::SEQUENCE_MODE_AUTO || !m_startTime || !m_startDate || !hasRepetitionTime()
        || autoSeriesStart() > before)
        return false;
    m_autoSeriesMoved += step;
    if (!m_plannedStart)
        return true;
    // The run planned comes as long after the one before as its repetition says, whatever the clock
    // reads: its countdown goes on, and a run between two others waits no longer than it did.
    *m_plannedStart += step;
    if (m_currentIndex && !m_isOff)
        application().applySynchroAtTime(m_plannedStart, false);
    return true;
}

void Sema::replanAfterStepBack(qint64 now, qint64 step)
{
    if (!m_currentIndex || m_isOff || !m_plannedStart)
        return;
    if (m_startReached) {
        // The run has made its start: the rest of its table comes as long after the start as the
        // table says, not when the clock reads those times once more.
        *m_plannedStart += step;
        return;
    }
    // A run under way whose first interval is still past keeps its lights; its next intervals come
    // as the clock reaches them again.
    if (*m_plannedStart + firstOffset() <= now)
        return;
    // Its first interval lies ahead again: the run waits for it, lights off, counting down to its
    // start moment. A starting-list entry and a MANUAL start keep the time they were given, the
    // first run of an AUTO series its first start time.
    if (*m_currentIndex > 0) {
        m_currentIndex = 0;
        lightsOff();
    }
    m_intervalEnd = boost::none;
    if (m_sequenceMode == SemaEnum::SEQUENCE_MODE_AUTO && m_startTime && m_startDate && hasRepetitionTime()) {
        const qint64 planned = firstAutoRunAt(now);
        if (planned != *m_plannedStart) {
            m_plannedStart = planned;
            application().applySynchroAtTime(m_plannedStart, false);
            showNextStartInfo();
        }
    }
}

void Sema::skipJumpedRun(qint64 now, StartingListPlan::Reason why)
{
    if (m_sequenceMode == SemaEnum::SEQUENCE_MODE_AUTOSTART && m_listPlan.taken()) {
        // Told together with the entries after it that the clock stepped past too.
        QList<StartingListPlan::PassedOver> passedOver;
        m_listPlan.passTaken(why, passedOver);
        m_listPlan.passDue(now, why, passedOver);
        reportPassedOver(passedOver);
    } else if (m_sequenceMode != SemaEnum::SEQUENCE_MODE_AUTO || !hasRepetitionTime()) {
        tellSkippedRuns(*m_plannedStart, *m_plannedStart, now, why);
    }
    const qint64 skipped = *m_plannedStart;
    // Its lights go off at once, and no start is made or written for it. Its bib is not used.
    lightsOff();
    endRunAt(now);
    m_currentIndex = 0;
    // AUTO tells of it with the runs after it that were passed as well.
    planNextRun(now, false, why, skipped);
    m_intervalEnd = boost::none;
    setSemaTime(boost::none, false, SemaEnum::SEMA_COLOR_OFF);
    if (m_plannedStart)
        m_runBegin = now;
}

void Sema::tellSkippedRuns(qint64 first, qint64 last, qint64 now, StartingListPlan::Reason why)
{
    const bool stalled = why == StartingListPlan::Reason::Stalled;
    const bool one = first == last;
    // The diagnostic log says how far the clock stepped, or until when the program was held up.
    const QString cause = stalled ? (one ? QStringLiteral("the program was held up past its start until %1")
                                         : QStringLiteral("the program was held up past their starts until %1"))
                                  : (one ? QStringLiteral("the clock stepped past its start to %1")
                                         : QStringLiteral("the clock stepped past their starts to %1"));
    const QString from = crono(first);
    QString run;
    QString notice;
    if (!one) {
        const QString to = crono(last);
        run = QStringLiteral("Runs from %1 to %2 skipped").arg(from, to);
        notice = (stalled ? tr("Starts from %1 to %2 skipped: the program was held up")
                          : tr("Starts from %1 to %2 skipped: the clock went past them"))
                     .arg(from, to);
    } else if (m_bib && m_sequenceMode != SemaEnum::SEQUENCE_MODE_AUTO) {
        // A MANUAL start is given with its bib; AUTO counts its bibs by the runs that start.
        const QString bib = QString::number(*m_bib);
        run = QStringLiteral("Run of %1 skipped, bib %2").arg(from, bib);
        notice = (stalled ? tr("Start of bib %1 at %2 skipped: the program was held up")
                          : tr("Start of bib %1 at %2 skipped: the clock went past it"))
                     .arg(bib, from);
    } else {
        run = QStringLiteral("Run of %1 skipped").arg(from);
        notice = (stalled ? tr("Start at %1 skipped: the program was held up")
                          : tr("Start at %1 skipped: the clock went past it"))
                     .arg(from);
    }
    qWarning().noquote() << run + QStringLiteral(": ") + cause.arg(crono(now));
    showInfo(notice, kNoticeMs, kWarningColour);
}

// ---- Starting-list entries not started ----

void Sema::reportPassedOver(const QList<StartingListPlan::PassedOver>& passedOver)
{
    // The entries passed over together for one reason share one notice.
    struct Notice
    {
        StartingListPlan::Reason reason;
        int other;
        QList<int> bibs;
    };
    QList<Notice> notices;
    for (const StartingListPlan::PassedOver& passed : passedOver) {
        const StartingListEntry& entry = *passed.entry;
        // The start the entry would have had, marked as skipped: the events log and the clients
        // keep the bib and its time, and that no start was made.
        const auto event = EntityPtr<Event>::create();
        event->ticks = entry.startTick;
        event->physicalChannel = kGeneratedStartChannel;
        event->isAuto = true;
        event->isSkipped = true;
        event->bibNumber = entry.bibNumber;
        m_ports.remote->sendEvent(event);
        m_ports.eventsLog->writeEventRecord(event);
        qWarning().noquote() << QStringLiteral("Bib %1 of the starting list not started at %2 %3: %4")
                                    .arg(entry.bibNumber)
                                    .arg(crono(entry.startTick), DateTime::displayDate(entry.startTick),
                                        logReason(passed));

        const int other = passed.other ? passed.other->bibNumber : 0;
        auto notice = std::find_if(notices.begin(), notices.end(),
            [&](const Notice& n) { return n.reason == passed.reason && n.other == other; });
        if (notice == notices.end())
            notices.append(Notice { passed.reason, other, { entry.bibNumber } });
        else
            notice->bibs << entry.bibNumber;
    }
    for (const Notice& notice : qAsConst(notices)) {
        const QString bibs = bibList(notice.bibs);
        QString text;
        switch (notice.reason) {
        case StartingListPlan::Reason::DuringRun:
            text = tr("Not started, start during the run of bib %2: bib %1").arg(bibs).arg(notice.other);
            break;
        case StartingListPlan::Reason::SameTime:
            text = tr("Not started, same start time as bib %2: bib %1").arg(bibs).arg(notice.other);
            break;
        case StartingListPlan::Reason::ClockMoved:
            text = tr("Not started, the clock went past the start: bib %1").arg(bibs);
            break;
        case StartingListPlan::Reason::Stalled:
            text = tr("Not started, the program was held up at the start: bib %1").arg(bibs);
            break;
        case StartingListPlan::Reason::Paused:
            text = tr("Not started, start time passed during the pause: bib %1").arg(bibs);
            break;
        case StartingListPlan::Reason::Passed:
            text = tr("Not started, start time already passed: bib %1").arg(bibs);
            break;
        }
        showInfo(text, kNoticeMs, kWarningColour);
    }
}

void Sema::warnCrowdedList(qint64 now)
{
    const QVector<SemaInterval> table = tableOf(m_sequenceType);
    if (table.isEmpty())
        return;
    // A run ends on the second after its last interval; a silent last interval leaves that second
    // to the next run.
    const qint64 span = RunTimetable(table, 0).endMoment() - (RunTimetable::isSilentEnd(table.last()) ? kSecond : 0);
    QList<QSharedPointer<StartingListEntry>> notStarted;
    QList<QSharedPointer<StartingListEntry>> shortened;
    m_listPlan.findCrowded(now, firstOffset(), span, notStarted, shortened);
    // The diagnostic log names every bib, the notice the first few.
    const auto tell
        = [this](const QList<QSharedPointer<StartingListEntry>>& entries, const QString& what, const QString& notice) {
              if (entries.isEmpty())
                  return;
              const QList<int> bibs = bibsOf(entries);
              qWarning().noquote() << QStringLiteral(
                  "Starting list %1: starts closer together than the sequence lasts, %2: bibs %3")
                                          .arg(m_startingList->name, what, bibList(bibs, bibs.size()));
              showInfo(notice.arg(bibList(bibs)), kNoticeMs, kWarningColour);
          };
    tell(notStarted, QStringLiteral("not to be started"),
        tr("Starts closer together than the sequence lasts, will not start: bib %1"));
    tell(shortened, QStringLiteral("shorter countdown"),
        tr("Starts closer together than the sequence lasts, shorter countdown: bib %1"));
}

} // namespace Vl::Tavix3::UI
