#include "time/clockstepwatch.h"

namespace Vl::Tavix3::UI {

namespace {
constexpr qint64 kTicksPerMs = ClockStepWatch::kStepTicks / 1000;
} // namespace

ClockStepWatch::Reading ClockStepWatch::read(qint64 clock, qint64 steadyMs)
{
    Reading reading;
    if (m_clock) {
        reading.moved = clock - *m_clock;
        reading.elapsed = (steadyMs - m_steadyMs) * kTicksPerMs;
    }
    m_clock = clock;
    m_steadyMs = steadyMs;
    return reading;
}

} // namespace Vl::Tavix3::UI
