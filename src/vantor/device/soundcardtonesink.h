#pragma once

#include "device/soundcardstatus.h"
#include "device/soundcardstream.h"
#include "device/tonesink.h"

#include <QAudioDeviceInfo>
#include <QList>
#include <QString>

#include <memory>

class QThread;

namespace Vl::Tavix3::UI {

// Tones through the sound card: a generated sine pushed to an output (the sound server's, or an
// ALSA device through Qt Multimedia; see SoundCardStream) that stays open on the sound card's thread
// ("Tone output thread", see SoundCardThread; under the scheduler's real-time scheduling where the
// process may use it), so a tone starts as soon as that thread has handed its first samples to the
// device. A new tone replaces the one sounding. A
// device that goes away is opened again, or another one; the audibility observer hears when none
// opens and when one is back.
//
// Nothing outside that thread waits for it without a limit, since a sound server that does not
// answer can hold it for ever: start-up waits a bounded time for the card, a watch ("Tone output
// watch") gives the card up when the thread stops answering while tones depend on it, and closing
// waits a bounded time for the thread to close the card, after which it is left to close it on its
// own.
class SoundCardToneSink : public ToneSink
{
public:
    // How long start-up waits for the card to open.
    static constexpr int kOpenWaitMs = 3000;
    // How long the output thread may leave a tone waiting, or wait inside a call on the device,
    // before the card counts as not playing.
    static constexpr int kAnswerMs = 2000;
    // How long closing waits for the output thread to close the card.
    static constexpr int kStopWaitMs = 2000;

    // The devices worth trying, best first: the platform's default output, then the default
    // device of every other audio system (for example ALSA's when no sound server runs). Devices
    // without a usable name are left out.
    static QList<QAudioDeviceInfo> outputDevices();
    // A sink on the first of the devices that opens, waiting at most waitMs for the output thread
    // to open one; null when none opens (or the list is empty). When the thread is still waiting
    // for a device by then (a sound server that does not answer), the sink is not audible: it
    // becomes audible once a device has opened and plays, trying every reopen interval when none
    // opens. The lister is asked again whenever the device has to be reopened.
    static std::shared_ptr<SoundCardToneSink> open(SoundCardStream::DeviceLister devices, int waitMs = kOpenWaitMs);
    static std::shared_ptr<SoundCardToneSink> open(const QList<QAudioDeviceInfo>& devices, int waitMs = kOpenWaitMs);

    ~SoundCardToneSink() override;

    // Hands the tone to the output thread and returns at once.
    void start(uint frequencyHz, uint durationMs) override;
    // Starts the tone and returns when it has ended.
    void play(uint frequencyHz, uint durationMs) override;
    void setAudibilityObserver(AudibilityObserver observer) override;
    bool isAudible() const override { return m_status->isPlaying(); }
    // The device that plays (or played last).
    QString deviceName() const { return m_status->deviceName(); }

    // for benchmarks: called on the output thread when a tone's first samples reach the device.
    void setHandoffObserver(SoundCardStream::HandoffObserver observer);
    // for unit testing: how often a lost device is tried again.
    void setReopenInterval(int ms);

private:
    explicit SoundCardToneSink(SoundCardStream::DeviceLister devices);
    void stopThreads();

    const std::shared_ptr<SoundCardStatus> m_status;
    QThread* m_watch = nullptr;
    SoundCardStream* m_stream = nullptr; // lives on the sound card's thread
};

} // namespace Vl::Tavix3::UI
