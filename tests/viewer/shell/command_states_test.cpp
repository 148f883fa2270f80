// The command states: the reader's tool bar, its menu 1 and the page buttons, as the facts about
// the document, the package, the history and the search decide them; the drop-downs renamed by a
// language file's string tables before they are greyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "store/system/store_parts.h"
#include "shell/command_states.h"
#include "shell/main_chrome.h"
#include "shell/reader_services.h"
#include "shell/shell_parts.h"
#include "shell/reader_startup.h"
#include "shell/tool_bar.h"
#include "shell/view_settings.h"
#include "store/strings/language_file.h"
#include "viewer/shell/enabled_commands.h"
#include "viewer/store/language_fixture.h"
#include "winplat/module.h"
#include "winplat_harness/harness.h"
#include "../store/store_parts_in_force.h"
#include "shell_parts_in_force.h"

namespace {

using enabled_commands::EnabledItems;
using lect32::CommandFacts;
using lect32::MenuDropDown;

// The facts of an open document that allows everything, with one history entry.
CommandFacts OpenDocument() {
    // The default CommandFacts allow print and copy, as the cases below turn them off to forbid
    // them; only the open document and the history entry are set here.
    CommandFacts facts;
    facts.documentOpen = true;
    facts.historyEntries = 1;
    return facts;
}

// The buffer starts zeroed, so a command the menu lacks gives an empty string.
std::string ItemText(HMENU menu, UINT command) {
    char text[128] = {};
    GetMenuStringA(menu, command, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// Menu 1 of the program's resources, with its three drop-downs.
class ReaderMenu {
  public:
    // Loads menu 1 from the running module; the handle may be null if the resource is missing,
    // hence the check before DestroyMenu.
    ReaderMenu() : bar_(LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1))) {}
    ~ReaderMenu() {
        if (bar_) DestroyMenu(bar_);
    }
    // Copying is deleted so the menu is destroyed only once.
    ReaderMenu(const ReaderMenu&) = delete;
    ReaderMenu& operator=(const ReaderMenu&) = delete;
    // The drop-downs sit at positions 0, 1 and 2 of the bar.
    HMENU file() const { return GetSubMenu(bar_, 0); }
    HMENU tools() const { return GetSubMenu(bar_, 1); }
    HMENU information() const { return GetSubMenu(bar_, 2); }
    // Each drop-down as it opens under the facts.
    void open(const CommandFacts& facts) const {
        // Applies the language tables and the states to each drop-down, as the reader does when
        // one opens; MenuRenamingTest relies on the renaming step.
        for (HMENU m : {file(), tools(), information()}) lect32::ApplyMenuItemStates(lect32::StorePartsInForce().languageTables, m, facts);
    }

  private:
    HMENU bar_;
};

// Every item of Tools and of File; an expected enabled set is one of these minus the items a case
// greys.
const std::set<UINT> kAllTools = {1003, 1017, 1019, 1021, 1018, 1004, 1006, 1020, 1028, 1027};
const std::set<UINT> kAllFile = {1002, 1032, 1033, 1034, 1013, 1005};

// A drop-down is recognised by its first item alone: the other menu starts with 1013, so it is
// Other though 1002 follows.
TEST(CommandStatesTest, TheDropDownsAreKnownByTheirFirstItem) {
    ReaderMenu menu;
    ASSERT_NE(menu.file(), nullptr);
    EXPECT_EQ(lect32::DropDownOf(menu.file()), MenuDropDown::File);
    EXPECT_EQ(lect32::DropDownOf(menu.tools()), MenuDropDown::Tools);
    EXPECT_EQ(lect32::DropDownOf(menu.information()), MenuDropDown::Information);
    // Another menu, even one that holds a known command further down, is none of them.
    const HMENU other = CreatePopupMenu();
    AppendMenuA(other, MF_STRING, 1013, "Tisk");
    AppendMenuA(other, MF_STRING, 1002, "Open");
    EXPECT_EQ(lect32::DropDownOf(other), MenuDropDown::Other);
    EnableMenuItem(other, 1002, MF_BYCOMMAND | MF_GRAYED);
    // With no document File would enable 1002 and grey 1013; the other menu keeps the opposite,
    // 1013 enabled and 1002 grey.
    lect32::ApplyMenuItemStates(lect32::StorePartsInForce().languageTables, other, CommandFacts{});
    EXPECT_EQ(EnabledItems(other), (std::set<UINT>{1013})) << "a menu not of the bar is left as it was";
    DestroyMenu(other);
    EXPECT_EQ(lect32::DropDownOf(nullptr), MenuDropDown::Other);
}

// With no document only Open (1002) and Exit (1005) in File and 1001 in Information stay enabled.
TEST(CommandStatesTest, WithNoDocumentEveryToolsItemIsGrey) {
    ReaderMenu menu;
    menu.open(CommandFacts{});
    EXPECT_TRUE(EnabledItems(menu.tools()).empty());
    EXPECT_EQ(EnabledItems(menu.file()), (std::set<UINT>{1002, 1005}));
    EXPECT_EQ(EnabledItems(menu.information()), (std::set<UINT>{1001}));
}

// Each fact greys its own items and no others; the whole drop-down is enabled again first, so an
// item greyed by the facts before comes back.
TEST(CommandStatesTest, EachFactGreysItsOwnMenuItems) {
    struct Case {
        const char* what;
        std::function<void(CommandFacts&)> change;
        std::set<UINT> greyFile;
        std::set<UINT> greyTools;
    };
    // The baseline greys 1033 and 1034 (no package documents), Back and Home 1003 and 1017 (one
    // history entry), 1021 (no keyword index) and 1028 (no found word). Each other case moves only
    // its own items: print greys 1013, copy 1006, fixed text size 1027, and a second history entry
    // or exit on back enables 1003 and 1017.
    const std::vector<Case> cases = {
        {"nothing forbidden, one history entry",
         [](CommandFacts&) {},
         {1033, 1034},
         {1003, 1017, 1021, 1028}},
        {"print forbidden",
         [](CommandFacts& f) { f.printAllowed = false; },
         {1013, 1033, 1034},
         {1003, 1017, 1021, 1028}},
        {"copy forbidden",
         [](CommandFacts& f) { f.copyAllowed = false; },
         {1033, 1034},
         {1003, 1017, 1021, 1028, 1006}},
        {"keyword index", [](CommandFacts& f) { f.keywordIndex = true; }, {1033, 1034}, {1003, 1017, 1028}},
        {"package with documents",
         [](CommandFacts& f) { f.packageHasDocuments = true; },
         {},
         {1003, 1017, 1021, 1028}},
        {"a found word to step to",
         [](CommandFacts& f) { f.findNextAvailable = true; },
         {1033, 1034},
         {1003, 1017, 1021}},
        {"fixed text size",
         [](CommandFacts& f) { f.fixedTextSize = true; },
         {1033, 1034},
         {1003, 1017, 1021, 1028, 1027}},
        {"two history entries", [](CommandFacts& f) { f.historyEntries = 2; }, {1033, 1034}, {1021, 1028}},
        {"exit on back", [](CommandFacts& f) { f.exitOnBack = true; }, {1033, 1034}, {1021, 1028}},
    };
    ReaderMenu menu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandFacts facts = OpenDocument();
        c.change(facts);
        // Opening with no document first greys what it can, so an expected enabled item must have
        // been enabled again by the second open.
        menu.open(CommandFacts{});  // everything that can be grey is grey before
        menu.open(facts);
        std::set<UINT> file = kAllFile, tools = kAllTools;
        for (UINT grey : c.greyFile) file.erase(grey);
        for (UINT grey : c.greyTools) tools.erase(grey);
        EXPECT_EQ(EnabledItems(menu.file()), file);
        EXPECT_EQ(EnabledItems(menu.tools()), tools);
        // With a document open Information enables 1001 and 1026 whatever the other facts.
        EXPECT_EQ(EnabledItems(menu.information()), (std::set<UINT>{1001, 1026}));
    }
}

// A command whose part is not in the reader stays grey whatever the rules say.
TEST(CommandStatesTest, ACommandNotOfferedStaysGrey) {
    // exitOnBack and packageHasDocuments would enable 1003, 1033 and 1034, but offered rules out
    // 1013, 1003 and 1026; 1017 stays enabled through exitOnBack though Back is not offered.
    CommandFacts facts = OpenDocument();
    facts.exitOnBack = true;
    facts.packageHasDocuments = true;
    facts.offered = [](UINT command) { return command != 1013 && command != 1003 && command != 1026; };
    ReaderMenu menu;
    menu.open(facts);
    EXPECT_EQ(EnabledItems(menu.file()), (std::set<UINT>{1002, 1032, 1033, 1034, 1005}));
    EXPECT_EQ(EnabledItems(menu.tools()), (std::set<UINT>{1017, 1019, 1018, 1004, 1006, 1020, 1027}));
    EXPECT_EQ(EnabledItems(menu.information()), (std::set<UINT>{1001}));
    // On the tool bar only the states of the commands not offered are checked.
    for (const lect32::CommandState& s : lect32::ToolBarCommandStates(facts)) {
        const bool offered = s.command != 1013 && s.command != 1003;
        if (!offered) {
            EXPECT_FALSE(s.enabled) << s.command;
        }
    }
}

// Back and Home: more than one history entry, or the exit-on-back switch; the tool bar and the
// menu agree.
TEST(CommandStatesTest, BackAndHomeFollowTheHistoryAndTheExitOnBackSwitch) {
    // Back and Home are enabled when there are two or more history entries or exitOnBack is set;
    // the menu, the tool bar states and page buttons 1 and 2 all follow this rule.
    struct Case {
        size_t history;
        bool exitOnBack;
        bool enabled;
    };
    const Case cases[] = {
        {0, false, false}, {1, false, false}, {2, false, true}, {0, true, true}, {1, true, true}};
    ReaderMenu menu;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.history) + (c.exitOnBack ? " $E" : ""));
        CommandFacts facts = OpenDocument();
        facts.historyEntries = c.history;
        facts.exitOnBack = c.exitOnBack;
        EXPECT_EQ(lect32::BackHomeEnabled(facts), c.enabled);
        menu.open(facts);
        const std::set<UINT> tools = EnabledItems(menu.tools());
        EXPECT_EQ(tools.count(1003), c.enabled ? 1u : 0u);
        EXPECT_EQ(tools.count(1017), c.enabled ? 1u : 0u);
        for (const lect32::CommandState& s : lect32::BackHomeCommandStates(facts))
            EXPECT_EQ(s.enabled, c.enabled);
        const lect32::PageButtonStates pages = lect32::PageButtonStatesFor(facts);
        EXPECT_EQ(pages[1], c.enabled);
        EXPECT_EQ(pages[2], c.enabled);
    }
}

// With no document, buttons 0 to 10 are off (0) and every later one is on (1).
TEST(CommandStatesTest, PageButtonsWithNoDocumentAreOffUpToButtonTen) {
    const lect32::PageButtonStates states = lect32::PageButtonStatesFor(CommandFacts{});
    for (size_t i = 0; i < states.size(); ++i) EXPECT_EQ(states[i], i <= 10 ? 0 : 1) << i;
}

// With one history entry, no found word and no index, buttons 0, 1, 2 and 4 are off. Then a found
// word turns 0 on, the index turns 4 on, forbidding print and copy turns 7 and 11 off, and 10 and
// 12 stay on.
TEST(CommandStatesTest, PageButtonsFollowTheDocument) {
    CommandFacts facts = OpenDocument();
    lect32::PageButtonStates states = lect32::PageButtonStatesFor(facts);
    for (size_t i = 0; i < states.size(); ++i) {
        const bool off = i == 0 || i == 1 || i == 2 || i == 4;  // no found word, one entry, no index
        EXPECT_EQ(states[i], off ? 0 : 1) << i;
    }
    facts.printAllowed = false;
    facts.copyAllowed = false;
    facts.keywordIndex = true;
    facts.findNextAvailable = true;
    states = lect32::PageButtonStatesFor(facts);
    EXPECT_EQ(states[0], 1);
    EXPECT_EQ(states[4], 1);
    EXPECT_EQ(states[7], 0);
    EXPECT_EQ(states[11], 0);
    EXPECT_EQ(states[10], 1);
    EXPECT_EQ(states[12], 1);
}

// The real tool bar of the reader's main window.
class CommandStatesOnTheToolBar : public ::testing::Test {
  protected:
    // Starts the reader with an empty command line on cleared services and default view settings,
    // so the main window and its real tool bar exist for each test.
    void SetUp() override {
        lect32::ShellPartsInForce().services = {};
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
        ASSERT_TRUE(lect32::StartReader(lect32::ShellPartsInForce(), GetModuleHandleA(nullptr), "", SW_SHOWNORMAL));
        ASSERT_NE(lect32_tests::Chrome().toolBar, nullptr);
    }
    // The frame is destroyed if still a window and the messages are pumped before FinishReader;
    // the shared services and view settings are reset for the next test.
    void TearDown() override {
        if (lect32_tests::Chrome().frame && IsWindow(lect32_tests::Chrome().frame)) DestroyWindow(lect32_tests::Chrome().frame);
        h.pump();
        lect32::FinishReader(lect32::ShellPartsInForce());
        lect32::ShellPartsInForce().services = {};
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
    }

    std::set<UINT> Enabled() const { return enabled_commands::EnabledButtons(lect32_tests::Chrome().toolBar); }

    winplat::test::Harness h;
};

// The document's states are applied first, so the result shows buttons turned off again. The page
// button states kept in the shell parts match PageButtonStatesFor for the same facts.
TEST_F(CommandStatesOnTheToolBar, WithNoDocumentOnlyOpenAndExitStayEnabled) {
    lect32::ApplyCommandStates(lect32::ShellPartsInForce(), OpenDocument());
    lect32::ApplyCommandStates(lect32::ShellPartsInForce(), CommandFacts{});
    EXPECT_EQ(Enabled(), (std::set<UINT>{1002, 1005}));
    EXPECT_EQ(lect32::ShellPartsInForce().keptPageButtonStates, lect32::PageButtonStatesFor(CommandFacts{}));
}

// With one history entry Back and Home (1003, 1017), 1021 and 1028 stay off; in the second state
// forbidding print, copy and a fixed text size drop 1013, 1006 and 1027 while the index and the
// package bring 1021 and 1033.
TEST_F(CommandStatesOnTheToolBar, ADocumentEnablesWhatItAllows) {
    CommandFacts facts = OpenDocument();
    lect32::ApplyCommandStates(lect32::ShellPartsInForce(), facts);
    EXPECT_EQ(Enabled(), (std::set<UINT>{1019, 1018, 1004, 1020, 1002, 1032, 1013, 1006, 1027, 1005}));
    facts.printAllowed = false;
    facts.copyAllowed = false;
    facts.keywordIndex = true;
    facts.packageHasDocuments = true;
    facts.fixedTextSize = true;
    lect32::ApplyCommandStates(lect32::ShellPartsInForce(), facts);
    EXPECT_EQ(Enabled(), (std::set<UINT>{1019, 1021, 1018, 1004, 1020, 1002, 1032, 1033, 1005}));
    // Find next and its companion follow the search.
    facts.findNextAvailable = true;
    const std::vector<lect32::CommandState> states = lect32::ToolBarCommandStates(facts);
    // Find next (1028) and 1031 are checked in the state list, not on the bar.
    for (UINT command : {1028u, 1031u}) {
        const auto s = std::find_if(states.begin(), states.end(),
                                    [command](const auto& x) { return x.command == command; });
        ASSERT_NE(s, states.end()) << command;
        EXPECT_TRUE(s->enabled) << command;
    }
}

// The history changing sets Back and Home alone, on the bar and in the kept page states.
TEST_F(CommandStatesOnTheToolBar, TheHistorySetsBackAndHomeAlone) {
    CommandFacts facts = OpenDocument();
    facts.printAllowed = false;
    lect32::ApplyCommandStates(lect32::ShellPartsInForce(), facts);
    ASSERT_EQ(Enabled().count(1003), 0u);
    facts.historyEntries = 2;
    facts.printAllowed = true;  // not looked at: only Back and Home change
    // Only 1003, 1017 and page buttons 1 and 2 change; 1013 stays disabled though printAllowed is
    // now true.
    lect32::ApplyBackHomeStates(lect32::ShellPartsInForce(), facts);
    const std::set<UINT> enabled = Enabled();
    EXPECT_EQ(enabled.count(1003), 1u);
    EXPECT_EQ(enabled.count(1017), 1u);
    EXPECT_EQ(enabled.count(1013), 0u);
    EXPECT_EQ(lect32::ShellPartsInForce().keptPageButtonStates[1], 1);
    EXPECT_EQ(lect32::ShellPartsInForce().keptPageButtonStates[2], 1);
    // Page button 11 stays off as the first apply left it with print forbidden.
    EXPECT_EQ(lect32::ShellPartsInForce().keptPageButtonStates[11], 0);
}

// A language file's tables 2, 3 and 4 rename the three drop-downs as they open; the renamed items
// are greyed as the rules say.
class MenuRenamingTest : public LanguageFileFixture {
  protected:
    // The built menus.clf is copied in as lng/0409.clf and loaded for language 0x409; if the
    // fixture's own setup stopped, nothing is loaded.
    void SetUp() override {
        LanguageFileFixture::SetUp();
        if (setUpStopped()) return;
        copyBuilt("menus.clf", "lng/0409.clf");
        ASSERT_EQ(lect32::LoadLanguageFile(lect32::StorePartsInForce(), 0, 0x409, nullptr), 1);
    }
    winplat::test::Harness harness_;
};

// The renaming comes before the states: a renamed item still gets the state the facts give it, so
// Print stays grey with print forbidden and Back with one history entry.
TEST_F(MenuRenamingTest, TheDropDownsAreRenamedThenGreyed) {
    ReaderMenu menu;
    CommandFacts facts = OpenDocument();
    facts.printAllowed = false;
    menu.open(facts);
    EXPECT_EQ(ItemText(menu.file(), 1002), "&Open...\tCtrl+O");
    EXPECT_EQ(ItemText(menu.file(), 1013), "&Print...\tCtrl+P");
    EXPECT_EQ(ItemText(menu.file(), 1005), "E&xit");
    EXPECT_EQ(ItemText(menu.file(), 1032), "&P\xF8idat...")
        << "an item the table does not name keeps its text";
    EXPECT_EQ(ItemText(menu.tools(), 1003), "&Back\tEsc");
    EXPECT_EQ(ItemText(menu.tools(), 1006), "&Copy\tCtrl+C");
    EXPECT_EQ(ItemText(menu.tools(), 1027), "&Font size...");
    EXPECT_EQ(ItemText(menu.information(), 1001), "&About...");
    EXPECT_EQ(ItemText(menu.information(), 1026), "About the &document...");
    // The renamed items keep the states the rules give them.
    EXPECT_EQ(EnabledItems(menu.file()).count(1013), 0u);
    EXPECT_EQ(EnabledItems(menu.tools()).count(1003), 0u);
    EXPECT_EQ(EnabledItems(menu.tools()).count(1006), 1u);
    // With no document the Tools items are renamed too, and all grey.
    menu.open(CommandFacts{});
    EXPECT_TRUE(EnabledItems(menu.tools()).empty());
    EXPECT_EQ(EnabledItems(menu.information()), (std::set<UINT>{1001}));
}

}  // namespace
