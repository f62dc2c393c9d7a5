#pragma once

#include <QtGlobal>

namespace Vl::Tavix3::UI {

// The steady clock, which never jumps whatever happens to the time of day: for how long something
// waited or how old it is, never for a time of day. Counted from a moment of its own.
class SteadyClock
{
public:
    static qint64 nowNs();
    static qint64 nowMs();
};

} // namespace Vl::Tavix3::UI
