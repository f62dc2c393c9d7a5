#pragma once

#include "common/semainterval.h"
#include "sequence/semaenum.h"

#include <QVector>

namespace Vl::Tavix3::UI {

// The intervals of one run with the moments they fire at: which interval was in force, and what
// the lights showed, at a time stamp of that run, however long after it the stamp is looked at.
// The intervals fire in index order, each at its moment or, when that is earlier than the one
// before it, right after that one.
class RunTimetable
{
public:
    RunTimetable() = default;
    RunTimetable(QVector<SemaInterval> intervals, qint64 startMoment);

    // The interval in force at the whole second given, among the intervals up to index last (those
    // after it had not come due): the last whose firing is not after that second, or the first one
    // before any has fired. -1 for an empty table.
    int intervalInForce(qint64 second, int last) const;
    // The start falls into the false-start window of that interval.
    bool isFalseStartWindow(int index) const;
    // What the lights showed at that second: the colour of the last interval up to the one in force
    // that set one, off once the table's silent last interval has switched them off, and no colour
    // before its first interval fired.
    SemaEnum::SemaColor lightsAt(qint64 second, int last) const;

    qint64 startMoment() const { return m_startMoment; }
    // The moment the run ends: the whole second after the one its last interval fires in. The start
    // moment for an empty table.
    qint64 endMoment() const;

    // What an interval does when it fires; values outside the tables act as no colour and no tone.
    static SemaEnum::SemaColor firingColour(int colour);
    static SemaEnum::SemaSound firingSound(int sound);
    // The last interval of a table that neither lights nor sounds: it ends its run.
    static bool isSilentEnd(const SemaInterval& interval);

private:
    // The moment interval index fires, counted from the first.
    qint64 firingMoment(int index, qint64 before) const;

    QVector<SemaInterval> m_intervals;
    qint64 m_startMoment = 0;
};

} // namespace Vl::Tavix3::UI
