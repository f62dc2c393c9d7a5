#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QKeyEvent;

namespace Vl::Tavix3::UI {

// Marks the repeats of a held key that the platform delivers unmarked, for the windows of the
// application it is installed on. A held key repeats as a release and a press with the same time
// stamp; the X11 platform marks them only when the press has already arrived as it reads the
// release, and otherwise a screen takes each repeat for the key let go and pressed again. A
// release is held back for a moment: when the press with its time stamp follows, both go on marked
// as a repeat; otherwise the release goes on as it came. Events without a scan code and a time
// stamp (made by the program itself or by a test) pass at once.
class KeyRepeatFilter : public QObject
{
    Q_OBJECT

public:
    // How long a release waits for the press of its repeat.
    static constexpr int kPairingMs = 50;

    explicit KeyRepeatFilter(QObject* parent = nullptr);
    ~KeyRepeatFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isRepeatOfHeld(QObject* watched, const QKeyEvent& press) const;
    void deliver(QObject* target, const QKeyEvent& event, bool autoRepeat);
    // The release held back goes on as it came.
    void releaseHeld();

    QPointer<QObject> m_heldTarget;
    std::unique_ptr<QKeyEvent> m_heldRelease;
    QTimer m_pairingTimer;
    // The event this filter is handing on, which passes it.
    QEvent* m_delivering = nullptr;
};

} // namespace Vl::Tavix3::UI
