// The reader's spine on the headless desktop: start-up in its order, the two top-level windows
// and the chrome the main window makes, the exit splash and its ticks, the refusals that end the
// reader before its loop, and the main window's own messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "page/media/window_class.h"
#include "shell/chapter_bar.h"
#include "shell/exit_splash.h"
#include "shell/main_caption.h"
#include "shell/main_chrome.h"
#include "shell/main_window_proc.h"
#include "shell/main_window.h"
#include "shell/main_windows.h"
#include "shell/reader_services.h"
#include "shell/shell_parts.h"
#include "shell/reader_startup.h"
#include "shell/view_settings.h"
#include "shell/window_classes.h"
#include "viewer/shell/stand_in_main.h"
#include "winplat/dialogs.h"
#include "winplat/module.h"
#include "winplat/testing.h"
#include "winplat_harness/harness.h"
#include "shell_parts_in_force.h"

namespace {

using lect32_tests::Chrome;
using lect32::ShellPartsInForce;
using stand_in_main::TextOf;

// Returns the window's class name for comparison and failure messages; GetClassNameA cuts names
// longer than the 128-byte buffer, and a failed call leaves the zero-filled buffer, so the result
// is then empty.
std::string ClassOf(HWND window) {
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Gives the window's rectangle in screen coordinates; a failed call leaves the all-zero rectangle.
RECT RectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// RECT has no equality operator, so all four edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The 1024 by 768 desktop that the centring tests' expected rectangles are worked out from.
winplat::test::Harness::Options Screen1024() {
    winplat::test::Harness::Options options;
    options.width = 1024;
    options.height = 768;
    return options;
}

// Each test starts from services with no hooks and default view settings, and leaves the same
// state behind, because the parts in force are shared by every test in the process.
class ReaderStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ShellPartsInForce().services = {};
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
    }

    // The frame is destroyed first and its messages pumped before FinishReader, so anything its
    // destruction posts is handled while the reader's state still exists; the services and
    // settings are then reset for the next test.
    void TearDown() override {
        if (Chrome().frame && IsWindow(Chrome().frame)) DestroyWindow(Chrome().frame);
        h.pump();
        lect32::FinishReader(lect32::ShellPartsInForce());
        ShellPartsInForce().services = {};
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
    }

    // Read through the documentOpen hook that CopyDataWithoutDataAnswersWhetherADocumentIsOpen
    // installs; it stays false unless that test sets it.
    bool documentOpen_ = false;

    // Starts the reader in force for this module with a normal show command and returns
    // StartReader's answer: false when start-up was refused.
    bool Start(const std::string& commandLine = "") {
        return lect32::StartReader(lect32::ShellPartsInForce(), GetModuleHandleA(nullptr), commandLine, SW_SHOWNORMAL);
    }

    // The block a document's own settings would bring, stored before the windows exist.
    void UseSettings(const std::function<void(lect32::ViewSettings&)>& change) {
        // The settings are written when start-up reaches its command-line phase, which comes
        // before the navigation window and the first document, as PhasesRunInTheirOrder shows.
        // Returning true lets the start go on, since a false answer ends the reader. The change is
        // captured by value so it outlives UseSettings.
        ShellPartsInForce().services.processCommandLine = [change](const std::string&) {
            lect32::ViewSettings settings;
            change(settings);
            lect32::ShellPartsInForce().viewSettings = settings;
            return true;
        };
    }

    // Null when no splash window of that class exists, which the close tests use to tell whether
    // the splash is up.
    HWND Splash() const { return h.findWindow(lect32::kSplashClass, nullptr); }

    // Built with the 1024 by 768 screen, so the desktop size is fixed before any test starts a
    // reader.
    winplat::test::Harness h{Screen1024()};
};

// Every phase, the main window's children and its commands, keys and wheel call the hooks of the
// services the reader was started with, not those in force (another reader's).
TEST_F(ReaderStartupTest, TheReaderCallsTheHooksOfTheServicesHandedIn) {
    // The two logs show which set of hooks ran: the parts handed to StartReader, or the parts in
    // force.
    std::vector<std::string> own;
    std::vector<std::string> inForce;
    // Every hook appends its own name to the log it was bound to; the window hooks return null, so
    // no navigation or page window is made.
    const auto hook = [](lect32::ReaderServices& services, std::vector<std::string>& log) {
        services.installCodecs = [&log](const std::string&) { log.push_back("codecs"); };
        services.processCommandLine = [&log](const std::string&) {
            log.push_back("command line");
            return true;
        };
        services.createNavigationWindow = [&log](HINSTANCE, HWND) -> HWND {
            log.push_back("navigation");
            return nullptr;
        };
        services.openFirstDocument = [&log](const std::string&) {
            log.push_back("first document");
            return false;
        };
        services.updateCommandStates = [&log] { log.push_back("states"); };
        services.createPageWindow = [&log](HWND) -> HWND {
            log.push_back("page window");
            return nullptr;
        };
        services.onCommand = [&log](UINT command) { log.push_back("command " + std::to_string(command)); };
        services.currentPane = [&log]() -> HWND {
            log.push_back("pane");
            return nullptr;
        };
    };
    // The parts made last are in force while the reader handed the first one runs.
    lect32::ShellParts handed;
    lect32::ShellParts other;
    // Only codecs, command line, page window, navigation, first document and command states are
    // hooked, so the expected log is also the order in which those phases call them.
    hook(handed.services, own);
    hook(ShellPartsInForce().services, inForce);
    ASSERT_TRUE(lect32::StartReader(handed, GetModuleHandleA(nullptr), "", SW_SHOWNORMAL));
    EXPECT_EQ(own, (std::vector<std::string>{"codecs", "command line", "page window", "navigation", "first document",
                                             "states"}));
    own.clear();
    // The chrome in force stays empty because the windows were stored in the parts handed in.
    EXPECT_EQ(Chrome().main, nullptr) << "the windows went into the parts handed in";
    // A WM_COMMAND reaches onCommand with its wParam, which gives "command 1002"; the down key and
    // the wheel each ask currentPane for the pane, so "pane" is logged twice.
    SendMessageA(handed.chrome.main, WM_COMMAND, 1002, 0);
    SendMessageA(handed.chrome.main, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(handed.chrome.main, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(own, (std::vector<std::string>{"command 1002", "pane", "pane"}));
    EXPECT_TRUE(inForce.empty()) << inForce.size() << " hooks of the services in force were called";
    // This reader was not started through the fixture, so its frame and state are taken down here
    // and not in TearDown.
    if (IsWindow(handed.chrome.frame)) DestroyWindow(handed.chrome.frame);
    h.pump();
    lect32::FinishReader(handed);
}

// Restoring the maximised frame shows its restore rectangle: 640 by 480 centred on 1024 by 768
// gives left (1024 - 640) / 2 = 192, top (768 - 480) / 2 = 144, and so right 832, bottom 624.
TEST_F(ReaderStartupTest, StartsMaximisedOverACentredRestoreRectangle) {
    ASSERT_TRUE(Start());
    HWND frame = Chrome().frame;
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(IsZoomed(frame));
    EXPECT_EQ(TextOf(Chrome().main), lect32::kProgramCaption);
    EXPECT_EQ(TextOf(frame), lect32::kProgramCaption);
    ShowWindow(frame, SW_RESTORE);
    h.pump();
    EXPECT_TRUE(SameRect(RectOf(frame), RECT{192, 144, 832, 624}));
}

TEST_F(ReaderStartupTest, AFrameNotMaximisedIsCentredAtTheDocumentsSize) {
    // Clearing kStartMaximised with an AND of its complement leaves the other window flags as they
    // are; the 800 by 600 frame centres at (1024 - 800) / 2 = 112 and (768 - 600) / 2 = 84, so it
    // ends at 912 and 684.
    UseSettings([](lect32::ViewSettings& s) {
        s.windowFlags &= static_cast<uint8_t>(~lect32::ViewSettings::kStartMaximised);
        s.width = 800;
        s.height = 600;
    });
    ASSERT_TRUE(Start());
    EXPECT_FALSE(IsZoomed(Chrome().frame));
    EXPECT_TRUE(SameRect(RectOf(Chrome().frame), RECT{112, 84, 912, 684}));
    // The main window lies exactly over the frame.
    EXPECT_TRUE(SameRect(RectOf(Chrome().main), RectOf(Chrome().frame)));
}

TEST_F(ReaderStartupTest, TheMainWindowMakesItsChrome) {
    ASSERT_TRUE(Start());
    const lect32::MainChrome& c = Chrome();
    // Each child the main window makes must exist and must be a child of the main window; its
    // class name is printed when one is not.
    for (HWND child : {c.chapterBar, c.dock, c.splitter, c.toolBar, c.textIndexPane, c.relationPane, c.treePane}) {
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(IsChild(c.main, child)) << ClassOf(child);
    }
    EXPECT_EQ(ClassOf(c.textIndexPane), "TextIndex");
    EXPECT_EQ(ClassOf(c.relationPane), "Relation");
    EXPECT_EQ(ClassOf(c.treePane), "Tree");
    EXPECT_EQ(TextOf(c.textIndexPane), "Osnova");
    // The literal is split so that an escape such as \xED does not take in the hex letter b that
    // follows it.
    EXPECT_EQ(TextOf(c.relationPane), "P\xF8\xED" "buzn\xE1 t\xE9" "mata");
    EXPECT_EQ(TextOf(c.treePane), "Obsah");
    // The main window is owned by the frame, not made as its child.
    EXPECT_EQ(GetWindow(c.main, GW_OWNER), c.frame);
}

TEST_F(ReaderStartupTest, PhasesRunInTheirOrder) {
    std::vector<std::string> calls;
    // note makes a hook that logs a fixed label; what and calls are captured so the hook can be
    // used after note returns.
    auto note = [&calls](const char* what) { return [&calls, what](const std::string&) { calls.push_back(what); }; };
    ShellPartsInForce().services.installCodecs = note("codecs");
    ShellPartsInForce().services.showStartScreen = note("start screen");
    ShellPartsInForce().services.processCommandLine = [&calls](const std::string& line) {
        calls.push_back("command line " + line);
        return true;
    };
    // Returning the main window it was given, not null, lets start-up go on; the label records
    // whether the main window already existed when navigation was made.
    ShellPartsInForce().services.createNavigationWindow = [&calls](HINSTANCE, HWND main) {
        calls.push_back(main ? "navigation for the main window" : "navigation without a main window");
        return main;
    };
    ShellPartsInForce().services.openFirstDocument = [&calls](const std::string& line) {
        calls.push_back("first document " + line);
        return true;
    };
    ShellPartsInForce().services.endStartScreen = [&calls] { calls.push_back("end start screen"); };
    ShellPartsInForce().services.updateCommandStates = [&calls] { calls.push_back("command states"); };
    // The command line is passed unchanged both to the command-line phase and to the first
    // document.
    ASSERT_TRUE(Start("doc.lcn 3"));
    EXPECT_EQ(calls, (std::vector<std::string>{"codecs", "start screen", "command line doc.lcn 3",
                                               "navigation for the main window", "first document doc.lcn 3",
                                               "end start screen", "command states"}));
}

// A command-line phase that answers false ends the start before any frame exists and before the
// first document is asked for; the pump then collects the quit the refusal posts, with code 0.
TEST_F(ReaderStartupTest, ARefusedDocumentEndsTheReaderBeforeAnyWindow) {
    ShellPartsInForce().services.processCommandLine = [](const std::string&) { return false; };
    bool opened = false;
    ShellPartsInForce().services.openFirstDocument = [&opened](const std::string&) { return opened = true; };
    EXPECT_FALSE(Start("big.lcn"));
    EXPECT_EQ(Chrome().frame, nullptr);
    EXPECT_EQ(h.findWindow(lect32::kFrameClass, nullptr), nullptr);
    EXPECT_FALSE(opened);
    h.pump();
    EXPECT_EQ(h.quitCode(), 0);
}

// The message box text is string resource 20002; the harness answers it with IDOK, and an empty
// answer queue afterwards proves the box was shown.
TEST_F(ReaderStartupTest, AClassThatCannotBeRegisteredShowsStartupError2AndEnds) {
    char expected[512] = {};
    ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), 20002, expected, sizeof expected), 0);
    h.answerMessageBox(expected, IDOK);
    lect32::ReaderStartOptions options;
    std::vector<std::string> tried;
    // Because of the &&, LCNPAGE is never actually registered and reports failure; every row tried
    // is logged, so the last entry shows where registration stopped.
    options.registrar = [&tried](const lect32::WindowClassRow& row, HINSTANCE instance) {
        tried.push_back(row.name);
        return row.name != "LCNPAGE" && row.registerClass(instance);
    };
    EXPECT_FALSE(lect32::StartReader(lect32::ShellPartsInForce(), GetModuleHandleA(nullptr), "", SW_SHOWNORMAL, options));
    EXPECT_EQ(h.answersQueued(), 0u);
    EXPECT_EQ(h.findWindow(lect32::kFrameClass, nullptr), nullptr);
    // The registration stopped at the class that failed.
    ASSERT_FALSE(tried.empty());
    EXPECT_EQ(tried.back(), "LCNPAGE");
}

// The main window is refused when a child it cannot work without is not made (here the chapter
// bar, whose class is missing though its registration answered yes): the start shows startup
// error 3 and ends, with no main window.
TEST_F(ReaderStartupTest, AMainWindowWhoseChildrenCannotBeMadeIsRefusedWithStartupError3) {
    char expected[512] = {};
    // The expected text comes from string resource 20000 plus the main-window error number.
    ASSERT_GT(LoadStringA(GetModuleHandleA(nullptr), 20000 + lect32::kMainWindowError, expected, sizeof expected), 0);
    h.answerMessageBox(expected, IDOK);
    lect32::ReaderStartOptions options;
    // The chapter bar row reports success after its class has been removed, so registration goes
    // on and the failure only appears when the main window tries to make that child.
    options.registrar = [](const lect32::WindowClassRow& row, HINSTANCE instance) {
        if (row.name != lect32::kChapterBarClass) return row.registerClass(instance);
        UnregisterClassA(lect32::kChapterBarClass, instance);
        return true;
    };
    EXPECT_FALSE(lect32::StartReader(lect32::ShellPartsInForce(), GetModuleHandleA(nullptr), "", SW_SHOWNORMAL, options));
    EXPECT_EQ(h.answersQueued(), 0u) << "startup error 3 was shown";
    EXPECT_EQ(h.findWindow(lect32::kMainClass, nullptr), nullptr);
    EXPECT_EQ(Chrome().main, nullptr);
}

// POPUPWNDCLASS reports failure, yet the start still succeeds and makes the frame, so that class
// is not needed for start-up.
TEST_F(ReaderStartupTest, AnOptionalClassThatFailsDoesNotStopTheReader) {
    lect32::ReaderStartOptions options;
    options.registrar = [](const lect32::WindowClassRow& row, HINSTANCE instance) {
        return row.name != "POPUPWNDCLASS" && row.registerClass(instance);
    };
    EXPECT_TRUE(lect32::StartReader(lect32::ShellPartsInForce(), GetModuleHandleA(nullptr), "", SW_SHOWNORMAL, options));
    EXPECT_NE(Chrome().frame, nullptr);
}

// The close posted to the frame hides it and shows the splash at its fixed size. Ten timer periods
// leave the splash up with no quit, the eleventh ends it, and the next pump sees quit code 0 and
// the frame destroyed.
TEST_F(ReaderStartupTest, TheExitSplashEndsOnItsEleventhTickAndClosesTheReader) {
    ASSERT_TRUE(Start());
    PostMessageA(Chrome().frame, WM_CLOSE, 0, 0);
    h.pump();
    HWND splash = Splash();
    ASSERT_NE(splash, nullptr);
    RECT r = RectOf(splash);
    EXPECT_EQ(r.right - r.left, lect32::kExitSplashWidth);
    EXPECT_EQ(r.bottom - r.top, lect32::kExitSplashHeight);
    EXPECT_FALSE(IsWindowVisible(Chrome().frame));
    h.advance(10 * lect32::kExitSplashPeriodMs);
    EXPECT_TRUE(IsWindow(splash)) << "ten ticks leave the splash up";
    EXPECT_FALSE(h.quitCode().has_value());
    h.advance(lect32::kExitSplashPeriodMs);
    EXPECT_FALSE(IsWindow(splash));
    h.pump();
    EXPECT_EQ(h.quitCode(), 0);
    EXPECT_FALSE(IsWindow(Chrome().frame));
}

// A key sent to the splash ends it without waiting for its ticks, and the reader then quits with
// 0.
TEST_F(ReaderStartupTest, AKeyInTheSplashEndsItAtOnce) {
    ASSERT_TRUE(Start());
    PostMessageA(Chrome().frame, WM_CLOSE, 0, 0);
    h.pump();
    HWND splash = Splash();
    ASSERT_NE(splash, nullptr);
    SendMessageA(splash, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_FALSE(IsWindow(splash));
    h.pump();
    EXPECT_EQ(h.quitCode(), 0);
}

// Any key or button ends the splash, the system keys and the middle button too; the mouse moving
// over it does not. Without a reader around it, its end closes nothing else.
TEST(ExitSplashTest, AnyKeyOrButtonEndsItAndAMoveDoesNot) {
    // Each case shows a new splash for the test chrome with no reader parts, sends the message at
    // point (5, 5) and checks whether the window is gone; a splash that survives is destroyed
    // before the next case.
    winplat::test::Harness h;
    ASSERT_TRUE(lect32::RegisterClassOnce(lect32::ExitSplashClass(GetModuleHandleA(nullptr))));
    lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings{};
    const struct {
        UINT message;
        WPARAM wParam;
        bool ends;
    } cases[] = {{WM_KEYDOWN, VK_ESCAPE, true},        {WM_SYSKEYDOWN, VK_MENU, true},
                 {WM_LBUTTONDOWN, MK_LBUTTON, true},   {WM_RBUTTONDOWN, MK_RBUTTON, true},
                 {WM_MBUTTONDOWN, MK_MBUTTON, true},   {WM_MOUSEMOVE, 0, false},
                 {WM_LBUTTONUP, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const HWND splash = lect32::ShowExitSplash(lect32_tests::Chrome(), nullptr);
        ASSERT_NE(splash, nullptr);
        h.pump();
        SendMessageA(splash, c.message, c.wParam, MAKELPARAM(5, 5));
        EXPECT_EQ(IsWindow(splash) == FALSE, c.ends);
        if (IsWindow(splash)) DestroyWindow(splash);
        h.pump();
    }
}

// Each reader's splash counts its ticks in its own chrome set: the ticks of one reader neither
// advance nor end the other's, and the eleventh tick of a count ends the splash of that count.
TEST(ExitSplashTest, EachReadersSplashCountsItsOwnTicks) {
    // Two separate chrome sets, each holding its own tick count; ticks are sent straight to each
    // splash as WM_TIMER with the splash timer's id.
    winplat::test::Harness h;
    ASSERT_TRUE(lect32::RegisterClassOnce(lect32::ExitSplashClass(GetModuleHandleA(nullptr))));
    lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings{};
    lect32::MainChrome first;
    lect32::MainChrome second;
    const HWND firstSplash = lect32::ShowExitSplash(first, nullptr);
    const HWND secondSplash = lect32::ShowExitSplash(second, nullptr);
    ASSERT_NE(firstSplash, nullptr);
    ASSERT_NE(secondSplash, nullptr);
    const auto tick = [](HWND splash) { SendMessageA(splash, WM_TIMER, lect32::kExitSplashTimer, 0); };
    for (int i = 0; i < 3; ++i) tick(firstSplash);
    tick(secondSplash);
    EXPECT_EQ(first.exitSplashTicks, 3);
    EXPECT_EQ(second.exitSplashTicks, 1) << "the first reader's ticks counted for the second";
    // From kExitSplashTicks - 1, one tick brings the count to kExitSplashTicks and leaves the
    // splash up; the next tick passes it and ends the splash.
    first.exitSplashTicks = lect32::kExitSplashTicks - 1;
    tick(firstSplash);
    EXPECT_TRUE(IsWindow(firstSplash)) << "the tenth tick ends nothing";
    tick(firstSplash);
    EXPECT_FALSE(IsWindow(firstSplash)) << "the eleventh tick ends the splash";
    EXPECT_TRUE(IsWindow(secondSplash)) << "the other reader's splash ended with it";
    EXPECT_EQ(second.exitSplashTicks, 1);
    // Resetting one chrome's count sets it to 0 and does not change the other's count.
    lect32::ResetExitSplashTicks(first);
    EXPECT_EQ(first.exitSplashTicks, 0);
    EXPECT_EQ(second.exitSplashTicks, 1) << "a reader's start counted the other's ticks afresh";
    DestroyWindow(secondSplash);
    h.pump();
}

// A second close while the splash is up does not wait for the ticks: the reader quits with 0 and
// the splash is gone.
TEST_F(ReaderStartupTest, ASecondCloseWhileTheSplashIsUpClosesAtOnce) {
    ASSERT_TRUE(Start());
    PostMessageA(Chrome().frame, WM_CLOSE, 0, 0);
    h.pump();
    ASSERT_NE(Splash(), nullptr);
    PostMessageA(Chrome().frame, WM_CLOSE, 0, 0);
    h.pump();
    EXPECT_EQ(h.quitCode(), 0);
    EXPECT_EQ(Splash(), nullptr);
}

// With kNoExitSplash set no splash appears, and a single close ends the reader.
TEST_F(ReaderStartupTest, WithoutTheExitSplashTheReaderClosesAtOnce) {
    UseSettings([](lect32::ViewSettings& s) { s.switches |= lect32::ViewSettings::kNoExitSplash; });
    ASSERT_TRUE(Start());
    PostMessageA(Chrome().frame, WM_CLOSE, 0, 0);
    h.pump();
    EXPECT_EQ(Splash(), nullptr);
    EXPECT_EQ(h.quitCode(), 0);
}

// Both windows' messages are logged, so WM_SIZE can be counted on each after the main window moves
// to (50, 40) at 700 by 500. The frame follows to {50, 40, 750, 540}, and each window must be
// sized only once, so the frame's move must not send a size back to the main window.
TEST_F(ReaderStartupTest, MovingTheMainWindowMovesTheFrameOnce) {
    UseSettings([](lect32::ViewSettings& s) {
        s.windowFlags &= static_cast<uint8_t>(~lect32::ViewSettings::kStartMaximised);
    });
    ASSERT_TRUE(Start());
    h.logMessages(Chrome().frame);
    h.logMessages(Chrome().main);
    SetWindowPos(Chrome().main, nullptr, 50, 40, 700, 500, SWP_NOZORDER);
    h.pump();
    EXPECT_TRUE(SameRect(RectOf(Chrome().frame), RECT{50, 40, 750, 540}));
    size_t frameSizes = 0, mainSizes = 0;
    for (UINT m : h.messageNumbers(Chrome().frame)) frameSizes += m == WM_SIZE;
    for (UINT m : h.messageNumbers(Chrome().main)) mainSizes += m == WM_SIZE;
    EXPECT_EQ(frameSizes, 1u);
    EXPECT_EQ(mainSizes, 1u) << "the frame's move must not size the main window again";
}

// A COPYDATASTRUCT with no data makes WM_COPYDATA answer whether a document is open: 0 while the
// flag is false, 1 once it is set.
TEST_F(ReaderStartupTest, CopyDataWithoutDataAnswersWhetherADocumentIsOpen) {
    ASSERT_TRUE(Start());
    // The flag lives as long as the fixture: the frame's destruction in TearDown asks it again.
    ShellPartsInForce().services.documentOpen = [this] { return documentOpen_; };
    COPYDATASTRUCT empty{};
    EXPECT_EQ(SendMessageA(Chrome().main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty)), 0);
    documentOpen_ = true;
    EXPECT_EQ(SendMessageA(Chrome().main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty)), 1);
}

// dwData 3 reaches the search as its flags, the 6 bytes of "kotva" and its zero give the query
// "kotva", and the search's answer 7 becomes WM_COPYDATA's result.
TEST_F(ReaderStartupTest, CopyDataHandsTheSearchABoundedQuery) {
    ASSERT_TRUE(Start());
    std::string asked;
    DWORD flags = 0;
    ShellPartsInForce().services.searchRequest = [&](const std::string& query, DWORD f) {
        asked = query;
        flags = f;
        return LRESULT{7};
    };
    std::string text = "kotva";
    COPYDATASTRUCT data{3, static_cast<DWORD>(text.size() + 1), text.data()};
    EXPECT_EQ(SendMessageA(Chrome().main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 7);
    EXPECT_EQ(asked, "kotva");
    EXPECT_EQ(flags, 3u);
}

// The query ends at whichever comes first: the first zero byte, the byte count, or 255 characters.
// The last case stops at its zero, byte 254, before its count of 255.
TEST(CopyDataQueryTest, IsBoundedByItsByteCountItsZeroAnd255Characters) {
    struct Case {
        std::string bytes;
        DWORD count;
        size_t expected;
    };
    const std::string long300(300, 'x');
    const std::vector<Case> cases = {
        {"abc\0def", 7, 3},                     // up to the first zero
        {"abcdef", 4, 4},                       // no zero within the count: the count bounds it
        {long300, 300, 255},                    // cut at 255 characters
        {std::string(255, 'y'), 255, 255},     // exactly 255 stays whole
        {std::string(256, 'y'), 256, 255},     // one more is cut
        {std::string(254, 'y') + '\0', 255, 254},
    };
    for (const Case& c : cases) {
        std::string storage = c.bytes;
        COPYDATASTRUCT data{0, c.count, storage.data()};
        EXPECT_EQ(lect32::CopyDataQuery(data).size(), c.expected) << c.bytes.size() << " bytes, count " << c.count;
    }
}

// With border 4 and caption 20, the bands are x < 4, x >= 396, y < 4 and y >= 296. A point in a
// band lies in a corner zone when its other coordinate is within 20 of an end, for example (3, 19)
// and (19, 2) give HTTOPLEFT, while (3, 20) gives HTLEFT; points just inside the bands, such as
// (4, 150) and (200, 4), are client.
TEST(MainHitTestTest, ZonesOfTheSizingBand) {
    lect32::MainHitGeometry g;
    g.width = 400;
    g.height = 300;
    g.border = 4;
    g.caption = 20;
    struct Case {
        POINT p;
        LRESULT expected;
    };
    const std::vector<Case> cases = {
        {{0, 0}, HTTOPLEFT},       {{3, 19}, HTTOPLEFT},      {{3, 20}, HTLEFT},
        {{3, 279}, HTLEFT},        {{3, 280}, HTBOTTOMLEFT},  {{4, 150}, HTCLIENT},
        {{396, 150}, HTRIGHT},     {{395, 150}, HTCLIENT},    {{399, 10}, HTTOPRIGHT},
        {{399, 299}, HTBOTTOMRIGHT}, {{19, 2}, HTTOPLEFT},    {{20, 2}, HTTOP},
        {{379, 2}, HTTOP},         {{380, 2}, HTTOPRIGHT},    {{20, 296}, HTBOTTOM},
        {{19, 296}, HTBOTTOMLEFT}, {{380, 297}, HTBOTTOMRIGHT}, {{200, 4}, HTCLIENT},
        {{200, 295}, HTCLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lect32::MainHitTest(c.p, g), c.expected) << c.p.x << "," << c.p.y;
}

// A point in the caption hit-tests as HTCAPTION unless it lies on a caption button, which gives
// client. A fixed window has no sizing zones, so even its corners give client.
TEST(MainHitTestTest, CaptionButtonsAndFixedWindows) {
    lect32::MainHitGeometry g;
    g.width = 400;
    g.height = 300;
    g.border = 4;
    g.caption = 20;
    g.inCaption = true;
    EXPECT_EQ(lect32::MainHitTest({100, 10}, g), HTCAPTION);
    g.onCaptionButton = true;
    EXPECT_EQ(lect32::MainHitTest({100, 10}, g), HTCLIENT);
    g.inCaption = false;
    g.onCaptionButton = false;
    g.fixed = true;
    EXPECT_EQ(lect32::MainHitTest({0, 0}, g), HTCLIENT);
    EXPECT_EQ(lect32::MainHitTest({399, 299}, g), HTCLIENT);
}

}  // namespace

namespace {

// The loop offers every message to accelerator table 1 first: Ctrl+O and Backspace become the
// commands of their keys at the main window, and a close ends the loop with its code.
TEST_F(ReaderStartupTest, TheLoopTurnsAcceleratorKeysIntoCommands) {
    // Without the exit splash, a close ends the loop at once; onCommand posts that close after the
    // third command, so RunReaderLoop returns by itself.
    UseSettings([](lect32::ViewSettings& s) { s.switches |= lect32::ViewSettings::kNoExitSplash; });
    std::vector<UINT> commands;
    ShellPartsInForce().services.onCommand = [&commands](UINT command) {
        commands.push_back(command);
        if (commands.size() == 3) PostMessageA(Chrome().frame, WM_CLOSE, 0, 0);
    };
    ASSERT_TRUE(Start());
    // Focus is set and pumped before the keys are pressed, so the key messages go to the main
    // window.
    SetFocus(Chrome().main);
    h.pump();
    winplat::testing::keyDown(VK_CONTROL);
    winplat::testing::keyDown('O');
    winplat::testing::keyUp('O');
    winplat::testing::keyUp(VK_CONTROL);
    winplat::testing::keyDown(VK_BACK);
    winplat::testing::keyUp(VK_BACK);
    winplat::testing::keyDown(VK_F2);
    winplat::testing::keyUp(VK_F2);
    // Ctrl+O, Backspace and F2 come out as commands 1002, 1003 and 1017 in the order the keys were
    // pressed, and the loop returns the close's code, 0.
    EXPECT_EQ(lect32::RunReaderLoop(lect32::ShellPartsInForce()), 0);
    EXPECT_EQ(commands, (std::vector<UINT>{1002, 1003, 1017}));
}

}  // namespace

namespace {

// A maximised frame keeps its place: the main window lies over it less the sizing borders, and a
// move of the main window does not move the frame.
TEST_F(ReaderStartupTest, OverAMaximisedFrameTheMainWindowLiesInsideTheBorders) {
    // The maximised frame's rectangle is kept, so it can be compared after the main window moves.
    ASSERT_TRUE(Start());
    ASSERT_TRUE(IsZoomed(Chrome().frame));
    RECT frame = RectOf(Chrome().frame);
    // The sizing border widths are read from the system, so the expected inset follows the
    // desktop's metrics and is not a fixed number.
    const int cx = GetSystemMetrics(SM_CXFRAME);
    const int cy = GetSystemMetrics(SM_CYFRAME);
    EXPECT_TRUE(SameRect(RectOf(Chrome().main), RECT{frame.left + cx, frame.top + cy, frame.right - cx, frame.bottom - cy}));
    // Moving the main window to (10, 10) at 300 by 200 must leave the maximised frame where it
    // was.
    SetWindowPos(Chrome().main, nullptr, 10, 10, 300, 200, SWP_NOZORDER);
    h.pump();
    EXPECT_TRUE(SameRect(RectOf(Chrome().frame), frame));
}

}  // namespace

namespace {

// Dialogs and message boxes are owned by the main window: once it is destroyed, nothing names it.
TEST_F(ReaderStartupTest, TheDestroyedMainWindowIsNoLongerTheOwnerOfDialogs) {
    // While the reader runs, the parts record its main window as the owner for dialogs; destroying
    // the frame takes the main window down too, and after the pump that record is null.
    ASSERT_TRUE(Start());
    EXPECT_EQ(lect32::ShellPartsInForce().mainWindow, Chrome().main);
    DestroyWindow(Chrome().frame);
    h.pump();
    EXPECT_EQ(lect32::ShellPartsInForce().mainWindow, nullptr);
}

}  // namespace
