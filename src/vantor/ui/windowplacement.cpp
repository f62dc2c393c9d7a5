#include "ui/windowplacement.h"

#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace Vl::Tavix3::UI {

namespace {

// The size, made smaller with its shape kept where it is larger than the room.
QSize fitted(const QSize& wanted, const QSize& room)
{
    if (wanted.width() <= room.width() && wanted.height() <= room.height())
        return wanted;
    const double scale = std::min(double(room.width()) / wanted.width(), double(room.height()) / wanted.height());
    return QSize(std::max(1, int(wanted.width() * scale)), std::max(1, int(wanted.height() * scale)));
}

// A position along one side from first to last for a length, as near as may be to the one wanted.
int clamped(int wanted, int first, int last, int length)
{
    return std::max(first, std::min(wanted, last - length + 1));
}

// The second window beside the main window where it is, inside room (the screen's free area less a
// title bar at the top); none when it has no room on any side.
std::optional<QRect> besideWhereItIs(const QRect& room, const QRect& main, const QSize& size)
{
    const int y = clamped(main.top(), room.top(), room.bottom(), size.height());
    const int x = clamped(main.center().x() - size.width() / 2, room.left(), room.right(), size.width());
    const QRect candidates[] = {
        QRect(QPoint(main.right() + 1 + WindowPlacement::kGapBeside, y), size),
        QRect(QPoint(main.left() - WindowPlacement::kGapBeside - size.width(), y), size),
        QRect(QPoint(x, main.bottom() + 1 + WindowPlacement::kGapAbove), size),
        QRect(QPoint(x, main.top() - WindowPlacement::kGapAbove - size.height()), size),
    };
    for (const QRect& candidate : candidates) {
        if (room.contains(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace

WindowPlacement::Layout WindowPlacement::beside(const QRect& available, const QRect& main, const QSize& wanted)
{
    // Room for the title bar above a window.
    const QRect room = available.adjusted(0, kGapAbove, 0, 0);
    const QSize size = fitted(wanted, room.size());
    if (available.contains(main)) {
        if (const std::optional<QRect> second = besideWhereItIs(room, main, size))
            return { main, *second };
    }
    // Side by side, the pair in the middle of the screen.
    if (main.width() + kGapBeside + size.width() <= room.width() && std::max(main.height(), size.height()) <= room.height()) {
        const int left = room.left() + (room.width() - main.width() - kGapBeside - size.width()) / 2;
        const int top = room.top() + (room.height() - std::max(main.height(), size.height())) / 2;
        return { QRect(QPoint(left, top), main.size()), QRect(QPoint(left + main.width() + kGapBeside, top), size) };
    }
    // One above the other, the second made smaller still when the two are higher than the screen.
    const QSize below = fitted(size, QSize(room.width(), std::max(1, room.height() - main.height() - kGapAbove)));
    const int top = room.top() + std::max(0, (room.height() - main.height() - kGapAbove - below.height()) / 2);
    const QRect placedMain(QPoint(room.left() + (room.width() - main.width()) / 2, top), main.size());
    return { placedMain,
        QRect(QPoint(room.left() + (room.width() - below.width()) / 2, placedMain.bottom() + 1 + kGapAbove), below) };
}

QVariantMap WindowPlacement::besideWindow(QWindow* main, int width, int height) const
{
    if (!main)
        return {};
    const QRect available = main->screen() ? main->screen()->availableGeometry() : main->geometry();
    const Layout layout = beside(available, main->geometry(), QSize(width, height));
    return { { QStringLiteral("main"), layout.main }, { QStringLiteral("second"), layout.second } };
}

} // namespace Vl::Tavix3::UI
