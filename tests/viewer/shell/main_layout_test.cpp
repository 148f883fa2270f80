// Laying out the main window: the chapter bar under the caption, the tool bar (standard or a
// user tool bar) along the edge the view settings choose, the splitter over the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "chrome_test_support.h"
#include "shell/shell_parts.h"
#include "shell_parts_in_force.h"

namespace {

using chrome_test::ChromeTest;

// Tests for laying out the main window with a 20-pixel caption: the chapter bar spans the width
// under the caption, the standard tool bar or a user tool bar takes one edge, and the splitter
// gets the rest. The fixture makes a 600x400 main window with its children, and Apply writes
// chapter and tool-bar flags into the shared view settings, applies them and pumps messages.
// Several tests destroy windows to check that each chrome set forgets them. Others build a second
// ShellParts to check that a layout or a destroyed window touches only its own reader's set.
constexpr int kCaption = 20;
// With the chapter bar shown, everything else starts at kCaption + kChapter = 39.
constexpr int kChapter = 19;  // the chapter bar's height with the test face
constexpr int kRow = 28;      // a row of 22-pixel buttons with cross offsets 3
constexpr int kColumn = 29;   // a column of 23-pixel buttons

class MainLayoutTest : public ChromeTest {
protected:
    void SetUp() override {
        ChromeTest::SetUp();
        lect32::ShellPartsInForce().toolBarBitmapSource = chrome_test::MakeToolPicture;
        chrome_test::CaptionHeight() = kCaption;
        MakeMain(600, 400);
        MakeChildren();
    }

    // Starts from the current settings, so fields not named here carry over from the previous
    // call. The pump lets the work queued by ApplyViewSettings finish before the rectangles are
    // read.
    void Apply(uint8_t chapterFlags, uint8_t toolbarFlags, uint16_t userPage = lect32::ViewSettings::kNoId) {
        lect32::ViewSettings s = Settings();
        s.chapterFlags = chapterFlags;
        s.toolbarFlags = toolbarFlags;
        s.userToolbarPage = userPage;
        lect32::ShellPartsInForce().viewSettings = s;
        lect32::ApplyViewSettings(lect32::ShellPartsInForce(), lect32::kApplyChapterBar | lect32::kApplyToolBar, true);
        harness_.pump();
    }
};

TEST_F(MainLayoutTest, PlacesTheBarsAndGivesTheRestToTheSplitter) {
    struct Case {
        uint8_t chapterFlags;
        uint8_t toolbarFlags;
        // In these cases chapterFlags bit 0x01 shows the bar. Tool-bar bit 0x01 shows the bar, and
        // 0x10, 0x20, 0x08 and 0x04 put it at the top, bottom, right or left.
        RECT chapter;  // empty: not placed
        RECT toolBar;  // empty: hidden
        RECT splitter;
        const char* what;
    };
    const int below = kCaption + kChapter;
    const std::vector<Case> cases = {
        {0x03, 0x11, {0, kCaption, 600, below}, {0, below, 600, below + kRow}, {0, below + kRow, 600, 400}, "top"},
        {0x03, 0x21, {0, kCaption, 600, below}, {0, 400 - kRow, 600, 400}, {0, below, 600, 400 - kRow}, "bottom"},
        {0x03, 0x09, {0, kCaption, 600, below}, {600 - kColumn, below, 600, 400}, {0, below, 600 - kColumn, 400}, "right"},
        {0x03, 0x05, {0, kCaption, 600, below}, {0, below, kColumn, 400}, {kColumn, below, 600, 400}, "left"},
        {0x03, 0x01, {0, kCaption, 600, below}, {0, below, kColumn, 400}, {kColumn, below, 600, 400},
         "no position: left, and the settings learn it"},
        {0x02, 0x11, {}, {0, kCaption, 600, kCaption + kRow}, {0, kCaption + kRow, 600, 400}, "chapter bar off, top"},
        {0x02, 0x05, {}, {0, kCaption, kColumn, 400}, {kColumn, kCaption, 600, 400}, "chapter bar off, left"},
        {0x03, 0x10, {0, kCaption, 600, below}, {}, {0, below, 600, 400}, "tool bar off"},
        {0x02, 0x04, {}, {}, {0, kCaption, 600, 400}, "both off"},
    };
    const lect32::MainChrome& c = lect32_tests::Chrome();
    for (const Case& t : cases) {
        Apply(t.chapterFlags, t.toolbarFlags);
        // An empty expected rectangle means the window must be hidden, and then its place is not
        // compared.
        const bool chapterShown = t.chapter.right > t.chapter.left;
        EXPECT_EQ(IsWindowVisible(c.chapterBar) != FALSE, chapterShown) << t.what;
        if (chapterShown) {
            EXPECT_EQ(InMain(c.chapterBar), t.chapter) << t.what;
        }
        const bool barShown = t.toolBar.right > t.toolBar.left;
        EXPECT_EQ(IsWindowVisible(c.toolBar) != FALSE, barShown) << t.what;
        if (barShown) {
            EXPECT_EQ(InMain(c.toolBar), t.toolBar) << t.what;
        }
        EXPECT_EQ(InMain(c.splitter), t.splitter) << t.what;
        // A zIndex of 0 means the splitter is first in the z order.
        EXPECT_EQ(harness_.windowInfo(c.splitter).zIndex, 0) << t.what << ": the splitter is on top";
    }
    EXPECT_EQ(Settings().toolbarFlags & 0x3C, 0x04) << "the bar without a position stood at the left";
}

TEST_F(MainLayoutTest, AUserToolBarTakesThePlaceOfTheStandardOne) {
    std::vector<uint16_t> loaded;
    // Each new host calls the loader with itself and the page. The loader sets the reader's width
    // to 80, which sizes a bar at the left or right.
    lect32::ShellPartsInForce().userToolBarLoader = ([&](HWND host, uint16_t page) {
        EXPECT_EQ(GetParent(host), main_);
        loaded.push_back(page);
        lect32::ShellPartsInForce().userToolBarWidth = 80;
    });
    struct Case {
        uint8_t toolbarFlags;
        RECT user;
        const char* what;
    };
    const int below = kCaption + kChapter;
    const std::vector<Case> cases = {
        {0x11, {0, below, 600, below + 150}, "top: the thickness of the settings"},
        {0x21, {0, 250, 600, 400}, "bottom: the same"},
        {0x05, {0, below, 80, 400}, "left: as wide as its page"},
        {0x09, {520, below, 600, 400}, "right: the same"},
        {0x45, {0, below, 150, 400}, "left with the fixed thickness"},
    };
    const lect32::MainChrome& c = lect32_tests::Chrome();
    for (const Case& t : cases) {
        Apply(0x03, t.toolbarFlags, 7);
        ASSERT_NE(c.userToolBar, nullptr) << t.what;
        EXPECT_FALSE(IsWindowVisible(c.toolBar)) << t.what << ": the standard bar is hidden";
        EXPECT_EQ(InMain(c.userToolBar), t.user) << t.what;
    }
    // The loader runs once per Apply, so every Apply made a new host.
    EXPECT_EQ(loaded, std::vector<uint16_t>(cases.size(), 7)) << "a new host loads the page each time";
    // With the default kNoId page, the user host is removed and the standard bar is shown again.
    Apply(0x03, 0x11);
    EXPECT_EQ(c.userToolBar, nullptr) << "back to the standard bar";
    EXPECT_TRUE(IsWindowVisible(c.toolBar));
}

// The user tool bar's host stretches the page it holds over its client area at every size, shows
// grey where it holds none, and gone, forgets its page's width and is forgotten by the chrome.
TEST_F(MainLayoutTest, TheUserToolBarHostStretchesItsPageAndIsGreyWithoutOne) {
    WNDCLASSA pageClass{};
    pageClass.lpfnWndProc = DefWindowProcA;
    pageClass.hInstance = GetModuleHandleA(nullptr);
    pageClass.lpszClassName = "MainLayoutTestPage";
    RegisterClassA(&pageClass);
    bool makePage = true;
    HWND page = nullptr;
    // The page starts 10x10. The host must stretch it, which the ASSERT_GT on the host's width
    // makes visible.
    lect32::ShellPartsInForce().userToolBarLoader = ([&](HWND host, uint16_t) {
        lect32::ShellPartsInForce().userToolBarWidth = 80;
        if (makePage)
            page = CreateWindowExA(0, "MainLayoutTestPage", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    });
    const lect32::MainChrome& c = lect32_tests::Chrome();
    for (const uint8_t flags : {0x11, 0x05}) {
        SCOPED_TRACE(static_cast<int>(flags));
        Apply(0x03, flags, 7);
        ASSERT_NE(c.userToolBar, nullptr);
        ASSERT_NE(page, nullptr);
        RECT host{};
        GetClientRect(c.userToolBar, &host);
        ASSERT_GT(host.right, 10);
        RECT placed{};
        GetWindowRect(page, &placed);
        // The page's screen rectangle is mapped into the host's client coordinates, so it can
        // equal the client rectangle.
        MapWindowPoints(nullptr, c.userToolBar, reinterpret_cast<POINT*>(&placed), 2);
        EXPECT_EQ(placed, host);
    }
    Apply(0x03, 0x11);
    // Removing the host also resets the reader's width to 0.
    EXPECT_EQ(lect32::ShellPartsInForce().userToolBarWidth, 0);

    makePage = false;
    Apply(0x03, 0x05, 7);
    ASSERT_NE(c.userToolBar, nullptr);
    InvalidateRect(c.userToolBar, nullptr, TRUE);
    UpdateWindow(c.userToolBar);
    const winplat::test::Image grey = harness_.windowImage(c.userToolBar, true);
    ASSERT_FALSE(grey.pixels.empty());
    // The alpha byte is masked off, and every pixel must be 0xC0C0C0.
    for (const uint32_t pixel : grey.pixels) ASSERT_EQ(pixel & 0xFFFFFF, 0xC0C0C0u);
    DestroyWindow(c.userToolBar);
    // The chrome also watches for destruction it did not cause.
    EXPECT_EQ(c.userToolBar, nullptr) << "a host destroyed by others is forgotten too";
}

TEST_F(MainLayoutTest, NothingMovesWhileTheSettingsAreBeingApplied) {
    const lect32::MainChrome& c = lect32_tests::Chrome();
    const RECT before = InMain(c.splitter);
    lect32_tests::Chrome().applyingSettings = true;
    // While applyingSettings is set, LayoutMainWindow returns without moving anything.
    lect32::LayoutMainWindow(lect32_tests::Chrome(), main_, 100);
    EXPECT_EQ(InMain(c.splitter), before);
    lect32_tests::Chrome().applyingSettings = false;
    lect32::LayoutMainWindow(lect32_tests::Chrome(), main_, 100);
    // With a caption of 100 the splitter starts at 100 + 19 = 119. The fixture's tool bar stands
    // at the left, so it does not push the splitter down.
    EXPECT_EQ(InMain(c.splitter).top, 100 + kChapter);
}

TEST_F(MainLayoutTest, ACaptionTallerThanTheWindowLeavesTheBarsNoRoom) {
    const lect32::MainChrome& c = lect32_tests::Chrome();
    lect32::LayoutMainWindow(lect32_tests::Chrome(), main_, 1000);
    // A caption of 1000 is clamped to the 400-pixel height, so the chapter bar gets a zero-height
    // rectangle at the bottom edge.
    EXPECT_EQ(InMain(c.chapterBar), (RECT{0, 400, 600, 400}));
    // Only the left tool bar's column of 29 pixels still narrows the splitter.
    EXPECT_EQ(InMain(c.splitter), (RECT{kColumn, 400, 600, 400}));
}

TEST_F(MainLayoutTest, AWindowThatIsGoneLeavesTheSetAndItsPlaceToTheSplitter) {
    lect32::MainChrome& c = lect32_tests::Chrome();
    Apply(0x03, 0x11);
    const HWND chapter = c.chapterBar;
    DestroyWindow(c.toolBar);
    DestroyWindow(chapter);
    // Destroying a window nulls its field in the chrome set, and the next layout skips it.
    EXPECT_EQ(c.toolBar, nullptr);
    EXPECT_EQ(c.chapterBar, nullptr);
    Relayout();
    // With both bars gone, the splitter fills everything below the caption: 0..600 by 20..400.
    EXPECT_EQ(InMain(c.splitter), (RECT{0, kCaption, 600, 400}));
    DestroyWindow(c.splitter);
    DestroyWindow(c.dock);
    EXPECT_EQ(c.splitter, nullptr);
    EXPECT_EQ(c.dock, nullptr);
}

// Two readers, each with its main window and its own chrome set: the fixture's (made first) and a
// second one made after it, whose parts are the ones in force. Laying out either main window
// places its own bars and leaves the other reader's where they are, whichever parts are in force.
TEST_F(MainLayoutTest, EachMainWindowLaysOutOnlyItsOwnChrome) {
    lect32::MainChrome& first = lect32_tests::Chrome();
    const RECT firstBar = InMain(first.toolBar);
    const RECT firstSplitter = InMain(first.splitter);
    lect32::ShellParts second;
    // Constructing another ShellParts makes its parts the ones in force, so Chrome() now returns
    // its chrome, not first.
    ASSERT_NE(&lect32_tests::Chrome(), &first) << "the second reader's parts are in force";
    lect32::MainChrome& other = second.chrome;
    other.main = CreateWindowExA(0, chrome_test::kMainClass, "Second", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                 300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(other.main, nullptr);
    const auto pane = [&] {
        return CreateWindowExA(0, chrome_test::kPaneClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, other.main, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    };
    other.dock = pane();
    other.pageWindow = pane();
    other.splitter = lect32::CreateSplitter(other.main, other.dock, other.pageWindow);
    other.toolBar = lect32::CreateToolBar(other.main);
    lect32::AddStandardToolbarButtons(other.toolBar, lect32::ShellPartsInForce().toolBarBitmapSource);
    ASSERT_NE(other.splitter, nullptr);
    ASSERT_NE(other.toolBar, nullptr);
    const auto rectIn = [](HWND window, HWND main) {
        RECT r{};
        GetWindowRect(window, &r);
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };

    // Each set's bars start out of place; a layout of one main window must put back exactly its own.
    struct Case {
        lect32::MainChrome& laidOut;
        lect32::MainChrome& left;
        const char* what;
    };
    const Case cases[] = {{first, other, "the first reader, whose parts are not in force"},
                          {other, first, "the second reader, whose parts are in force"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (lect32::MainChrome* set : {&first, &other}) {
            // Both sets are moved to known rectangles first: (1,1) sized 2x2 gives {1,1,3,3}, and
            // (3,3) sized 4x4 gives {3,3,7,7}.
            MoveWindow(set->toolBar, 1, 1, 2, 2, FALSE);
            MoveWindow(set->splitter, 3, 3, 4, 4, FALSE);
        }
        lect32::LayoutMainWindow(c.laidOut, c.laidOut.main, kCaption);
        EXPECT_EQ(rectIn(c.left.toolBar, c.left.main), (RECT{1, 1, 3, 3})) << "the other reader's tool bar moved";
        EXPECT_EQ(rectIn(c.left.splitter, c.left.main), (RECT{3, 3, 7, 7})) << "the other reader's splitter moved";
        EXPECT_NE(rectIn(c.laidOut.toolBar, c.laidOut.main), (RECT{1, 1, 3, 3})) << "its own tool bar stayed";
        EXPECT_NE(rectIn(c.laidOut.splitter, c.laidOut.main), (RECT{3, 3, 7, 7})) << "its own splitter stayed";
    }
    // Laying out the fixture's window again restores exactly the rectangles read at the start.
    lect32::LayoutMainWindow(first, main_, kCaption);
    EXPECT_EQ(InMain(first.toolBar), firstBar);
    EXPECT_EQ(InMain(first.splitter), firstSplitter);

    // A window that is gone leaves its own reader's set, never the other one's.
    lect32::BindMainChrome(other.main, other);
    const HWND otherBar = other.toolBar;
    DestroyWindow(first.toolBar);
    EXPECT_EQ(first.toolBar, nullptr) << "the first reader's tool bar is forgotten by its own set";
    EXPECT_EQ(other.toolBar, otherBar);
    DestroyWindow(other.splitter);
    EXPECT_EQ(other.splitter, nullptr) << "the second reader's splitter is forgotten by its own set";
    EXPECT_NE(first.splitter, nullptr);
    DestroyWindow(other.main);
    // Destroying the main window destroys its children as well, and their fields are cleared in
    // their own set.
    EXPECT_EQ(other.toolBar, nullptr) << "the children go with their main window";
}

}  // namespace

namespace {

// Each reader keeps its own user tool bar's width: the host of a reader's main window reads and,
// gone, forgets its own reader's width and no other's, whichever reader was made last.
TEST(UserToolBarWidthTest, EachReaderKeepsItsOwnWidth) {
    winplat::test::Harness h;
    // The host class may already be registered by the chrome tests, so RegisterClassA's result is
    // ignored.
    const WNDCLASSA hostClass = lect32::UserToolBarClass(GetModuleHandleA(nullptr));
    RegisterClassA(&hostClass);  // or made already for the chrome's tests
    WNDCLASSA mainClass{};
    mainClass.lpfnWndProc = DefWindowProcA;
    mainClass.lpszClassName = "UserToolBarWidthMain";
    RegisterClassA(&mainClass);
    lect32::ShellParts first;
    lect32::ShellParts second;  // made last
    HWND mains[2] = {};
    HWND hosts[2] = {};
    lect32::ShellParts* readers[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        mains[i] = CreateWindowExA(0, "UserToolBarWidthMain", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(mains[i], nullptr);
        // Each main window is bound to its reader before its host is made, and the host reads and
        // resets the width of that reader.
        lect32::BindMainShell(mains[i], *readers[i]);
        hosts[i] = lect32::CreateUserToolBar(mains[i]);
        ASSERT_NE(hosts[i], nullptr);
    }
    first.userToolBarWidth = 80;
    // UserToolBarWidth looks up the reader through the host's main window, so each host sees only
    // its own reader's field.
    EXPECT_EQ(lect32::UserToolBarWidth(hosts[0]), 80);
    EXPECT_EQ(lect32::UserToolBarWidth(hosts[1]), 0) << "the second reader has no page in its bar";
    second.userToolBarWidth = 30;
    EXPECT_EQ(lect32::UserToolBarWidth(hosts[1]), 30);
    DestroyWindow(hosts[0]);
    EXPECT_EQ(first.userToolBarWidth, 0) << "the first reader's host forgot its width";
    // Destroying a host resets only the width of its own reader.
    EXPECT_EQ(second.userToolBarWidth, 30) << "the first reader's host gone, the second's width forgotten";
    DestroyWindow(hosts[1]);
    EXPECT_EQ(second.userToolBarWidth, 0);
    for (const HWND main : mains) DestroyWindow(main);
}

// A host loads its page with the loader of the reader whose main window holds it; a host of a
// main window of no reader loads nothing.
TEST(UserToolBarWidthTest, AHostLoadsWithItsOwnReadersLoader) {
    winplat::test::Harness h;
    const WNDCLASSA hostClass = lect32::UserToolBarClass(GetModuleHandleA(nullptr));
    RegisterClassA(&hostClass);
    WNDCLASSA mainClass{};
    mainClass.lpfnWndProc = DefWindowProcA;
    mainClass.lpszClassName = "UserToolBarLoaderMain";
    RegisterClassA(&mainClass);
    lect32::ShellParts first;
    lect32::ShellParts second;
    std::vector<std::string> loaded;
    first.userToolBarLoader = [&](HWND, uint16_t page) { loaded.push_back("first " + std::to_string(page)); };
    second.userToolBarLoader = [&](HWND, uint16_t page) { loaded.push_back("second " + std::to_string(page)); };
    const HWND main = CreateWindowExA(0, "UserToolBarLoaderMain", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                      nullptr, nullptr, nullptr);
    const HWND unbound = CreateWindowExA(0, "UserToolBarLoaderMain", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                         nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(unbound, nullptr);
    lect32::BindMainShell(main, first);
    // Only main is bound, so only first's loader runs, with page 7. The host of the unbound window
    // loads nothing.
    lect32::LoadUserToolBarPage(lect32::CreateUserToolBar(main), 7);
    lect32::LoadUserToolBarPage(lect32::CreateUserToolBar(unbound), 8);
    EXPECT_EQ(loaded, std::vector<std::string>{"first 7"});
    DestroyWindow(main);
    // The hosts are children of these windows and are destroyed with them.
    DestroyWindow(unbound);
}

}  // namespace
