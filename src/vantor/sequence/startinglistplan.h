#pragma once

#include "sequence/startinglist.h"

#include <QList>
#include <QSharedPointer>
#include <QVector>

namespace Vl::Tavix3::UI {

// The order in which the entries of a starting list come to be started: the earliest start first,
// entries of one time in the order of the list. It keeps which entries have been started or passed
// over, so that each entry is started once, at its own time, or passed over with the reason why.
class StartingListPlan
{
public:
    // Why an entry is not started.
    enum class Reason {
        // Its start had passed when the list was installed or the sequence was started.
        Passed,
        // Its start came while the run of another entry was going.
        DuringRun,
        // Its start is that of the entry started before it.
        SameTime,
        // The clock stepped ahead past its start.
        ClockMoved,
        // The program was held up past its start.
        Stalled,
        // Its start came while the sequence was paused.
        Paused
    };

    // An entry passed over, with the entry whose run it fell in (DuringRun, SameTime).
    struct PassedOver
    {
        QSharedPointer<StartingListEntry> entry;
        Reason reason = Reason::Passed;
        QSharedPointer<StartingListEntry> other;
    };

    StartingListPlan() = default;
    explicit StartingListPlan(const QSharedPointer<StartingList>& list);
    // The plan of a list installed after another: entries that the plan before had done with (the
    // same bib at the same time, started or passed over) are done with in this one too, and the entry
    // it had taken (a run that goes on) is taken in this one: the same bib at the same time of the
    // list, or that entry itself when the list does not hold it.
    StartingListPlan(const QSharedPointer<StartingList>& list, const StartingListPlan& before);

    bool isEmpty() const { return m_entries.isEmpty(); }
    // The entry taken for the run planned now; empty when none is.
    QSharedPointer<StartingListEntry> taken() const;
    // The earliest waiting entry whose start lies after now; nothing is taken.
    QSharedPointer<StartingListEntry> peekNext(qint64 now) const;
    // Passes over, for the reason given, every waiting entry whose start is not after now, then takes
    // the earliest one after now for the next run and returns it (empty when none is left). An
    // entry still taken is given back first, as not started.
    QSharedPointer<StartingListEntry> takeNext(qint64 now, Reason reason, QList<PassedOver>& passedOver);
    // Passes over every waiting entry whose start is not after now: its start came during the run of
    // the taken entry (DuringRun, or SameTime at the taken entry's own time), or for the reason given.
    void passDue(qint64 now, Reason reason, QList<PassedOver>& passedOver);
    // The run of the taken entry is over: started, the entry is done; not started, it waits again.
    void release(bool started);
    // The taken entry is passed over.
    void passTaken(Reason reason, QList<PassedOver>& passedOver);
    // The entries after now that runs of this sequence leave no room for, the list being run as it
    // stands: their start falls within the run of an entry before them (notStarted), or their first
    // interval does, so that their countdown begins late (shortened). lead: the first interval's
    // offset from the start; span: from the start to the moment a run gives way to the next.
    void findCrowded(qint64 now, qint64 lead, qint64 span, QList<QSharedPointer<StartingListEntry>>& notStarted,
        QList<QSharedPointer<StartingListEntry>>& shortened) const;

private:
    enum class State : quint8 { Waiting, Taken, Done };

    void pass(int index, Reason reason, const QSharedPointer<StartingListEntry>& other, QList<PassedOver>& passedOver);
    // Takes the entry of a run that goes on: the same bib at the same time, waiting, or the entry
    // itself in its place in time.
    void take(const QSharedPointer<StartingListEntry>& running);
    void skipDone();

    // The entries in the order they start, and what became of each.
    QVector<QSharedPointer<StartingListEntry>> m_entries;
    QVector<State> m_states;
    // Every entry before this one is done.
    int m_first = 0;
    int m_taken = -1;
};

} // namespace Vl::Tavix3::UI
