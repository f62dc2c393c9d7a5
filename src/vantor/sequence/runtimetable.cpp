/*
 * Works out, from a run's intervals and its start moment in ticks, when each interval fires, which
 * one is in force at a given second, what the lights show then and when the run ends. firingMoment
 * turns an interval's time in seconds into ticks after the start, raised to the previous firing so
 * that firings never go backwards. intervalInForce and endMoment walk the intervals in order,
 * carrying that previous firing along. lightsAt builds on intervalInForce and on the static colour
 * and sound checks.
 */
#include "sequence/runtimetable.h"

#include "common/ticktime.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Vl::Tavix3::UI {

namespace {

constexpr qint64 kTicksPerSecond = Vl::Common::TickTime::kTicksPerSecond;

} // namespace

RunTimetable::RunTimetable(QVector<SemaInterval> intervals, qint64 startMoment)
    : m_intervals(std::move(intervals))
    , m_startMoment(startMoment)
{
}

SemaEnum::SemaColor RunTimetable::firingColour(int colour)
{
    // Out-of-range ints map to NO_SEMA_COLOR, so the cast below only ever sees values inside the
    // enum's table.
    if (colour < SemaEnum::NO_SEMA_COLOR || colour >= SemaEnum::MAX_SEMA_COLOR)
        return SemaEnum::NO_SEMA_COLOR;
    return SemaEnum::SemaColor(colour);
}

SemaEnum::SemaSound RunTimetable::firingSound(int sound)
{
    if (sound < SemaEnum::NO_SEMA_SOUND || sound >= SemaEnum::MAX_SEMA_SOUND)
        return SemaEnum::NO_SEMA_SOUND;
    return SemaEnum::SemaSound(sound);
}

// Both conditions must hold: no colour or an explicit off, and no tone.
bool RunTimetable::isSilentEnd(const SemaInterval& interval)
{
    const SemaEnum::SemaColor colour = firingColour(interval.color);
    return (colour == SemaEnum::NO_SEMA_COLOR || colour == SemaEnum::SEMA_COLOR_OFF)
        && firingSound(interval.sound) == SemaEnum::NO_SEMA_SOUND;
}

qint64 RunTimetable::firingMoment(int index, qint64 before) const
{
    // Raising the moment to the previous firing keeps order. With times 5 s and then 3 s, the
    // second interval would fire at start + 3 s, but it fires at start + 5 s instead.
    return std::max(before, m_startMoment + m_intervals.at(index).time * kTicksPerSecond);
}

int RunTimetable::intervalInForce(qint64 second, int last) const
{
    if (m_intervals.isEmpty())
        return -1;
    // last is clamped to the final index. A negative last skips the loop, and interval 0 is
    // returned.
    last = std::min(last, m_intervals.size() - 1);
    int inForce = 0;
    // Interval 0 counts as in force even before it fires; lightsAt checks that case separately.
    qint64 firing = firingMoment(0, std::numeric_limits<qint64>::min());
    for (int index = 1; index <= last; ++index) {
        firing = firingMoment(index, firing);
        // Firings never decrease, so the first one after the second ends the search.
        if (firing > second)
            break;
        inForce = index;
    }
    return inForce;
}

qint64 RunTimetable::endMoment() const
{
    if (m_intervals.isEmpty())
        return m_startMoment;
    // The lowest qint64 as "before" lets the first interval keep its own moment.
    qint64 firing = std::numeric_limits<qint64>::min();
    for (int index = 0; index < m_intervals.size(); ++index)
        firing = firingMoment(index, firing);
    // A last firing 12.3 s after the start moment's whole second gives an end at 13 s. That is the
    // floored second of the firing plus one second.
    return Vl::Common::TickTime::floorToSecond(firing) + kTicksPerSecond;
}

bool RunTimetable::isFalseStartWindow(int index) const
{
    return index >= 0 && index < m_intervals.size() && m_intervals.at(index).isFalseStartWindow;
}

SemaEnum::SemaColor RunTimetable::lightsAt(qint64 second, int last) const
{
    const int inForce = intervalInForce(second, last);
    // No lights before interval 0 has fired, and none for an empty table.
    if (inForce < 0 || firingMoment(0, std::numeric_limits<qint64>::min()) > second)
        return SemaEnum::NO_SEMA_COLOR;
    // Off is shown only once the table's final interval is in force and is silent, not when last
    // merely stops earlier.
    if (inForce == m_intervals.size() - 1 && isSilentEnd(m_intervals.at(inForce)))
        return SemaEnum::SEMA_COLOR_OFF;
    // Walks back over intervals with no colour or with SEMA_COLOR_ALL. With red, no colour and
    // then ALL, the third interval shows red.
    for (int index = inForce; index >= 0; --index) {
        const SemaEnum::SemaColor colour = firingColour(m_intervals.at(index).color);
        if (colour != SemaEnum::NO_SEMA_COLOR && colour != SemaEnum::SEMA_COLOR_ALL)
            return colour;
    }
    return SemaEnum::NO_SEMA_COLOR;
}

} // namespace Vl::Tavix3::UI
