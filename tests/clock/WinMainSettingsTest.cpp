/*
 * Checks how the clock window reads and writes its settings file. It covers the fourteen keys in
 * Schema with their defaults, and what happens to missing, extra, out-of-range and unreadable
 * entries. It also covers sizes too big for the desktop or at odds with the rotation, both when
 * opened and when saved. WriteSettings fills the file before OpenClock, and Restart closes the
 * clock so it writes again, after which Setting and SettingsText read the file back. Opening a
 * readable file that holds entries leaves it as it is until close, while a missing file or one
 * without an entry is written with the defaults as soon as the clock opens.
 */
#include "clock/ClockTestFixture.h"

#include <QCoreApplication>

#include <csignal>
#include <fstream>

#include "framework/app/Runtime.h"
#include "framework/ui/Window.h"

namespace kivra {
namespace {

using framework::BooleanToVariant;
using framework::Color;
using framework::ColorToVariant;
using framework::Int32ToVariant;
using framework::StringToVariant;
using framework::Variant;
using framework::VariantToString;

// One settings key and the default written for it when the file has no entry.
struct Row {
    const char* key;
    Variant deflt;
};

// The fourteen keys the clock writes; ExpectDefaultsInFile compares each default's string form
// with what the file holds.
const Row Schema[] = {
    {"WinMain.Top", Int32ToVariant(40)},
    {"WinMain.Left", Int32ToVariant(10)},
    {"WinMain.Width", Int32ToVariant(510)},
    {"WinMain.Height", Int32ToVariant(150)},
    {"Rotation", Int32ToVariant(0)},
    {"24HrMode", BooleanToVariant(false)},
    {"ChangeMode", Int32ToVariant(1)},
    {"Update Icon", BooleanToVariant(true)},
    {"ColorBG", ColorToVariant(Color{0x000000})},
    {"ColorH0", ColorToVariant(Color{0x00FF00})},
    {"ColorH1", ColorToVariant(Color{0xFF0000})},
    {"ColorM0", ColorToVariant(Color{0xFF0000})},
    {"ColorM1", ColorToVariant(Color{0x0055FF})},
    {"ColorOff", ColorToVariant(Color{0x7F7F7F})},
};

class WinMainSettings : public ClockTestFixture {
protected:
    void ExpectDefaultsInFile() {
        for (const auto& row : Schema) EXPECT_EQ(Setting(row.key), VariantToString(row.deflt)) << row.key;
    }
    int KeysInFile() {
        const std::string text = SettingsText();
        int keys = 0;
        // Counts "<key>" occurrences in the raw text, so a key written twice counts twice;
        // searching from at + 1 steps past each match.
        for (auto at = text.find("<key>"); at != std::string::npos; at = text.find("<key>", at + 1)) ++keys;
        return keys;
    }
};

TEST_F(WinMainSettings, FirstStartWritesTheFourteenDefaultsAtOnce) {
    ASSERT_FALSE(SettingsFileExists());
    OpenClock();
    ASSERT_TRUE(SettingsFileExists());
    // All fourteen are in the file straight after opening, before any close.
    EXPECT_EQ(KeysInFile(), 14);
    ExpectDefaultsInFile();

    EXPECT_EQ(win->Top(), 40);
    EXPECT_EQ(win->Left(), 10);
    EXPECT_EQ(win->Width(), 510);
    EXPECT_EQ(win->Height(), 150);
    EXPECT_EQ(win->ColorOff, Color{0x7F7F7F});
    EXPECT_EQ(win->ColorM1, Color{0x0055FF});
}

TEST_F(WinMainSettings, FileWithoutAnEntryIsReplacedByTheDefaults) {
    // A well-formed file with an empty dict counts as having no entry, so opening writes the
    // defaults at once.
    std::ofstream(SettingsPath()) << "<plist><dict></dict></plist>\n";
    OpenClock();
    EXPECT_EQ(KeysInFile(), 14);
    ExpectDefaultsInFile();
}

TEST_F(WinMainSettings, UnreadableFileIsReportedOnceAndNotReplaced) {
    // A folder in the file's place cannot be read, whoever runs the test.
    ASSERT_EQ(mkdir(SettingsPath().c_str(), 0700), 0);
    framework::testing::MsgBoxLog().clear();
    OpenClock();
    // Exactly one message box, with this text.
    EXPECT_EQ(framework::testing::MsgBoxLog(), std::vector<std::string>{"couldn't read preferences File"});
    struct stat info {};
    ASSERT_EQ(stat(SettingsPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(win->Width(), 510);  // the clock still opens, with the defaults
    win->Close();
    EXPECT_EQ(framework::testing::MsgBoxLog().size(), 1u);  // closing does not try to replace it
    ASSERT_EQ(stat(SettingsPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(WinMainSettings, SignalWhileTheUnreadableFileIsReportedLeavesTheFileAlone) {
    // A regular file too large for a settings file: it cannot be read, but
    // could be replaced.
    const std::string unreadable(5 * 1024 * 1024, 'k');
    std::ofstream(SettingsPath(), std::ios::binary) << unreadable;
    framework::testing::MsgBoxLog().clear();
    // SIGTERM comes while the box is up; the box's own event loop sees it.
    framework::testing::WhileNextMsgBoxIsUp([] {
        std::raise(SIGTERM);
        for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents();
    });
    OpenClock();
    EXPECT_EQ(framework::testing::MsgBoxLog(), std::vector<std::string>{"couldn't read preferences File"});
    // The signal has not closed the window while start-up runs.
    EXPECT_EQ(framework::OpenWindows().size(), 1u);
    // The quit comes once start-up is over, and saves nothing over the file.
    framework::RuntimeRun();
    EXPECT_TRUE(framework::testing::QuitRequested());
    EXPECT_TRUE(framework::OpenWindows().empty());
    const std::string after = SettingsText();
    // Comparing sizes first gives a short message; the full comparison then shows that no byte
    // changed.
    EXPECT_EQ(after.size(), unreadable.size());
    EXPECT_TRUE(after == unreadable) << "the unreadable file was replaced";
}

TEST_F(WinMainSettings, PartialFileTakesDefaultsAndIsCompletedAtClose) {
    WriteSettings({{"ChangeMode", Int32ToVariant(0)},
                   {"WinMain.Width", Int32ToVariant(600)},
                   {"ColorBG", ColorToVariant(Color{0x102030})}});
    const std::string written = SettingsText();
    OpenClock();
    EXPECT_EQ(win->Width(), 600);
    // Height, absent from the file, takes its default of 150.
    EXPECT_EQ(win->Height(), 150);
    EXPECT_EQ(win->ColorBG, Color{0x102030});
    // The background colour read from the file is also applied to the window.
    EXPECT_EQ(win->BackColor(), Color{0x102030});
    EXPECT_EQ(SettingsText(), written);  // not rewritten until the window closes

    Restart();
    // At close the missing keys are added with their defaults and the values read are kept.
    EXPECT_EQ(KeysInFile(), 14);
    EXPECT_EQ(Setting("ChangeMode"), "0");
    EXPECT_EQ(Setting("WinMain.Width"), "600");
    EXPECT_EQ(Setting("ColorOff"), VariantToString(ColorToVariant(Color{0x7F7F7F})));
}

TEST_F(WinMainSettings, OtherKeysAreDroppedAtTheNextWrite) {
    WriteSettings({{"Stranger", StringToVariant("here")},
                   {"Rotation", Int32ToVariant(1)},
                   {"WinMain.Width", Int32ToVariant(150)},
                   {"WinMain.Height", Int32ToVariant(510)}});
    OpenClock();
    // The unknown key stays in the file while it is only read.
    EXPECT_EQ(Setting("Stranger"), "here");
    Restart();
    // It is gone once the close writes the fourteen keys.
    EXPECT_EQ(Setting("Stranger"), std::nullopt);
    EXPECT_EQ(Setting("Rotation"), "1");
    EXPECT_EQ(KeysInFile(), 14);
}

TEST_F(WinMainSettings, OutOfRangeValuesAreHandedOnUnchanged) {
    WriteSettings({{"ChangeMode", Int32ToVariant(-4)},
                   {"WinMain.Left", Int32ToVariant(100)},
                   {"WinMain.Top", Int32ToVariant(200)},
                   {"WinMain.Width", Int32ToVariant(40)},
                   {"WinMain.Height", Int32ToVariant(30)},
                   {"ColorOff", StringToVariant("not a colour")}});
    OpenClock();
    // Even a frame narrower than the 51 x 15 least face opens as stored.
    EXPECT_EQ(win->Width(), 40);
    EXPECT_EQ(win->Height(), 30);
    Restart();
    // ChangeMode -4 is written back as it was read.
    EXPECT_EQ(Setting("ChangeMode"), "-4");
    EXPECT_EQ(Setting("WinMain.Left"), "100");
    EXPECT_EQ(Setting("WinMain.Top"), "200");
    EXPECT_EQ(Setting("WinMain.Width"), "40");
}

TEST_F(WinMainSettings, ASizeLargerThanTheDesktopOpensInItsProportionAndIsSavedAsShown) {
    // The test desktop is 3840 x 2160.
    struct Case {
        int width, height, rotation;
        int shownLeft, shownWidth, shownHeight;
    } cases[] = {
        {100000, 30000, 0, 0, 3840, 1152},
        {30000, 100000, 1, 10, 648, 2160},  // already wholly on the screen
        {5100, 1500, 2, 0, 3840, 1129},
    };
    // 100000 x 30000 is cut to the screen's width, 3840 * 30000 / 100000 = 1152 high, at left 0 so
    // it fits; 30000 x 100000 is cut to 2160 high, 2160 * 0.3 = 648 wide; 5100 x 1500 gives 3840 *
    // 1500 / 5100 = 1129.4 -> 1129.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        WriteSettings({{"WinMain.Width", Int32ToVariant(c.width)},
                       {"WinMain.Height", Int32ToVariant(c.height)},
                       {"Rotation", Int32ToVariant(c.rotation)}});
        OpenClock();
        EXPECT_EQ(win->Left(), c.shownLeft);
        // Only the turned case, 2160 high, has to be moved up to top 0.
        EXPECT_EQ(win->Top(), c.rotation == 1 ? 0 : 40);
        EXPECT_EQ(win->Width(), c.shownWidth);
        EXPECT_EQ(win->Height(), c.shownHeight);
        // The face fills the window, with no band beside it.
        EXPECT_EQ(Square(0)->Width(), framework::ToInt32(3.0 * win->GetBaseUnit()));
        // The base unit is the longer side over 51: 3840 / 51 = 75.3.
        EXPECT_NEAR(win->GetBaseUnit(), std::max(c.shownWidth, c.shownHeight) / 51.0, 0.1);
        Restart();
        // What is saved is the frame shown, not the size the file held.
        EXPECT_EQ(Setting("WinMain.Left"), std::to_string(c.shownLeft));
        EXPECT_EQ(Setting("WinMain.Width"), std::to_string(c.shownWidth));
        EXPECT_EQ(Setting("WinMain.Height"), std::to_string(c.shownHeight));
    }
}

TEST_F(WinMainSettings, ASizeThatDoesNotMatchItsRotationIsTakenTurned) {
    struct Case {
        int rotation, width, height, shownWidth, shownHeight;
    } cases[] = {
        {1, 510, 150, 150, 510},  {3, 510, 150, 150, 510}, {0, 150, 510, 510, 150}, {2, 150, 510, 510, 150},
        {1, 150, 510, 150, 510},  {2, 510, 150, 510, 150}, {1, 300, 300, 300, 300},  // square: as it is
        {-1, 510, 150, 150, 510},                                                    // -1 is a quarter turn back, as 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << ", " << c.width << "x" << c.height);
        WriteSettings({{"Rotation", Int32ToVariant(c.rotation)},
                       {"WinMain.Width", Int32ToVariant(c.width)},
                       {"WinMain.Height", Int32ToVariant(c.height)}});
        OpenClock();
        EXPECT_EQ(win->Width(), c.shownWidth);
        EXPECT_EQ(win->Height(), c.shownHeight);
        // At 510 x 150 the base unit is 10 and a square 30; at 300 x 300 it is 300 / 51 = 5.88 and
        // a square 17.6 -> 18.
        EXPECT_EQ(Square(0)->Width(), c.width == c.height ? 18 : 30) << "the face fills the window";
        // A zoom step away from the user grows the face in its proportions.
        framework::testing::SetModifiers(framework::testing::Modifiers{true, false, false});
        framework::testing::Wheel(*win, 10, 10, 0, -1);
        // The modifiers are cleared again so no Alt is held into the next case.
        framework::testing::SetModifiers(std::nullopt);
        if (c.width != c.height) {
            // One step adds a tenth, 150 -> 165 and 510 -> 561, whichever way the window stands.
            EXPECT_EQ(std::min(win->Width(), win->Height()), 165);
            EXPECT_EQ(std::max(win->Width(), win->Height()), 561);
        }
        const int width = win->Width(), height = win->Height();
        Restart();
        EXPECT_EQ(Setting("WinMain.Width"), std::to_string(width));
        EXPECT_EQ(Setting("WinMain.Height"), std::to_string(height));
    }
}

TEST_F(WinMainSettings, ValuesSurviveCloseAndOpen) {
    OpenClock();
    ChooseFromContextMenu("24hr Mode");
    ChooseFromContextMenu("Change every Minute");
    ChooseFromContextMenu("Update Dock Icon");
    // One turn makes the window 150 x 510, which the reopened clock must show.
    ChooseFromContextMenu("Rotate");
    win->Left(300);
    win->Top(200);
    // The colours are set on the fields directly, and the close must still save them.
    win->ColorBG = Color{0x123456};
    win->ColorH0 = Color{0x010203};
    win->ColorH1 = Color{0x040506};
    win->ColorM0 = Color{0x070809};
    win->ColorM1 = Color{0x0A0B0C};
    win->ColorOff = Color{0x0D0E0F};
    Restart();

    OpenClock();
    EXPECT_EQ(win->Left(), 300);
    EXPECT_EQ(win->Top(), 200);
    EXPECT_EQ(win->Width(), 150);
    EXPECT_EQ(win->Height(), 510);
    EXPECT_EQ(Square(0)->Left(), 100);  // laid out turned
    EXPECT_EQ(win->ColorBG, Color{0x123456});
    EXPECT_EQ(win->ColorH0, Color{0x010203});
    EXPECT_EQ(win->ColorH1, Color{0x040506});
    EXPECT_EQ(win->ColorM0, Color{0x070809});
    EXPECT_EQ(win->ColorM1, Color{0x0A0B0C});
    EXPECT_EQ(win->ColorOff, Color{0x0D0E0F});
    std::vector<std::string> checked;
    for (const auto& entry : ContextMenu())
        if (entry.checked) checked.push_back(entry.text);
    // Update Dock Icon was switched off, so it carries no mark.
    EXPECT_EQ(checked, (std::vector<std::string>{"24hr Mode", "Change every Minute"}));
}

}  // namespace
}  // namespace kivra
