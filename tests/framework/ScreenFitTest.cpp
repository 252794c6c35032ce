// How a window's place and size meet screens of different sizes, with the
// screens given: a large one and a small one beside it, as on a desk where a
// laptop sits next to a monitor.

#include <gtest/gtest.h>

#include <QList>
#include <QRect>

#include "framework/ui/detail/ScreenFit.h"

namespace {

namespace detail = kivra::framework::detail;
using detail::Geometry;

// Runs from the origin, so the large screen's right edge is x = 2560.
const QRect kBig(0, 0, 2560, 1440);
// Starts at the large screen's right edge with tops aligned, so right of x = 2560 and below y =
// 768 no screen shows.
const QRect kSmall(2560, 0, 1366, 768);
const QList<QRect> kDesk{kBig, kSmall};
// Far beyond either screen, so in these cases only the screen limits the size.
const QSize kNoLimit(32000, 32000);

// Ties go by distance once no screen overlaps: at y = 1000 the window is 40 px right of the large
// screen but 232 px below the small one, so the large one wins; at y = 800 the small one is 32 px
// away and wins.
TEST(ScreenFit, AWindowIsOnTheScreenHoldingMostOfItElseTheNearest) {
    struct Case {
        const char* name;
        Geometry window;
        QRect screen;
    } cases[] = {
        {"wholly on the small one", {2600, 100, 300, 100}, kSmall},
        {"mostly on the small one", {2500, 100, 300, 100}, kSmall},
        {"mostly on the large one", {2300, 100, 300, 100}, kBig},
        {"below the small one, where no screen shows: the large one is nearer", {2600, 1000, 300, 100}, kBig},
        {"just below the small one", {2600, 800, 300, 100}, kSmall},
        {"far left of both", {-9000, 500, 300, 100}, kBig},
        {"of no size", {2700, 50, 0, 0}, kSmall},
        {"larger than the desktop, mostly over the large one", {-10, -10, 100000, 100000}, kBig},
    };
    for (const auto& c : cases) EXPECT_EQ(detail::ScreenOf(c.window, kDesk), c.screen) << c.name;
    // An empty screen list still yields a 1024 x 768 screen at the origin.
    EXPECT_EQ(detail::ScreenOf({5, 5, 10, 10}, {}), QRect(0, 0, 1024, 768)) << "no screens at all";
}

// The cut keeps the ratio: 1530 x 450 on the 1366-wide screen gives 450 × 1366 / 1530 ≈ 401.8,
// rounded to 402. A window hanging off the right edge (3926) is pulled back to 3910, leaving 16 px
// on the screen.
TEST(ScreenFit, ASizeItsScreenCannotHoldIsCutInProportionAndPlacedWhollyOnIt) {
    struct Case {
        const char* name;
        Geometry asked;
        QSize largest;
        QRect shown;
    } cases[] = {
        {"fits: as asked", {2600, 100, 510, 150}, kNoLimit, {2600, 100, 510, 150}},
        {"fits, partly off the screen: kept in reach", {3920, 100, 510, 150}, kNoLimit, {3910, 100, 510, 150}},
        {"too wide for the small screen", {2600, 100, 1530, 450}, kNoLimit, {2560, 100, 1366, 402}},
        {"too high for the small screen", {2600, 100, 450, 1530}, kNoLimit, {2600, 0, 226, 768}},
        {"too large for both, mostly over the large one", {10, 40, 5100, 1500}, kNoLimit, {0, 40, 2560, 753}},
        {"above its largest size", {10, 40, 1000, 300}, QSize(500, 500), {10, 40, 500, 150}},
        {"far beyond every screen: the nearest", {100000, 100000, 100000, 30000}, kNoLimit, {2560, 358, 1366, 410}},
        {"of no size", {10, 40, 0, -5}, kNoLimit, {10, 40, 1, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(detail::Fit(c.asked, c.largest, kDesk), c.shown) << c.name;
}

TEST(ScreenFit, ACornerDragKeepsThePlaceAndNeverShrinksAGrowingSide) {
    struct Case {
        const char* name;
        QRect shown;
        // Asked sides are long long, so negative asks can be given as they are.
        long long width, height;
        QSize size;
    } cases[] = {
        {"grows within the screen", {-500, 100, 1250, 368}, 1400, 370, {1400, 370}},
        {"grows past the screen's width", {-500, 100, 1250, 368}, 3000, 370, {2560, 370}},
        {"already wider than its screen", {2600, 100, 1500, 400}, 1600, 402, {1500, 402}},
        {"shrinks", {10, 40, 510, 150}, 400, 100, {400, 100}},
        {"shrinks past nothing", {10, 40, 510, 150}, -20, 0, {1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(detail::DragSize(c.shown, c.width, c.height, kNoLimit, kDesk), c.size) << c.name;
    }
}

}  // namespace
