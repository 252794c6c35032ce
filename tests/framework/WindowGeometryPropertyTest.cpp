// The clock's window as its user sees it: random desks of one to three
// screens, and random runs of what the clock and its user do to the window
// (dragging the face or the corner, zooming, turning, the manager moving or
// sizing it, screens coming, going and changing), each driven through
// WindowGeometry the way the clock's handlers and the dispatcher drive it.
// After every gesture the window must still be found, whole, and where its
// user left it. Run by hand without RC_PARAMS, the property takes a fresh
// seed, which RapidCheck prints with a failing case.

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QSizeF>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "clock/FaceGeometry.h"
#include "framework/ui/detail/EchoFilter.h"
#include "framework/ui/detail/ScreenFit.h"
#include "framework/ui/detail/WindowGeometry.h"
#include "framework/values/Types.h"

namespace {

namespace detail = kivra::framework::detail;
using detail::ServerReport;
using detail::WindowGeometry;
using kivra::FaceGeometry;
using kivra::framework::ToInt32;

// What a person needs of the window on one screen, each way, to find it and
// take hold of it.
constexpr int kGrip = 16;

std::string Text(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.left()) + "," +
           std::to_string(r.top());
}

std::string Text(const QList<QRect>& screens) {
    std::string text;
    for (const QRect& s : screens) text += (text.empty() ? "{" : " + {") + Text(s) + "}";
    return text;
}

std::string Text(QPoint by) {
    return (by.x() < 0 ? "" : "+") + std::to_string(by.x()) + "," + (by.y() < 0 ? "" : "+") + std::to_string(by.y());
}

std::string Text(const std::vector<QPoint>& steps) {
    std::string text;
    for (QPoint by : steps) text += " " + Text(by);
    return text;
}

// A grip's worth of `window`, each way, lies on some screen; or all of a side
// narrower than `narrowest`, where a gesture began.
bool InReach(const QRect& window, const QList<QRect>& screens, QSize narrowest = QSize(kGrip, kGrip)) {
    const int keepX = std::min({kGrip, window.width(), narrowest.width()});
    const int keepY = std::min({kGrip, window.height(), narrowest.height()});
    return std::any_of(screens.begin(), screens.end(), [&](const QRect& s) {
        const QRect on = s.intersected(window);
        return !on.isEmpty() && on.width() >= keepX && on.height() >= keepY;
    });
}

// `window` moved the least way to keep a grip's worth of it on its screen.
QPoint KeptInReach(const QRect& window, const QList<QRect>& screens) {
    const QRect screen = detail::ScreenOf(detail::GeometryOf(window), screens);
    const int keepX = std::min(kGrip, window.width()), keepY = std::min(kGrip, window.height());
    return {std::clamp(window.left(), screen.left() + keepX - window.width(), screen.left() + screen.width() - keepX),
            std::clamp(window.top(), screen.top() + keepY - window.height(), screen.top() + screen.height() - keepY)};
}

long long AreaOf(const QRegion& region) {
    long long area = 0;
    for (const QRect& r : region) area += static_cast<long long>(r.width()) * r.height();
    return area;
}

QRegion RegionOf(const QList<QRect>& screens) {
    QRegion region;
    for (const QRect& s : screens) region += s;
    return region;
}

bool Overlaps(const QRect& screen, const QList<QRect>& others) {
    return std::any_of(others.begin(), others.end(), [&](const QRect& o) { return o.intersects(screen); });
}

// The face's box at `u` pixels per face unit.
QSizeF FaceBox(double u, int dir) {
    return FaceGeometry::IsHorizontal(dir) ? QSizeF(51.0 * u, 15.0 * u) : QSizeF(15.0 * u, 51.0 * u);
}

// `size` and `from` are one size scaled by two factors, each side rounded to
// a pixel.
bool IsScaled(QSize size, QSize from) {
    const double lo =
        std::max((size.width() - 0.5) / (from.width() + 0.5), (size.height() - 0.5) / (from.height() + 0.5));
    const double hi = std::min((size.width() + 0.5) / std::max(from.width() - 0.5, 0.5),
                               (size.height() + 0.5) / std::max(from.height() - 0.5, 0.5));
    return lo <= hi * (1.0 + 1e-9);
}

bool HoldsWholeFace(QSize size) {
    return (size.width() >= 51 && size.height() >= 15) || (size.width() >= 15 && size.height() >= 51);
}

bool Fits(QSize size, const QRect& screen) {
    return size.width() <= screen.width() && size.height() <= screen.height();
}

// The clock's window handlers over the unit, one dispatcher event at a time:
// the same formulas, the same order of sets, the sizes read back in between.
class Clock {
public:
    explicit Clock(const QList<QRect>& screens) : mGeometry(QRect(0, 0, 100, 100), screens) {}

    const QRect& Shown() const { return mGeometry.Shown(); }
    const QList<QRect>& Screens() const { return mGeometry.Screens(); }
    int Dir() const { return mDir; }
    // The size the handlers of the last event asked for, last set.
    QSize Asked() const { return mAsked; }
    // The last zoom step's own size, asked for and shown, before the clock
    // corrected its proportions.
    QSize StepAsked() const { return mStepAsked; }
    const QRect& Stepped() const { return mStepped; }

    // As the settings are read, then the first show.
    void Open(QPoint place, QSize size, int dir) {
        mDir = dir;
        mAsked = Shown().size();
        mGeometry.Place(place.x(), place.y());
        SetWidth(size.width());
        SetHeight(size.height());
        mGeometry.Open(QSize(510, 150), 15);
    }

    void Press() {
        Event(false, [] {});
    }
    void FaceStep(QPoint by) {
        Event(true, [&] {
            if (by.isNull()) return;
            const int left = Shown().left() + by.x(), top = Shown().top() + by.y();
            if (Shown().left() != left) mGeometry.Place(left, Shown().top());
            if (Shown().top() != top) mGeometry.Place(Shown().left(), top);
        });
    }
    void CornerStep(QPoint by) {
        Event(true, [&] {
            if (!by.isNull()) ResizeWindow(by.x(), by.y());
        });
    }
    void Release() {
        Event(false, [&] { CorrectRatio(); });
    }
    void Zoom(bool in) {
        Event(false, [&] {
            const double f = 1.1;
            const double factor = in ? f - 1.0 : 1.0 / f - 1.0;
            ResizeWindow(ToInt32(Shown().width() * factor), ToInt32(Shown().height() * factor));
            mStepAsked = mAsked;
            mStepped = Shown();
            CorrectRatio();
        });
    }
    void Rotate() {
        Event(false, [&] {
            mDir = (mDir + 1) % 4;
            const int w = Shown().width(), h = Shown().height();
            SetWidth(h);
            SetHeight(w);
        });
    }

    void ManagerMoves(QPoint place) { mGeometry.Moved(place, ServerReport::Change, false); }
    void ManagerSizes(QSize size) { mGeometry.Sized(size, ServerReport::Change, false); }
    void ScreensChange(const QList<QRect>& now) { mGeometry.ScreensChanged(now); }

private:
    template <typename Handler>
    void Event(bool dragging, Handler&& handler) {
        mAsked = Shown().size();
        mGeometry.BeginEvent(dragging);
        handler();
        mGeometry.EndEvent();
    }

    void ResizeWindow(int dx, int dy) {
        const bool horizontal = FaceGeometry::IsHorizontal(mDir);
        const double leastWidth = horizontal ? 51.0 : 15.0, leastHeight = horizontal ? 15.0 : 51.0;
        const int newW = Shown().width() + dx;
        const int newH = Shown().height() + dy;
        if (Shown().width() != newW) SetWidth(ToInt32(std::max(leastWidth, static_cast<double>(newW))));
        if (Shown().height() != newH) SetHeight(ToInt32(std::max(leastHeight, static_cast<double>(newH))));
    }

    void CorrectRatio() {
        const int w = Shown().width(), h = Shown().height();
        const double u = FaceGeometry::BaseUnit(w, h, mDir);
        if (!FaceGeometry::IsOffProportion(w, h, mDir)) return;
        const QSizeF box = FaceBox(u, mDir);
        SetWidth(ToInt32(box.width()));
        SetHeight(ToInt32(box.height()));
    }

    void SetWidth(int width) {
        mAsked.setWidth(width);
        mGeometry.Width(width);
    }
    void SetHeight(int height) {
        mAsked.setHeight(height);
        mGeometry.Height(height);
    }

    WindowGeometry mGeometry;
    int mDir = 0;
    QSize mAsked;
    QSize mStepAsked;
    QRect mStepped;
};

// Random picks; RapidCheck shrinks each towards the plainest case.

// A distance either way, shrinking towards none.
int Delta(int most) {
    const int size = *rc::gen::inRange(0, most + 1);
    return *rc::gen::element(1, -1) * size;
}

int Pick(int count) { return *rc::gen::inRange(0, count); }

QSize ScreenSize() {
    static const QSize kCommon[] = {{1920, 1080}, {2560, 1440}, {1366, 768}, {1280, 1024}, {3840, 2160},
                                    {1024, 768},  {640, 480},   {1440, 900}, {1080, 1920}};
    if (Pick(3) > 0) return kCommon[Pick(static_cast<int>(std::size(kCommon)))];
    return {*rc::gen::inRange(640, 3841), *rc::gen::inRange(480, 2161)};
}

// A screen of `size` beside one of `others`, touching it along a side with
// the starts or the ends lined up or anywhere it still meets it, or a gap
// away; overlapping none of them.
QRect PlaceScreen(QSize size, const QList<QRect>& others) {
    if (others.isEmpty()) {
        if (Pick(3) > 0) return {QPoint(0, 0), size};
        return {QPoint(Delta(4000), Delta(4000)), size};
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QRect& by = others[Pick(static_cast<int>(others.size()))];
        const int gap = Pick(4) == 0 ? *rc::gen::inRange(1, 3000) : 0;
        const int side = Pick(4);
        const bool beside = side < 2;
        const int length = beside ? size.height() : size.width();
        const int byStart = beside ? by.top() : by.left();
        const int byLength = beside ? by.height() : by.width();
        int along = byStart;
        switch (Pick(3)) {
            case 0:
                break;
            case 1:
                along = byStart + byLength - length;
                break;
            default:
                along = byStart + *rc::gen::inRange(1 - length, byLength);
                break;
        }
        QRect screen;
        switch (side) {
            case 0:
                screen = QRect(QPoint(by.left() + by.width() + gap, along), size);
                break;
            case 1:
                screen = QRect(QPoint(by.left() - gap - size.width(), along), size);
                break;
            case 2:
                screen = QRect(QPoint(along, by.top() + by.height() + gap), size);
                break;
            default:
                screen = QRect(QPoint(along, by.top() - gap - size.height()), size);
                break;
        }
        if (!Overlaps(screen, others)) return screen;
    }
    int right = 0;
    for (const QRect& o : others) right = std::max(right, o.left() + o.width());
    return {QPoint(right, 0), size};
}

QList<QRect> Desk() {
    QList<QRect> screens;
    for (int n = *rc::gen::inRange(1, 4); n > 0; --n) screens.append(PlaceScreen(ScreenSize(), screens));
    return screens;
}

// One run of gestures, each checked as it ends against what a person expects
// of the window; a failure shows the run so far.
class Run {
public:
    explicit Run(const QList<QRect>& screens) : mClock(screens) { mLog = "screens " + Text(screens) + "\n"; }

    void Open(QPoint place, QSize size, int dir) {
        mClock.Open(place, size, dir);
        Log("open " + Text(QRect(place, size)) + ", turned " + std::to_string(dir));
        const QRect now = Shown();
        ExpectInReach();
        Expect(now.width() >= 15 && now.height() >= 15, "a window too small to hold anything takes its design size");
        Expect(std::any_of(Screens().begin(), Screens().end(), [&](const QRect& s) { return s.contains(now); }),
               "at its first show the window is wholly on a screen");
        if (!FaceGeometry::IsOffProportion(size.width(), size.height(), dir) && HoldsWholeFace(size)) {
            // Cut or not, in the proportions asked for; the clock takes a
            // size within 5 % of its face's as it is, and rounding a cut side
            // may take one at that edge past it.
            Expect(HoldsWholeFace(now.size()), "the window is too small for the face");
            Expect(IsScaled(now.size(), size), "the size at open did not keep its proportions");
        }
        mTurn.reset();
    }

    void FaceDrag(const std::vector<QPoint>& steps) {
        const QRect before = Shown();
        const bool off = OffProportion();
        const bool whole = ShowsWholeFace();
        const bool growing = AllGrowing(steps);
        mClock.Press();
        QRect last = before;
        for (QPoint by : steps) {
            mClock.FaceStep(by);
            if (growing) ExpectNoSideSmaller(last, "a drag step by " + Text(by) + " made a side smaller");
            last = Shown();
        }
        mClock.Release();
        Log("face drag" + Text(steps));
        ExpectInReach();
        if (!off) ExpectNoSideSmaller(before, "a face drag made the window smaller");
        if (whole) ExpectWholeFace();
        if (mTurn && Shown().size() == before.size()) {
            mTurn->moved += Shown().topLeft() - before.topLeft();
        } else {
            mTurn.reset();
        }
    }

    void CornerDrag(const std::vector<QPoint>& steps) {
        const QRect before = Shown();
        const bool wasInReach = InReach(before, Screens());
        const bool off = OffProportion();
        const bool whole = ShowsWholeFace();
        const bool growing = AllGrowing(steps);
        mClock.Press();
        QRect last = before;
        for (QPoint by : steps) {
            mClock.CornerStep(by);
            Expect(Shown().topLeft() == before.topLeft(),
                   "a corner drag step by " + Text(by) + " moved the window to " + Text(Shown()));
            if (growing) ExpectNoSideSmaller(last, "a corner drag step by " + Text(by) + " made a side smaller");
            last = Shown();
        }
        mClock.Release();
        Log("corner drag" + Text(steps) + ", held at " + Text(last));
        // A corner drag never moves the window: one the manager left out of
        // reach stays so, and a side narrower than a grip that grows keeps
        // on the screen only what it had there.
        if (wasInReach) {
            Expect(InReach(Shown(), Screens(), before.size()), "the window is out of reach of every screen");
        }
        Expect(Shown().topLeft() == last.topLeft() || !InReach(QRect(last.topLeft(), Shown().size()), Screens()),
               "the release after a corner drag moved a window that was in reach where it was");
        if (!off && growing) {
            // The release may come back to the face's box, at least the one
            // it had before.
            const QSizeF box = FaceBox(FaceGeometry::BaseUnit(before.width(), before.height(), Dir()), Dir());
            Expect(Shown().width() >= box.width() - 1 && Shown().height() >= box.height() - 1,
                   "the release after an enlarging corner drag made the window smaller than its face was");
        }
        if (whole) ExpectWholeFace();
        mTurn.reset();
    }

    void Zoom(bool in) {
        const QRect before = Shown();
        const bool whole = ShowsWholeFace();
        mClock.Zoom(in);
        Log(in ? "zoom in" : "zoom out");
        ExpectInReach();
        // The step itself, before the clock mends its proportions.
        const QRect& step = mClock.Stepped();
        if (in) {
            ExpectCutOnlyWhatIsNew(before, QRect(before.topLeft(), mClock.StepAsked()), step);
            Expect(step.width() >= before.width() && step.height() >= before.height(),
                   "a zoom step in made a side smaller: " + Text(step) + " from " + Text(before));
        } else if (whole) {
            // The clock lifts a smaller window to its least size.
            Expect(step.width() <= before.width() && step.height() <= before.height(),
                   "a zoom step out made a side larger: " + Text(step) + " from " + Text(before));
        }
        // Then the clock's own rule, and nothing else, may cut it to the
        // face's box at its base unit.
        const QSizeF box = FaceBox(FaceGeometry::BaseUnit(step.width(), step.height(), Dir()), Dir());
        const QSize corrected = FaceGeometry::IsOffProportion(step.width(), step.height(), Dir())
                                    ? QSize(ToInt32(box.width()), ToInt32(box.height()))
                                    : step.size();
        Expect(Shown().size() == corrected, "the proportions mended to " + Text(Shown()) + ", not " +
                                                std::to_string(corrected.width()) + "x" +
                                                std::to_string(corrected.height()));
        if (whole) ExpectWholeFace();
        mTurn.reset();
    }

    void Rotate() {
        const QRect before = Shown();
        const bool whole = ShowsWholeFace();
        mClock.Rotate();
        Log("rotate");
        const QRect now = Shown();
        ExpectInReach();
        if (mTurn) {
            // A turn turned back; every two turns in a row are, so four give
            // back the start too.
            const QRect back = mTurn->before.translated(mTurn->moved);
            const QRect expected = InReach(back, Screens()) ? back : QRect(KeptInReach(back, Screens()), back.size());
            Expect(now == expected, "two turns gave " + Text(now) + " for " + Text(expected));
        } else {
            // A turn asks for the size the window stands for turned (the one
            // asked for before its screen cut it), and only its screen limits
            // it: a plain swap, or a size some screen holds.
            Expect(now.size() == before.size().transposed() ||
                       std::any_of(Screens().begin(), Screens().end(),
                                   [&](const QRect& s) { return Fits(now.size(), s); }),
                   "a turn showed a size that no screen holds");
            const bool cut = now.width() < before.height() || now.height() < before.width();
            if (cut) {
                const QRect screen = detail::ScreenOf(detail::GeometryOf(now), Screens());
                Expect(!Fits(now.size(), screen) || screen.contains(now),
                       "a turn cut to fit its screen is not wholly on it");
            }
        }
        if (whole) {
            // A turn keeps the proportions it turns, cut or not; rounding a
            // cut side may take a window at the edge of the clock's 5 % past it.
            Expect(HoldsWholeFace(now.size()), "the window is too small for the face");
            Expect(IsScaled(now.size(), before.size().transposed()), "a turn did not keep the face's proportions");
        }
        mTurn = Turn{before, {}};
    }

    // The manager has the last word: what it does is followed as it is,
    // also out of every screen's reach.
    void ManagerMoves(QPoint place) {
        mClock.ManagerMoves(place);
        Log("the manager moves it to " + std::to_string(place.x()) + "," + std::to_string(place.y()));
        Expect(Shown().topLeft() == place, "the manager's move was not followed");
        mTurn.reset();
    }

    void ManagerSizes(QSize size) {
        mClock.ManagerSizes(size);
        Log("the manager sizes it " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
        Expect(Shown().size() == size, "the manager's size was not followed");
        mTurn.reset();
    }

    void ScreensChange(const QList<QRect>& now, const std::string& what) {
        const QRect before = Shown();
        const QList<QRect> old = Screens();
        const bool wasInReach = InReach(before, old);
        mClock.ScreensChange(now);
        Log(what + ": screens " + Text(now));
        if (wasInReach) ExpectInReach();
        const QRegion seen = RegionOf(now);
        const bool hidesNothing = AreaOf(seen.intersected(before)) >= AreaOf(RegionOf(old).intersected(before)) &&
                                  std::all_of(old.begin(), old.end(), [&](const QRect& s) {
                                      return !s.intersects(before) || QRegion(s).subtracted(seen).isEmpty();
                                  });
        // A window no screen could ever hold comes back as at its first show
        // from any change; only a screen that shrank or went while the window
        // lay elsewhere, or a manager's resize, makes one (the manager's
        // resizes here stay within a screen).
        const auto holds = [&](const QRect& s) { return Fits(before.size(), s); };
        const bool someScreenHolds =
            std::any_of(old.begin(), old.end(), holds) || std::any_of(now.begin(), now.end(), holds);
        // A window shown by no screen (only the manager puts it there) comes
        // back from any change.
        const bool seenBefore = AreaOf(RegionOf(old).intersected(before)) > 0;
        if (hidesNothing && someScreenHolds && seenBefore) {
            Expect(Shown() == before, "a change of the screens that hid none of the window changed it");
        }
        if (Shown() != before) mTurn.reset();
    }

    const QRect& Shown() const { return mClock.Shown(); }
    const QList<QRect>& Screens() const { return mClock.Screens(); }

private:
    // What was shown before the last turn, and how far the window has been
    // dragged since.
    struct Turn {
        QRect before;
        QPoint moved;
    };

    int Dir() const { return mClock.Dir(); }
    bool OffProportion() const { return FaceGeometry::IsOffProportion(Shown().width(), Shown().height(), Dir()); }
    // What a gesture that ends keeps: the clock's own rule leaves alone a
    // size within 5 % of the face's proportions, and cannot mend one smaller
    // than a face at a pixel a unit (the least size that Open gives is 15 x 15).
    bool ShowsWholeFace() const { return !OffProportion() && HoldsWholeFace(Shown().size()); }

    static bool AllGrowing(const std::vector<QPoint>& steps) {
        return std::all_of(steps.begin(), steps.end(), [](QPoint by) { return by.x() >= 0 && by.y() >= 0; });
    }

    void Log(const std::string& step) {
        mLog += "  " + std::to_string(++mSteps) + ". " + step + " -> " + Text(Shown()) + "\n";
    }

    void Expect(bool ok, const std::string& what) {
        if (!ok) RC_FAIL(what + "\n" + mLog);
    }

    void ExpectInReach() { Expect(InReach(Shown(), Screens()), "the window is out of reach of every screen"); }

    void ExpectNoSideSmaller(const QRect& before, const std::string& what) {
        Expect(Shown().width() >= before.width() && Shown().height() >= before.height(),
               what + " (was " + Text(before) + ")");
    }

    // A new size is cut to its screen, or to what showed before where that is
    // larger; what showed before is never cut further.
    void ExpectCutOnlyWhatIsNew(const QRect& before, const QRect& asked, const QRect& shown) {
        const QRect screen = detail::ScreenOf(detail::GeometryOf(asked), Screens());
        Expect(shown.width() <= std::max(screen.width(), before.width()) &&
                   shown.height() <= std::max(screen.height(), before.height()),
               "asked for " + Text(asked) + ", shown larger than both its screen " + Text(screen) +
                   " and what showed before, " + Text(before));
    }

    void ExpectWholeFace() {
        Expect(!FaceGeometry::IsOffProportion(Shown().width(), Shown().height(), Dir()),
               "the window is off the face's proportions");
        Expect(HoldsWholeFace(Shown().size()), "the window is too small for the face");
    }

    Clock mClock;
    std::optional<Turn> mTurn;
    std::string mLog;
    int mSteps = 0;
};

std::vector<QPoint> DragSteps(bool growing) {
    std::vector<QPoint> steps(static_cast<std::size_t>(*rc::gen::inRange(1, 7)));
    const int most = Pick(4) == 0 ? 3000 : 300;
    for (QPoint& by : steps) {
        by = growing ? QPoint(*rc::gen::inRange(0, most + 1), *rc::gen::inRange(0, most + 1))
                     : QPoint(Delta(most), Delta(most));
    }
    return steps;
}

// A face drag that takes the window onto a screen, all of it or part, also
// one that cannot hold it.
std::vector<QPoint> DragOnto(const QRect& shown, const QList<QRect>& screens) {
    const QRect& s = screens[Pick(static_cast<int>(screens.size()))];
    const QPoint by = QPoint(s.left() + *rc::gen::inRange(-shown.width() / 2, s.width()),
                             s.top() + *rc::gen::inRange(-shown.height() / 2, s.height())) -
                      shown.topLeft();
    const int n = *rc::gen::inRange(1, 4);
    std::vector<QPoint> steps;
    for (int i = 0; i < n; ++i) {
        steps.emplace_back(by.x() * (i + 1) / n - by.x() * i / n, by.y() * (i + 1) / n - by.y() * i / n);
    }
    return steps;
}

RC_GTEST_PROP(WindowGeometryProperty, TheClocksWindowStaysFoundWholeAndWhereItsUserLeftIt, ()) {
    Run run(Desk());

    const int dir = Pick(4);
    QSize size;
    if (Pick(4) > 0) {
        const int along = *rc::gen::inRange(51, 6001);
        const int across = ToInt32(along * 15.0 / 51.0);
        size = FaceGeometry::IsHorizontal(dir) ? QSize(along, across) : QSize(across, along);
    } else {
        size = QSize(*rc::gen::inRange(51, 6001), *rc::gen::inRange(51, 6001));
    }
    QPoint place(Delta(12000), Delta(12000));
    if (Pick(3) > 0) {
        const QRect& s = run.Screens()[Pick(static_cast<int>(run.Screens().size()))];
        place = QPoint(s.left() + *rc::gen::inRange(-200, s.width()), s.top() + *rc::gen::inRange(-200, s.height()));
    }
    run.Open(place, size, dir);

    enum { kFaceDrag, kCornerDrag, kZoomIn, kZoomOut, kRotate, kMove, kSize, kAdd, kRemove, kChange };
    for (int n = *rc::gen::inRange(1, 31); n > 0; --n) {
        const QList<QRect> screens = run.Screens();
        switch (*rc::gen::weightedElement<int>({{4, kFaceDrag},
                                                {3, kCornerDrag},
                                                {2, kZoomIn},
                                                {2, kZoomOut},
                                                {6, kRotate},
                                                {1, kMove},
                                                {1, kSize},
                                                {1, kAdd},
                                                {1, kRemove},
                                                {1, kChange}})) {
            case kFaceDrag:
                run.FaceDrag(Pick(2) == 0 ? DragOnto(run.Shown(), screens) : DragSteps(false));
                break;
            case kCornerDrag:
                run.CornerDrag(DragSteps(Pick(2) == 0));
                break;
            case kZoomIn:
                run.Zoom(true);
                break;
            case kZoomOut:
                run.Zoom(false);
                break;
            case kRotate:
                run.Rotate();
                break;
            case kMove:
                run.ManagerMoves(Pick(2) == 0 ? run.Shown().topLeft() + QPoint(Delta(400), Delta(400))
                                              : QPoint(Delta(10000), Delta(10000)));
                break;
            case kSize: {
                // Within the clock's least size and some screen's.
                const QRect& s = screens[Pick(static_cast<int>(screens.size()))];
                run.ManagerSizes({*rc::gen::inRange(51, s.width() + 1), *rc::gen::inRange(15, s.height() + 1)});
                break;
            }
            case kAdd:
                if (screens.size() < 4) {
                    run.ScreensChange(screens + QList<QRect>{PlaceScreen(ScreenSize(), screens)}, "a screen added");
                }
                break;
            case kRemove:
                if (screens.size() > 1) {
                    QList<QRect> now = screens;
                    now.removeAt(Pick(static_cast<int>(now.size())));
                    run.ScreensChange(now, "a screen removed");
                }
                break;
            default: {
                QList<QRect> now = screens;
                const int i = Pick(static_cast<int>(now.size()));
                const QRect old = now.takeAt(i);
                QRect changed;
                switch (Pick(3)) {
                    case 0:
                        // Another resolution, the same top-left corner.
                        changed = QRect(old.topLeft(), ScreenSize());
                        if (Overlaps(changed, now)) changed = PlaceScreen(changed.size(), now);
                        break;
                    case 1:
                        changed = PlaceScreen(old.size(), now);
                        break;
                    default:
                        changed = PlaceScreen(ScreenSize(), now);
                        break;
                }
                now.insert(i, changed);
                run.ScreensChange(now, "a screen changed");
                break;
            }
        }
    }
}

// Runs worked out by hand on common desks, each step's result pinned down
// where it is plain what a person expects.
TEST(WindowGeometryProperty, HeldTurnedAndZoomedWindowsStayWhereTheyWere) {
    // The manager's acts take `by` for the place or size it gives; MoveScreen
    // moves `screen` by `by`.
    enum class Act {
        Press,
        CornerStep,
        Release,
        FaceDrag,
        CornerDrag,
        ZoomIn,
        Rotate,
        AddScreen,
        RemoveScreen,
        MoveScreen,
        ManagerMoves,
        ManagerSizes
    };
    struct Step {
        Act act;
        QPoint by;
        QRect screen;
        // What shows after the step, where it is pinned down.
        std::optional<QRect> shown;
    };
    struct Case {
        std::string name;
        QList<QRect> screens;
        QRect open;
        std::vector<Step> steps;
        // What shows at open, where it is not what was asked for.
        std::optional<QRect> opened = {};
    };
    std::vector<Case> cases;

    // Dragged from the large screen to a place held mostly by the small one,
    // which cannot hold it.
    struct Desk {
        const char* name;
        QList<QRect> screens;
        QRect open;
        QPoint drag;
        QRect spare;
    } desks[] = {
        {"small screen on the right",
         {{0, 0, 2560, 1440}, {2560, 0, 1366, 768}},
         {100, 100, 1500, 441},
         {2100, 0},
         {3000, 1000, 100, 100}},
        {"small screen on the left",
         {{0, 0, 1366, 768}, {1366, 0, 2560, 1440}},
         {1500, 100, 1500, 441},
         {-1274, 0},
         {826, 1000, 100, 100}},
    };
    for (const Desk& desk : desks) {
        const QRect held = desk.open.translated(desk.drag);
        const Step toHeld{Act::FaceDrag, desk.drag, {}, held};
        const std::string on = std::string(", ") + desk.name;
        cases.push_back({"a zoom step in keeps a held window" + on,
                         desk.screens,
                         desk.open,
                         {toHeld, {Act::ZoomIn, {}, {}, held}}});
        cases.push_back({"a corner drag down grows a held window while held, and the release gives it back" + on,
                         desk.screens,
                         desk.open,
                         {toHeld,
                          {Act::Press, {}, {}, held},
                          {Act::CornerStep, {0, 40}, {}, held.adjusted(0, 0, 0, 40)},
                          {Act::Release, {}, {}, held}}});
        cases.push_back({"a screen added apart from the window and removed" + on,
                         desk.screens,
                         desk.open,
                         {toHeld, {Act::AddScreen, {}, desk.spare, held}, {Act::RemoveScreen, {}, desk.spare, held}}});
        cases.push_back({"four turns of a held window" + on,
                         desk.screens,
                         desk.open,
                         {toHeld,
                          {Act::Rotate, {}, {}, {}},
                          {Act::Rotate, {}, {}, held},
                          {Act::Rotate, {}, {}, {}},
                          {Act::Rotate, {}, {}, held}}});
    }
    cases.push_back({"a turn cut to its screen, dragged, and turned back",
                     {{0, 0, 2560, 1440}},
                     {30, 100, 2500, 735},
                     {{Act::Rotate, {}, {}, {}},
                      {Act::FaceDrag, {10, 0}, {}, {}},
                      {Act::Rotate, {}, {}, QRect(40, 100, 2500, 735)}}});

    // Found by the property above, each once a fault.
    const QRect vga(0, 0, 640, 480), fullHd(0, 0, 1920, 1080);
    cases.push_back({"a turn measured against the screen the window shows on, not the one it was asked for on",
                     {vga, {-640, 0, 640, 481}},
                     {-95, 0, 641, 189},
                     {{Act::Rotate, {}, {}, QRect(0, 0, 142, 480)}},
                     QRect(0, 0, 640, 189)});
    cases.push_back({"a window cut hard turns as a turned face, not as a box",
                     {vga},
                     {0, 0, 2175, 640},
                     {{Act::Rotate, {}, {}, QRect(0, 0, 141, 480)}, {Act::Rotate, {}, {}, QRect(0, 0, 640, 188)}},
                     QRect(0, 0, 640, 188)});
    cases.push_back({"a turn is limited by its screen alone, not by the height it shows turned the other way",
                     {{0, 0, 1280, 1024}, {0, 1024, 2161, 480}},
                     {0, 545, 510, 150},
                     {{Act::ManagerSizes, {1634, 481}, {}, QRect(0, 545, 1634, 481)},
                      {Act::Rotate, {}, {}, QRect(0, 1024, 141, 480)}}});
    cases.push_back({"in reach of any screen, a corner drag's release leaves the window where it is",
                     {fullHd, {0, -1080, 640, 1080}},
                     {100, 100, 56, 17},
                     {{Act::FaceDrag, {522, -175}, {}, QRect(622, -75, 56, 17)},
                      {Act::CornerDrag, {215, 67}, {}, QRect(622, -75, 271, 80)}}});
    cases.push_back({"a screen the window is not on goes, and a window only the other screens hold stays",
                     {fullHd, {1920, 0, 1080, 1920}},
                     {100, 100, 510, 150},
                     {{Act::ManagerSizes, {510, 1200}, {}, QRect(100, 100, 510, 1200)},
                      {Act::RemoveScreen, {}, {1920, 0, 1080, 1920}, QRect(100, 100, 510, 1200)}}});
    cases.push_back({"a screen that moves out from under the window's grip brings it back",
                     {fullHd},
                     {100, 100, 510, 150},
                     {{Act::FaceDrag, {-580, -234}, {}, QRect(-480, -134, 510, 150)},
                      {Act::MoveScreen, {15, -16}, fullHd, QRect(15, -16, 510, 150)}}});
    cases.push_back({"at open, wholly on a screen, also where the nearest screens tie",
                     {{0, 0, 640, 1128}, {0, -768, 1366, 768}, {640, 0, 1920, 1080}},
                     {-51, -427, 51, 852},
                     {},
                     QRect(0, -768, 46, 768)});

    for (const Case& c : cases) {
        Clock clock(c.screens);
        clock.Open(c.open.topLeft(), c.open.size(), 0);
        ASSERT_EQ(clock.Shown(), c.opened.value_or(c.open)) << c.name;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            switch (step.act) {
                case Act::Press:
                    clock.Press();
                    break;
                case Act::CornerStep:
                    clock.CornerStep(step.by);
                    break;
                case Act::Release:
                    clock.Release();
                    break;
                case Act::FaceDrag:
                    clock.Press();
                    clock.FaceStep(step.by);
                    clock.Release();
                    break;
                case Act::ZoomIn:
                    clock.Zoom(true);
                    break;
                case Act::Rotate:
                    clock.Rotate();
                    break;
                case Act::AddScreen:
                    clock.ScreensChange(clock.Screens() + QList<QRect>{step.screen});
                    break;
                case Act::RemoveScreen: {
                    QList<QRect> now = clock.Screens();
                    now.removeAll(step.screen);
                    clock.ScreensChange(now);
                    break;
                }
                case Act::MoveScreen: {
                    QList<QRect> now = clock.Screens();
                    std::replace(now.begin(), now.end(), step.screen, step.screen.translated(step.by));
                    clock.ScreensChange(now);
                    break;
                }
                case Act::CornerDrag:
                    clock.Press();
                    clock.CornerStep(step.by);
                    clock.Release();
                    break;
                case Act::ManagerMoves:
                    clock.ManagerMoves(step.by);
                    break;
                case Act::ManagerSizes:
                    clock.ManagerSizes(QSize(step.by.x(), step.by.y()));
                    break;
            }
            if (step.shown) {
                EXPECT_EQ(clock.Shown(), *step.shown) << c.name << ", step " << i + 1;
            }
        }
    }
}

}  // namespace
