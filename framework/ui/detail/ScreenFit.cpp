#include "framework/ui/detail/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace kivra::framework::detail {

namespace {

// This much of a window stays on its screen, each way, so that it can be found.
constexpr long long kGrip = 16;

// `v` kept within lo and hi; where hi is below lo, lo wins.
int ClampLowWins(long long v, long long lo, long long hi) {
    return static_cast<int>(std::clamp(v, lo, std::max(lo, hi)));
}

long long RightOf(const QRect& r) { return static_cast<long long>(r.left()) + r.width(); }
long long BottomOf(const QRect& r) { return static_cast<long long>(r.top()) + r.height(); }

// How far two spans overlap; 0 when they do not.
long long Overlap(long long aStart, long long aLength, long long bStart, long long bEnd) {
    return std::max(0LL, std::min(aStart + aLength, bEnd) - std::max(aStart, bStart));
}

long long CommonArea(const Geometry& a, const QRect& b) {
    return Overlap(a.left, a.width, b.left(), RightOf(b)) * Overlap(a.top, a.height, b.top(), BottomOf(b));
}

// The gap between two rectangles, squared; 0 when they touch or overlap.
double GapSquared(const Geometry& a, const QRect& b) {
    const double dx = static_cast<double>(std::max({0LL, b.left() - (a.left + a.width), a.left - RightOf(b)}));
    const double dy = static_cast<double>(std::max({0LL, b.top() - (a.top + a.height), a.top - BottomOf(b)}));
    return dx * dx + dy * dy;
}

// `window`'s place kept a grip's worth on `screen`.
QPoint InReachOf(const Geometry& window, const QRect& screen) {
    const long long width = std::max(window.width, 1LL), height = std::max(window.height, 1LL);
    const long long keepX = std::min(width, kGrip), keepY = std::min(height, kGrip);
    return QPoint(ClampLowWins(window.left, screen.left() - width + keepX, RightOf(screen) - keepX),
                  ClampLowWins(window.top, screen.top() - height + keepY, BottomOf(screen) - keepY));
}

}  // namespace

Geometry GeometryOf(const QRect& rect) { return {rect.left(), rect.top(), rect.width(), rect.height()}; }

QRect ScreenOf(const Geometry& window, const QList<QRect>& screens) {
    if (screens.isEmpty()) return QRect(0, 0, 1024, 768);
    // Measured as at least a pixel, so a window of no size is still somewhere.
    const Geometry at{window.left, window.top, std::max(window.width, 1LL), std::max(window.height, 1LL)};
    const QRect* best = &screens.front();
    long long bestArea = -1;
    for (const QRect& screen : screens) {
        const long long area = CommonArea(at, screen);
        if (area > bestArea) {
            bestArea = area;
            best = &screen;
        }
    }
    if (bestArea > 0) return *best;
    double nearest = -1;
    for (const QRect& screen : screens) {
        const double gap = GapSquared(at, screen);
        if (nearest < 0 || gap < nearest) {
            nearest = gap;
            best = &screen;
        }
    }
    return *best;
}

QSize Room(const QRect& screen, QSize showing, QSize largest) {
    return screen.size().expandedTo(showing).boundedTo(largest);
}

QRect Fit(const Geometry& asked, QSize largest, const QList<QRect>& screens, QSize showing) {
    const long long width = std::max(asked.width, 1LL), height = std::max(asked.height, 1LL);
    const Geometry at{asked.left, asked.top, width, height};
    const QRect screen = ScreenOf(at, screens);
    const QSize room = Room(screen, showing, largest);
    if (width <= room.width() && height <= room.height()) {
        return QRect(InReach(at, screens), QSize(static_cast<int>(width), static_cast<int>(height)));
    }
    // The side that is furthest over comes to the room's, the other keeps the
    // proportion; a window asked to grow never shows smaller than it does.
    const double f = std::min(static_cast<double>(room.width()) / static_cast<double>(width),
                              static_cast<double>(room.height()) / static_cast<double>(height));
    const bool growing = showing.isValid() && width >= showing.width() && height >= showing.height();
    auto side = [&](long long want, int shows, int most) {
        return ClampLowWins(std::llround(static_cast<double>(want) * f), growing ? std::min(shows, most) : 1, most);
    };
    const QSize size(side(width, showing.width(), room.width()), side(height, showing.height(), room.height()));
    const Geometry cut{asked.left, asked.top, size.width(), size.height()};
    const bool fitsScreen = size.width() <= screen.width() && size.height() <= screen.height();
    return QRect(fitsScreen ? WhollyOn(cut, screen) : InReach(cut, screens), size);
}

QPoint InReach(const Geometry& window, const QList<QRect>& screens) {
    for (const QRect& screen : screens) {
        const QPoint kept = InReachOf(window, screen);
        if (kept.x() == window.left && kept.y() == window.top) return kept;
    }
    return InReachOf(window, ScreenOf(window, screens));
}

bool IsInReach(const QRect& window, const QList<QRect>& screens) {
    return InReach(GeometryOf(window), screens) == window.topLeft();
}

QSize DragSize(const QRect& shown, long long width, long long height, QSize largest, const QList<QRect>& screens) {
    const QRect screen = ScreenOf(GeometryOf(shown), screens);
    // A window whose left or top edge lies before its screen's keeps its
    // grip on the screen as it shrinks.
    auto side = [](long long asked, int now, long long start, long long screenStart, int screenSide, int most) {
        if (asked > now) return ClampLowWins(asked, now, std::min(screenSide, most));
        const long long least = start < screenStart ? std::min<long long>(now, screenStart - start + kGrip) : 1;
        return ClampLowWins(asked, least, now);
    };
    return QSize(side(width, shown.width(), shown.left(), screen.left(), screen.width(), largest.width()),
                 side(height, shown.height(), shown.top(), screen.top(), screen.height(), largest.height()));
}

QPoint WhollyOn(const Geometry& window, const QRect& screen) {
    return QPoint(ClampLowWins(window.left, screen.left(), RightOf(screen) - window.width),
                  ClampLowWins(window.top, screen.top(), BottomOf(screen) - window.height));
}

}  // namespace kivra::framework::detail
