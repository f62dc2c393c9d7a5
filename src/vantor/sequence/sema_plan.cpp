// The starting-list entries that cannot be started, reported by bib.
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
// While the sequence is paused an entry is passed over this long after its start: a resume by the
// operator's key, handled a little later, still counts from the key's own moment.
constexpr qint64 kPausedGrace = 2 * kSecond;
constexpr uint kFormatCrono = 0x4025;
constexpr int kNoticeMs = 5000;
const QString kWarningColour = QStringLiteral("#d29730");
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
    case StartingListPlan::Reason::Paused:
        return QStringLiteral("its start came while the sequence was paused");
    case StartingListPlan::Reason::Passed:
        break;
    }
    return QStringLiteral("its start had passed when the sequence started");
}

} // namespace

// ---- Entries whose start has come ----

void Sema::passDueEntries(qint64 now)
{
    // A starting-list entry whose start comes while another run goes on (or while paused) is not
    // started, and is told at that moment.
    if (m_sequenceMode == SemaEnum::SEQUENCE_MODE_AUTOSTART && m_currentIndex) {
        const StartingListPlan::Reason reason
            = m_isOff ? StartingListPlan::Reason::Paused : StartingListPlan::Reason::DuringRun;
        QList<StartingListPlan::PassedOver> passedOver;
        m_listPlan.passDue(m_isOff ? now - kPausedGrace : now, reason, passedOver);
        reportPassedOver(passedOver);
    }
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
    // The last interval fires at the latest time of the table; a lit or sounding one ends its run
    // on the next second.
    qint64 last = table.first().time;
    for (const SemaInterval& interval : table)
        last = std::max(last, interval.time);
    const qint64 span = last * kSecond + (RunTimetable::isSilentEnd(table.last()) ? 0 : kSecond);
    QList<QSharedPointer<StartingListEntry>> notStarted;
    QList<QSharedPointer<StartingListEntry>> shortened;
    m_listPlan.findCrowded(now, firstOffset(), span, notStarted, shortened);
    if (!notStarted.isEmpty()) {
        const QList<int> bibs = bibsOf(notStarted);
        qWarning().noquote() << QStringLiteral(
            "Starting list %1: starts closer together than the sequence lasts, not to be started: bibs %2")
                                    .arg(m_startingList->name, bibList(bibs, bibs.size()));
        showInfo(tr("Starts closer together than the sequence lasts, will not start: bib %1").arg(bibList(bibs)),
            kNoticeMs, kWarningColour);
    }
    if (!shortened.isEmpty()) {
        const QList<int> bibs = bibsOf(shortened);
        qWarning().noquote() << QStringLiteral(
            "Starting list %1: starts closer together than the sequence lasts, shorter countdown: bibs %2")
                                    .arg(m_startingList->name, bibList(bibs, bibs.size()));
        showInfo(tr("Starts closer together than the sequence lasts, shorter countdown: bib %1").arg(bibList(bibs)),
            kNoticeMs, kWarningColour);
    }
}

} // namespace Vl::Tavix3::UI
