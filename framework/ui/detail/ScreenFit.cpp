#include "framework/ui/detail/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace kivra::framework::detail {

namespace {

// This much of a window stays on its screen, so that it can be found.
constexpr long long kGrip = 16;

int Clamp(long long v, long long lo, long long hi) { return static_cast<int>(std::clamp(v, lo, std::max(lo, hi))); }

long long CommonArea(const Geometry& a, const QRect& b) {
    const long long w = std::min(a.left + a.width, static_cast<long long>(b.left()) + b.width()) -
                        std::max(a.left, static_cast<long long>(b.left()));
    const long long h = std::min(a.top + a.height, static_cast<long long>(b.top()) + b.height()) -
                        std::max(a.top, static_cast<long long>(b.top()));
    return w > 0 && h > 0 ? w * h : 0;
}

// The gap between two rectangles, squared; 0 when they touch or overlap.
double GapSquared(const Geometry& a, const QRect& b) {
    const long long right = static_cast<long long>(b.left()) + b.width();
    const long long bottom = static_cast<long long>(b.top()) + b.height();
    const double dx = static_cast<double>(std::max({0LL, b.left() - (a.left + a.width), a.left - right}));
    const double dy = static_cast<double>(std::max({0LL, b.top() - (a.top + a.height), a.top - bottom}));
    return dx * dx + dy * dy;
}

// `window`'s place kept a grip's worth on `screen`.
QPoint InReachOf(const Geometry& window, const QRect& screen) {
    const long long width = std::max(window.width, 1LL), height = std::max(window.height, 1LL);
    const long long keepX = std::min(width, kGrip), keepY = std::min(height, kGrip);
    const long long right = static_cast<long long>(screen.left()) + screen.width();
    const long long bottom = static_cast<long long>(screen.top()) + screen.height();
    return QPoint(Clamp(window.left, screen.left() - width + keepX, right - keepX),
                  Clamp(window.top, screen.top() - height + keepY, bottom - keepY));
}

}  // namespace

Geometry GeometryOf(const QRect& rect) { return {rect.left(), rect.top(), rect.width(), rect.height()}; }

QList<QRect> Screens() {
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens()) screens.append(screen->geometry());
    return screens;
}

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

QRect Fit(const Geometry& asked, QSize largest, const QList<QRect>& screens) {
    const long long width = std::max(asked.width, 1LL), height = std::max(asked.height, 1LL);
    const QRect screen = ScreenOf({asked.left, asked.top, width, height}, screens);
    const QSize box = largest.boundedTo(screen.size());
    if (width <= box.width() && height <= box.height()) {
        return QRect(InReachOf({asked.left, asked.top, width, height}, screen),
                     QSize(static_cast<int>(width), static_cast<int>(height)));
    }
    // The side that is furthest over comes to the screen's, the other keeps the proportion.
    const double f = std::min(static_cast<double>(box.width()) / static_cast<double>(width),
                              static_cast<double>(box.height()) / static_cast<double>(height));
    const QSize size(Clamp(std::llround(static_cast<double>(width) * f), 1, box.width()),
                     Clamp(std::llround(static_cast<double>(height) * f), 1, box.height()));
    return QRect(WhollyOn({asked.left, asked.top, size.width(), size.height()}, screen), size);
}

QPoint InReach(const Geometry& window, const QList<QRect>& screens) {
    return InReachOf(window, ScreenOf(window, screens));
}

QSize DragSize(const QRect& shown, long long width, long long height, QSize largest, const QList<QRect>& screens) {
    const QRect screen = ScreenOf(GeometryOf(shown), screens);
    auto side = [](long long asked, int now, int screenSide, int most) {
        if (asked <= now) return Clamp(asked, 1, now);
        return Clamp(asked, now, std::max(now, std::min(screenSide, most)));
    };
    return QSize(side(width, shown.width(), screen.width(), largest.width()),
                 side(height, shown.height(), screen.height(), largest.height()));
}

QPoint WhollyOn(const Geometry& window, const QRect& screen) {
    const long long right = static_cast<long long>(screen.left()) + screen.width();
    const long long bottom = static_cast<long long>(screen.top()) + screen.height();
    return QPoint(Clamp(window.left, screen.left(), right - window.width),
                  Clamp(window.top, screen.top(), bottom - window.height));
}

}  // namespace kivra::framework::detail
