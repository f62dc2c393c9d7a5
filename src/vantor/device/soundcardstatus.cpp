/*
 * Keeps the output thread's reports under one mutex and wakes the waiters on m_changed:
 * waitForAnswer() on start-up, and watch() on its own thread. The output thread marks when it
 * enters a call that can wait on the device and when a tone is left waiting. watch() times the
 * earliest of these against answerMs while the card plays, and sets m_givenUp so the output thread
 * learns once, through takeGivenUp(), that the card was given up.
 */
#include "device/soundcardstatus.h"

#include "core/steadyclock.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QMutexLocker>

#include <algorithm>

namespace Vl::Tavix3::UI {

void SoundCardStatus::setObserver(ToneSink::AudibilityObserver observer)
{
    QMutexLocker locker(&m_mutex);
    m_observer = std::move(observer);
}

QString SoundCardStatus::deviceName() const
{
    QMutexLocker locker(&m_mutex);
    return m_deviceName;
}

// The observer is called with the lock held: once setObserver() has returned, no call is under way.
void SoundCardStatus::setPlaying(bool playing, const QString& deviceName)
{
    QMutexLocker locker(&m_mutex);
    m_answered = true;
    if (!deviceName.isEmpty())
        m_deviceName = deviceName;
    m_changed.wakeAll();
    if (m_playing == playing)
        return;
    m_playing = playing;
    if (m_observer)
        m_observer(playing);
}

bool SoundCardStatus::waitForAnswer(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QMutexLocker locker(&m_mutex);
    while (!m_answered) {
        // A timed-out wait still checks m_answered, so an answer that lands right at the deadline
        // counts.
        if (!m_changed.wait(&m_mutex, deadline) && !m_answered)
            return false;
    }
    return true;
}

void SoundCardStatus::beginWaiting(qint64 nowNs)
{
    QMutexLocker locker(&m_mutex);
    // Wakes watch(), which may be waiting with no deadline because nothing was waiting before.
    m_callSinceNs = nowNs;
    m_changed.wakeAll();
}

void SoundCardStatus::endWaiting()
{
    QMutexLocker locker(&m_mutex);
    m_callSinceNs = -1;
}

void SoundCardStatus::toneHandedOver(qint64 nowNs)
{
    QMutexLocker locker(&m_mutex);
    // Only the first tone starts the clock: a tone handed over at 0 ms and another at 50 ms are
    // both timed from 0 until toneTaken().
    if (m_toneSinceNs < 0) {
        m_toneSinceNs = nowNs;
        m_changed.wakeAll();
    }
}

void SoundCardStatus::toneTaken()
{
    QMutexLocker locker(&m_mutex);
    m_toneSinceNs = -1;
}

bool SoundCardStatus::takeGivenUp()
{
    QMutexLocker locker(&m_mutex);
    return std::exchange(m_givenUp, false);
}

// Called with the lock held; -1 means not waiting. With a call since 5 s and a tone since 3 s, the
// result is 3 s.
qint64 SoundCardStatus::waitingSinceNs() const
{
    if (m_callSinceNs < 0)
        return m_toneSinceNs;
    if (m_toneSinceNs < 0)
        return m_callSinceNs;
    return std::min(m_callSinceNs, m_toneSinceNs);
}

void SoundCardStatus::watch(int answerMs)
{
    const qint64 answerNs = qint64(answerMs) * 1000000;
    QMutexLocker locker(&m_mutex);
    while (m_watching) {
        const qint64 since = waitingSinceNs();
        if (!m_playing || since < 0) {
            m_changed.wait(&m_mutex);
            continue;
        }
        const qint64 waitedNs = SteadyClock::nowNs() - since;
        if (waitedNs < answerNs) {
            // The +1 ms rounds up. For example, 999.5 ms waited of 1000 ms gives 0 + 1 = 1 ms, so
            // the next check is not early.
            m_changed.wait(&m_mutex, QDeadlineTimer((answerNs - waitedNs) / 1000000 + 1));
            continue;
        }
        // The thread waits on the device, or on something else that does not return: tones go
        // elsewhere now; the thread gets the card back, as after a loss, once it answers again.
        qWarning().noquote() << "The sound card" << m_deviceName << "stopped playing tones: its output thread has not"
                             << "answered for" << waitedNs / 1000000 << "ms";
        m_givenUp = true;
        // With m_playing false, the next round waits with no deadline until setPlaying(true).
        m_playing = false;
        if (m_observer)
            m_observer(false);
    }
}

void SoundCardStatus::stopWatching()
{
    QMutexLocker locker(&m_mutex);
    m_watching = false;
    m_changed.wakeAll();
}

} // namespace Vl::Tavix3::UI
