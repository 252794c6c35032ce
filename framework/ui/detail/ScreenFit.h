#pragma once

// Framework-internal: how a window's place and size meet the screens. A window
// is measured against the screen it is on, never against the bounding box of
// all screens, whose corners may lie where no screen shows.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace kivra::framework::detail {

// A place and size as asked for, in 64 bits: a request may lie far beyond any
// screen, or be many times larger than one.
struct Geometry {
    long long left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Geometry&) const = default;
};

Geometry GeometryOf(const QRect& rect);

// The screen a window is on: the one holding most of it, else the nearest;
// with no screen at all, a 1024 x 768 one at the origin.
QRect ScreenOf(const Geometry& window, const QList<QRect>& screens);

// The largest size a window asked for on `screen` may show at: the screen's,
// or what the window shows now (`showing`, invalid before it first shows)
// where that is larger, and never above `largest`.
QSize Room(const QRect& screen, QSize showing, QSize largest);

// What is shown of a window asked for at `asked`, seen against what it shows
// now. A size larger than its Room is cut to it in the same proportions (no
// side below what it asked for and shows now) and, where the cut size fits
// the screen, moved the least way to lie wholly on it; any other window
// keeps its size, and its place in reach.
QRect Fit(const Geometry& asked, QSize largest, const QList<QRect>& screens, QSize showing = QSize());

// `window`'s place, where a grip's worth of it, each way, lies on some
// screen; else moved the least way to keep that much on its screen, so that
// it can always be found.
QPoint InReach(const Geometry& window, const QList<QRect>& screens);
// Some screen holds a grip's worth of `window` each way.
bool IsInReach(const QRect& window, const QList<QRect>& screens);

// A size set while the mouse drags the window's corner: the window keeps its
// place, a side that grows stops at its screen's (or where it already is
// past that), and a side that shrinks follows, as far as keeps the window in
// reach.
QSize DragSize(const QRect& shown, long long width, long long height, QSize largest, const QList<QRect>& screens);

// `window`'s place moved the least way to lie wholly on `screen`; a window
// larger than the screen goes to its top-left corner.
QPoint WhollyOn(const Geometry& window, const QRect& screen);

}  // namespace kivra::framework::detail
