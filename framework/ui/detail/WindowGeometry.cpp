#include "framework/ui/detail/WindowGeometry.h"

#include <QRegion>

#include <algorithm>
#include <utility>

namespace kivra::framework::detail {

namespace {

QRegion RegionOf(const QList<QRect>& screens) {
    QRegion region;
    for (const QRect& screen : screens) region += screen;
    return region;
}

long long AreaOf(const QRegion& region) {
    long long area = 0;
    for (const QRect& r : region) area += static_cast<long long>(r.width()) * r.height();
    return area;
}

}  // namespace

WindowGeometry::WindowGeometry(const QRect& shown, const QList<QRect>& screens)
    : mScreens(screens), mShown(shown), mAsked(GeometryOf(shown)) {}

void WindowGeometry::BeginEvent(bool dragging) {
    mPair.reset();
    mDragging = dragging;
}

void WindowGeometry::EndEvent() {
    mPair.reset();
    mDragging = false;
}

QRect WindowGeometry::Fitted(const Geometry& asked, const QRect& showing) const {
    return Fit(asked, mLargest, mScreens, mOpened ? showing.size() : QSize());
}

void WindowGeometry::MoveTo(QPoint place) {
    const QPoint by = place - mShown.topLeft();
    mShown.moveTo(place);
    mAsked.left += by.x();
    mAsked.top += by.y();
}

void WindowGeometry::Place(long long left, long long top) {
    // A move keeps the size, also where the screen it goes to cannot hold
    // it, and what a turn would give back moves with it.
    mPair.reset();
    mBeforeManager.reset();
    MoveTo(InReach({left, top, mShown.width(), mShown.height()}, mScreens));
}

void WindowGeometry::Width(long long width) {
    if (mDragging) {
        DragTo(width, mShown.height());
        return;
    }
    mBeforeManager.reset();
    mPair = Pair{width, mShown, mAsked, mTurn};
    // Until its height comes, the width shows on its own, only kept to the room.
    const QRect screen = ScreenOf({mShown.left(), mShown.top(), width, mShown.height()}, mScreens);
    const QSize room = Room(screen, mOpened ? mShown.size() : QSize(), mLargest);
    mAsked = {mShown.left(), mShown.top(), width, mShown.height()};
    mTurn.reset();
    mShown.setWidth(static_cast<int>(std::clamp<long long>(width, 1, room.width())));
}

void WindowGeometry::Height(long long height) {
    if (mDragging) {
        DragTo(mShown.width(), height);
        return;
    }
    mBeforeManager.reset();
    const auto pair = std::exchange(mPair, std::nullopt);
    const QRect before = pair ? pair->shownBefore : mShown;
    const Geometry askedBefore = pair ? pair->askedBefore : mAsked;
    const std::optional<Turn> turnBefore = pair ? pair->turnBefore : mTurn;
    const long long width = pair ? pair->width : mShown.width();

    const bool turn = width == before.height() && height == before.width() && width != height;
    if (turn && turnBefore && turnBefore->after.size() == before.size()) {
        // Turned back: what showed before the turn, moved as far as the
        // window has moved since.
        const QPoint by = before.topLeft() - turnBefore->after.topLeft();
        const QRect back = turnBefore->before.translated(by);
        mShown = QRect(InReach(GeometryOf(back), mScreens), back.size());
        mAsked = turnBefore->beforeAsked;
        mAsked.left += mShown.left() - turnBefore->before.left();
        mAsked.top += mShown.top() - turnBefore->before.top();
        mTurn = Turn{before, askedBefore, mShown};
        return;
    }
    if (turn) {
        // A turn asks for the size the window stands for turned, so that a
        // window its screen let show only cut turns back whole. Its screen
        // alone is the limit: the size shown now lies the other way.
        mAsked = {before.left(), before.top(), askedBefore.height, askedBefore.width};
        mShown = Fit(mAsked, mLargest, mScreens);
        mTurn = Turn{before, askedBefore, mShown};
        return;
    }
    mAsked = {before.left(), before.top(), width, height};
    mShown = Fitted(mAsked, before);
    mTurn.reset();
}

void WindowGeometry::DragTo(long long width, long long height) {
    mBeforeManager.reset();
    mShown.setSize(DragSize(mShown, width, height, mLargest, mScreens));
    // What the user does replaces what was asked.
    mAsked = GeometryOf(mShown);
    mTurn.reset();
}

void WindowGeometry::Open(QSize design, int least) {
    mDesign = design;
    mLeast = least;
    ComeIntoView();
    mOpened = true;
}

void WindowGeometry::ComeIntoView() {
    if (mShown.width() < mLeast || mShown.height() < mLeast) {
        mAsked = {mShown.left(), mShown.top(), mDesign.width(), mDesign.height()};
        mShown = Fit(mAsked, mLargest, mScreens);
    }
    for (const QRect& screen : mScreens) {
        if (screen.contains(mShown)) return;
    }
    // Kept in reach, the window may have come to hold most of a screen
    // smaller than the one it was fitted to.
    const Geometry at = GeometryOf(mShown);
    const QRect screen = ScreenOf(at, mScreens);
    if (mShown.width() <= screen.width() && mShown.height() <= screen.height()) {
        MoveTo(WhollyOn(at, screen));
    } else {
        mShown = Fit(at, mLargest, {screen});
    }
}

bool WindowGeometry::Moved(QPoint place, ServerReport report, bool waiting) {
    return Report(QRect(place, mShown.size()), report, waiting);
}

bool WindowGeometry::Sized(QSize size, ServerReport report, bool waiting) {
    return Report(QRect(mShown.topLeft(), size), report, waiting);
}

bool WindowGeometry::Report(const QRect& reported, ServerReport report, bool waiting) {
    // A window manager may change a window in passing (it keeps a new size
    // on the screen at the old place) and then carry out the program's
    // request after all: what the program asked for stays asked through
    // that, and the answers that follow tell where the window is. Without
    // such a change, the window already is where the program put it until
    // its last answer.
    if (report == ServerReport::Stale) return false;
    if (report == ServerReport::Answer && waiting && !mBeforeManager) return false;
    // Someone else's report of what is shown already tells nothing new; an
    // answer still brings back what was asked.
    if (report != ServerReport::Answer && reported == mShown) return false;
    mPair.reset();
    const bool changed = reported != mShown;
    mShown = reported;
    switch (report) {
        case ServerReport::Passing:
            if (!mBeforeManager) mBeforeManager = Asked{mAsked, mTurn};
            ManagerHasTheLastWord();
            break;
        case ServerReport::Answer:
            if (mBeforeManager) {
                mAsked = mBeforeManager->asked;
                mTurn = mBeforeManager->turn;
            }
            if (!waiting) mBeforeManager.reset();
            break;
        default:
            mBeforeManager.reset();
            ManagerHasTheLastWord();
            break;
    }
    return changed;
}

void WindowGeometry::ManagerHasTheLastWord() {
    mAsked = GeometryOf(mShown);
    mTurn.reset();
}

bool WindowGeometry::ScreensChanged(const QList<QRect>& now) {
    const QList<QRect> before = std::exchange(mScreens, now);
    if (!mOpened) return false;
    mPair.reset();
    const QRegion seen = RegionOf(now);
    const long long shownNow = AreaOf(seen.intersected(mShown));
    const bool hidden = shownNow == 0 || shownNow < AreaOf(RegionOf(before).intersected(mShown));
    bool screenLost = false;
    for (const QRect& screen : before) {
        if (screen.intersects(mShown) && !QRegion(screen).subtracted(seen).isEmpty()) screenLost = true;
    }
    auto holds = [&](const QRect& screen) {
        const QSize most = Room(screen, QSize(), mLargest);
        return mShown.width() <= most.width() && mShown.height() <= most.height();
    };
    const bool tooLarge = !holds(ScreenOf(GeometryOf(mShown), now));
    // Only a manager's resize makes a window that no screen, then or now, holds.
    const bool noScreenHolds =
        std::none_of(now.begin(), now.end(), holds) && std::none_of(before.begin(), before.end(), holds);
    const bool lostReach = IsInReach(mShown, before) && !IsInReach(mShown, now);
    if (!hidden && !lostReach && !(tooLarge && (screenLost || noScreenHolds))) return false;
    // Back as at the first show, from what shows now, which the window then
    // stands for as it does for a size read at open.
    mAsked = GeometryOf(mShown);
    mShown = Fit(mAsked, mLargest, mScreens);
    mTurn.reset();
    ComeIntoView();
    return true;
}

}  // namespace kivra::framework::detail
