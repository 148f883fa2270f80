// Language files written by the record-file writer's language builder, loaded from the program's
// folder or its lng sub-folder and applied to real menus and dialogs of the headless host; damaged
// tables are refused whole.
#include <gtest/gtest.h>

#include <string>

#include "store/strings/language_file.h"
#include "store/system/store_parts.h"
#include "store/strings/language_string_tables.h"
#include "store/strings/language_text_list.h"
#include "store/strings/text_slots.h"
#include "store/records/vazazi_file.h"
#include "viewer/store/language_fixture.h"
#include "winplat/controls.h"
#include "winplat/dialogs.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "store_parts_in_force.h"

namespace {

// The Windows language id of US English, stored as lng/0409.clf or 0409.clf.
constexpr uint16_t kEnglish = 0x0409;
constexpr const char* kWindowClass = "LanguageTestWindow";

// Counts calls to the main-menu restorer that SetUp installs, so tests can see when the built-in
// menu texts are put back.
int restored = 0;
void countRestore(HWND) { ++restored; }

// Reads at most 127 characters into a zeroed buffer, so longer texts come back cut.
std::string textOf(HWND window) {
    char text[128] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string menuText(HMENU menu, UINT item, UINT flags) {
    char text[128] = {};
    GetMenuStringA(menu, item, text, sizeof text, flags);
    return text;
}

class LanguageFileTest : public LanguageFileFixture {
protected:
    void SetUp() override {
        LanguageFileFixture::SetUp();
        // Returns when the base skipped (no python3) or failed, so no hook or window class is set
        // up for a test that will not run.
        if (setUpStopped()) return;
        restored = 0;
        lect32::StorePartsInForce().mainMenuRestorer = countRestore;
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = kWindowClass;
        RegisterClassA(&windowClass);
    }

    void TearDown() override {
        // Clears the hook so later code does not call into this file's counter.
        lect32::StorePartsInForce().mainMenuRestorer = nullptr;
        LanguageFileFixture::TearDown();
    }

    // Puts a built file in the program's folder ("") or in "lng" under the language's name.
    void place(const std::string& built, const std::string& folder, uint16_t language = kEnglish) const {
        // Builds the name as four lower-case hex digits, so kEnglish becomes 0409.clf.
        const std::string name = lect32::LanguageFileName(language);
        copyBuilt(built, folder.empty() ? name : folder + "/" + name);
    }

    // A main window whose bar has two drop-downs, "&Soubor" (commands 201, 202) and "&Zobrazit".
    static HWND mainWindow() {
        const HMENU bar = CreateMenu();
        const HMENU file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 201, "&Otev\xF8\xEDt...");
        AppendMenuA(file, MF_STRING, 202, "&Zav\xF8\xEDt");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Soubor");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Zobrazit");
        // The bar is passed as the window's menu, so GetMenu(window) returns it for the checks.
        return CreateWindowExA(0, kWindowClass, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, bar,
                               nullptr, nullptr);
    }

    // Constructed with the fixture, so the headless host exists before SetUp creates any window or
    // registers a class.
    winplat::test::Harness harness_;
};

TEST(LanguageNamesTest, NamesAreFourLowerCaseHexDigits) {
    // 1029 is 0x405, giving 0405.clf. Leading zeros are kept, so 1 gives 0001.clf.
    EXPECT_EQ(lect32::LanguageFileName(1029), "0405.clf");
    EXPECT_EQ(lect32::LanguageFileName(2057), "0809.clf");
    EXPECT_EQ(lect32::LanguageFileName(0x41B), "041b.clf");
    EXPECT_EQ(lect32::LanguageFileName(0xABCD), "abcd.clf");
    EXPECT_EQ(lect32::LanguageFileName(1), "0001.clf");
}

TEST(LanguageNamesTest, LanguagesMapToTheirDictionaries) {
    struct Case {
        uint16_t language;
        uint16_t index;
    };
    // Only 1029, 1051, 2057 and 1031 have dictionaries (indexes 0 to 3). Every other id, including
    // US English 1033 and 0, gives 0xFFFF.
    const Case cases[] = {{1029, 0}, {1051, 1}, {2057, 2}, {1031, 3}, {1033, 0xFFFF}, {0, 0xFFFF}, {1030, 0xFFFF}};
    for (const Case& c : cases) EXPECT_EQ(lect32::LanguageIdToIndex(c.language), c.index) << c.language;
}

TEST_F(LanguageFileTest, AFileInLngRenamesTheBarAndKeepsItsDropDowns) {
    place("good.clf", "lng");
    const HWND window = mainWindow();
    // Returns 1 when a file was read. Passing the window makes the load rename its bar at once.
    ASSERT_EQ(lect32::LoadLanguageFile(lect32::StorePartsInForce(), 0, kEnglish, window), 1);
    const HMENU bar = GetMenu(window);
    EXPECT_EQ(menuText(bar, 0, MF_BYPOSITION), "&File");
    EXPECT_EQ(menuText(bar, 1, MF_BYPOSITION), "&View");
    const HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    // Renaming keeps each drop-down attached and its items' command ids.
    EXPECT_NE(GetSubMenu(bar, 1), nullptr);
    EXPECT_EQ(GetMenuItemID(file, 0), 201u);

    // Menu table 2 renames items by command id. The restorer is not called because a file did
    // load.
    lect32::StorePartsInForce().languageTables.ApplyToMenu(file, 2);
    EXPECT_EQ(menuText(file, 201, MF_BYCOMMAND), "&Open...");
    EXPECT_EQ(menuText(file, 202, MF_BYCOMMAND), "&Close");
    EXPECT_EQ(restored, 0);
    DestroyWindow(window);
}

TEST_F(LanguageFileTest, TextsComeFromTheFileFirstOfEqualIdsWinning) {
    place("good.clf", "lng");
    // With no window, the load fills the tables and texts but touches no menu.
    ASSERT_EQ(lect32::LoadLanguageFile(lect32::StorePartsInForce(), 0, kEnglish, nullptr), 1);
    EXPECT_STREQ(lect32::LoadLocalizedText(lect32::StorePartsInForce(), 8), "Untitled");
    // good.clf holds text 9 more than once; the first one read is kept.
    EXPECT_STREQ(lect32::LoadLocalizedText(lect32::StorePartsInForce(), 9), "first");
}

TEST_F(LanguageFileTest, TheProgramFolderComesBeforeLng) {
    place("good.clf", "lng");
    // other.clf in the program's folder is found before good.clf in lng, so its text 8 wins.
    place("other.clf", "");
    ASSERT_EQ(lect32::LoadLanguageFile(lect32::StorePartsInForce(), 0, kEnglish, nullptr), 1);
    EXPECT_STREQ(lect32::LoadLocalizedText(lect32::StorePartsInForce(), 8), "Other");
}

TEST_F(LanguageFileTest, DialogTablesSetTheCaptionAndControls) {
    place("good.clf", "");
    ASSERT_EQ(lect32::LoadLanguageFile(lect32::StorePartsInForce(), 0, kEnglish, nullptr), 1);
    // A popup of the test class with two child buttons, whose control ids 2 and 101 are what the
    // table entries match.
    const HWND dialog = CreateWindowExA(0, kWindowClass, "Hledat", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                                        nullptr, nullptr, nullptr);
    const HWND cancel = CreateWindowExA(0, "BUTTON", "Storno", WS_CHILD | BS_PUSHBUTTON, 0, 0, 60, 20, dialog,
                                        reinterpret_cast<HMENU>(INT_PTR{2}), nullptr, nullptr);
    const HWND words = CreateWindowExA(0, "BUTTON", "Cel\xE1 slova", WS_CHILD | BS_CHECKBOX, 0, 30, 60, 20, dialog,
                                       reinterpret_cast<HMENU>(INT_PTR{101}), nullptr, nullptr);
    // Tables at or beyond the count change nothing.
    lect32::StorePartsInForce().languageTables.ApplyToDialog(dialog, 3);
    lect32::StorePartsInForce().languageTables.ApplyToDialog(dialog, 0xFFFF);
    EXPECT_EQ(textOf(dialog), "Hledat");
    // Table 0 sets the caption and each control found by its id.
    lect32::StorePartsInForce().languageTables.ApplyToDialog(dialog, 0);
    EXPECT_EQ(textOf(dialog), "Find");
    EXPECT_EQ(textOf(cancel), "Cancel");
    EXPECT_EQ(textOf(words), "Whole words");
    DestroyWindow(dialog);
}

TEST_F(LanguageFileTest, LanguageZeroNeverTouchesTheDisk) {
    place("good.clf", "", 0);   // a file named 0000.clf is not read
    // A leftover text shows that loading language 0 also clears texts already held.
    lect32::StorePartsInForce().languageTexts.AddText(3308, "stale", 5);
    // Language 0 returns 1 without reading 0000.clf, empties both stores and calls the restorer
    // once.
    EXPECT_EQ(lect32::LoadLanguageFile(lect32::StorePartsInForce(), 0, 0, nullptr), 1);
    EXPECT_EQ(lect32::StorePartsInForce().languageTables.GetCount(), 0);
    EXPECT_EQ(lect32::StorePartsInForce().languageTexts.GetCount(), 0);
    EXPECT_EQ(restored, 1);
}

TEST_F(LanguageFileTest, AMissingFileRestoresTheBuiltInTexts) {
    place("good.clf", "lng");
    ASSERT_EQ(lect32::LoadLanguageFile(lect32::StorePartsInForce(), 0, kEnglish, nullptr), 1);
    // No 0405.clf exists, so the load returns 0, drops the tables loaded before and falls back to
    // the built-in text for id 8.
    EXPECT_EQ(lect32::LoadLanguageFile(lect32::StorePartsInForce(), 0, 0x0405, nullptr), 0);
    EXPECT_EQ(lect32::StorePartsInForce().languageTables.GetCount(), 0);
    EXPECT_STREQ(lect32::LoadLocalizedText(lect32::StorePartsInForce(), 8), "Beze jm\xE9na");
    EXPECT_EQ(restored, 1);
}

TEST_F(LanguageFileTest, DamagedFilesAreRefusedWholeAndTheBarStays) {
    const char* damaged[] = {"directory_past_block.clf", "offset_past_block.clf", "entry_past_block.clf",
                             "zero_past_block.clf",      "unterminated.clf",      "short_block.clf",
                             "short_text_list.clf",      "no_record.clf"};
    const HWND window = mainWindow();
    for (const char* name : damaged) {
        SCOPED_TRACE(name);
        // Each round first loads other.clf (two tables), so the refused load has something to
        // clear.
        place("other.clf", "");
        ASSERT_EQ(lect32::LoadLanguageFile(lect32::StorePartsInForce(), 0, kEnglish, nullptr), 1);
        ASSERT_EQ(lect32::StorePartsInForce().languageTables.GetCount(), 2);
        place(name, "");
        // Collects the debug output that the refusal writes, so it is checked below and kept out
        // of the test log.
        winplat::testing::DebugCapture quiet;
        EXPECT_EQ(lect32::LoadLanguageFile(lect32::StorePartsInForce(), 0, kEnglish, window), 0);
        EXPECT_EQ(lect32::StorePartsInForce().languageTables.GetCount(), 0);
        EXPECT_EQ(lect32::StorePartsInForce().languageTexts.GetCount(), 0);
        // A refused file applies nothing, so the bar keeps its first-level text.
        EXPECT_EQ(menuText(GetMenu(window), 0, MF_BYPOSITION), "&Soubor");
        EXPECT_TRUE(quiet.contains("lect32: language")) << quiet.text();
    }
    DestroyWindow(window);
}

// A private message number the counting window procedure looks for; all other messages pass to the
// default procedure.
constexpr UINT kCounted = WM_USER + 5;
int counted = 0;
LRESULT CALLBACK countingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCounted) ++counted;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(PumpMessagesTest, TakesAtMostNMessages) {
    winplat::test::Harness harness;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = countingProcedure;
    windowClass.lpszClassName = "PumpCountingWindow";
    RegisterClassA(&windowClass);
    const HWND window = CreateWindowExA(0, "PumpCountingWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        nullptr, nullptr);
    for (int i = 0; i < 3; ++i) PostMessageA(window, kCounted, 0, 0);
    counted = 0;
    // A count of 0 takes no messages, even though three are queued.
    lect32::PumpMessages(0);
    EXPECT_EQ(counted, 0);
    lect32::PumpMessages(2);
    EXPECT_EQ(counted, 2);
    lect32::PumpMessages(5);   // more turns than messages: the rest pass with nothing taken
    EXPECT_EQ(counted, 3);
    DestroyWindow(window);
}

}  // namespace
