/*
 * Keeps the entries of a starting list sorted by start tick, with a parallel state per entry
 * (Waiting, Taken, Done), the index of the one taken run in m_taken (-1 for none), and m_first,
 * the first entry not yet done. takeNext gives back any taken entry, passes over the due ones and
 * takes the next. release and passTaken end a run, and passDue sweeps entries that fell due
 * meanwhile. Each call that changes states ends in skipDone, so loops can start at m_first. The
 * constructor taking a previous plan carries its done and taken entries over to a newly installed
 * list.
 */
#include "sequence/startinglistplan.h"

#include <QHash>
#include <QPair>

#include <algorithm>

namespace Vl::Tavix3::UI {

// Done entries are counted per (bib, start tick), so duplicates match one for one: two done bib 5
// at tick 100 and three such entries in the new list leave the third waiting.
StartingListPlan::StartingListPlan(const QSharedPointer<StartingList>& list, const StartingListPlan& before)
    : StartingListPlan(list)
{
    // A list installed again goes on where it was: what was started or reported stays so.
    QHash<QPair<int, qint64>, int> done;
    for (int j = 0; j < before.m_entries.size(); ++j) {
        if (before.m_states.at(j) == State::Done)
            ++done[qMakePair(before.m_entries.at(j)->bibNumber, before.m_entries.at(j)->startTick)];
    }
    // Stops early once every count has been used up.
    for (int i = 0; i < m_entries.size() && !done.isEmpty(); ++i) {
        const auto it = done.find(qMakePair(m_entries.at(i)->bibNumber, m_entries.at(i)->startTick));
        if (it == done.end())
            continue;
        m_states[i] = State::Done;
        if (--it.value() == 0)
            done.erase(it);
    }
    // take only matches Waiting entries, so it runs after the done marking; a running entry whose
    // match is already done is inserted as an entry of its own.
    if (const QSharedPointer<StartingListEntry> running = before.taken())
        take(running);
    skipDone();
}

void StartingListPlan::take(const QSharedPointer<StartingListEntry>& running)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        const StartingListEntry& entry = *m_entries.at(i);
        if (m_states.at(i) == State::Waiting && entry.bibNumber == running->bibNumber
            && entry.startTick == running->startTick) {
            m_states[i] = State::Taken;
            m_taken = i;
            return;
        }
    }
    // Not in the list: the run goes on all the same, and the entries of the list come after it.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), running,
        [](const QSharedPointer<StartingListEntry>& a, const QSharedPointer<StartingListEntry>& b) {
            return a->startTick < b->startTick;
        });
    // upper_bound puts the entry after all entries of its tick and keeps the order sorted: ticks
    // 100, 200, 200, 300 with a running 200 give index 3.
    m_taken = int(at - m_entries.begin());
    m_entries.insert(m_taken, running);
    m_states.insert(m_taken, State::Taken);
    // An insertion before m_first must pull m_first back to it, or loops from m_first would skip
    // the taken entry.
    m_first = std::min(m_first, m_taken);
}

StartingListPlan::StartingListPlan(const QSharedPointer<StartingList>& list)
{
    if (!list)
        return;
    for (const QSharedPointer<StartingListEntry>& entry : list->entries) {
        if (entry)
            m_entries.append(entry);
    }
    // A list need not be written in time order: an entry further down with an earlier time is
    // started at its time all the same. Entries of one time keep the order of the list.
    std::stable_sort(m_entries.begin(), m_entries.end(),
        [](const QSharedPointer<StartingListEntry>& a, const QSharedPointer<StartingListEntry>& b) {
            return a->startTick < b->startTick;
        });
    // m_states always has one state per entry, by index.
    m_states.fill(State::Waiting, m_entries.size());
}

QSharedPointer<StartingListEntry> StartingListPlan::taken() const
{
    return m_taken < 0 ? QSharedPointer<StartingListEntry>() : m_entries.at(m_taken);
}

QSharedPointer<StartingListEntry> StartingListPlan::peekNext(qint64 now) const
{
    // Strictly after now: an entry due exactly at now is not offered.
    for (int i = m_first; i < m_entries.size(); ++i) {
        if (m_states.at(i) == State::Waiting && m_entries.at(i)->startTick > now)
            return m_entries.at(i);
    }
    return {};
}

QSharedPointer<StartingListEntry> StartingListPlan::takeNext(qint64 now, Reason reason, QList<PassedOver>& passedOver)
{
    // The entry given back waits again and is met by the loop below, which passes it over if its
    // time has come.
    release(false);
    for (int i = m_first; i < m_entries.size(); ++i) {
        if (m_states.at(i) != State::Waiting)
            continue;
        // An entry due exactly at now counts as due and is passed over, matching peekNext.
        if (m_entries.at(i)->startTick <= now) {
            pass(i, reason, {}, passedOver);
            continue;
        }
        m_states[i] = State::Taken;
        m_taken = i;
        skipDone();
        return m_entries.at(i);
    }
    skipDone();
    return {};
}

void StartingListPlan::passDue(qint64 now, Reason reason, QList<PassedOver>& passedOver)
{
    const QSharedPointer<StartingListEntry> current = taken();
    for (int i = m_first; i < m_entries.size(); ++i) {
        if (m_states.at(i) != State::Waiting)
            continue;
        const QSharedPointer<StartingListEntry>& entry = m_entries.at(i);
        // In time order: the first one still to come ends the pass.
        if (entry->startTick > now)
            break;
        if (reason == Reason::DuringRun && current)
            pass(i, entry->startTick == current->startTick ? Reason::SameTime : Reason::DuringRun, current, passedOver);
        else
            pass(i, reason, {}, passedOver);
    }
    skipDone();
}

void StartingListPlan::release(bool started)
{
    if (m_taken < 0)
        return;
    // Not started, the entry waits again, and m_first may have to move back to reach it.
    m_states[m_taken] = started ? State::Done : State::Waiting;
    m_first = std::min(m_first, m_taken);
    m_taken = -1;
    skipDone();
}

void StartingListPlan::passTaken(Reason reason, QList<PassedOver>& passedOver)
{
    if (m_taken < 0)
        return;
    // m_taken is cleared first, so taken() is empty once the entry is recorded as passed.
    const int index = m_taken;
    m_taken = -1;
    pass(index, reason, {}, passedOver);
    skipDone();
}

void StartingListPlan::findCrowded(qint64 now, qint64 lead, qint64 span,
    QList<QSharedPointer<StartingListEntry>>& notStarted, QList<QSharedPointer<StartingListEntry>>& shortened) const
{
    // Each entry that is not crowded out becomes the run the next ones are measured against. With
    // span 60 and the current run at 100, it gives way at 160; an entry at 150 is not started, and
    // with lead -30 one at 170 (170 - 30 = 140) is shortened.
    QSharedPointer<StartingListEntry> current = taken();
    for (int i = m_first; i < m_entries.size(); ++i) {
        const QSharedPointer<StartingListEntry>& entry = m_entries.at(i);
        if (m_states.at(i) != State::Waiting || entry->startTick <= now)
            continue;
        if (current) {
            // The run of the entry before gives way at this moment: a start up to it cannot be made.
            const qint64 givesWay = current->startTick + span;
            if (entry->startTick <= givesWay) {
                notStarted.append(entry);
                continue;
            }
            if (entry->startTick + lead < givesWay)
                shortened.append(entry);
        }
        // Entries not started are left out by the continue above and never become current;
        // shortened ones do.
        current = entry;
    }
}

void StartingListPlan::pass(
    int index, Reason reason, const QSharedPointer<StartingListEntry>& other, QList<PassedOver>& passedOver)
{
    // A passed entry is Done, like a started one, and is never taken again.
    m_states[index] = State::Done;
    passedOver.append(PassedOver { m_entries.at(index), reason, other });
}

void StartingListPlan::skipDone()
{
    // Only moves forward; callers that reopen an entry lower m_first themselves.
    while (m_first < m_entries.size() && m_states.at(m_first) == State::Done)
        ++m_first;
}

} // namespace Vl::Tavix3::UI
