#pragma once

#include "device/tonesink.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>

namespace Vl::Tavix3::UI {

// What the sound card's output thread tells the rest of the program, shared by the sink, the
// stream on that thread and the watch over it: whether the card plays (told to the audibility
// observer on each change), the device's name, and since when the thread has been inside a call
// that can wait on the device or has left a tone waiting. The thread can wait there for ever (a
// sound server that does not answer), so the program never waits for it: start-up waits a bounded
// time for the first answer, and the watch gives the card up when the thread has not answered
// for too long while tones depend on it. Outlives the sink while the output thread, left to close
// the sink's stream on its own, still reports to it.
class SoundCardStatus
{
public:
    // Whether the card plays: false until the output thread has opened a device and it plays.
    bool isPlaying() const { return m_playing; }
    void setObserver(ToneSink::AudibilityObserver observer);
    QString deviceName() const;

    // By the output thread: whether the card plays now. The observer hears of each change.
    void setPlaying(bool playing, const QString& deviceName = QString());
    // By start-up: waits at most this long for the output thread's first answer (a device that
    // plays, or none that opens); false when it has not answered by then.
    bool waitForAnswer(int timeoutMs);

    // By the output thread around a call that can wait on the device.
    void beginWaiting(qint64 nowNs);
    void endWaiting();
    // A tone has been handed to the output thread, which has not taken it yet; and taken.
    void toneHandedOver(qint64 nowNs);
    void toneTaken();
    // By the output thread: whether the watch gave the card up while the thread did not answer
    // (once; the thread then gets the card back as after a loss).
    bool takeGivenUp();

    // Runs on a thread of its own until stopWatching(): gives the card up (not playing, observer
    // told) when the output thread has waited inside a call, or left a tone waiting, for longer
    // than answerMs while the card plays.
    void watch(int answerMs);
    void stopWatching();

private:
    qint64 waitingSinceNs() const;

    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    ToneSink::AudibilityObserver m_observer;
    std::atomic<bool> m_playing { false };
    QString m_deviceName;
    bool m_answered = false;
    qint64 m_callSinceNs = -1;
    qint64 m_toneSinceNs = -1;
    bool m_givenUp = false;
    bool m_watching = true;
};

} // namespace Vl::Tavix3::UI
