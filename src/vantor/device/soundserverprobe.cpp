#include "device/soundserverprobe.h"

#include <QDeadlineTimer>

#include <pulse/context.h>
#include <pulse/mainloop.h>

namespace Vl::Tavix3::UI {

namespace {

// The answer of a connection made: ready (the server answered its greeting), failed, or none yet.
SoundServerProbe::Answer await(pa_mainloop* loop, pa_context* context, const QDeadlineTimer& deadline)
{
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context);
        if (state == PA_CONTEXT_READY)
            return SoundServerProbe::Answer::Answers;
        if (!PA_CONTEXT_IS_GOOD(state))
            return SoundServerProbe::Answer::NoServer;
        const qint64 remainingMs = deadline.remainingTime();
        if (remainingMs == 0)
            return SoundServerProbe::Answer::Silent;
        if (pa_mainloop_prepare(loop, int(qMin<qint64>(remainingMs, 1000)) * 1000) < 0 || pa_mainloop_poll(loop) < 0
            || pa_mainloop_dispatch(loop) < 0)
            return SoundServerProbe::Answer::NoServer;
    }
}

} // namespace

SoundServerProbe::Answer SoundServerProbe::ask(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop)
        return Answer::NoServer;
    Answer answer = Answer::NoServer;
    // Never starts a server of its own: only one that runs is asked.
    if (pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Vantor tone output")) {
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
            answer = await(loop, context, deadline);
            pa_context_disconnect(context);
        }
        pa_context_unref(context);
    }
    pa_mainloop_free(loop);
    return answer;
}

} // namespace Vl::Tavix3::UI
