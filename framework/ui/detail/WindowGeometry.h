#pragma once

// Framework-internal: a window's place and size, decided in one place and
// free of widgets. The screens, the program's requests, the user's gestures
// (as the handlers that they reach set sizes and places) and the window
// manager's reports go in; what to show comes out. Window connects it to Qt.
//
// The rules, as a person sees them:
// - Never lost: a grip's worth of the window, each way, stays on some screen.
//   Only the window manager, whose word is final, can put it elsewhere.
// - Only what is new is cut: a size the program asks for is limited, in
//   proportion, to its screen, or to the size shown now where that is
//   larger, and a window cut to fit its screen is moved the least way onto
//   it. Before the first show, and for a turn, whose size lies the other
//   way, the screen alone is the limit.
// - Held, not cut: a window moved so that its screen cannot hold it keeps
//   its size until the program asks for a smaller one, the user drags its
//   corner inward, its screen shrinks or goes, or the manager changes it.
// - A corner drag never moves the window; a side that grows stops at its
//   screen's size, or where it already is past that.
// - A turn (the shown size asked for with its sides swapped) turned back
//   gives back exactly what was shown before it; moved in between, it comes
//   back moved as far.
// - A change of the screens that hides none of the window, shrinks or
//   removes no screen it is on and leaves it in reach changes nothing.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

#include "framework/ui/detail/EchoFilter.h"
#include "framework/ui/detail/ScreenFit.h"

namespace kivra::framework::detail {

class WindowGeometry {
public:
    WindowGeometry(const QRect& shown, const QList<QRect>& screens);

    // The window's place and size as shown (its client area).
    const QRect& Shown() const { return mShown; }
    const QList<QRect>& Screens() const { return mScreens; }
    bool Opened() const { return mOpened; }

    // The largest size the window may take (MaxWidth, MaxHeight).
    void Largest(QSize largest) { mLargest = largest; }

    // One handler of the program's runs: the sides it sets are one request,
    // and a width never waits for its height past its end. While the mouse
    // drags, the sizes set are the user's corner drag.
    void BeginEvent(bool dragging);
    void EndEvent();

    // The program's requests. A width and the height set after it are one
    // request; until the height comes the width shows on its own.
    void Place(long long left, long long top);
    void Width(long long width);
    void Height(long long height);
    // The window shows for the first time: one too small to hold anything
    // takes `design`, and one that no screen shows whole is moved wholly onto
    // its screen, as a place and size from an old or edited settings file.
    void Open(QSize design, int least);

    // The server reports a place or size; see EchoFilter for what the report
    // is. Returns whether what is shown changed.
    bool Moved(QPoint place, ServerReport report, bool waiting);
    bool Sized(QSize size, ServerReport report, bool waiting);

    // The screens the window last saw, replaced without a look at the window.
    void SeenScreens(const QList<QRect>& screens) { mScreens = screens; }
    // The screens are now these. A window that the change hid, wholly or in
    // part, or put out of reach, or that is now too large for its screen
    // because that one shrank or went (or that no screen, then or now,
    // holds), comes back as at its first show; anything else stays as it is.
    // Returns whether it came back.
    bool ScreensChanged(const QList<QRect>& now);

private:
    // What a turn turned back gives back: what was shown before it, and what
    // it stood for, while what the turn showed is still shown, maybe moved.
    struct Turn {
        QRect before;
        Geometry beforeAsked;
        QRect after;
    };
    // A width waiting for its height, with what was shown before it.
    struct Pair {
        long long width;
        QRect shownBefore;
        Geometry askedBefore;
        std::optional<Turn> turnBefore;
    };

    // Shows `asked` as the program asked for it, seen against what shows now.
    QRect Fitted(const Geometry& asked, const QRect& showing) const;
    // Moves what is shown, and what it stands for with it.
    void MoveTo(QPoint place);
    void DragTo(long long width, long long height);
    void ComeIntoView();
    bool Report(const QRect& reported, ServerReport report, bool waiting);
    void ManagerHasTheLastWord();

    QList<QRect> mScreens;
    QRect mShown;
    QSize mLargest{32000, 32000};
    bool mOpened = false;
    QSize mDesign;
    int mLeast = 0;
    // The request that what is shown answers, as the program made it: a cut
    // window turned asks for this turned, not for what its screen let show.
    Geometry mAsked;
    std::optional<Turn> mTurn;
    std::optional<Pair> mPair;
    bool mDragging = false;
    // What was asked before a manager's change made while a request of the
    // program's was on its way; its answer brings it back.
    struct Asked {
        Geometry asked;
        std::optional<Turn> turn;
    };
    std::optional<Asked> mBeforeManager;
};

}  // namespace kivra::framework::detail
