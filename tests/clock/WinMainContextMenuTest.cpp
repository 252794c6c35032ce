/*
 * Drives the clock window's context menu through the shared clock fixture. Each test opens the
 * clock and then either picks entries by caption with ChooseFromContextMenu or hands a MenuItem
 * straight to Event_ContextualMenuAction. It then checks the window frame, the squares' layout or
 * the settings file. Restart closes the clock so its settings are written and Setting reads them
 * back, so saved values are checked only after a restart. Checked gathers the captions that carry
 * a check mark, so one comparison covers the hour mode, the change rate and the dock icon switch
 * together.
 */
#include "clock/ClockTestFixture.h"

#include <limits>

#include "framework/app/MenuItem.h"
#include "framework/ui/Window.h"

namespace kivra {
namespace {

using framework::BooleanToVariant;
using framework::Int32ToVariant;
using framework::MenuItem;
namespace testing = framework::testing;

using Counts = std::array<int, 4>;

class WinMainContextMenu : public ClockTestFixture {
protected:
    // The captions that carry a check mark.
    std::vector<std::string> Checked() {
        std::vector<std::string> checked;
        // Entries come in menu order, so the captions keep that order, which the list comparisons
        // below rely on.
        for (const auto& entry : ContextMenu())
            if (entry.checked) checked.push_back(entry.text);
        return checked;
    }
    using Strings = std::vector<std::string>;
};

// Sixteen entries: ten commands and six separators, a separator being an entry whose caption is
// "-".
TEST_F(WinMainContextMenu, HoldsTheSixteenEntriesInOrder) {
    OpenClock();
    const auto entries = ContextMenu();
    const std::vector<std::string> captions = {"About Kivra...",
                                               "-",
                                               "Colors...",
                                               "-",
                                               "Rotate",
                                               "-",
                                               "24hr Mode",
                                               "12hr Mode",
                                               "-",
                                               "Change every Second",
                                               "Change every 4 Seconds",
                                               "Change every Minute",
                                               "-",
                                               "Update Dock Icon",
                                               "-",
                                               "Quit"};
    // The size is asserted first so the loop below never indexes past the entries.
    ASSERT_EQ(entries.size(), captions.size());
    for (std::size_t i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(entries[i].text, captions[i]);
        // Both directions hold: every "-" is a separator and no other entry is.
        EXPECT_EQ(entries[i].separator, captions[i] == "-");
    }
}

TEST_F(WinMainContextMenu, CheckMarksFollowTheState) {
    OpenClock();
    // The defaults on a first start: 12 hour mode, a change every 4 seconds and the dock icon
    // switch on.
    EXPECT_EQ(Checked(), (Strings{"12hr Mode", "Change every 4 Seconds", "Update Dock Icon"}));

    ChooseFromContextMenu("24hr Mode");
    ChooseFromContextMenu("Change every Minute");
    // Update Dock Icon flips the switch, so choosing it once clears its mark.
    ChooseFromContextMenu("Update Dock Icon");
    EXPECT_EQ(Checked(), (Strings{"24hr Mode", "Change every Minute"}));

    ChooseFromContextMenu("Change every Second");
    ChooseFromContextMenu("Update Dock Icon");
    EXPECT_EQ(Checked(), (Strings{"24hr Mode", "Change every Second", "Update Dock Icon"}));

    Restart();
    // A ChangeMode of 3 matches none of the three rate entries, so none of them is checked.
    WriteSettings({{"ChangeMode", Int32ToVariant(3)},
                   {"24HrMode", BooleanToVariant(true)},
                   {"Update Icon", BooleanToVariant(false)}});
    OpenClock();
    EXPECT_EQ(Checked(), (Strings{"24hr Mode"}));
}

TEST_F(WinMainContextMenu, CommandsMatchCaptionsWhateverTheirCase) {
    OpenClock();
    const std::pair<const char*, const char*> cases[] = {
        {"CHANGE EVERY SECOND", "Change every Second"},
        {"change every minute", "Change every Minute"},
        {"Change Every 4 seconds", "Change every 4 Seconds"},
        {"24HR MODE", "24hr Mode"},
    };
    for (const auto& [caption, checkedEntry] : cases) {
        SCOPED_TRACE(caption);
        MenuItem item(caption);
        // The action reports the event as handled whatever the caption's case.
        EXPECT_TRUE(win->Event_ContextualMenuAction(item));
        const auto checked = Checked();
        EXPECT_NE(std::find(checked.begin(), checked.end(), checkedEntry), checked.end());
    }
}

TEST_F(WinMainContextMenu, EntriesWithoutACommandDoNothing) {
    OpenClock();
    const auto before = Checked();
    // BackColorWrites counts background redraws; none of the entries below may add one.
    const int backWrites = testing::BackColorWrites(*win);
    // A separator, an empty caption, an unknown command and a caption with a trailing space: each
    // is reported handled, yet none changes a mark, the background, the width or asks to quit.
    for (const char* caption : {"-", "", "Change every hour", "Rotate "}) {
        MenuItem item(caption);
        EXPECT_TRUE(win->Event_ContextualMenuAction(item));
    }
    EXPECT_EQ(Checked(), before);
    EXPECT_EQ(testing::BackColorWrites(*win), backWrites);
    EXPECT_EQ(win->Width(), 510);
    EXPECT_FALSE(testing::QuitRequested());
}

TEST_F(WinMainContextMenu, ModeSwitchRedrawsForTheNewMode) {
    now.hour = 13;
    now.minute = 5;
    OpenClock();
    ChooseFromContextMenu("24hr Mode");
    // LitCounts gives the lit squares per group: 13:05 in 24 hour mode is 1, 3, 0, 5; in 12 hour
    // mode 13 becomes 1, so 0, 1, 0, 5.
    EXPECT_EQ(LitCounts(), (Counts{1, 3, 0, 5}));
    ChooseFromContextMenu("12hr Mode");
    EXPECT_EQ(LitCounts(), (Counts{0, 1, 0, 5}));
    // Choosing the mode already set still draws a fresh pattern.
    const int backWrites = testing::BackColorWrites(*win);
    ChooseFromContextMenu("12hr Mode");
    // One more background write means exactly one fresh draw.
    EXPECT_EQ(testing::BackColorWrites(*win), backWrites + 1);
}

TEST_F(WinMainContextMenu, RotateTurnsTheFaceAndSwapsTheSides) {
    OpenClock();
    ChooseFromContextMenu("Rotate");
    EXPECT_EQ(win->Width(), 150);
    EXPECT_EQ(win->Height(), 510);
    // Square 0, 30 wide, starts 20 in from the top left and each turn moves it to the next corner,
    // still 20 from both edges: 150 - 20 - 30 = 100, then 510 - 20 - 30 = 460.
    EXPECT_EQ(Square(0)->Left(), 100);
    EXPECT_EQ(Square(0)->Top(), 20);
    ChooseFromContextMenu("Rotate");
    EXPECT_EQ(Square(0)->Left(), 460);
    EXPECT_EQ(Square(0)->Top(), 100);
    ChooseFromContextMenu("Rotate");
    ChooseFromContextMenu("Rotate");
    EXPECT_EQ(win->Width(), 510);
    EXPECT_EQ(win->Height(), 150);
    EXPECT_EQ(Square(0)->Left(), 20);
    EXPECT_EQ(Square(0)->Top(), 20);
    Restart();
    // Four quarter turns are saved as 0, not 4.
    EXPECT_EQ(Setting("Rotation"), "0");
}

TEST_F(WinMainContextMenu, FourTurnsGiveBackAClockWiderThanTheDesktopIsHigh) {
    // The test desktop is 3840 x 2160: turned, this clock would be 3570 high.
    // It shows cut to the screen as a turned face, wholly on it, and turned
    // back it has the size and place it had.
    WriteSettings({{"WinMain.Left", Int32ToVariant(100)},
                   {"WinMain.Top", Int32ToVariant(300)},
                   {"WinMain.Width", Int32ToVariant(3570)},
                   {"WinMain.Height", Int32ToVariant(1050)}});
    OpenClock();
    for (int turn = 1; turn <= 4; ++turn) {
        ChooseFromContextMenu("Rotate");
        // Turned, 3570 cannot fit the 2160 high screen, so the height is 2160 and the width 2160 *
        // 1050 / 3570 = 635.3 -> 635; the square is 3 base units, 3 * 2160 / 51 = 127 turned and 3
        // * 3570 / 51 = 210 unturned.
        EXPECT_EQ(win->Width(), turn % 2 ? 635 : 3570) << turn;
        EXPECT_EQ(win->Height(), turn % 2 ? 2160 : 1050) << turn;
        EXPECT_EQ(win->Left(), 100) << turn;
        // While turned, the window is pulled up to top 0 to lie wholly on the screen; each turn
        // back restores 300.
        EXPECT_EQ(win->Top(), turn % 2 ? 0 : 300) << turn;
        EXPECT_EQ(Square(0)->Width(), turn % 2 ? 127 : 210) << "the face fills the window: " << turn;
    }
    Restart();
    // The saved frame is the unturned one from before the turns, not the cut size shown while
    // turned.
    EXPECT_EQ(Setting("WinMain.Left"), "100");
    EXPECT_EQ(Setting("WinMain.Top"), "300");
    EXPECT_EQ(Setting("WinMain.Width"), "3570");
    EXPECT_EQ(Setting("WinMain.Height"), "1050");
    EXPECT_EQ(Setting("Rotation"), "0");
}

// The same clock, turned, dragged by its face and turned back: it has its
// size again, where the drag took it.
TEST_F(WinMainContextMenu, AFaceDragBetweenTwoTurnsKeepsTheSize) {
    WriteSettings({{"WinMain.Left", Int32ToVariant(100)},
                   {"WinMain.Top", Int32ToVariant(300)},
                   {"WinMain.Width", Int32ToVariant(3570)},
                   {"WinMain.Height", Int32ToVariant(1050)}});
    OpenClock();
    ChooseFromContextMenu("Rotate");
    ASSERT_EQ(win->Width(), 635);
    testing::Press(*win, 60, 75);
    testing::Move(*win, 70, 75);
    // The window has moved 10 to the right, so 60 in its coordinates is the screen point the mouse
    // moved to.
    testing::Release(*win, 60, 75);
    ASSERT_EQ(win->Left(), 110);
    ChooseFromContextMenu("Rotate");
    EXPECT_EQ(win->Width(), 3570);
    EXPECT_EQ(win->Height(), 1050);
    // The drag's 10 pixels carry over to the unturned frame, while the top goes back to 300.
    EXPECT_EQ(win->Left(), 110);
    EXPECT_EQ(win->Top(), 300);
    Restart();
    EXPECT_EQ(Setting("WinMain.Width"), "3570");
    EXPECT_EQ(Setting("WinMain.Height"), "1050");
    EXPECT_EQ(Setting("WinMain.Left"), "110");
}

TEST_F(WinMainContextMenu, RotateBringsAStoredRotationBackIntoRange) {
    struct Case {
        int stored;
        std::array<const char*, 4> turns;
    };
    const Case cases[] = {
        {-6, {"3", "0", "1", "2"}},
        {std::numeric_limits<int>::max(), {"0", "1", "2", "3"}},
        {std::numeric_limits<int>::min(), {"1", "2", "3", "0"}},
        {5, {"2", "3", "0", "1"}},
    };
    for (const auto& c : cases) {
        WriteSettings({{"Rotation", Int32ToVariant(c.stored)}});
        // Each turn is a full open, rotate and restart, so the next turn starts from the value
        // just written.
        for (const char* expected : c.turns) {
            SCOPED_TRACE(::testing::Message() << "from " << c.stored << " to " << expected);
            OpenClock();
            ChooseFromContextMenu("Rotate");
            Restart();
            EXPECT_EQ(Setting("Rotation"), expected);
        }
    }
}

TEST_F(WinMainContextMenu, RotateOnASquareWindowStillTurnsTheFace) {
    WriteSettings({{"WinMain.Width", Int32ToVariant(300)}, {"WinMain.Height", Int32ToVariant(300)}});
    OpenClock();
    // u = 300 / 51 = 5.88, and 2 units in is 11.8 -> 12.
    EXPECT_EQ(Square(0)->Left(), 12);
    ChooseFromContextMenu("Rotate");
    // A square window keeps its sides; only the layout turns.
    EXPECT_EQ(win->Width(), 300);
    EXPECT_EQ(Square(0)->Left(), 59);  // u = 300 / 51, row 0 stands 10 units in
    EXPECT_EQ(Square(0)->Top(), 12);
}

TEST_F(WinMainContextMenu, UpdateDockIconTogglesTheSwitch) {
    OpenClock();
    ChooseFromContextMenu("Update Dock Icon");
    Restart();
    // The switch is stored as a boolean, written as False or True.
    EXPECT_EQ(Setting("Update Icon"), "False");
    OpenClock();
    ChooseFromContextMenu("Update Dock Icon");
    Restart();
    EXPECT_EQ(Setting("Update Icon"), "True");
}

TEST_F(WinMainContextMenu, QuitClosesTheWindowWhichWritesTheSettingsOnce) {
    OpenClock();
    ChooseFromContextMenu("24hr Mode");
    ChooseFromContextMenu("Quit");
    EXPECT_TRUE(testing::QuitRequested());
    EXPECT_EQ(testing::QuitCode(), 0);
    // After Quit the window can no longer be found under its implicit name.
    EXPECT_TRUE(framework::GetImplicitWindow("WinMain.WinMain").IsNil());
    EXPECT_EQ(Setting("24HrMode"), "True");

    // Nothing writes them a second time.
    WriteSettings({{"Marker", framework::StringToVariant("kept")}});
    win = nullptr;
    testing::ResetApplication();
    // The Marker written after Quit survives and 24HrMode, absent from that file, stays absent, so
    // the reset wrote nothing.
    EXPECT_EQ(Setting("Marker"), "kept");
    EXPECT_EQ(Setting("24HrMode"), std::nullopt);
}

}  // namespace
}  // namespace kivra
