// The window life cycle, sizes, mouse delivery, context menus and the
// exception guard, as the program relies on them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/Application.h"
#include "framework/app/MenuItem.h"
#include "framework/app/Runtime.h"
#include "framework/app/Timer.h"
#include "framework/testing/Testing.h"
#include "framework/ui/Keyboard.h"
#include "framework/ui/RoundRectangle.h"
#include "framework/ui/Window.h"
#include "framework/ui/detail/EchoFilter.h"
#include "framework/ui/detail/WindowWidget.h"
#include "framework/values/RuntimeException.h"

namespace fw = kivra::framework;
using fw::Int32;

namespace {

class ProbeApp : public fw::Application {
public:
    // Each report's what() text is stored in arrival order. The exception test expects exactly one
    // entry, "boom", and expects later presses to still reach the window after this returns true.
    bool Event_UnhandledException(const fw::RuntimeException& error) override {
        reports.push_back(error.what());
        return true;
    }
    std::vector<std::string> reports;
};

// Logs every event it receives as a short string, so a test can compare the exact order of events.
// The flags and openPlace let each test steer what Open, Close and MouseDown do.
class ProbeWindow : public fw::Window {
public:
    // clang-format off
    void Layout() override {
        // 200 x 100 is the design size. The first-show cases "too small" and "too low" fall back
        // to exactly these numbers, and the not-resizeable test expects the size hints pinned to
        // them.
        SetProperties({{"Width", 200}, {"Height", 100}, {"Frame", 4}, {"HasBackColor", true},
                       {"BackColor", fw::Color(0x112233)}, {"Title", std::string("Probe")}});
    }
    // clang-format on
    // clang-format off
    void CreateControls() override {
        // The square sits at 10,10 and is 30 x 30, so its centre is 25,25, the pixel the drawing
        // test reads. Name "sq" and Index 3 are what ControlByNameIndex is queried with.
        auto square = New<fw::RoundRectangle>();
        AddControl(square, "sq");
        square->SetProperties({{"Name", std::string("sq")}, {"Index", 3}, {"Left", 10}, {"Top", 10},
                               {"Width", 30}, {"Height", 30}});
    }
    // clang-format on
    void Event_Open() override {
        log.push_back("Open");
        // Place and size are set here, inside Open and before the first show. The first-show test
        // then checks how these values are adjusted when the window comes into view.
        if (openPlace) {
            Left(openPlace->left);
            Top(openPlace->top);
            Width(openPlace->width);
            Height(openPlace->height);
        }
        // Records whether the window can already be found under its name while Open runs. The
        // registration test expects it can.
        foundDuringOpen = fw::GetImplicitWindow("Probe.Probe").get() == this;
    }
    void Event_Close() override {
        log.push_back("Close");
        // The window must still be findable while Close runs. After Close returns, the lookup is
        // expected to give nil.
        foundDuringClose = fw::GetImplicitWindow("Probe.Probe").get() == this;
        // Calling Quit from inside Close, while a quit is already closing windows, checks that
        // this window is still closed only once.
        if (quitFromClose) fw::Quit(0);
    }
    void Event_Resized() override {
        log.push_back("Resized " + std::to_string(Width()) + "x" + std::to_string(Height()));
    }
    bool Event_MouseDown(Int32 X, Int32 Y) override {
        // The " ctx" suffix marks presses reported as contextual, so a log tells right-clicks
        // apart from ordinary presses.
        log.push_back("Down " + std::to_string(X) + "," + std::to_string(Y) + (fw::IsContextualClick() ? " ctx" : ""));
        if (throwOnPress) throw std::runtime_error("boom");
        // Only non-contextual presses are claimed. A claimed press is followed by Drag and Up. A
        // declined contextual press lets the context menu be built and shown.
        return !fw::IsContextualClick();
    }
    void Event_MouseDrag(Int32 X, Int32 Y) override {
        log.push_back("Drag " + std::to_string(X) + "," + std::to_string(Y));
    }
    void Event_MouseUp(Int32, Int32) override { log.push_back("Up"); }
    void Event_MouseMove(Int32, Int32) override { log.push_back("Move"); }
    // Three items are appended. The "-" item is expected to appear as a separator, and "Second" as
    // the only checked item in the recorded menu.
    bool Event_ConstructContextualMenu(fw::MenuItem& menu, Int32, Int32) override {
        menu.Append(fw::New<fw::MenuItem>("First"));
        menu.Append(fw::New<fw::MenuItem>("-"));
        auto second = fw::New<fw::MenuItem>("Second");
        second->Checked(true);
        menu.Append(second);
        return true;
    }
    bool Event_ContextualMenuAction(fw::MenuItem& item) override {
        log.push_back("Chose " + item.Text());
        return true;
    }

    // One record of left, top, width and height, used both for the place set at Open and for
    // expected results.
    struct Place {
        Int32 left, top, width, height;
    };
    std::optional<Place> openPlace;
    std::vector<std::string> log;
    // All flags start false, so by default Close doesn't quit and presses don't throw.
    bool foundDuringOpen = false, foundDuringClose = false, quitFromClose = false, throwOnPress = false;
};

class WindowTest : public ::testing::Test {
protected:
    // The app is registered before the window is constructed, so application hooks such as the
    // exception report have a target. Constructor is expected to run Layout, CreateControls and
    // Event_Open before the test body starts.
    void SetUp() override {
        app = std::make_shared<ProbeApp>();
        fw::RuntimeRegisterAppObject(fw::Ref<fw::Application>(app));
        window = std::make_shared<ProbeWindow>();
        window->Constructor("Probe.Probe");
    }
    // Resets the framework between tests, so no window or app from one test is seen by the next.
    void TearDown() override { fw::testing::ResetApplication(); }

    std::shared_ptr<ProbeApp> app;
    std::shared_ptr<ProbeWindow> window;
};

TEST_F(WindowTest, RegisteredFromOpenUntilCloseHasFinished) {
    EXPECT_TRUE(window->foundDuringOpen);
    EXPECT_EQ(fw::GetImplicitWindow("Probe.Probe").get(), window.get());
    // After Close, the name lookup must give nil. A repeat Close must not raise Event_Close again,
    // so exactly one "Close" is logged.
    window->Close();
    EXPECT_TRUE(window->foundDuringClose);
    EXPECT_TRUE(fw::GetImplicitWindow("Probe.Probe").IsNil());
    window->Close();  // a second close does nothing
    EXPECT_EQ(std::count(window->log.begin(), window->log.end(), "Close"), 1);
}

TEST_F(WindowTest, ResizedOncePerRealChangeAndNotDuringLayout) {
    // Nothing during construction, including Layout setting 200 x 100, may log Resized.
    EXPECT_EQ(std::count_if(window->log.begin(), window->log.end(),
                            [](const std::string& s) { return s.rfind("Resized", 0) == 0; }),
              0);
    window->log.clear();
    // From 200 x 100: Width(300) logs "300x100". The repeat Width(300) and Height(100) change
    // nothing and log nothing. Height(120) logs "300x120". That gives exactly two entries.
    window->Width(300);
    window->Width(300);
    window->Height(100);
    window->Height(120);
    EXPECT_EQ(window->log, (std::vector<std::string>{"Resized 300x100", "Resized 300x120"}));
}

TEST_F(WindowTest, SizesStayPositiveAndWithinTheDesktop) {
    // Zero and negative sizes, including INT32_MIN, become 1. 3000 x 3000 fits in width alone, but
    // the height cuts the pair by 2160/3000, giving 2160 x 2160. 15 x 51 is kept as asked.
    struct Case {
        Int32 width, height, expectedWidth, expectedHeight;
    } cases[] = {
        {0, 0, 1, 1},
        {-5, -2147483647 - 1, 1, 1},
        {2147483647, 2147483647, 2160, 2160},
        {3000, 3000, 2160, 2160},  // higher than the 2160 of the desktop
        {15, 51, 15, 51},          // below MinWidth: the program's own sizes are kept
        {3840, 2160, 3840, 2160},  // the whole desktop
    };
    for (const auto& c : cases) {
        window->Width(c.width);
        window->Height(c.height);
        EXPECT_EQ(window->Width(), c.expectedWidth) << c.width;
        EXPECT_EQ(window->Height(), c.expectedHeight) << c.height;
    }
}

TEST_F(WindowTest, PositionKeepsPartOfTheWindowOnTheDesktop) {
    struct Case {
        // With the window at 200 x 100, a left of -190 is raised to -184, so 200 - 184 = 16 pixels
        // stay visible; the same holds for top, -84 with height 100. Large values stop at 3840 -
        // 16 = 3824 and 2160 - 16 = 2144.
        Int32 left, top, expectedLeft, expectedTop;
    } cases[] = {
        {10, 40, 10, 40},
        {-190, -90, -184, -84},  // 16 pixels stay visible
        {100000, 100000, 3824, 2144},
        {-2147483647 - 1, 2147483647, -184, 2144},
    };
    for (const auto& c : cases) {
        window->Left(c.left);
        window->Top(c.top);
        EXPECT_EQ(window->Left(), c.expectedLeft) << c.left;
        EXPECT_EQ(window->Top(), c.expectedTop) << c.top;
    }
}

TEST(WindowFirstShow, PlaceAndSizeSetAtOpenComeIntoView) {
    // At first show the whole window is kept on the desktop, not just 16 pixels. For example,
    // 100000 becomes 3840 - 300 = 3540 and 2160 - 120 = 2040. A side too small for the window
    // falls back to the design size. 7680 x 1000 is halved to 3840 x 500 with left 0.
    struct Case {
        const char* name;
        ProbeWindow::Place atOpen, shown;
    } cases[] = {
        {"as it was", {10, 40, 300, 120}, {10, 40, 300, 120}},
        {"narrow but above the least side", {10, 40, 64, 200}, {10, 40, 64, 200}},
        {"too small: design size", {10, 40, 0, 0}, {10, 40, 200, 100}},
        {"too low: design size", {10, 40, 510, 1}, {10, 40, 200, 100}},
        {"far right and below", {100000, 100000, 300, 120}, {3540, 2040, 300, 120}},
        {"far left and above", {-100000, -100000, 300, 120}, {0, 0, 300, 120}},
        {"partly off the right edge", {3700, 10, 300, 120}, {3540, 10, 300, 120}},
        // Larger than the screen: cut in proportion, wholly on it.
        {"too large", {100, 200, 7680, 1000}, {0, 200, 3840, 500}},
    };
    for (const auto& c : cases) {
        auto window = std::make_shared<ProbeWindow>();
        window->openPlace = c.atOpen;
        window->Constructor("Probe.Probe");
        EXPECT_EQ(window->Left(), c.shown.left) << c.name;
        EXPECT_EQ(window->Top(), c.shown.top) << c.name;
        EXPECT_EQ(window->Width(), c.shown.width) << c.name;
        EXPECT_EQ(window->Height(), c.shown.height) << c.name;
        // Each case builds its own window under the same name, so the framework is reset before
        // the next case.
        fw::testing::ResetApplication();
    }
}

// The program sets a size as a width and then a height; the desktop
// (3840 x 2160) cuts the two as one size, in the proportion asked for.
TEST_F(WindowTest, ASizeTooLargeForTheDesktopIsCutInProportion) {
    // The larger ratio decides the cut. 100000 x 30000 gives 3840 x 30000 * 3840 / 100000 = 1152.
    // 1050 x 3570 gives 1050 * 2160 / 3570 = 635.3, so 635 x 2160. "thin" gives 0.576, raised to
    // 1. 2147483647 squared gives 2160 x 2160.
    struct Case {
        const char* name;
        Int32 width, height, expectedWidth, expectedHeight;
    } cases[] = {
        {"wide", 100000, 30000, 3840, 1152},
        {"tall", 30000, 100000, 648, 2160},
        {"only too high", 1050, 3570, 635, 2160},
        {"only too wide", 7680, 1000, 3840, 500},
        {"thin", 100000, 15, 3840, 1},
        {"largest", 2147483647, 2147483647, 2160, 2160},
        {"fits", 3570, 1050, 3570, 1050},
    };
    for (const auto& c : cases) {
        // Going back to 200 x 100 first starts each case from the design size with a fresh
        // width-height pair.
        window->Width(200);
        window->Height(100);
        window->Width(c.width);
        window->Height(c.height);
        EXPECT_EQ(window->Width(), c.expectedWidth) << c.name;
        EXPECT_EQ(window->Height(), c.expectedHeight) << c.name;
        // The cut size must also reach the Qt widget, not only the values the window reports.
        EXPECT_EQ(window->Widget().size(), QSize(c.expectedWidth, c.expectedHeight)) << c.name;
    }
}

TEST_F(WindowTest, ACutWidthGoesOnlyWithTheNextHeight) {
    window->Width(100000);
    window->Height(30000);
    ASSERT_EQ(window->Width(), 3840);
    ASSERT_EQ(window->Height(), 1152);
    // The pair is done: a new width goes with the height the window has.
    window->Width(3000);
    EXPECT_EQ(window->Height(), 1152);
    window->Height(1000);
    EXPECT_EQ(window->Width(), 3000);

    // A height cut by the screen cuts the width with it. Asked for with its
    // sides swapped (a turn back), the shown size gives the asked one swapped;
    // any other size replaces what was asked.
    window->Width(1050);
    window->Height(3570);
    ASSERT_EQ(window->Width(), 635);
    window->Width(2160);
    window->Height(635);
    EXPECT_EQ(window->Width(), 3570);
    EXPECT_EQ(window->Height(), 1050);
    window->Width(1050);
    window->Height(3570);
    window->Width(2000);
    window->Height(635);
    EXPECT_EQ(window->Width(), 2000);
    EXPECT_EQ(window->Height(), 635);

    // A size the manager gives in between ends the request.
    window->Width(5000);
    ASSERT_EQ(window->Width(), 3840);
    window->Widget().resize(1000, 500);
    window->Height(600);
    EXPECT_EQ(window->Width(), 1000);
    EXPECT_EQ(window->Height(), 600);
}

// Where the screens' change left the window (the manager put it there, and the
// desktop of 3840 x 2160 no longer shows it), and where it is afterwards. The
// screens before the change were the same, or twice as wide: a second screen
// on the right was unplugged.
TEST(WindowScreensChange, AWindowTheChangeHidesOrLeavesTooLargeComesBack) {
    struct Case {
        const char* name;
        ProbeWindow::Place left, after;
        // When true, the screens before the change cover 7680 x 2160, as if a second screen to the
        // right had been removed.
        bool secondScreenBefore = false;
    } cases[] = {
        {"on no screen", {100000, 100000, 300, 120}, {3540, 2040, 300, 120}},
        {"above and left of every screen", {-5000, -400, 300, 120}, {0, 0, 300, 120}},
        {"partly on the screen: stays", {3700, 2100, 300, 120}, {3700, 2100, 300, 120}},
        {"partly hidden by the change", {3700, 100, 300, 120}, {3540, 100, 300, 120}, true},
        {"wholly hidden by the change", {5000, 100, 300, 120}, {3540, 100, 300, 120}, true},
        {"on the screen that stays", {100, 100, 300, 120}, {100, 100, 300, 120}, true},
        {"larger than the desktop: cut in proportion", {0, 0, 5100, 1500}, {0, 0, 3840, 1129}},
        {"larger and on no screen", {9000, 0, 5100, 1500}, {0, 0, 3840, 1129}},
        {"larger: cut and wholly on the screen", {1000, 1500, 5100, 1500}, {0, 1031, 3840, 1129}},
    };
    for (const auto& c : cases) {
        auto app = std::make_shared<ProbeApp>();
        fw::RuntimeRegisterAppObject(fw::Ref<fw::Application>(app));
        auto window = std::make_shared<ProbeWindow>();
        window->Constructor("Probe.Probe");
        QWidget& widget = window->Widget();
        widget.move(c.left.left, c.left.top);
        widget.resize(c.left.width, c.left.height);
        // The log is cleared after the manager's move and resize, so only changes caused by the
        // screen change are counted below.
        window->log.clear();
        // SeenScreens tells the widget which area the screens covered before the change.
        if (c.secondScreenBefore) window->Widget().SeenScreens(QRegion(0, 0, 7680, 2160));
        // One change comes as several reports; the window looks once, after them.
        QScreen* screen = QGuiApplication::primaryScreen();
        emit screen->geometryChanged(screen->geometry());
        emit screen->geometryChanged(screen->geometry());
        QApplication::processEvents();
        EXPECT_EQ(window->Left(), c.after.left) << c.name;
        EXPECT_EQ(window->Top(), c.after.top) << c.name;
        EXPECT_EQ(window->Width(), c.after.width) << c.name;
        EXPECT_EQ(window->Height(), c.after.height) << c.name;
        EXPECT_EQ(widget.geometry(), QRect(c.after.left, c.after.top, c.after.width, c.after.height)) << c.name;
        // Only a cut width implies a size change. Cases that only move the window expect an empty
        // log.
        const bool cut = c.after.width != c.left.width;
        EXPECT_EQ(window->log.size(), cut ? 1u : 0u) << c.name << ": Resized once when cut";
        fw::testing::ResetApplication();
    }
}

// What a window manager does to a window, seen as the server reports it.
TEST_F(WindowTest, FollowsThePlaceAndSizeTheManagerGivesIt) {
    // The manager's move through the widget must show up in Left and Top, and a later program move
    // starts from there: 210 + 12 = 222.
    QWidget& widget = window->Widget();
    window->Left(10);
    window->Top(40);
    window->log.clear();
    widget.move(210, 140);
    EXPECT_EQ(window->Left(), 210);
    EXPECT_EQ(window->Top(), 140);
    // The program goes on from the real place.
    window->Left(window->Left() + 12);
    EXPECT_EQ(window->Left(), 222);
    EXPECT_EQ(widget.pos(), QPoint(222, 140));

    widget.resize(320, 130);
    EXPECT_EQ(window->Width(), 320);
    EXPECT_EQ(window->Height(), 130);
    window->Width(330);
    // Both the manager's resize and the program's Width(330) log Resized, one line per real change
    // whoever caused it.
    EXPECT_EQ(window->log, (std::vector<std::string>{"Resized 320x130", "Resized 330x130"}))
        << "once per real change, whoever made it";
}

// A window at 100, 300 of 3570 x 1050, turned: higher than the 2160 of the
// desktop, it shows cut to it.
std::shared_ptr<ProbeWindow> TurnedHigherThanTheDesktop() {
    // 3570 x 1050 fits at 100,300. Turned to 1050 x 3570, it is cut to 635 x 2160, and the top has
    // to become 0 for the height to fit. The callers assert the rect (100, 0, 635, 2160).
    auto window = std::make_shared<ProbeWindow>();
    window->Constructor("Probe.Probe");
    window->Left(100);
    window->Top(300);
    window->Width(3570);
    window->Height(1050);
    window->Width(1050);
    window->Height(3570);
    return window;
}

// A window manager may first keep a new size on the screen at the old place,
// and only then carry out the program's move: that passing change replaces
// nothing of what was asked. A change of its own, after the program's
// requests are answered, does.
TEST(WindowManagerReports, AManagersChangeInPassingLeavesWhatWasAsked) {
    struct Case {
        const char* name;
        std::vector<QPoint> reports;
        ProbeWindow::Place turnedBack;
    } cases[] = {
        {"answered after a change in passing", {QPoint(0, 0), QPoint(100, 0)}, {100, 300, 3570, 1050}},
        {"the old place told again first", {QPoint(100, 300), QPoint(100, 0)}, {100, 300, 3570, 1050}},
        {"moved by the manager once answered", {QPoint(100, 0), QPoint(50, 0)}, {50, 0, 2160, 635}},
    };
    for (const auto& c : cases) {
        auto app = std::make_shared<ProbeApp>();
        fw::RuntimeRegisterAppObject(fw::Ref<fw::Application>(app));
        auto window = TurnedHigherThanTheDesktop();
        // Fails here rather than in the comparisons below if the helper's starting place is not as
        // assumed.
        ASSERT_EQ(QRect(window->Left(), window->Top(), window->Width(), window->Height()), QRect(100, 0, 635, 2160));
        // Reports arrive through widget moves. In the first two cases the last report, 100,0,
        // answers the program's own move. In the third case 100,0 answers first, and 50,0 then
        // comes from the manager alone.
        for (const QPoint& report : c.reports) window->Widget().move(report);
        EXPECT_EQ(QPoint(window->Left(), window->Top()), c.reports.back()) << c.name << ": where it really is";
        window->Width(2160);
        window->Height(635);
        // When the manager's changes only passed by, turning back restores the place and size
        // asked for: 100,300, 3570 x 1050. After the manager's own move, 2160 x 635 is simply
        // taken as asked, at 50,0.
        EXPECT_EQ(QRect(window->Left(), window->Top(), window->Width(), window->Height()),
                  QRect(c.turnedBack.left, c.turnedBack.top, c.turnedBack.width, c.turnedBack.height))
            << c.name;
        fw::testing::ResetApplication();
    }
}

// openbox may keep a window on the monitor it was wholly on when the program
// changes its size, and never carry out the program's move: the window asks
// for its place once more. (Asked so, the place is answered at once, so a
// change the manager makes after it stands.)
TEST(WindowManagerReports, APlaceTheManagerNeverAnsweredIsAskedForOnceMore) {
    auto app = std::make_shared<ProbeApp>();
    fw::RuntimeRegisterAppObject(fw::Ref<fw::Application>(app));
    auto window = TurnedHigherThanTheDesktop();
    ASSERT_EQ(QRect(window->Left(), window->Top(), window->Width(), window->Height()), QRect(100, 0, 635, 2160));
    QWidget& widget = window->Widget();
    // The move to 30,0 never answers the program's request for 100,0. The window reports it until
    // processEvents, then asks for 100,0 again and is answered there.
    widget.move(30, 0);
    EXPECT_EQ(window->Left(), 30) << "where the manager put it, until the window asks again";
    QApplication::processEvents();
    EXPECT_EQ(widget.pos(), QPoint(100, 0));
    EXPECT_EQ(QPoint(window->Left(), window->Top()), QPoint(100, 0));
    window->Width(2160);
    window->Height(635);
    // Because the place was answered, turning back restores the original 100,300 and 3570 x 1050.
    EXPECT_EQ(QRect(window->Left(), window->Top(), window->Width(), window->Height()), QRect(100, 300, 3570, 1050))
        << "turned back whole";
    fw::testing::ResetApplication();
}

TEST_F(WindowTest, ANotResizeableWindowAllowsTheManagerOnlyItsOwnSize) {
    QWidget& widget = window->Widget();
    // Turning off Resizeable pins the minimum and maximum to the current 200 x 100. Each later
    // program size, even 15 x 51, moves both hints with it.
    window->SetProperty("Resizeable", false);
    EXPECT_EQ(widget.minimumSize(), QSize(200, 100));
    EXPECT_EQ(widget.maximumSize(), QSize(200, 100));
    for (const QSize size : {QSize(260, 90), QSize(100, 300), QSize(15, 51)}) {
        window->Width(size.width());
        window->Height(size.height());
        EXPECT_EQ(widget.size(), size);
        EXPECT_EQ(widget.minimumSize(), size);
        EXPECT_EQ(widget.maximumSize(), size);
    }
    // A manager that ignores the hints has the last word; the hints follow.
    widget.setMinimumSize(0, 0);
    widget.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    widget.resize(400, 120);
    EXPECT_EQ(window->Width(), 400);
    EXPECT_EQ(window->log.back(), "Resized 400x120");
    EXPECT_EQ(widget.maximumSize(), QSize(400, 120));

    window->SetProperty("Resizeable", true);
    // Turning Resizeable back on lifts the minimum to 0 x 0.
    EXPECT_EQ(widget.minimumSize(), QSize(0, 0));
}

TEST(EchoFilter, TellsTheProgramsOwnRequestsFromOtherChanges) {
    using Report = kivra::framework::detail::ServerReport;
    // A: the program's own request answered. S: the value it left, reported late. P: someone
    // else's value in passing. C: a change that is not the program's.
    constexpr Report A = Report::Answer, S = Report::Stale, P = Report::Passing, C = Report::Change;
    struct Case {
        const char* name;
        std::vector<int> expected;
        std::vector<std::pair<int, Report>> reports;
        // clang-format off
    } cases[] = {
        {"each answered", {1, 2}, {{1, A}, {2, A}}},
        {"only the last answered", {1, 2, 3}, {{3, A}, {1, C}}},
        {"nothing asked", {}, {{5, C}}},
        {"a late echo of an answered one", {1, 2}, {{1, A}, {2, A}, {1, C}}},
        {"someone else's change in passing leaves the request expected", {1, 2}, {{7, P}, {2, A}, {7, C}}},
        {"asked twice for one value", {4, 4}, {{4, A}, {4, A}, {4, C}}},
        {"the value it left, reported late", {5}, {{0, S}, {5, A}, {0, C}}},
        {"the value it left is someone else's once answered", {5, 6}, {{6, A}, {0, C}}},
        {"a value it was never at", {5}, {{3, P}, {5, A}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        kivra::framework::detail::EchoFilter<int> filter;
        int at = 0;  // each request is made from the value asked for before it
        // std::exchange sets at to v and returns its old value. The expected list {1, 2} therefore
        // becomes Expect(1, 0), then Expect(2, 1).
        for (int v : c.expected) filter.Expect(v, std::exchange(at, v));
        for (const auto& [value, report] : c.reports) {
            EXPECT_EQ(filter.Classify(value), report) << c.name << ": " << value;
        }
    }
}

TEST_F(WindowTest, ControlsFoundByNameAndIndex) {
    // Lookup needs both the name and the index set on the square: "sq" with 3 finds it, while
    // index 4 gives nil.
    EXPECT_FALSE(window->ControlByNameIndex("sq", 3).IsNil());
    EXPECT_TRUE(window->ControlByNameIndex("sq", 4).IsNil());
    EXPECT_TRUE(window->ControlByName("nothing").IsNil());
    // Calling a member through a nil result throws NilObjectException.
    EXPECT_THROW(window->ControlByName("nothing")->Name(), fw::NilObjectException);
}

TEST_F(WindowTest, UnknownPropertyFailsLoudly) {
    // An unknown property name and a value of the wrong type for Width are both rejected with
    // PropertyError.
    EXPECT_THROW(window->SetProperty("Colour", fw::Color(0)), fw::PropertyError);
    EXPECT_THROW(window->SetProperty("Width", std::string("wide")), fw::PropertyError);
    auto square = window->ControlByName("sq").As<fw::RoundRectangle>();
    // Setting Name on the square, already added under "sq", is expected to throw as well.
    EXPECT_THROW(square->SetProperty("Name", std::string("other")), fw::PropertyError);
}

TEST_F(WindowTest, ClaimedPressGetsDragAndUpElseHover) {
    // The Move before any press logs "Move" as a hover. After the claimed press at 5,6, movement
    // logs as "Drag" and the release as "Up".
    fw::testing::Move(*window, 5, 5);
    fw::testing::Press(*window, 5, 6);
    fw::testing::Move(*window, 7, 8);
    fw::testing::Release(*window, 7, 8);
    // With no press held, the second release must add nothing, so the last four entries end with a
    // single "Up".
    fw::testing::Release(*window, 7, 8);  // no press held: nothing
    EXPECT_EQ(window->log.back(), "Up");
    EXPECT_EQ(std::vector<std::string>(window->log.end() - 4, window->log.end()),
              (std::vector<std::string>{"Move", "Down 5,6", "Drag 7,8", "Up"}));
}

TEST_F(WindowTest, DeclinedContextualPressShowsTheMenu) {
    // The scripted choice "Second" is picked when the menu opens, and the action is expected to
    // log "Chose Second".
    fw::testing::ScriptContextMenu("Second");
    fw::testing::Press(*window, 1, 2, fw::testing::Button::Right);
    EXPECT_EQ(window->log.back(), "Chose Second");
    const auto& menu = fw::testing::LastContextMenu();
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_FALSE(menu[0].checked);
    EXPECT_TRUE(menu[1].separator);
    EXPECT_TRUE(menu[2].checked);
    // The contextual flag is cleared once the menu has been handled.
    EXPECT_FALSE(fw::IsContextualClick());

    window->log.clear();
    // With no choice scripted, the menu is dismissed: only the press is logged and no action runs.
    fw::testing::Press(*window, 1, 2, fw::testing::Button::Right);  // nothing scripted: dismissed
    EXPECT_EQ(window->log, (std::vector<std::string>{"Down 1,2 ctx"}));
}

TEST_F(WindowTest, EscapingExceptionReachesTheApplicationAndInputGoesOn) {
    window->throwOnPress = true;
    // The std::runtime_error thrown in MouseDown must reach the application as one report carrying
    // its text.
    fw::testing::Press(*window, 1, 1);
    ASSERT_EQ(app->reports.size(), 1u);
    EXPECT_EQ(app->reports[0], "boom");
    window->throwOnPress = false;
    // A later press must be delivered normally after the exception.
    fw::testing::Press(*window, 2, 2);
    EXPECT_EQ(window->log.back(), "Down 2,2");
}

TEST_F(WindowTest, QuitClosesEveryWindowOnceAlsoFromItsOwnClose) {
    auto second = std::make_shared<ProbeWindow>();
    second->Constructor("Second.Second");
    // Quit closes this window, and its Close calls Quit again. Each window must still log exactly
    // one "Close", and no window stays open.
    window->quitFromClose = true;
    fw::Quit(0);
    EXPECT_TRUE(fw::testing::QuitRequested());
    EXPECT_EQ(fw::testing::QuitCode(), 0);
    EXPECT_EQ(std::count(window->log.begin(), window->log.end(), "Close"), 1);
    EXPECT_EQ(std::count(second->log.begin(), second->log.end(), "Close"), 1);
    EXPECT_TRUE(fw::OpenWindows().empty());
}

TEST_F(WindowTest, FillColorWritesRequestRedrawsAndBackColorWritesAreCounted) {
    auto square = window->ControlByName("sq").As<fw::RoundRectangle>();
    const Int32 before = fw::testing::RedrawCount(*square);
    // Both writes use the same colour, yet the count rises by 2. Every FillColor write asks for a
    // redraw, changed or not.
    square->FillColor(fw::Color(0x010203));
    square->FillColor(fw::Color(0x010203));
    EXPECT_EQ(fw::testing::RedrawCount(*square), before + 2);
    const Int32 writes = fw::testing::BackColorWrites(*window);
    // A BackColor write equal to the Layout colour is still counted once.
    window->BackColor(fw::Color(0x112233));
    EXPECT_EQ(fw::testing::BackColorWrites(*window), writes + 1);
}

TEST_F(WindowTest, ASquareKeptAfterItsWindowIsGoneCanStillBeChanged) {
    auto square = window->ControlByName("sq").As<fw::RoundRectangle>();
    std::weak_ptr<ProbeWindow> gone = window;
    // Closing and dropping the last reference lets the window go once the event loop runs. The
    // square is then expected to have no owner and to accept changes without a window.
    window->Close();
    window.reset();
    QApplication::processEvents();  // closed windows are let go from the event loop
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(square->OwnerWindow(), nullptr);
    square->FillColor(fw::Color(0x123456));
    square->Left(3);
    square->Visible(false);
    EXPECT_EQ(square->FillColor(), fw::Color(0x123456));
}

// Every way a control comes into a window; each is kept past the window,
// changed and made to raise its events.
TEST(ControlPastItsWindow, NeverPointsAtTheWindowThatIsGone) {
    struct Path {
        const char* name;
        // Each path gives a different way the control comes to belong to the window. The loop runs
        // the same checks on each.
        std::function<fw::Ref<fw::RoundRectangle>(ProbeWindow&)> make;
    } paths[] = {
        {"made and never named", [](ProbeWindow& w) { return w.New<fw::RoundRectangle>(); }},
        {"made and named",
         [](ProbeWindow& w) {
             auto c = w.New<fw::RoundRectangle>();
             w.AddControl(c, "made");
             return c;
         }},
        {"made elsewhere and added",
         [](ProbeWindow& w) {
             auto c = fw::New<fw::RoundRectangle>();
             w.AddControl(c, "added");
             return c;
         }},
        {"from the window's own controls",
         [](ProbeWindow& w) { return w.ControlByName("sq").As<fw::RoundRectangle>(); }},
    };
    for (const auto& path : paths) {
        auto window = std::make_shared<ProbeWindow>();
        window->Constructor("Probe.Probe");
        fw::Ref<fw::RoundRectangle> control = path.make(*window);
        int raised = 0;
        // MouseDown is bound into the window's own handler, and Open to a counter that outlives
        // the window.
        control->MouseDown.Bind(window.get(), &ProbeWindow::Event_MouseDown);
        control->Open.Bind([&raised] { ++raised; });
        std::weak_ptr<ProbeWindow> gone = window;
        window->Close();
        window.reset();
        QApplication::processEvents();  // closed windows are let go from the event loop
        ASSERT_TRUE(gone.expired()) << path.name;
        EXPECT_EQ(control->OwnerWindow(), nullptr) << path.name;
        control->FillColor(fw::Color(0x123456));
        control->Left(3);
        control->Visible(false);
        control->Refresh();
        // With the window gone, the bound MouseDown must not be raised into it, and returns false.
        EXPECT_FALSE(control->Event_MouseDown(1, 1)) << path.name << ": raised into the window that is gone";
        control->Event_Open();
        // The Open binding does not depend on the window, so it still fires exactly once.
        EXPECT_EQ(raised, 1) << path.name;
        fw::testing::ResetApplication();
    }
}

TEST_F(WindowTest, AControlBelongsToOneWindowUnderOneName) {
    auto other = std::make_shared<ProbeWindow>();
    other->Constructor("Other.Other");
    auto square = window->ControlByName("sq");
    // A control added under "sq" can't be added to another window, or to its own window under a
    // second name. Both attempts throw and leave the owner unchanged.
    EXPECT_THROW(other->AddControl(square, "stolen"), fw::RuntimeException);
    EXPECT_THROW(window->AddControl(square, "again"), fw::RuntimeException);
    EXPECT_EQ(square->OwnerWindow(), window.get());
    EXPECT_EQ(window->ControlByName("again"), nullptr);
}

// What reached the screen, after the repaints the changes asked for: the
// squares are drawn by their window, so a change must repaint the right area.
QImage OnScreen(fw::Window& window) {
    // Processing events first lets the pending repaints reach the screen before it is grabbed.
    QApplication::processEvents();
    QWidget& widget = window.Widget();
    return widget.screen()->grabWindow(widget.winId()).toImage();
}

TEST_F(WindowTest, SquaresShowWhereAndAsTheyAreAfterEachChange) {
    const QRgb back = qRgb(0x11, 0x22, 0x33);
    auto square = window->ControlByName("sq").As<fw::RoundRectangle>();
    // With no border and corner ovals of 10 x 10, the corner pixel 10,10 stays the back colour.
    // The centre 25,25 and the top-edge middle 25,10 are filled.
    square->FillColor(fw::Color(0x00FF00));
    square->BorderWidth(0);
    square->OvalWidth(10);
    square->OvalHeight(10);
    window->Widget().show();
    QImage shown = OnScreen(*window);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixel(25, 25), qRgb(0, 0xFF, 0)) << "centre";
    EXPECT_EQ(shown.pixel(10, 10), back) << "a rounded corner is left out";
    EXPECT_EQ(shown.pixel(25, 10), qRgb(0, 0xFF, 0)) << "the middle of the top edge";

    square->FillColor(fw::Color(0xFF0000));
    EXPECT_EQ(OnScreen(*window).pixel(25, 25), qRgb(0xFF, 0, 0)) << "new colour";

    // Moving left to 100 puts the square at 100..130, so 25,25 must be repainted with the back
    // colour and 115,25 filled.
    square->Left(100);
    shown = OnScreen(*window);
    EXPECT_EQ(shown.pixel(25, 25), back) << "moved away: the old place is cleared";
    EXPECT_EQ(shown.pixel(115, 25), qRgb(0xFF, 0, 0)) << "moved: drawn at the new place";

    // Width 60 extends the square to 160, so 150,25 lies inside it.
    square->Width(60);
    EXPECT_EQ(OnScreen(*window).pixel(150, 25), qRgb(0xFF, 0, 0)) << "widened";

    square->Visible(false);
    EXPECT_EQ(OnScreen(*window).pixel(115, 25), back) << "hidden";
    square->Visible(true);
    EXPECT_EQ(OnScreen(*window).pixel(115, 25), qRgb(0xFF, 0, 0)) << "shown again";

    // A 4-pixel border covers rows 10..13 of the square, so 130,11 is border colour while 130,25
    // keeps the fill.
    square->BorderWidth(4);
    square->BorderColor(fw::Color(0x0000FF));
    shown = OnScreen(*window);
    EXPECT_EQ(shown.pixel(130, 11), qRgb(0, 0, 0xFF)) << "border";
    EXPECT_EQ(shown.pixel(130, 25), qRgb(0xFF, 0, 0)) << "fill inside the border";
}

}  // namespace
