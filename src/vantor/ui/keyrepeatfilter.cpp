#include "ui/keyrepeatfilter.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace Vl::Tavix3::UI {

namespace {

std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent& event, bool autoRepeat)
{
    auto copy = std::make_unique<QKeyEvent>(event.type(), event.key(), event.modifiers(), event.nativeScanCode(),
        event.nativeVirtualKey(), event.nativeModifiers(), event.text(), autoRepeat, event.count());
    copy->setTimestamp(event.timestamp());
    return copy;
}

// A key of a keyboard, as the platform reports it: with its scan code and a time stamp. The key
// events the program makes itself, and those of tests, have neither.
bool isFromKeyboard(const QKeyEvent& event)
{
    return event.nativeScanCode() != 0 && event.timestamp() != 0;
}

} // namespace

KeyRepeatFilter::KeyRepeatFilter(QObject* parent)
    : QObject(parent)
{
    m_pairingTimer.setSingleShot(true);
    m_pairingTimer.setInterval(kPairingMs);
    connect(&m_pairingTimer, &QTimer::timeout, this, &KeyRepeatFilter::releaseHeld);
}

KeyRepeatFilter::~KeyRepeatFilter() = default;

bool KeyRepeatFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A window hands its key events on to its items: only the window's own are looked at.
    if (event == m_delivering || !watched->isWindowType() || (type != QEvent::KeyPress && type != QEvent::KeyRelease))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (m_heldRelease) {
        if (type == QEvent::KeyPress && isRepeatOfHeld(watched, *key)) {
            m_pairingTimer.stop();
            const std::unique_ptr<QKeyEvent> release = std::move(m_heldRelease);
            deliver(watched, *release, true);
            deliver(watched, *key, true);
            return true;
        }
        // Another key, or the same one pressed anew: the release held back comes first.
        releaseHeld();
    }
    if (type == QEvent::KeyRelease && !key->isAutoRepeat() && isFromKeyboard(*key)) {
        m_heldTarget = watched;
        m_heldRelease = copyOf(*key, false);
        m_pairingTimer.start();
        return true;
    }
    return false;
}

bool KeyRepeatFilter::isRepeatOfHeld(QObject* watched, const QKeyEvent& press) const
{
    return watched == m_heldTarget && press.key() == m_heldRelease->key()
        && press.nativeScanCode() == m_heldRelease->nativeScanCode() && press.timestamp() == m_heldRelease->timestamp();
}

void KeyRepeatFilter::deliver(QObject* target, const QKeyEvent& event, bool autoRepeat)
{
    const std::unique_ptr<QKeyEvent> copy = copyOf(event, autoRepeat);
    // The event passes the filter as it goes on; one that the window's handling of it waits for
    // (a question asked in an event loop of its own) is filtered as any other.
    QEvent* const outer = m_delivering;
    m_delivering = copy.get();
    QCoreApplication::sendEvent(target, copy.get());
    m_delivering = outer;
}

void KeyRepeatFilter::releaseHeld()
{
    m_pairingTimer.stop();
    const std::unique_ptr<QKeyEvent> release = std::move(m_heldRelease);
    const QPointer<QObject> target = m_heldTarget;
    m_heldTarget.clear();
    // A window closed meanwhile has no one to tell.
    if (release && target)
        deliver(target, *release, false);
}

} // namespace Vl::Tavix3::UI
