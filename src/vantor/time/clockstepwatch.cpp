/*
 * Compares each reading with the one before it: how far the clock moved and how much steady time
 * passed, both in ticks, for the header's step tests to weigh.
 */
#include "time/clockstepwatch.h"

namespace Vl::Tavix3::UI {

namespace {
constexpr qint64 kTicksPerMs = Vl::Common::TickTime::kTicksPerSecond / 1000;
} // namespace

ClockStepWatch::Reading ClockStepWatch::read(qint64 clock, qint64 steadyMs)
{
    // peek must run before the fields change, since it measures against the reading kept from the
    // previous call.
    const Reading reading = peek(clock, steadyMs);
    m_clock = clock;
    m_steadyMs = steadyMs;
    return reading;
}

ClockStepWatch::Reading ClockStepWatch::peek(qint64 clock, qint64 steadyMs) const
{
    Reading reading;
    if (m_clock) {
        reading.moved = clock - *m_clock;
        reading.elapsed = (steadyMs - m_steadyMs) * kTicksPerMs;
    }
    return reading;
}

} // namespace Vl::Tavix3::UI
