// The clock on a 2560 x 1440 screen beside a 1366 x 768 one, run with the
// small screen on either side: a window is measured against the screen it is
// on, never against the box around both, whose lower corner no screen shows.

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "clock/ClockTestFixture.h"
#include "clock/FaceGeometry.h"
#include "framework/ui/detail/WindowWidget.h"

namespace kivra {
namespace {

using framework::Int32ToVariant;
namespace testing = framework::testing;

class TwoScreens : public ClockTestFixture {
protected:
    void SetUp() override {
        ClockTestFixture::SetUp();
        const auto screens = QGuiApplication::screens();
        ASSERT_EQ(screens.size(), 2);
        for (QScreen* screen : screens) (screen->size().width() == 2560 ? big : small) = screen->geometry();
        ASSERT_EQ(big.size(), QSize(2560, 1440));
        ASSERT_EQ(small.size(), QSize(1366, 768));
    }

    void OpenAt(int left, int top, int width, int height) {
        WriteSettings({{"WinMain.Left", Int32ToVariant(left)},
                       {"WinMain.Top", Int32ToVariant(top)},
                       {"WinMain.Width", Int32ToVariant(width)},
                       {"WinMain.Height", Int32ToVariant(height)}});
        OpenClock();
    }
    QRect Frame() const { return QRect(win->Left(), win->Top(), win->Width(), win->Height()); }
    QRect Saved() {
        return QRect(std::stoi(Setting("WinMain.Left").value_or("0")), std::stoi(Setting("WinMain.Top").value_or("0")),
                     std::stoi(Setting("WinMain.Width").value_or("0")),
                     std::stoi(Setting("WinMain.Height").value_or("0")));
    }
    void Zoom(int steps) {
        testing::SetModifiers(testing::Modifiers{true, false, false});
        for (int step = 0; step < steps; ++step) testing::Wheel(*win, 10, 10, 0, -1);
        testing::SetModifiers(testing::Modifiers{});
    }
    // Where the two screens meet.
    int Seam() const { return std::max(big.left(), small.left()); }

    QRect big, small;
};

TEST_F(TwoScreens, ASavedSizeOpensOnTheScreenThatHoldsMostOfIt) {
    struct Case {
        const char* name;
        QRect saved, shown;
    } cases[] = {
        {"larger than either: cut to the large one", QRect(10, 40, 5100, 1500), QRect(big.left(), 40, 2560, 753)},
        {"larger than the small one it is on", QRect(small.left() + 100, 100, 1530, 450),
         QRect(small.left(), 100, 1366, 402)},
        {"fits the small one: where it was", QRect(small.left() + 100, 300, 510, 150),
         QRect(small.left() + 100, 300, 510, 150)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAt(c.saved.left(), c.saved.top(), c.saved.width(), c.saved.height());
        EXPECT_EQ(Frame(), c.shown);
        EXPECT_EQ(Square(0)->Width(), framework::ToInt32(3.0 * win->GetBaseUnit())) << "the face fills the window";
        Restart();
        EXPECT_EQ(Saved(), c.shown);
    }
}

TEST_F(TwoScreens, FourTurnsOnTheSmallScreenGiveBackSizeAndPlace) {
    const QRect start(small.left() + 10, 300, 1300, 382);
    OpenAt(start.left(), start.top(), start.width(), start.height());
    ASSERT_EQ(Frame(), start);
    for (int turn = 1; turn <= 4; ++turn) {
        ChooseFromContextMenu("Rotate");
        if (turn % 2) {
            // 382 x 1300 turned: the small screen holds it only cut, as a turned face.
            EXPECT_EQ(Frame(), QRect(start.left(), 0, 226, 768)) << turn;
            EXPECT_FALSE(FaceGeometry::IsOffProportion(win->Width(), win->Height(), 1)) << turn;
        } else {
            EXPECT_EQ(Frame(), start) << turn;
        }
    }
    Restart();
    EXPECT_EQ(Saved(), start);
    EXPECT_EQ(Setting("Rotation"), "0");
}

TEST_F(TwoScreens, ZoomStopsAtTheScreenTheClockIsOn) {
    struct Case {
        const char* name;
        QRect start;
        QRect screen;
    } cases[] = {
        {"the small screen", QRect(small.left() + 50, 200, 1000, 294), small},
        {"the large screen", QRect(big.left() + 50, 200, 1000, 294), big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAt(c.start.left(), c.start.top(), c.start.width(), c.start.height());
        Zoom(30);
        EXPECT_EQ(win->Width(), c.screen.width());
        EXPECT_TRUE(c.screen.contains(Frame())) << "wholly on its screen";
        EXPECT_FALSE(FaceGeometry::IsOffProportion(win->Width(), win->Height(), 0));
        Restart();
    }
}

// A third screen, 1920 x 1200 to the right of both, is unplugged with the
// clock on it: the clock comes back wholly onto the nearer of the two that
// stay, cut to it if that one cannot hold it.
TEST_F(TwoScreens, AClockOnAScreenThatIsUnpluggedComesBackOntoTheNearest) {
    const QRect third(3926, 0, 1920, 1200);
    const QRect nearest = big.right() > small.right() ? big : small;
    const QRect expected =
        nearest == small ? QRect(small.left(), 100, 1366, 401) : QRect(big.right() + 1 - 1800, 100, 1800, 529);
    OpenClock();
    // Where the clock stood, as the server tells it.
    auto& widget = win->Widget();
    widget.setMinimumSize(0, 0);
    widget.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    widget.setGeometry(4000, 100, 1800, 529);
    ASSERT_EQ(Frame(), QRect(4000, 100, 1800, 529));
    widget.SeenScreens(QRegion(big) + QRegion(small) + QRegion(third));
    QScreen* screen = QGuiApplication::primaryScreen();
    emit screen->geometryChanged(screen->geometry());
    QApplication::processEvents();
    EXPECT_EQ(Frame(), expected);
    EXPECT_EQ(widget.geometry(), expected);
    EXPECT_EQ(Square(0)->Width(), framework::ToInt32(3.0 * win->GetBaseUnit())) << "the face fills the window";
}

TEST_F(TwoScreens, AClockAcrossTheSeamThatFitsStaysWhereItIs) {
    OpenClock();
    win->Left(Seam() - 260);
    win->Top(100);
    Zoom(1);
    EXPECT_EQ(Frame(), QRect(Seam() - 260, 100, 561, 165));
    ChooseFromContextMenu("Rotate");
    EXPECT_EQ(Frame(), QRect(Seam() - 260, 100, 165, 561));
}

// A 1500 x 441 clock dragged by its face until 76 % of it lies on the small
// screen, which cannot hold it: it is held, not cut. A zoom step in, an
// enlarging corner drag and its release, two turns and a screen that comes
// and goes elsewhere leave it as it was.
TEST_F(TwoScreens, AClockDraggedOntoTheSmallScreenIsHeldNotCut) {
    const int onSmall = 1140;
    const QRect held(small.left() > big.left() ? small.left() + onSmall - 1500 : small.right() + 1 - onSmall, 100, 1500,
                     441);
    OpenAt(big.left() + 100, 100, 1500, 441);
    ASSERT_EQ(Frame(), QRect(big.left() + 100, 100, 1500, 441));
    const int dx = held.left() - win->Left();
    testing::Press(*win, 60, 75);
    testing::Move(*win, 60 + dx, 75);
    testing::Release(*win, 60, 75);
    ASSERT_EQ(Frame(), held) << "a move keeps the size";

    Zoom(1);
    EXPECT_EQ(Frame(), held) << "a zoom step in";

    testing::Press(*win, 1497, 438);
    testing::Move(*win, 1497, 478);
    EXPECT_EQ(Frame(), QRect(held.topLeft(), QSize(1500, 481))) << "while the corner is dragged down";
    testing::Release(*win, 1497, 478);
    EXPECT_EQ(Frame(), held) << "the release";

    for (int turn = 1; turn <= 4; ++turn) {
        ChooseFromContextMenu("Rotate");
        if (turn % 2) {
            EXPECT_GT(win->Height(), win->Width()) << turn;
            EXPECT_FALSE(FaceGeometry::IsOffProportion(win->Width(), win->Height(), 1)) << turn;
        } else {
            EXPECT_EQ(Frame(), held) << turn;
        }
    }

    // A screen below the two, where neither shows, was there and is gone.
    auto& widget = win->Widget();
    widget.SeenScreens(QRegion(big) + QRegion(small) + QRegion(small.left() + 440, 1000, 100, 100));
    QScreen* screen = QGuiApplication::primaryScreen();
    emit screen->geometryChanged(screen->geometry());
    QApplication::processEvents();
    EXPECT_EQ(Frame(), held) << "screens changed elsewhere";
    EXPECT_EQ(widget.geometry(), held);

    Restart();
    EXPECT_EQ(Saved(), held) << "saved as shown";
}

}  // namespace
}  // namespace kivra
