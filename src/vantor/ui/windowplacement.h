#pragma once

#include <QObject>
#include <QRect>
#include <QVariantMap>

class QWindow;

namespace Vl::Tavix3::UI {

// Where a second window opens beside the main window (the LED mirror window of the emulator): on
// the screen the main window is on and wholly inside it, never over the main window. It goes to
// the right of the main window, else to its left, below or above it; where none of these has room,
// the two windows are laid out together on the screen, side by side or one above the other, and
// a window larger than the screen allows is made smaller, keeping its shape. Geometries are those
// of the windows' contents; the gaps leave room for the frames the desktop draws round them.
class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    // The gap between two windows side by side, and between one and the title bar of the one below.
    static constexpr int kGapBeside = 10;
    static constexpr int kGapAbove = 40;

    struct Layout
    {
        QRect main;
        QRect second;
    };

    using QObject::QObject;

    // The layout on a screen whose free area is available, for the main window where it is and a
    // second window of the size wanted.
    static Layout beside(const QRect& available, const QRect& main, const QSize& wanted);

    // The same for the main window on its screen, as { "main": rect, "second": rect }.
    Q_INVOKABLE QVariantMap besideWindow(QWindow* main, int width, int height) const;
};

} // namespace Vl::Tavix3::UI
