// The interface language: the languages offered in a real combo box of the headless desktop, from
// language files that the record-file writer builds, and the language file the view settings name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "shell/caption_bar.h"
#include "store/system/store_parts.h"
#include "shell/interface_language.h"
#include "shell/main_window.h"
#include "shell/view_settings.h"
#include "store/strings/language_file.h"
#include "store/strings/language_text_list.h"
#include "viewer/store/language_fixture.h"
#include "winplat/controls.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "../store/store_parts_in_force.h"
#include "shell_parts_in_force.h"

namespace {

namespace fs = std::filesystem;

// Tests that fill a drop-down combo box with the interface languages, and that load the language
// texts the view settings name. Each combo test copies built language files, or writes raw bytes,
// into the scratch lng folder. It then creates a combo inside the popup window made in SetUp,
// calls FillLanguageCombo and reads every item back through ItemsOf. The later tests put a
// language id into the shared ShellPartsInForce view settings, call LoadInterfaceLanguage, and
// check the store's text list or the main window's menu bar. TearDown resets the main window and
// view settings of those shared parts, so no test inherits another's.
constexpr const char* kWindowClass = "InterfaceLanguageTestWindow";

// One combo entry as the tests compare it: the shown text and the item data. The defaulted
// operator== lets whole vectors be compared with EXPECT_EQ, and PrintTo makes gtest print a
// failing entry as its quoted text and its number.
struct Item {
    std::string text;
    LRESULT data;
    bool operator==(const Item&) const = default;
    friend void PrintTo(const Item& item, std::ostream* out) { *out << "\"" << item.text << "\" " << item.data; }
};

// Reads the entries in display order. The count comes from CB_GETCOUNT, and each entry's text and
// item data are read by index. A negative count fails the loop test at once and gives an empty
// vector.
std::vector<Item> ItemsOf(HWND combo) {
    std::vector<Item> items;
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back({text, SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)});
    }
    return items;
}

// The two built-in entries that come before any file. The undefined one carries data 0, and kCzech
// carries 1029, which is 0x405.
const Item kUndefined{"<nedefinov\xE1no>", 0};
const Item kCzech{"\xC8" "e\x9Atina", 1029};

class InterfaceLanguageTest : public LanguageFileFixture {
protected:
    void SetUp() override {
        LanguageFileFixture::SetUp();
        // When the base fixture stops its set-up, no window is made; TearDown copes because
        // dialog_ stays null.
        if (setUpStopped()) return;
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = kWindowClass;
        // The result is not checked; the assertion on CreateWindowExA below catches a class that
        // is missing.
        RegisterClassA(&windowClass);
        dialog_ = CreateWindowExA(0, kWindowClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(dialog_, nullptr);
    }

    void TearDown() override {
        if (dialog_) DestroyWindow(dialog_);
        // The shared shell parts outlive the test, so the main window and the view settings set by
        // a test are put back here.
        lect32::SetMainWindow(lect32::ShellPartsInForce(), nullptr);
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
        LanguageFileFixture::TearDown();
    }

    // Each call makes a new drop-down list with id 101 in dialog_; style adds further CBS_ or WS_
    // flags.
    HWND combo(DWORD style = 0) const {
        return CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | style, 0, 0, 200, 150,
                               dialog_, reinterpret_cast<HMENU>(INT_PTR{101}), nullptr, nullptr);
    }

    winplat::test::Harness harness_;
    HWND dialog_ = nullptr;
};

TEST_F(InterfaceLanguageTest, TheComboOffersCzechAndEachLanguageFileOfLngByItsTitle) {
    // Accepted: both files lie in lng, have a hexadecimal name, and have the extension .clf in
    // either case. The item data is the name read as hexadecimal, so 041B gives 0x41B.
    copyBuilt("good.clf", "lng/0409.clf");
    copyBuilt("other.clf", "lng/041B.CLF");
    copyBuilt("good.clf", "0405.clf");         // the program's own folder is not searched
    copyBuilt("good.clf", "lng/0809.txt");     // nor other names of lng
    fs::create_directories(scratch_.host("lng/0407.clf"));  // nor folders
    const HWND box = combo();
    // 4 = the two built-in entries plus the two accepted files. The titles English and Other come
    // from the headers of good.clf and other.clf.
    EXPECT_EQ(lect32::FillLanguageCombo(box, true), 4);
    EXPECT_EQ(ItemsOf(box), (std::vector<Item>{kUndefined, kCzech, {"English", 0x409}, {"Other", 0x41B}}));
}

TEST_F(InterfaceLanguageTest, WithoutTheUndefinedEntryCzechComesFirst) {
    copyBuilt("other.clf", "lng/041b.clf");
    const HWND box = combo();
    // Passing false drops the undefined entry, so the count is 1 + 1. A lower-case hex name (041b)
    // still gives 0x41B.
    EXPECT_EQ(lect32::FillLanguageCombo(box, false), 2);
    EXPECT_EQ(ItemsOf(box), (std::vector<Item>{kCzech, {"Other", 0x41B}}));
}

TEST_F(InterfaceLanguageTest, NoLanguageFolderLeavesTheBuiltInEntries) {
    // A missing folder is no error: only the built-in entries are added.
    fs::remove_all(scratch_.host("lng"));
    const HWND box = combo();
    EXPECT_EQ(lect32::FillLanguageCombo(box, true), 2);
    EXPECT_EQ(ItemsOf(box), (std::vector<Item>{kUndefined, kCzech}));
}

// A file too short for a header has no title: its name stands in. A name that is no hexadecimal
// number gives item data 0.
TEST_F(InterfaceLanguageTest, UnreadableTitlesAndOddNames) {
    // Three bytes, shorter than any header. The entry shows the file name, and its data 0x405 is
    // added beside kCzech, not merged with it.
    std::ofstream(scratch_.host("lng/0405.clf")) << "VAZ";
    // The name is not hexadecimal, so the data is 0, while the title is still read from the file's
    // header.
    copyBuilt("other.clf", "lng/czech.clf");
    const HWND box = combo();
    EXPECT_EQ(lect32::FillLanguageCombo(box, false), 3);
    EXPECT_EQ(ItemsOf(box), (std::vector<Item>{kCzech, {"0405.clf", 0x405}, {"Other", 0}}));
}

// The title is read from byte 10 of the header, at most 199 characters of it.
TEST_F(InterfaceLanguageTest, TitlesAreCutAt199Characters) {
    // Ten filler bytes, then 250 title bytes with no terminator. Only the first 199 of them reach
    // the entry.
    std::string header(10, 'V');
    header += std::string(250, 'T');
    std::ofstream(scratch_.host("lng/0c0a.clf"), std::ios::binary) << header;
    const HWND box = combo();
    lect32::FillLanguageCombo(box, false);
    const std::vector<Item> items = ItemsOf(box);
    ASSERT_EQ(items.size(), 2u);
    // items[0] is kCzech, because false was passed. The name 0c0a gives 0xC0A.
    EXPECT_EQ(items[1], (Item{std::string(199, 'T'), 0xC0A}));
}

TEST_F(InterfaceLanguageTest, TheViewSettingsChooseTheLanguageFile) {
    copyBuilt("good.clf", "lng/0409.clf");
    lect32::ViewSettings settings;
    settings.languageId = 0x409;
    lect32::ShellPartsInForce().viewSettings = settings;
    // 0x409 selects lng/0409.clf. The call returns 1, and the store's language text list is filled
    // from the file.
    EXPECT_EQ(lect32::LoadInterfaceLanguage(lect32::StorePartsInForce(), lect32::ShellPartsInForce(), 0), 1);
    EXPECT_GT(lect32::StorePartsInForce().languageTexts.GetCount(), 0);

    settings.languageId = 0x405;  // no such file: back to the built-in texts
    lect32::ShellPartsInForce().viewSettings = settings;
    EXPECT_EQ(lect32::LoadInterfaceLanguage(lect32::StorePartsInForce(), lect32::ShellPartsInForce(), 0), 0);
    // A failed load also empties the list filled by the previous call, so no texts of the old
    // language remain.
    EXPECT_EQ(lect32::StorePartsInForce().languageTexts.GetCount(), 0);
}

// Dropping the language texts reloads the main window's menu, which enters the recent documents.
TEST_F(InterfaceLanguageTest, ClearingTheTextsReloadsTheMainMenu) {
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 1002, "&Otev\xF8\xEDt...");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, 1005, "&Konec");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Soubor");
    const HWND main = CreateWindowExA(0, kWindowClass, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                      nullptr, bar, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    lect32::SetMainWindow(lect32::ShellPartsInForce(), main);
    harness_.logMessages(main);
    // The view settings are the defaults restored by TearDown. The test takes a WM_SIZE reaching
    // the window as the sign that the menu was reloaded.
    EXPECT_EQ(lect32::LoadInterfaceLanguage(lect32::StorePartsInForce(), lect32::ShellPartsInForce(), 0), 1);  // language 0: the built-in texts
    const std::vector<UINT> numbers = harness_.messageNumbers(main);
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), static_cast<UINT>(WM_SIZE)), numbers.end());
    // Clearing the shared main window before destroying it keeps the parts from holding a dead
    // handle.
    lect32::SetMainWindow(lect32::ShellPartsInForce(), nullptr);
    DestroyWindow(main);
}

// The main window draws its own bar: a language file renames the titles of the menu the bar
// keeps, and the window gets no system menu bar for it.
TEST_F(InterfaceLanguageTest, ALanguageFileRenamesTheTitlesOfTheSelfDrawnBar) {
    copyBuilt("good.clf", "lng/0409.clf");
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 1002, "&Otev\xF8\xEDt...");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Soubor");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&N\xE1stroje");
    // The bar is handed to the caption bar, not attached to the window. The shell is bound before
    // dialog_ becomes the main window.
    lect32::SetMainMenuBarMenu(lect32::ShellPartsInForce().captionBar, bar);
    lect32::BindMainShell(dialog_, lect32::ShellPartsInForce());
    lect32::SetMainWindow(lect32::ShellPartsInForce(), dialog_);
    lect32::ViewSettings settings;
    settings.languageId = 0x409;
    lect32::ShellPartsInForce().viewSettings = settings;
    EXPECT_EQ(lect32::LoadInterfaceLanguage(lect32::StorePartsInForce(), lect32::ShellPartsInForce(), 0), 1);
    char title[64] = {};
    GetMenuStringA(lect32::MainMenuBarMenu(lect32::ShellPartsInForce().captionBar), 0, title, sizeof title, MF_BYPOSITION);
    EXPECT_STREQ(title, "&File");
    GetMenuStringA(lect32::MainMenuBarMenu(lect32::ShellPartsInForce().captionBar), 1, title, sizeof title, MF_BYPOSITION);
    EXPECT_STREQ(title, "&View");
    // The titles are renamed in place: position 0 keeps the very popup handle built above.
    EXPECT_EQ(GetSubMenu(lect32::MainMenuBarMenu(lect32::ShellPartsInForce().captionBar), 0), file);
    // The bar stays with the caption bar; the window itself never receives a menu.
    EXPECT_EQ(GetMenu(dialog_), nullptr);
    lect32::SetMainWindow(lect32::ShellPartsInForce(), nullptr);
    // The main window is cleared first, and then the caption bar's menu is released.
    lect32::ReleaseCaptionMenuBar(lect32::ShellPartsInForce().captionBar);
}

}  // namespace
