#include "device/soundcardstream.h"

#include "core/steadyclock.h"
#include "device/multimediacardoutput.h"
#include "device/soundserveroutput.h"

#include <QDebug>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace Vl::Tavix3::UI {

namespace {

QAudioFormat wantedFormat()
{
    QAudioFormat format;
    format.setSampleRate(SoundCardStream::kSampleRate);
    format.setChannelCount(1);
    format.setSampleSize(16);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    return format;
}

} // namespace

SoundCardStream::SoundCardStream(DeviceLister devices, std::shared_ptr<SoundCardStatus> status, QObject* parent)
    : QObject(parent)
    , m_devices(std::move(devices))
    , m_status(std::move(status))
    , m_retired(m_status, this)
    , m_feedTimer(this)
    , m_reopenTimer(this)
{
    m_feedTimer.setTimerType(Qt::PreciseTimer);
    m_feedTimer.setInterval(kFeedIntervalMs);
    connect(&m_feedTimer, &QTimer::timeout, this, &SoundCardStream::feed);
    m_reopenTimer.setInterval(kReopenIntervalMs);
    connect(&m_reopenTimer, &QTimer::timeout, this, &SoundCardStream::tryReopen);
}

// What runs on this thread while the outputs are deleted finds the stream closing.
SoundCardStream::~SoundCardStream()
{
    m_closing = true;
    close();
    m_retired.deleteAll();
}

void SoundCardStream::begin()
{
    switch (openAny()) {
    case Opening::Opened:
        // A sound server can hold a new stream for a while before it takes its first samples, also
        // when it has just started and nothing has played yet: the card counts as playing once it
        // has taken the silence given to it, so the first tone goes to a stream that plays. The
        // start waits for that within its bounds; a card that shows it only later takes the tones
        // from then on.
        beginPriming();
        return;
    case Opening::NoDevice:
        qWarning().noquote() << "No sound card opens; trying again every" << m_reopenTimer.interval() << "ms";
        m_status->setPlaying(false);
        break;
    case Opening::ServerSilent:
        // No answer yet: the start waits on for the card, within its bounds.
        break;
    }
    m_reopenTimer.start();
}

void SoundCardStream::close()
{
    m_reopenTimer.stop();
    closeOutput(false);
    m_generator.reset();
    m_unwritten.clear();
}

// The ALSA devices of the lister, the one that played last first. Qt Multimedia's outputs through
// the sound server are never used (see openAny).
QList<QAudioDeviceInfo> SoundCardStream::devicesToTry() const
{
    QList<QAudioDeviceInfo> devices = m_devices ? m_devices() : QList<QAudioDeviceInfo>();
    devices.erase(std::remove_if(devices.begin(), devices.end(),
                      [](const QAudioDeviceInfo& device) { return device.realm() != QLatin1String("alsa"); }),
        devices.end());
    std::stable_partition(devices.begin(), devices.end(), [this](const QAudioDeviceInfo& device) {
        return device.deviceName() == m_deviceName && device.realm() == m_realm;
    });
    return devices;
}

// A sound server that answers is played to through a connection of the stream's own, made anew at
// every open (SoundServerOutput): Qt Multimedia's connection to the server is made once for the
// process and, once lost, connects to a new server only once, 3 s after the loss, so that a server
// back later is never found again through it. While a server answers, ALSA's devices are left
// alone: ALSA's default then goes to the same server through a plugin of its own, or to the card
// the server holds, whose open waits for it. So they are while a server the card played through is
// away: ALSA's default leads to it as it ran when ALSA read its configuration, and a stream opened
// there as the server comes back, and dropped at once for the server's own, disturbs the first tones
// of the server's new output. The open waits for a server that does not answer at most a bounded
// time, and the status knows while this thread is inside.
SoundCardStream::Opening SoundCardStream::openAny()
{
    m_status->beginWaiting(SteadyClock::nowNs());
    Opening opening = Opening::ServerSilent;
    SoundServerOutput::Opening server = SoundServerOutput::open(wantedFormat(), kBufferMs, kServerAnswerMs);
    // A silent server soon refuses further connections (its queue of them is full): it counts as
    // silent until it answers again.
    const bool silent = server.answer == SoundServerOutput::Answer::Silent
        || (server.answer == SoundServerOutput::Answer::NoServer && m_serverSilent);
    if (!silent) {
        m_serverSilent = false;
        bool opened = false;
        if (server.answer == SoundServerOutput::Answer::Answers) {
            if (server.output) {
                adopt(std::move(server.output));
                m_playedThroughServer = true;
                opened = true;
            }
        } else if (!m_playedThroughServer) {
            opened = openFirstOf(devicesToTry());
            if (opened)
                preferServerStartedMeanwhile();
        }
        opening = opened ? Opening::Opened : Opening::NoDevice;
    } else if (!m_serverSilent) {
        m_serverSilent = true;
        qWarning().noquote() << "The sound server does not answer within" << kServerAnswerMs
                             << "ms; the sound card is tried again every" << m_reopenTimer.interval() << "ms";
    }
    m_status->endWaiting();
    return opening;
}

// An ALSA device opened while no sound server answered can lead to a server that has started since:
// ALSA's default goes to a server that runs through ALSA's plugin for it, whose calls wait on the
// server without a limit. The server's own connection is taken instead, where the server answers now.
void SoundCardStream::preferServerStartedMeanwhile()
{
    SoundServerOutput::Opening server = SoundServerOutput::open(wantedFormat(), kBufferMs, kServerAnswerMs);
    if (!server.output)
        return;
    const std::unique_ptr<CardOutput> alsa = std::move(m_output);
    alsa->disconnect(this);
    alsa->close(true);
    adopt(std::move(server.output));
    m_playedThroughServer = true;
}

bool SoundCardStream::openFirstOf(const QList<QAudioDeviceInfo>& devices)
{
    for (const QAudioDeviceInfo& device : devices) {
        if (std::unique_ptr<CardOutput> output
            = MultimediaCardOutput::open(device, wantedFormat(), kBufferMs, m_retired)) {
            adopt(std::move(output));
            return true;
        }
    }
    return false;
}

void SoundCardStream::adopt(std::unique_ptr<CardOutput> output)
{
    const QAudioFormat format = output->format();
    // Samples made for another rate or channel count cannot go to this device: the tone sounding
    // is dropped with them.
    if (!m_generator || format.sampleRate() != m_format.sampleRate()
        || format.channelCount() != m_format.channelCount()) {
        m_generator = std::make_unique<ToneGenerator>(format.sampleRate());
        m_unwritten.clear();
    }
    m_output = std::move(output);
    m_deviceName = m_output->deviceName();
    m_realm = m_output->realm();
    m_format = format;
    // A device can stop between two tones (a sound server that goes away).
    connect(m_output.get(), &CardOutput::stopped, this, &SoundCardStream::checkOutput, Qt::QueuedConnection);
    qDebug().noquote().nospace() << "Tones go to the sound card " << m_deviceName << " (" << m_format.sampleRate()
                                 << " Hz, " << m_format.channelCount() << " channel(s), "
                                 << m_format.durationForBytes(m_output->bufferSize()) / 1000 << " ms buffer)";
}

void SoundCardStream::closeOutput(bool lost)
{
    m_feedTimer.stop();
    m_stalledSinceNs = -1;
    m_priming = false;
    if (!m_output)
        return;
    const std::unique_ptr<CardOutput> output = std::move(m_output);
    output->disconnect(this);
    m_status->beginWaiting(SteadyClock::nowNs());
    output->close(lost);
    m_status->endWaiting();
}

bool SoundCardStream::hasStopped() { return m_output && m_output->hasStopped(); }

void SoundCardStream::checkOutput()
{
    if (m_closing)
        return;
    if (hasStopped())
        deviceLost(stopReason());
}

QString SoundCardStream::stopReason() const { return m_output->stopReason(); }

// The device stopped. A tone sounding carries on: the device (or another) is opened again at once
// and the tone goes on there. Between tones nothing needs carrying on: the card counts as not
// playing until a device opened again has shown that it plays (a sound server that restarted can
// hold a new stream for seconds). A device that stops again within the reopen interval is not
// opened at once a second time (no loop of opens and failures), nor one that had not yet shown
// that it plays; without a device the stream tries again every interval.
void SoundCardStream::deviceLost(const QString& reason)
{
    qWarning().noquote() << "The sound card" << m_deviceName << "stopped playing tones:" << reason;
    const bool wasPlaying = m_status->isPlaying() && !m_priming;
    const bool toneSounding = m_generator && (m_generator->isSounding() || !m_unwritten.isEmpty());
    closeOutput(true);
    const qint64 now = SteadyClock::nowNs();
    const bool lostRecently = m_lastLossNs >= 0 && now - m_lastLossNs < qint64(m_reopenTimer.interval()) * 1000000;
    m_lastLossNs = now;
    if (wasPlaying && !lostRecently && !toneSounding) {
        giveUpDevice();
        tryReopen();
        return;
    }
    if (wasPlaying && !lostRecently && openAny() == Opening::Opened) {
        if (m_status->takeGivenUp()) {
            // The open waited so long that the card was given up: the tone sounding went on
            // elsewhere, and the device opened has yet to show that it plays.
            qInfo().noquote() << "The sound card" << m_deviceName << "opened again";
            beginPriming();
            return;
        }
        qInfo().noquote() << "The sound card" << m_deviceName << "opened again";
        m_feedTimer.start();
        return;
    }
    qWarning().noquote() << "No sound card opens; trying again every" << m_reopenTimer.interval() << "ms";
    giveUpDevice();
}

// Tones go elsewhere until a device opens again: what sounded would play late once one is back.
void SoundCardStream::giveUpDevice()
{
    m_generator.reset();
    m_unwritten.clear();
    m_pendingRequestNs = -1;
    m_toneEndNs = -1;
    m_priming = false;
    m_reopenTimer.start();
    m_status->takeGivenUp();
    m_status->setPlaying(false);
}

// The card was given up while this thread did not answer (it waited on the device): tones went
// elsewhere meanwhile, and what the device holds would only sound late. The device is closed and
// opened again as after a loss.
bool SoundCardStream::givenUpMeanwhile()
{
    if (!m_status->takeGivenUp())
        return false;
    m_lastLossNs = SteadyClock::nowNs();
    giveUpDevice();
    closeOutput(true);
    return true;
}

void SoundCardStream::tryReopen()
{
    if (m_closing)
        return;
    if (m_output || openAny() != Opening::Opened)
        return;
    m_reopenTimer.stop();
    qInfo().noquote() << "The sound card" << m_deviceName << "opened again";
    beginPriming();
}

// A device opened counts as playing once it has taken samples. A sound server starts a new
// stream only once it holds what the stream asked it to hold, and may then wait seconds before it
// takes the first samples: silence fills the device, and room in it afterwards shows that it
// plays. Tones go elsewhere until then, so the first one the card takes is not held back.
void SoundCardStream::beginPriming()
{
    m_status->takeGivenUp();
    m_generator = std::make_unique<ToneGenerator>(m_format.sampleRate());
    m_unwritten.clear();
    m_pendingRequestNs = -1;
    m_toneEndNs = -1;
    const int frameBytes = m_format.bytesPerFrame();
    const int room = m_output->bytesFree() / frameBytes * frameBytes;
    if (room > 0)
        m_output->write(QByteArray(room, '\0').constData(), room);
    m_priming = true;
    m_feedTimer.start();
}

// Whether the device being primed has taken samples since.
bool SoundCardStream::primed()
{
    if (m_output->bytesFree() < m_format.bytesPerFrame())
        return false;
    m_priming = false;
    qInfo().noquote() << "The sound card" << m_deviceName
                      << (std::exchange(m_hasPlayed, true) ? "plays tones again" : "plays tones");
    m_status->setPlaying(true, m_deviceName);
    return true;
}

void SoundCardStream::startTone(uint frequencyHz, uint durationMs, qint64 requestedNs)
{
    m_status->toneTaken();
    if (m_closing || givenUpMeanwhile() || !m_output || !m_generator)
        return;
    // The thread may have waited meanwhile for a device that did not answer: a tone whose time has
    // passed would only sound late, and so would the rest of the one before it, which the new one
    // would fade out.
    const qint64 now = SteadyClock::nowNs();
    dropLateTone(now);
    const qint64 endNs = requestedNs + qint64(durationMs) * 1000000;
    if (now >= endNs) {
        qDebug().noquote().nospace() << "Tone " << frequencyHz << " Hz, " << durationMs
                                     << " ms not played: its time passed before the sound card could take it";
        return;
    }
    m_generator->start(frequencyHz, durationMs);
    m_pendingRequestNs = m_generator->isSounding() ? requestedNs : -1;
    m_toneEndNs = endNs;
    feed();
}

// Makes this many frames of what sounds, each sample in every channel. A tone that ends here is
// followed by silence up to the frames asked for (what the device takes now): a device that waits
// for more than a short tone before it plays (a sound server's prebuffering, the start threshold
// of ALSA's output) plays the tone now, not when the next one comes.
void SoundCardStream::fillFrames(int frames)
{
    const int channels = m_format.channelCount();
    m_mono.resize(size_t(frames));
    const int made = m_generator->generate(m_mono.data(), frames);
    const int filled = made > 0 ? frames : 0;
    std::fill(m_mono.begin() + made, m_mono.begin() + filled, qint16(0));
    m_unwritten.resize(filled * channels * int(sizeof(qint16)));
    auto* out = reinterpret_cast<qint16*>(m_unwritten.data());
    for (int i = 0; i < filled; ++i)
        std::fill_n(out + i * channels, channels, qToLittleEndian(m_mono[size_t(i)]));
}

// Writes as much of the tone as the device takes now. Only whole frames are written, and only
// what the device has room for, so a write never waits; what it does not take is kept for the
// next round.
void SoundCardStream::feed()
{
    if (m_closing || givenUpMeanwhile() || !m_output)
        return;
    if (hasStopped()) {
        deviceLost(stopReason());
        return;
    }
    const bool toneWaits = !m_unwritten.isEmpty() || m_generator->isSounding();
    if (m_priming && !primed() && !toneWaits)
        return;
    dropLateTone(SteadyClock::nowNs());
    if (m_unwritten.isEmpty() && !m_generator->isSounding()) {
        m_feedTimer.stop();
        m_stalledSinceNs = -1;
        return;
    }
    const int frameBytes = m_format.bytesPerFrame();
    const int room = m_output->bytesFree() / frameBytes * frameBytes;
    if (room == 0) {
        handleFullDevice(SteadyClock::nowNs());
        if (!m_output)
            return;
    } else {
        m_stalledSinceNs = -1;
        if (m_unwritten.isEmpty())
            fillFrames(room / frameBytes);
        const qint64 written = m_output->write(m_unwritten.constData(), std::min(room, int(m_unwritten.size())));
        if (written > 0) {
            m_unwritten.remove(0, int(written));
            if (m_pendingRequestNs >= 0) {
                if (m_observer)
                    m_observer(m_pendingRequestNs, SteadyClock::nowNs());
                m_pendingRequestNs = -1;
            }
        }
        if (hasStopped()) {
            deviceLost(stopReason());
            return;
        }
    }
    if (!m_feedTimer.isActive())
        m_feedTimer.start();
}

qint64 SoundCardStream::stallLimitNs() const { return bufferNs() + qint64(kStallMarginMs) * 1000000; }

// How long what the device holds lasts.
qint64 SoundCardStream::bufferNs() const
{
    const qint64 heldUs = m_output ? m_format.durationForBytes(m_output->bufferSize()) : 0;
    return std::max<qint64>(heldUs, kBufferMs * 1000) * 1000;
}

// When the newest tone would go on sounding more than a buffer after the end of its own time, the
// rest of it is dropped. A tone the device is playing fades out from where it is; samples made and
// not taken (by a device that went away since) never reached the device open now, which stops on
// the silence it has.
void SoundCardStream::dropLateTone(qint64 nowNs)
{
    if (m_toneEndNs < 0 || nowNs <= m_toneEndNs + bufferNs())
        return;
    if (m_generator->isSounding() || !m_unwritten.isEmpty()) {
        qDebug().noquote() << "The rest of a tone is not played: its time ended" << (nowNs - m_toneEndNs) / 1000000
                           << "ms ago";
        if (m_unwritten.isEmpty()) {
            m_generator->start(0, 0);
        } else {
            m_generator = std::make_unique<ToneGenerator>(m_format.sampleRate());
            m_unwritten.clear();
        }
    }
    m_pendingRequestNs = -1;
    m_toneEndNs = -1;
}

// The device has no room while a tone waits. It empties within its buffer's time while it plays, a
// sound server on a busy machine within a while more (it pauses for longer, and the tones it then
// holds back are dropped by their own rule when they would sound late); one that takes nothing for
// longer still is not playing, on every audio system: a sound server that was stopped takes
// nothing and says nothing, and ALSA's output says nothing of a card that went away while it waits
// for room. Opening a device again at once would wait for a server that does not answer: the
// operator's tones go elsewhere first, and the device is tried again later.
void SoundCardStream::handleFullDevice(qint64 nowNs)
{
    if (m_stalledSinceNs < 0) {
        m_stalledSinceNs = nowNs;
        return;
    }
    const qint64 stalledNs = nowNs - m_stalledSinceNs;
    if (stalledNs <= stallLimitNs())
        return;
    qWarning().noquote() << "The sound card" << m_deviceName << "stopped playing tones: it took no samples for"
                         << stalledNs / 1000000 << "ms; trying it again every" << m_reopenTimer.interval() << "ms";
    m_lastLossNs = nowNs;
    giveUpDevice();
    // Closed once the observer has been told: closing can wait for the device too.
    closeOutput(true);
}

} // namespace Vl::Tavix3::UI
