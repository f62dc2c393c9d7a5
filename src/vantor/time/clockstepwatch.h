#pragma once

#include "common/ticktime.h"

#include <QtGlobal>

#include <boost/optional.hpp>

namespace Vl::Tavix3::UI {

// Follows the clock's readings against the steady clock, which no step of the time of day moves:
// tells a step of the clock (a synchronisation, the change to or from summer time) from a pause of
// the program (a stall, a held-up thread), in which the clock went on only as time passed.
class ClockStepWatch
{
public:
    // The one size from which a change of the clock counts as a step, back or ahead: one second,
    // in ticks.
    static constexpr qint64 kStepTicks = Vl::Common::TickTime::kTicksPerSecond;

    // What happened between two readings.
    struct Reading
    {
        // The clock moved by so much, while so much time passed (ticks); both 0 at the first reading.
        qint64 moved = 0;
        qint64 elapsed = 0;
        // How far the clock stepped, apart from the time that passed.
        qint64 step() const { return moved - elapsed; }
        // The clock reads less than before: set back. (A clock that only stood still, as a test's
        // may, was not set.)
        bool steppedBack() const { return moved < 0 && step() <= -kStepTicks; }
        // The clock moved on further than the time that passed; a clock that moved on no further
        // than that, however long, went with the time: the reader was held up as long.
        bool steppedAhead() const { return step() >= kStepTicks; }
    };

    // A reading of the clock (ticks) and of the steady clock (milliseconds) at one moment.
    Reading read(qint64 clock, qint64 steadyMs);
    // What read would tell, the reading before kept as the one the next reading is taken against.
    Reading peek(qint64 clock, qint64 steadyMs) const;
    // The next reading is taken as the first.
    void reset() { m_clock.reset(); }

private:
    boost::optional<qint64> m_clock;
    qint64 m_steadyMs = 0;
};

} // namespace Vl::Tavix3::UI
