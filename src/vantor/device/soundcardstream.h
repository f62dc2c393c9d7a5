#pragma once

#include "device/cardoutput.h"
#include "device/retiredoutputs.h"
#include "device/soundcardstatus.h"
#include "device/tonegenerator.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace Vl::Tavix3::UI {

// The sound card's output stream, on the thread of its owner (SoundCardToneSink): it opens the
// sound server's output when a server answers (SoundServerOutput, on a connection of its own), else
// the first ALSA device that works in push mode (MultimediaCardOutput), hands a new tone's first
// samples to the device as soon as the tone arrives and keeps the device's buffer full from a short
// timer until the tone has ended.
// What it finds it reports to the card's status (SoundCardStatus), and it marks there every call
// that can wait on the device, so that nobody else waits for this thread.
//
// A device whose output stops (a sound server that restarts, a card unplugged) is closed and opened
// again at once, the tone sounding carrying on where it was; when no device opens, the stream says
// the card does not play and tries again every reopen interval until one does, however long that
// takes (a sound server back after any time is found by a new connection). A device that takes
// no samples for longer than its buffer lasts and a margin for a busy machine, whatever its audio
// system, is not playing (a sound server that was stopped, a card that went away while the output
// waits for room, of which ALSA's output says nothing): the stream says so at once, drops what it
// held, and tries again every reopen interval; an open that waits for a stopped server holds up
// only this thread. A device opened, at the start or again after a loss, counts as playing only
// once it has taken samples: it is given silence first (a sound server can hold a new stream for
// seconds before it takes any), so that the first tone sounds.
//
// A tone never sounds late: one that reaches the stream after its own time has passed is dropped,
// and one that is still sounding more than a buffer after the end of its own time (the thread or
// the device was held up) fades out there.
class SoundCardStream : public QObject
{
    Q_OBJECT

public:
    // Reports, for each tone, when it was requested and when its first sample was handed to the
    // device (steady-clock nanoseconds).
    using HandoffObserver = std::function<void(qint64 requestedNs, qint64 handedNs)>;
    // The devices worth trying, best first, where no sound server answers; asked again at every
    // attempt to reopen. Only ALSA's are opened.
    using DeviceLister = std::function<QList<QAudioDeviceInfo>()>;

    static constexpr int kSampleRate = 48000;
    // What the stream asks the device to hold ahead: the samples that carry a tone through a stall
    // of this thread. A tone that starts from silence is not held back by it (the buffer is empty
    // then); one that replaces a tone still sounding follows what the device already holds.
    static constexpr int kBufferMs = 100;
    // How much longer than its buffer lasts a device may take no samples while a tone waits before
    // it counts as not playing: a sound server on a busy machine pauses longer than its buffer.
    static constexpr int kStallMarginMs = 300;
    static constexpr int kFeedIntervalMs = 2;
    static constexpr int kReopenIntervalMs = 1000;
    // How long an open waits for the sound server to answer.
    static constexpr int kServerAnswerMs = 1000;

    SoundCardStream(DeviceLister devices, std::shared_ptr<SoundCardStatus> status, QObject* parent = nullptr);
    ~SoundCardStream() override;

    // Opens the first of the devices that can play our format and reports the outcome; when none
    // opens, tries again every reopen interval.
    void begin();
    void close();
    void startTone(uint frequencyHz, uint durationMs, qint64 requestedNs);
    void setHandoffObserver(HandoffObserver observer) { m_observer = std::move(observer); }
    void setReopenInterval(int ms) { m_reopenTimer.setInterval(ms); }
    QString deviceName() const { return m_deviceName; }
    // How long the device may take no samples while a tone waits.
    qint64 stallLimitNs() const;

private:
    QList<QAudioDeviceInfo> devicesToTry() const;
    enum class Opening { Opened, NoDevice, ServerSilent };
    bool openFirstOf(const QList<QAudioDeviceInfo>& devices);
    void preferServerStartedMeanwhile();
    Opening openAny();
    // Takes the output opened as the one the tones go to.
    void adopt(std::unique_ptr<CardOutput> output);
    void beginPriming();
    bool primed();
    bool givenUpMeanwhile();
    void closeOutput(bool lost);
    bool hasStopped();
    void checkOutput();
    QString stopReason() const;
    void deviceLost(const QString& reason);
    void giveUpDevice();
    void tryReopen();
    void feed();
    qint64 bufferNs() const;
    void dropLateTone(qint64 nowNs);
    void handleFullDevice(qint64 nowNs);
    void fillFrames(int frames);

    DeviceLister m_devices;
    std::shared_ptr<SoundCardStatus> m_status;
    RetiredOutputs m_retired;
    // The device open, or last open: its name and audio system.
    QString m_deviceName;
    QString m_realm;
    QAudioFormat m_format;
    std::unique_ptr<CardOutput> m_output;
    bool m_closing = false;
    std::unique_ptr<ToneGenerator> m_generator;
    std::vector<qint16> m_mono;
    QByteArray m_unwritten; // generated frames the device has not taken yet
    QTimer m_feedTimer;
    QTimer m_reopenTimer; // runs while no device is open
    HandoffObserver m_observer;
    bool m_priming = false; // opened, and not yet shown to play
    bool m_hasPlayed = false; // a device has shown to play before
    bool m_serverSilent = false; // the sound server has not answered since it was silent
    bool m_playedThroughServer = false; // a sound server's output has been open
    int m_roomWhenPrimed = 0;
    qint64 m_pendingRequestNs = -1; // the request whose first sample is not handed yet
    qint64 m_toneEndNs = -1; // where the own time of the newest tone ends
    qint64 m_stalledSinceNs = -1; // since when the device has had no room while a tone sounds
    qint64 m_lastLossNs = -1; // when the device last stopped
};

} // namespace Vl::Tavix3::UI
