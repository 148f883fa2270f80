// The main window of the headless desktop: reloading its menu puts the program's menu 1 on the bar
// and enters the recent documents of the registry into its File menu, and a relayout sends it its
// client size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/registry/registry_fixture.h"
#include "shell/caption_bar.h"
#include "shell/main_window.h"
#include "shell/recent_documents.h"
#include "shell/shell_parts.h"
#include "store/strings/language_file.h"
#include "store/system/store_parts.h"
#include "store/system/registry_key.h"
#include "viewer/shell/menu_items.h"
#include "winplat_harness/harness.h"
#include "shell_parts_in_force.h"

namespace {

// Tests the main window's menu: reloading it puts the built-in menu on the bar and enters the
// recent documents from the registry's MRU key into its File menu. They also check that a relayout
// sends WM_SIZE and repaints. SetUp binds a popup window to the shared shell parts, hands the
// caption bar a small test menu bar, and only then names the window as main. TearDown undoes these
// in reverse. StoreRecent writes numbered MRU values, and the tests compare the File menu against
// kBuiltInFileHead, the recent entries and kBuiltInFileTail, joined by BuiltInFile.
constexpr const char* kWindowClass = "MainWindowTestWindow";

using menu_items::Item;
using menu_items::ItemsOf;
using menu_items::kSeparator;

// The File menu of the program's menu 1 up to its last separator (cp1250), then Exit after it.
const std::vector<Item> kBuiltInFileHead = {{1002, "&Otev\xF8\xEDt...\tCtrl+O"},
                                            kSeparator,
                                            {1032, "&P\xF8idat..."},
                                            {1033, "O&debrat..."},
                                            {1034, "&Ulo\x9Eit bal\xED\xE8" "ek dokument\xF9..."},
                                            kSeparator,
                                            {1013, "&Tisk...\tCtrl+P"}};
// The recent entries go between the head and this tail, so they always end just before the last
// separator.
const std::vector<Item> kBuiltInFileTail = {kSeparator, {1005, "&Konec"}};

// Builds the expected File menu: head, then the given entries (a leading separator included when
// the list is not empty), then the tail.
std::vector<Item> BuiltInFile(const std::vector<Item>& recent) {
    std::vector<Item> items = kBuiltInFileHead;
    items.insert(items.end(), recent.begin(), recent.end());
    items.insert(items.end(), kBuiltInFileTail.begin(), kBuiltInFileTail.end());
    return items;
}

class MainWindowTest : public RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = kWindowClass;
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, kWindowClass, "Main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                                  nullptr);
        ASSERT_NE(window_, nullptr);
        lect32::BindMainShell(window_, lect32::ShellPartsInForce());
        lect32::SetMainMenuBarMenu(lect32::ShellPartsInForce().captionBar, MenuBar());
        lect32::SetMainWindow(lect32::ShellPartsInForce(), window_);
    }

    void TearDown() override {
        lect32::SetMainWindow(lect32::ShellPartsInForce(), nullptr);
        lect32::ReleaseCaptionMenuBar(lect32::ShellPartsInForce().captionBar);
        DestroyWindow(window_);
        RegistryTest::TearDown();
    }

    // "&Soubor" (Open, Print and Exit between separators) and "&Informace", as the reader's bar.
    static HMENU MenuBar() {
        const HMENU bar = CreateMenu();
        const HMENU file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 1002, "&Otev\xF8\xEDt...");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_STRING, 1013, "&Tisk...");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_STRING, 1005, "&Konec");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Soubor");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Informace");
        return bar;
    }

    // Value names are the indexes "0", "1" and so on. The key is created if missing, and the
    // assertion stops the test when Create does not return 1.
    static void StoreRecent(const std::vector<std::string>& values) {
        lect32::RegistryKey key;
        ASSERT_EQ(key.Create("MRU", true), 1);
        for (size_t n = 0; n < values.size(); ++n) key.WriteString(std::to_string(n).c_str(), values[n].c_str(), 0);
    }

    // The File menu is taken from the bar the caption bar keeps, since the window itself has no
    // menu.
    static HMENU FileMenu() { return GetSubMenu(lect32::MainMenuBarMenu(lect32::ShellPartsInForce().captionBar), 0); }

    winplat::test::Harness harness_;
    HWND window_ = nullptr;
};

TEST_F(MainWindowTest, ReloadEntersTheRecentDocumentsBeforeTheLastSeparatorNewestFirst) {
    // The list ends at the first empty value: "3" is never shown.
    StoreRecent({"C:\\Dokumenty\\Prvn\xCD.LCN", "D:\\Druhy.lcn", "", "C:\\skryty.lcn"});
    // The reload replaces the fixture's short File menu with the built-in one, then adds the
    // recent entries.
    lect32::ReloadMainMenu(lect32::ShellPartsInForce());
    const std::vector<Item> expected =
        BuiltInFile({kSeparator, {1100, "&1  c:\\dokumenty\\prvn\xED.lcn"}, {1101, "&2  d:\\druhy.lcn"}});
    EXPECT_EQ(ItemsOf(FileMenu()), expected);

    // Again: the old entries and their separator go first, so nothing doubles.
    lect32::ReloadMainMenu(lect32::ShellPartsInForce());
    EXPECT_EQ(ItemsOf(FileMenu()), expected);
}

TEST_F(MainWindowTest, SixEntriesAtMost) {
    // Seven values, but only the first six are entered; "a7" is dropped.
    StoreRecent({"a1", "a2", "a3", "a4", "a5", "a6", "a7"});
    // No reload here, so the entries go into the fixture's own File menu: Open, separator, Print,
    // separator, Exit.
    lect32::BuildRecentDocumentsMenu(lect32::ShellPartsInForce().mainWindow);
    const std::vector<Item> items = ItemsOf(FileMenu());
    // 5 original items + 1 new separator + 6 entries = 12. The entries are inserted before the
    // last separator, so they occupy indexes 4 to 9.
    ASSERT_EQ(items.size(), 5u + 7u);
    EXPECT_EQ(items[4], (Item{1100, "&1  a1"}));
    EXPECT_EQ(items[9], (Item{1105, "&6  a6"}));
    EXPECT_EQ(items[10], kSeparator);
    EXPECT_EQ(items[11].id, 1005u);
}

TEST_F(MainWindowTest, AnEmptyListLeavesNoSeparatorOfItsOwn) {
    StoreRecent({"C:\\a.lcn"});
    lect32::ReloadMainMenu(lect32::ShellPartsInForce());
    // 7 head items + separator + one entry + 2 tail items = 11.
    ASSERT_EQ(GetMenuItemCount(FileMenu()), 11);
    // Value "0" is overwritten with an empty string, so the list is empty from its first value.
    StoreRecent({""});
    lect32::ReloadMainMenu(lect32::ShellPartsInForce());
    // An empty list adds no separator, and the previous reload's entries and separator are
    // removed.
    EXPECT_EQ(ItemsOf(FileMenu()), BuiltInFile({}));
}

// No MRU key is written in this test.
TEST_F(MainWindowTest, WithoutTheKeyTheBuiltInMenuHasNoRecentEntries) {
    lect32::ReloadMainMenu(lect32::ShellPartsInForce());
    EXPECT_EQ(ItemsOf(FileMenu()), BuiltInFile({}));
}

TEST_F(MainWindowTest, RelayoutSendsTheClientSizeAndRepaints) {
    harness_.logMessages(window_);
    lect32::RelayoutMainWindow(lect32::ShellPartsInForce().mainWindow);
    RECT client{};
    GetClientRect(window_, &client);
    bool sized = false;
    for (const auto& logged : harness_.messages(window_)) {
        if (logged.message != WM_SIZE) continue;
        sized = true;
        EXPECT_EQ(logged.wParam, static_cast<WPARAM>(SIZE_RESTORED));
        // The WM_SIZE lParam packs the client width in its low word and the height in its high
        // word.
        EXPECT_EQ(LOWORD(logged.lParam), client.right);
        EXPECT_EQ(HIWORD(logged.lParam), client.bottom);
    }
    EXPECT_TRUE(sized);
    const std::vector<UINT> numbers = harness_.messageNumbers(window_);
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), static_cast<UINT>(WM_PAINT)), numbers.end());
}

TEST_F(MainWindowTest, WithoutAMainWindowNothingHappens) {
    StoreRecent({"C:\\a.lcn"});
    // With the main window cleared, ReloadMainMenu and RelayoutMainWindow(nullptr) return without
    // touching the bar.
    lect32::SetMainWindow(lect32::ShellPartsInForce(), nullptr);
    lect32::ReloadMainMenu(lect32::ShellPartsInForce());
    lect32::RelayoutMainWindow(lect32::ShellPartsInForce().mainWindow);
    // The fixture's 5-item File menu is untouched.
    EXPECT_EQ(GetMenuItemCount(FileMenu()), 5);
}

// Two readers side by side, each with its own store: naming a reader's main window sets its own
// store's menu hooks, whose restorer reloads the menu of that reader's main window and no other's;
// a main window gone clears its own store's hooks only.
TEST_F(MainWindowTest, EachReaderNamesAndReloadsItsOwnMainWindow) {
    StoreRecent({"C:\\a.lcn"});
    lect32::StoreParts firstStore;
    lect32::StoreParts secondStore;
    lect32::ShellParts first;
    lect32::ShellParts second;
    // Each reader gets its own store, so SetMainWindow can install that store's menu hooks.
    first.store = &firstStore;
    second.store = &secondStore;
    lect32::ShellParts* readers[] = {&first, &second};
    HWND mains[2] = {};
    for (int i = 0; i < 2; ++i) {
        mains[i] = CreateWindowExA(0, kWindowClass, "Main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(mains[i], nullptr);
        lect32::BindMainShell(mains[i], *readers[i]);
        lect32::SetMainMenuBarMenu(readers[i]->captionBar, MenuBar());
        lect32::SetMainWindow(*readers[i], mains[i]);
        EXPECT_EQ(readers[i]->mainWindow, mains[i]);
    }
    const auto fileOf = [](const lect32::ShellParts& reader) {
        return GetSubMenu(lect32::MainMenuBarMenu(reader.captionBar), 0);
    };
    ASSERT_TRUE(firstStore.mainMenuRestorer);
    ASSERT_TRUE(secondStore.mainMenuRestorer);
    // Each keeper hands back the bar held by its own reader's caption bar.
    EXPECT_EQ(firstStore.mainMenuBarKeeper(mains[0]), lect32::MainMenuBarMenu(first.captionBar));
    EXPECT_EQ(secondStore.mainMenuBarKeeper(mains[1]), lect32::MainMenuBarMenu(second.captionBar));

    // The built-in texts come back in the first reader: its bar gets menu 1 and the recent list.
    lect32::ClearLanguageTexts(firstStore, mains[0]);
    EXPECT_EQ(ItemsOf(fileOf(first)), BuiltInFile({kSeparator, {1100, "&1  c:\\a.lcn"}}));
    // The second bar still has the 5 items from MenuBar().
    EXPECT_EQ(GetMenuItemCount(fileOf(second)), 5) << "the second reader's menu was reloaded";

    lect32::SetMainWindow(first, nullptr);
    // Clearing a reader's main window empties both hooks of that reader's store.
    EXPECT_FALSE(firstStore.mainMenuRestorer);
    EXPECT_EQ(firstStore.mainMenuBarKeeper, nullptr);
    EXPECT_TRUE(secondStore.mainMenuRestorer) << "the second reader's hooks went with the first's main window";
    EXPECT_EQ(second.mainWindow, mains[1]);
    lect32::ClearLanguageTexts(secondStore, mains[1]);
    EXPECT_EQ(ItemsOf(fileOf(second)), BuiltInFile({kSeparator, {1100, "&1  c:\\a.lcn"}}));

    // The main window is cleared before its bar is released and the window destroyed, the same
    // order as TearDown.
    lect32::SetMainWindow(second, nullptr);
    for (int i = 0; i < 2; ++i) {
        lect32::ReleaseCaptionMenuBar(readers[i]->captionBar);
        DestroyWindow(mains[i]);
    }
}

}  // namespace
