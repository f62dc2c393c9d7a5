/*
 * Reads std::chrono::steady_clock and truncates its time since its own epoch to whole nanoseconds
 * or whole milliseconds.
 */
#include "core/steadyclock.h"

#include <chrono>

namespace Vl::Tavix3::UI {

qint64 SteadyClock::nowNs()
{
    return qint64(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

qint64 SteadyClock::nowMs()
{
    return qint64(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

} // namespace Vl::Tavix3::UI
