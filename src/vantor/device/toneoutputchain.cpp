#include "device/toneoutputchain.h"

#include <QDebug>
#include <QMutexLocker>

#include <chrono>

namespace Vl::Tavix3::UI {

ToneOutputChain::ToneOutputChain(std::shared_ptr<ToneSink> preferred, FallbackOpener openFallback)
    : m_preferred(std::move(preferred))
    , m_openFallback(std::move(openFallback))
{
    // The destructor takes the observer back before the chain goes, waiting for a call under way.
    m_preferred->setAudibilityObserver([this](bool audible) { preferredChanged(audible); });
    // A sound card still opening (its sound server has not answered yet) plays nothing yet.
    if (!m_preferred->isAudible())
        preferredChanged(false);
}

ToneOutputChain::~ToneOutputChain()
{
    m_preferred->setAudibilityObserver(nullptr);
    std::shared_ptr<ToneSink> standIn;
    {
        QMutexLocker locker(&m_mutex);
        standIn = m_fallback.sink;
    }
    if (standIn)
        standIn->setAudibilityObserver(nullptr);
}

std::shared_ptr<ToneSink> ToneOutputChain::current() const
{
    QMutexLocker locker(&m_mutex);
    return m_fallback.sink ? m_fallback.sink : m_preferred;
}

void ToneOutputChain::start(uint frequencyHz, uint durationMs)
{
    {
        QMutexLocker locker(&m_mutex);
        m_lastFrequencyHz = frequencyHz;
        m_lastDurationMs = durationMs;
        m_lastStart = std::chrono::steady_clock::now();
    }
    current()->start(frequencyHz, durationMs);
}

void ToneOutputChain::play(uint frequencyHz, uint durationMs) { current()->play(frequencyHz, durationMs); }

void ToneOutputChain::setAudibilityObserver(AudibilityObserver observer)
{
    QMutexLocker locker(&m_mutex);
    m_observer = std::move(observer);
}

// The next output stands in: audible when tones were meant to be heard there (not the log) and it
// takes them now.
bool ToneOutputChain::fallbackAudible() const { return m_fallback.audible && m_fallback.sink->isAudible(); }

bool ToneOutputChain::isAudible() const
{
    QMutexLocker locker(&m_mutex);
    return m_fallback.sink ? fallbackAudible() : m_preferred->isAudible();
}

// The observer of the next output is set and taken back outside the chain's lock: that output tells
// its observer with a lock of its own held, and the chain's lock is taken within.
void ToneOutputChain::preferredChanged(bool audible)
{
    std::shared_ptr<ToneSink> opened;
    std::shared_ptr<ToneSink> released;
    {
        QMutexLocker locker(&m_mutex);
        if (!audible) {
            if (m_fallback.sink)
                return;
            m_fallback = m_openFallback();
            opened = m_fallback.sink;
            qWarning() << "Tones go to the next output until the sound card plays again";
            const qint64 elapsedMs
                = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_lastStart)
                      .count();
            if (m_lastDurationMs > 0 && elapsedMs < qint64(m_lastDurationMs))
                m_fallback.sink->start(m_lastFrequencyHz, uint(m_lastDurationMs - elapsedMs));
            if (!fallbackAudible() && m_observer)
                m_observer(false);
        } else {
            if (!m_fallback.sink)
                return;
            const bool wasAudible = fallbackAudible();
            released = m_fallback.sink;
            m_fallback = {};
            qInfo() << "Tones go to the sound card again";
            if (!wasAudible && m_observer)
                m_observer(true);
        }
    }
    if (opened) {
        const std::weak_ptr<ToneSink> standIn = opened;
        opened->setAudibilityObserver([this, standIn](bool nowAudible) { fallbackChanged(standIn, nowAudible); });
    }
    if (released)
        released->setAudibilityObserver(nullptr);
}

// The next output, standing in, stopped taking tones or takes them again (a PC speaker that went
// away): the chain is heard as it is.
void ToneOutputChain::fallbackChanged(const std::weak_ptr<ToneSink>& standIn, bool audible)
{
    QMutexLocker locker(&m_mutex);
    if (!m_fallback.sink || m_fallback.sink != standIn.lock() || !m_fallback.audible)
        return;
    if (m_observer)
        m_observer(audible);
}

} // namespace Vl::Tavix3::UI
