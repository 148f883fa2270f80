// The main window's commands in the wired reader on the headless desktop: documents the document
// writer builds, opened from the command line; the commands sent to the main window or typed
// through the reader's loop; the tool bar, the drop-downs of menu 1 and the page window's button
// states as the reader leaves them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "navigate/navigate_parts.h"
#include "navigate/command_targets.h"
#include "navigate/main_commands.h"
#include "navigate/navigation_kernel.h"
#include "navigate/program_objects.h"
#include "navigate/reader_wiring.h"
#include "page/window/page_window.h"
#include "shell/caption_bar.h"
#include "shell/chrome_page_window.h"
#include "shell/command_line.h"
#include "shell/main_chrome.h"
#include "shell/reader_services.h"
#include "shell/shell_parts.h"
#include "shell/reader_startup.h"
#include "text/text_format.h"
#include "shell/recent_documents.h"
#include "shell/tool_bar.h"
#include "shell/view_settings.h"
#include "store/system/registry_key.h"
#include "viewer/shell/enabled_commands.h"
#include "winplat/dialogs.h"
#include "winplat/module.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "written_documents.h"
#include "navigate_parts_in_force.h"
#include "text/text_parts.h"
#include "../text/text_parts_in_force.h"
#include "../shell/shell_parts_in_force.h"

namespace {

using lect32_tests::Chrome;

// Targets that offer every command and note what they are asked.
class SpyTargets final : public lect32::CommandTargets {
  public:
    bool Offers(UINT) const override { return true; }
    void GoBack() override { note("back"); }
    void GoHome() override { note("home"); }
    void ShowFullHistory() override { note("history"); }
    void GoToRelatedPage(int which) override { note("related " + std::to_string(which)); }
    void GoToPage(int16_t page, uint8_t member, bool withHistory) override {
        note("page " + std::to_string(page) + " of " + std::to_string(member) +
             (withHistory ? " with history" : ""));
    }
    size_t HistoryCount() const override { return history; }
    bool CloseTopPopup() override {
        if (popups == 0) return false;
        --popups;
        note("close popup");
        return true;
    }
    void PrintDocument() override { note("print"); }
    void ShowPageNote() override { note("note"); }
    void ShowBookmarks() override { note("bookmarks"); }
    void ShowSearch() override { note("search"); }
    void NextSearchHit() override { note("next hit"); }
    void PreviousSearchHit() override { note("previous hit"); }
    int32_t ChooseFromKeywordIndex(uint8_t& member) override {
        note("index");
        member = 2;
        return chosenPage;
    }
    bool HasKeywordIndex() const override { return keywordIndex; }
    void NextPane() override { note("next pane"); }
    void PreviousPane() override { note("previous pane"); }
    void AddToPackage() override {
        note("add");
        packageDocuments = true;
    }
    void RemoveFromPackage() override { note("remove"); }
    void SavePackage() override { note("save package"); }
    bool PackageHasDocuments() const override { return packageDocuments; }
    void CollapseContentsTree() override { note("collapse"); }
    void ShowAbout() override { note("about"); }
    void ShowDocumentInfo() override { note("document info"); }
    void ShowTextZoom() override { note("text zoom"); }

    std::vector<std::string> calls;
    size_t history = 0;
    int popups = 0;
    int32_t chosenPage = kNoPage;
    bool keywordIndex = false;
    bool packageDocuments = false;

  private:
    void note(const std::string& call) { calls.push_back(call); }
};

// A message box as it was shown.
struct Box {
    std::string text;
    std::string caption;
};

// Two documents of one page, built once for the suite: "volny" allows printing and copying,
// "zamceny" forbids both.
class MainCommandsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ =
            std::filesystem::temp_directory_path() / ("lect32_main_commands_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        if (!open_fixture::pythonRuns()) return;
        built_ = build("volny", R"({"name": "volny", "properties": {"version": 10, "startPage": 0},
                                    "pages": [{"number": 0}]})") &&
                 build("zamceny", R"({"name": "zamceny",
                                      "properties": {"version": 10, "startPage": 0, "allowCopy": 0, "allowPrint": 0},
                                      "pages": [{"number": 0}]})");
    }

    static void TearDownTestSuite() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    static bool build(const std::string& name, const std::string& json) { return open_fixture::build(folder_, name, json); }

    void SetUp() override {
        REQUIRE_DOCUMENT_WRITER();
        ASSERT_TRUE(built_) << "the document writer failed";
        winplat::testing::setDrives("C:/");
        winplat::testing::setModulePath(nullptr, scratch.windows("lect32.exe"));
        lect32::ShellPartsInForce().exitOnBack = false;
        lect32::ShellPartsInForce().services = {};
        lect32::WireReader(lect32::NavigatePartsInForce(), lect32::ShellPartsInForce().services);
    }

    void TearDown() override {
        if (Chrome().frame && IsWindow(Chrome().frame)) DestroyWindow(Chrome().frame);
        h.pump();
        lect32::FinishReader(lect32::ShellPartsInForce());
        lect32::ShellPartsInForce().services = {};
        lect32::NavigatePartsInForce().commandTargets = nullptr;
        lect32::NavigatePartsInForce().program.openDocument.Close();
        lect32::ShellPartsInForce().exitOnBack = false;
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
        winplat::testing::clearModulePaths();
        winplat::testing::setDrives("");
    }

    // Starts the wired reader on the command line; the spy's targets unless 'realTargets'.
    void Start(const std::string& commandLine, bool realTargets = false) {
        if (!realTargets) lect32::NavigatePartsInForce().commandTargets = &spy;
        ASSERT_TRUE(lect32::StartReader(lect32::ShellPartsInForce(), GetModuleHandleA(nullptr), commandLine, SW_SHOWNORMAL));
        h.pump();
    }

    // As the reader names it: drive C: is the host root.
    static std::string document(const std::string& name) {
        std::string path = "C:" + (folder_ / (name + ".lcn")).string();
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    void command(UINT id) { SendMessageA(Chrome().main, WM_COMMAND, id, 0); }

    // The tool-bar buttons that are enabled.
    static std::set<UINT> barEnabled() { return enabled_commands::EnabledButtons(Chrome().toolBar); }

    // Drop-down n of the menu bar as the main window has it when it opens.
    static std::set<UINT> menuEnabled(int n) {
        const HMENU menu = GetSubMenu(lect32::MainMenuBarMenu(lect32::ShellPartsInForce().captionBar), n);
        SendMessageA(Chrome().main, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), n);
        return enabled_commands::EnabledItems(menu);
    }

    static lect32::PageButtonStates pageStates() {
        const lect32::PageWindow* page = lect32::ChromePageWindow(lect32_tests::Chrome());
        return page ? page->ButtonStates() : lect32::PageButtonStates{};
    }

    // Answers every message box the test raises with OK, noting what it showed.
    void answerBoxes(int count) {
        for (int i = 0; i < count; ++i) {
            h.answer(
                winplat::host::ModalKind::MessageBox, [](std::string_view) { return true; },
                [this](const winplat::host::ModalLoop& loop) -> std::optional<INT_PTR> {
                    char caption[256] = {};
                    GetWindowTextA(loop.window, caption, sizeof caption);
                    boxes.push_back({loop.name, caption});
                    return IDOK;
                });
        }
    }

    // Types the keys through the reader's own loop: the accelerators first.
    void typeThroughLoop(std::initializer_list<UINT> held, UINT key) {
        SetFocus(Chrome().main);
        h.pump();
        for (UINT k : held) winplat::testing::keyDown(k);
        winplat::testing::keyDown(key);
        winplat::testing::keyUp(key);
        for (UINT k : held) winplat::testing::keyUp(k);
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (lect32::PreTranslateReaderMessage(lect32::ShellPartsInForce(), message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    std::string openedPath() const { return lect32::NavigatePartsInForce().navigation.OpenedPath(); }

    winplat::test::Harness h;
    vazazi_test::ScratchFolder scratch;
    SpyTargets spy;
    std::vector<Box> boxes;

    static inline std::filesystem::path folder_;
    static inline bool built_ = false;
};

const std::set<UINT> kAllTools = {1003, 1017, 1019, 1021, 1018, 1004, 1006, 1020, 1028, 1027};

TEST_F(MainCommandsTest, WithNoDocumentOnlyOpenAndExitAreEnabled) {
    Start("");
    ASSERT_FALSE(lect32::NavigatePartsInForce().program.openDocument.IsOpen());
    EXPECT_EQ(barEnabled(), (std::set<UINT>{1002, 1005}));
    EXPECT_TRUE(menuEnabled(1).empty()) << "every Tools item is grey";
    EXPECT_EQ(menuEnabled(0), (std::set<UINT>{1002, 1005}));
    EXPECT_EQ(menuEnabled(2), (std::set<UINT>{1001}));
    const lect32::PageButtonStates states = pageStates();
    for (size_t i = 0; i < states.size(); ++i) EXPECT_EQ(states[i], i <= 10 ? 0 : 1) << i;
}

TEST_F(MainCommandsTest, ADocumentForbiddingPrintAndCopyGreysBothInMenuAndBar) {
    Start(document("zamceny"));
    ASSERT_TRUE(lect32::NavigatePartsInForce().program.openDocument.IsOpen());
    const std::set<UINT> bar = barEnabled();
    EXPECT_EQ(bar.count(1013), 0u);
    EXPECT_EQ(bar.count(1006), 0u);
    EXPECT_EQ(bar.count(1019), 1u);
    EXPECT_EQ(menuEnabled(0).count(1013), 0u);
    const std::set<UINT> tools = menuEnabled(1);
    EXPECT_EQ(tools.count(1006), 0u);
    EXPECT_EQ(tools.count(1019), 1u);
    const lect32::PageButtonStates states = pageStates();
    EXPECT_EQ(states[0], 0);
    EXPECT_EQ(states[4], 0);
    EXPECT_EQ(states[7], 0);
    EXPECT_EQ(states[11], 0);
    EXPECT_EQ(states[3], 1);
}

TEST_F(MainCommandsTest, ADocumentAllowingThemEnablesPrintCopyAndTheirPageButtons) {
    spy.keywordIndex = true;
    Start(document("volny"));
    const std::set<UINT> bar = barEnabled();
    EXPECT_EQ(bar.count(1013), 1u);
    EXPECT_EQ(bar.count(1006), 1u);
    EXPECT_EQ(bar.count(1021), 1u);
    EXPECT_EQ(menuEnabled(0).count(1013), 1u);
    EXPECT_EQ(menuEnabled(1).count(1006), 1u);
    const lect32::PageButtonStates states = pageStates();
    EXPECT_EQ(states[0], 0) << "the search never has a next word to show";
    EXPECT_EQ(states[4], 1);
    EXPECT_EQ(states[7], 1);
    EXPECT_EQ(states[11], 1);
}

// The keys reach the commands whatever the menu shows: print and copy refuse, each with its text.
TEST_F(MainCommandsTest, CtrlPAndCtrlCOnAForbiddingDocumentAreRefusedWithTheirTexts) {
    Start(document("zamceny"));
    answerBoxes(2);
    typeThroughLoop({VK_CONTROL}, 'P');
    typeThroughLoop({VK_CONTROL}, 'C');
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Tisk nen\xED u tohoto dokumentu povolen.");
    EXPECT_EQ(boxes[0].caption, "Chyba");
    EXPECT_EQ(boxes[1].text, "Kop\xEDrov\xE1n\xED textu do schr\xE1nky nen\xED u tohoto dokumentu povoleno.");
    EXPECT_EQ(boxes[1].caption, "Chyba");
    EXPECT_TRUE(spy.calls.empty());
}

TEST_F(MainCommandsTest, CtrlPOnADocumentThatAllowsItPrints) {
    Start(document("volny"));
    typeThroughLoop({VK_CONTROL}, 'P');
    EXPECT_EQ(spy.calls, std::vector<std::string>{"print"});
}

// Until their parts join the reader, the commands whose parts are missing stay disabled; of the
// navigation commands the full history is there, and Back and Home wait for a second page;
// printing, the search (finding the next word waits for results), the notes (1004) and bookmarks
// (1018), adding a document to the group (1032), the text size (1027), the document information
// (1026) and About (1001) are there. The keyword index (1021) waits for a document that has one,
// removing from and saving the group (1033, 1034) for a group.
TEST_F(MainCommandsTest, CommandsWhosePartsAreMissingStayDisabled) {
    Start(document("volny"), true);
    EXPECT_EQ(barEnabled(), (std::set<UINT>{1002, 1004, 1005, 1006, 1013, 1018, 1019, 1020, 1027, 1032}));
    EXPECT_EQ(menuEnabled(0), (std::set<UINT>{1002, 1005, 1013, 1032}));
    EXPECT_EQ(menuEnabled(1), (std::set<UINT>{1004, 1006, 1018, 1019, 1020, 1027}));
    EXPECT_EQ(menuEnabled(2), (std::set<UINT>{1001, 1026}));
}

// "$E": Back and Home are enabled with an empty history, in the menu as on the tool bar.
TEST_F(MainCommandsTest, ExitOnBackEnablesBackAndHomeInMenuAndBar) {
    for (const bool exitOnBack : {false, true}) {
        SCOPED_TRACE(exitOnBack ? "$E" : "without $E");
        lect32::ShellPartsInForce().exitOnBack = false;
        Start(document("volny") + (exitOnBack ? " $E" : ""));
        const std::set<UINT> bar = barEnabled();
        const std::set<UINT> tools = menuEnabled(1);
        for (UINT command : {1003u, 1017u}) {
            EXPECT_EQ(bar.count(command), exitOnBack ? 1u : 0u) << command;
            EXPECT_EQ(tools.count(command), exitOnBack ? 1u : 0u) << command;
        }
        EXPECT_EQ(pageStates()[1], exitOnBack);
        EXPECT_EQ(pageStates()[2], exitOnBack);
        DestroyWindow(Chrome().frame);
        h.pump();
        lect32::FinishReader(lect32::ShellPartsInForce());
    }
}

TEST_F(MainCommandsTest, AChangedHistorySetsBackAndHome) {
    Start(document("volny"));
    ASSERT_EQ(barEnabled().count(1003), 0u);
    spy.history = 2;
    lect32::UpdateBackHomeStates(lect32::NavigatePartsInForce());
    EXPECT_EQ(barEnabled().count(1003), 1u);
    EXPECT_EQ(barEnabled().count(1017), 1u);
    EXPECT_EQ(pageStates()[1], 1);
    EXPECT_EQ(pageStates()[2], 1);
    EXPECT_EQ(menuEnabled(1).count(1003), 1u);
}

TEST_F(MainCommandsTest, EscClosesOnlyTheTopPopup) {
    Start(document("volny"));
    spy.popups = 1;
    typeThroughLoop({}, VK_ESCAPE);
    EXPECT_EQ(spy.calls, std::vector<std::string>{"close popup"});
    typeThroughLoop({}, VK_ESCAPE);
    EXPECT_EQ(spy.calls, (std::vector<std::string>{"close popup", "back"}));
}

TEST_F(MainCommandsTest, TheCommandsReachTheirParts) {
    Start(document("volny"));
    struct Case {
        UINT command;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {1001, {"about"}},
        {1004, {"note"}},
        {1017, {"home"}},
        {1018, {"bookmarks"}},
        {1019, {"history"}},
        {1020, {"search"}},
        {1021, {"index"}},
        {1022, {"next pane"}},
        {1023, {"previous pane"}},
        {1026, {"document info"}},
        {1027, {"text zoom"}},
        {1028, {"next hit"}},
        {1029, {"previous hit"}},
        {1033, {"remove"}},
        {1034, {"save package"}},
        {1035, {"collapse"}},
        {1036, {"related 0"}},
        {1037, {"related 1"}},
        {1038, {"related 2"}},
        {1039, {}},
        {1024, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        spy.calls.clear();
        command(c.command);
        EXPECT_EQ(spy.calls, c.calls);
    }
    // A page chosen in the keyword index is gone to, with a history entry.
    spy.calls.clear();
    spy.chosenPage = 5;
    command(1021);
    EXPECT_EQ(spy.calls, (std::vector<std::string>{"index", "page 5 of 2 with history"}));
}

// Adding to the package updates the states at once: the package now has documents to remove.
TEST_F(MainCommandsTest, AddingToThePackageUpdatesTheStates) {
    Start(document("volny"));
    ASSERT_EQ(barEnabled().count(1033), 0u);
    command(1032);
    EXPECT_EQ(spy.calls, std::vector<std::string>{"add"});
    EXPECT_EQ(barEnabled().count(1033), 1u);
}

// A recent command opens the document listed at its place, and nothing when none is listed there.
TEST_F(MainCommandsTest, RecentCommandsWithNoEntryDoNothing) {
    Start(document("volny"));
    ASSERT_TRUE(lect32::ReadRecentDocuments().empty());
    const std::string before = openedPath();
    ASSERT_EQ(before, document("volny"));
    for (UINT c = 1100; c <= 1105; ++c) command(c);
    h.pump();
    EXPECT_EQ(openedPath(), before);
    EXPECT_TRUE(spy.calls.empty());

    {
        lect32::RegistryKey key;
        ASSERT_EQ(key.Create("MRU", true), 1);
        for (int n = 0; n < 6; ++n)
            key.WriteString(std::to_string(n).c_str(), document(n == 5 ? "zamceny" : "chybi").c_str(), 0);
    }
    command(1105);
    h.pump();
    EXPECT_EQ(openedPath(), document("zamceny")) << "the sixth entry is command 1105's";
    EXPECT_EQ(barEnabled().count(1013), 0u) << "the states follow the document opened";
}

}  // namespace

namespace {

// A reader that has not set a text size yet shows the normal size in the dialog; the size chosen
// is the one the text is then drawn at.
TEST_F(MainCommandsTest, TheTextSizeCommandStartsFromTheNormalSizeAndSetsTheChosenOne) {
    Start(document("volny"), true);
    lect32::TextPartsInForce().settings.zoom = 0;
    bool normalChecked = false;
    h.expectDialog("TEXTZOOM")
        .call([&](HWND dialog) { normalChecked = IsDlgButtonChecked(dialog, 102) == BST_CHECKED; })
        .press(103)
        .press(IDOK);
    lect32::OnMainCommand(lect32::NavigatePartsInForce(), 1027);
    EXPECT_TRUE(normalChecked);
    EXPECT_EQ(lect32::TextPartsInForce().settings.zoom, 120);
    lect32::TextPartsInForce().settings.zoom = 0;
}

}  // namespace
