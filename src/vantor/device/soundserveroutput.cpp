#include "device/soundserveroutput.h"

#include <QDebug>

#include <limits>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

namespace Vl::Tavix3::UI {

namespace {

// How many rounds of events one dispatch handles at most, so that a busy connection never holds
// the caller.
constexpr int kDispatchRounds = 64;
// How much longer than what the server holds lasts a close waits for it to play out.
constexpr int kDrainMarginMs = 300;

QString serverError(pa_context* context) { return QString::fromUtf8(pa_strerror(pa_context_errno(context))); }

} // namespace

SoundServerOutput::Opening SoundServerOutput::open(const QAudioFormat& format, int bufferMs, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    std::unique_ptr<SoundServerOutput> output(new SoundServerOutput(format));
    Opening opening;
    opening.answer = output->connectToServer(deadline);
    if (opening.answer != Answer::Answers)
        return opening;
    opening.answer = output->openStream(bufferMs, deadline);
    if (opening.answer == Answer::Answers && output->isReady()) {
        output->m_watch.start();
        opening.output = std::move(output);
    }
    return opening;
}

SoundServerOutput::SoundServerOutput(const QAudioFormat& format)
    : m_format(format)
    , m_loop(pa_mainloop_new())
    , m_watch(this)
{
    m_watch.setInterval(kWatchIntervalMs);
    connect(&m_watch, &QTimer::timeout, this, &SoundServerOutput::watch);
}

SoundServerOutput::~SoundServerOutput() { release(); }

QString SoundServerOutput::realm() const { return QStringLiteral("sound server"); }

SoundServerOutput::Answer SoundServerOutput::connectToServer(const QDeadlineTimer& deadline)
{
    if (!m_loop)
        return Answer::NoServer;
    m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Vantor");
    // Never starts a server of its own: only one that runs is asked.
    if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return Answer::NoServer;
    const bool settled = waitFor(
        [this] {
            const pa_context_state_t state = pa_context_get_state(m_context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        },
        deadline);
    if (!settled)
        return Answer::Silent;
    return pa_context_get_state(m_context) == PA_CONTEXT_READY ? Answer::Answers : Answer::NoServer;
}

SoundServerOutput::Answer SoundServerOutput::openStream(int bufferMs, const QDeadlineTimer& deadline)
{
    pa_sample_spec spec;
    spec.format = PA_SAMPLE_S16LE;
    spec.rate = uint32_t(m_format.sampleRate());
    spec.channels = uint8_t(m_format.channelCount());
    m_stream = pa_stream_new(m_context, "Tones", &spec, nullptr);
    if (!m_stream) {
        qWarning().noquote() << "The sound server opens no output:" << serverError(m_context);
        return Answer::Answers;
    }
    // What the server holds ahead: the rest is its own choice, as for any player.
    pa_buffer_attr buffer;
    buffer.maxlength = uint32_t(-1);
    buffer.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(bufferMs) * 1000, &spec));
    buffer.prebuf = uint32_t(-1);
    buffer.minreq = uint32_t(-1);
    buffer.fragsize = uint32_t(-1);
    if (pa_stream_connect_playback(m_stream, nullptr, &buffer, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
        qWarning().noquote() << "The sound server opens no output:" << serverError(m_context);
        return Answer::Answers;
    }
    const bool settled = waitFor(
        [this] {
            const pa_stream_state_t state = pa_stream_get_state(m_stream);
            return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
        },
        deadline);
    if (!settled)
        return Answer::Silent;
    if (pa_stream_get_state(m_stream) != PA_STREAM_READY) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
            return Answer::NoServer;
        qWarning().noquote() << "The sound server opens no output:" << serverError(m_context);
        return Answer::Answers;
    }
    m_deviceName = QString::fromUtf8(pa_stream_get_device_name(m_stream));
    if (const pa_buffer_attr* held = pa_stream_get_buffer_attr(m_stream))
        m_bufferSize = int(held->tlength);
    return Answer::Answers;
}

bool SoundServerOutput::waitFor(const std::function<bool()>& done, const QDeadlineTimer& deadline)
{
    while (!done()) {
        const qint64 remainingNs = deadline.remainingTimeNSecs();
        if (remainingNs == 0)
            return false;
        // In microseconds; a wait is never longer than the deadline, nor than 100 ms at once.
        const int timeoutUs = int(qMin<qint64>((remainingNs + 999) / 1000, 100000));
        if (pa_mainloop_prepare(m_loop, timeoutUs) < 0 || pa_mainloop_poll(m_loop) < 0
            || pa_mainloop_dispatch(m_loop) < 0)
            return done();
    }
    return true;
}

void SoundServerOutput::dispatch()
{
    if (!m_loop)
        return;
    for (int round = 0; round < kDispatchRounds; ++round) {
        if (pa_mainloop_iterate(m_loop, 0, nullptr) <= 0)
            return;
    }
}

bool SoundServerOutput::isReady() const
{
    return m_context && m_stream && pa_context_get_state(m_context) == PA_CONTEXT_READY
        && pa_stream_get_state(m_stream) == PA_STREAM_READY;
}

// As of the last dispatch: the stream asks hasStopped() just before, and the open, a write and the
// watch dispatch too; asking the server again here only doubled the calls of every feed.
int SoundServerOutput::bytesFree()
{
    if (!isReady())
        return 0;
    const size_t free = pa_stream_writable_size(m_stream);
    if (free == size_t(-1))
        return 0;
    return int(qMin<size_t>(free, size_t(std::numeric_limits<int>::max())));
}

qint64 SoundServerOutput::write(const char* data, qint64 size)
{
    if (!isReady() || size < 0)
        return -1;
    if (size > 0 && pa_stream_write(m_stream, data, size_t(size), nullptr, 0, PA_SEEK_RELATIVE) < 0)
        return -1;
    dispatch();
    return size;
}

bool SoundServerOutput::hasStopped()
{
    dispatch();
    return !isReady();
}

QString SoundServerOutput::stopReason() const
{
    if (!m_context)
        return QStringLiteral("its connection to the sound server is closed");
    return QStringLiteral("its connection to the sound server ended (%1)").arg(serverError(m_context));
}

// Between writes: a server that went away ends the connection, which stops the output.
void SoundServerOutput::watch()
{
    if (!hasStopped())
        return;
    m_watch.stop();
    emit stopped();
}

void SoundServerOutput::close(bool lost)
{
    if (!lost && isReady()) {
        bool drained = false;
        const auto done = [](pa_stream*, int, void* flag) { *static_cast<bool*>(flag) = true; };
        if (pa_operation* drain = pa_stream_drain(m_stream, done, &drained)) {
            const qint64 heldMs = m_format.durationForBytes(m_bufferSize) / 1000;
            waitFor([&] { return drained || !isReady(); }, QDeadlineTimer(heldMs + kDrainMarginMs));
            pa_operation_cancel(drain);
            pa_operation_unref(drain);
        }
    }
    release();
}

// The server learns of it when the connection closes; nothing here waits for it.
void SoundServerOutput::release()
{
    m_watch.stop();
    if (m_stream) {
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    if (m_loop) {
        pa_mainloop_free(m_loop);
        m_loop = nullptr;
    }
}

} // namespace Vl::Tavix3::UI
