// Applying the view settings by mask: the frame's size and state with the black background, the
// title, the chapter bar, the tool bar's edge and offsets, the splitter's mode word and the
// dock's panes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "chrome_test_support.h"
#include "shell_parts_in_force.h"

namespace {

using chrome_test::ChromeTest;
using lect32::SplitterSide;

// Window class for the test frame. SetUp registers it through RegisterClassOnce before every test
// and asserts success each time, so the later registrations must succeed as well.
constexpr char kFrameClass[] = "ChromeTestFrame";

// Each case pairs splitter flags with the mode word the table expects. Every word has the base
// 0x3F. Flag 0x10 adds 0x100, 0x08 adds 0x200 and 0x01 adds 0x400. Flag 0x04 adds 0x1000;
// otherwise 0x02 adds 0x2000. When neither is set, 0x4000 is added. For example, 0x06 gives only
// 0x1000, and 0x1F gives 0x13F | 0x200 | 0x400 | 0x1000 with no 0x4000.
TEST(SplitterModeWordTest, FollowsTheSplitterFlags) {
    struct Case {
        uint8_t flags;
        uint32_t mode;
    };
    for (const Case c : {Case{0x00, 0x3F | 0x4000}, Case{0x10, 0x13F | 0x4000}, Case{0x08, 0x3F | 0x200 | 0x4000},
                         Case{0x01, 0x3F | 0x400 | 0x4000}, Case{0x04, 0x3F | 0x1000}, Case{0x02, 0x3F | 0x2000},
                         Case{0x06, 0x3F | 0x1000}, Case{0x09, 0x3F | 0x200 | 0x400 | 0x4000},
                         Case{0x1F, 0x13F | 0x200 | 0x400 | 0x1000}}) {
        EXPECT_EQ(lect32::SplitterModeWord(c.flags), c.mode) << "flags " << int{c.flags};
    }
}

// Dock flags 0x01, 0x02 and 0x04 name the three panes. With none of them set, the splitter flags
// gain 0x04 and 0x10 and lose 0x02: 0x0B becomes 0x1D and 0x02 becomes 0x14. Any one pane bit
// returns the flags unchanged.
TEST(SplitterModeWordTest, ADockWithoutPanesHidesAndLocksTheSplitter) {
    struct Case {
        uint8_t splitter;
        uint8_t dock;
        uint8_t expected;
    };
    for (const Case c : {Case{0x0B, 0x08, 0x1D}, Case{0x02, 0x00, 0x14}, Case{0x0B, 0x01, 0x0B}, Case{0x0B, 0x02, 0x0B},
                         Case{0x0B, 0x04, 0x0B}}) {
        EXPECT_EQ(lect32::SplitterFlagsForDock(c.splitter, c.dock), c.expected) << int{c.splitter} << " " << int{c.dock};
    }
}

TEST(DockPaneSizesTest, AQuarterAndAHalfOfTheExtentRoundedHalfUp) {
    struct Case {
        uint8_t flags;
        int extent;
        lect32::DockPaneSizes sizes;
    };
    // 25 x t / 100 leaves a quarter (down), a half (up) or three quarters (up); 50 x t / 100 a half.
    for (const Case c : {Case{0x07, 100, {25, 25, 50}}, Case{0x07, 1, {0, 0, 1}}, Case{0x07, 2, {1, 1, 1}},
                         Case{0x07, 3, {1, 1, 2}}, Case{0x07, 5, {1, 1, 3}}, Case{0x07, 301, {75, 75, 151}},
                         Case{0x07, 302, {76, 76, 151}}, Case{0x07, 303, {76, 76, 152}},
                         Case{0x05, 200, {50, -1, 100}}, Case{0x02, 200, {-1, 50, -1}}, Case{0x00, 200, {-1, -1, -1}}}) {
        const lect32::DockPaneSizes sizes = lect32::DockPaneSizesFor(c.flags, c.extent);
        EXPECT_EQ(sizes.relation, c.sizes.relation) << int{c.flags} << " of " << c.extent;
        EXPECT_EQ(sizes.textIndex, c.sizes.textIndex) << int{c.flags} << " of " << c.extent;
        EXPECT_EQ(sizes.tree, c.sizes.tree) << int{c.flags} << " of " << c.extent;
    }
}

// Each test gets a visible overlapped frame at (10, 10), 300 x 200, recorded as the chrome's
// frame, a 600 x 400 main window and its children.
class ApplyViewSettingsTest : public ChromeTest {
protected:
    void SetUp() override {
        ChromeTest::SetUp();
        // Tool bar buttons take their picture from the test's MakeToolPicture.
        lect32::ShellPartsInForce().toolBarBitmapSource = chrome_test::MakeToolPicture;
        WNDCLASSA frame{};
        frame.lpfnWndProc = DefWindowProcA;
        frame.hInstance = GetModuleHandleA(nullptr);
        frame.lpszClassName = kFrameClass;
        ASSERT_TRUE(lect32::RegisterClassOnce(frame));
        frame_ = CreateWindowExA(0, kFrameClass, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        // The chrome set refers to this frame, so the window settings size, maximise and centre
        // it.
        lect32_tests::Chrome().frame = frame_;
        MakeMain(600, 400);
        MakeChildren();
    }

    void TearDown() override {
        DestroyWindow(frame_);
        ChromeTest::TearDown();
    }

    // Stores s as the view settings in force, applies only the parts the mask selects and pumps
    // messages, so that window states and rects can be read back afterwards.
    void Apply(uint16_t mask, const lect32::ViewSettings& s, bool noRecentre = false) {
        lect32::ShellPartsInForce().viewSettings = s;
        lect32::ApplyViewSettings(lect32::ShellPartsInForce(), mask, noRecentre);
        harness_.pump();
    }

    // Windows of the dock's panes in the dock's own order, top first.
    std::vector<HWND> DockWindows() const {
        std::vector<HWND> windows;
        for (const auto& pane : lect32::DockPanes(lect32_tests::Chrome().dock)) windows.push_back(pane.window);
        return windows;
    }

    // Shares of the dock's panes, in the same order as DockWindows.
    std::vector<int> Shares() const {
        std::vector<int> shares;
        for (const auto& pane : lect32::DockPanes(lect32_tests::Chrome().dock)) shares.push_back(pane.share);
        return shares;
    }

    HWND frame_ = nullptr;
};

// Dock flags 0x18 carry no pane bit, so the stored splitter flags are rewritten by the same rule
// as SplitterFlagsForDock. Flag 0x08 stays, so the position 25 is passed on times ten.
TEST_F(ApplyViewSettingsTest, ADockWithoutPanesForcesTheSplitterHiddenAndLocked) {
    lect32::ViewSettings s = Settings();
    s.dockFlags = 0x18;        // dock shown, frames, none of the three panes
    s.splitterFlags = 0x0B;    // frames, narrow, proportional
    s.splitterPosition = 25;
    Apply(lect32::kApplySplitter, s);
    EXPECT_EQ(Settings().splitterFlags, 0x1D) << "flags 0x04 and 0x10 set, 0x02 cleared";
    const auto options = lect32::GetSplitterOptions(lect32_tests::Chrome().splitter);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->side, SplitterSide::Hidden);
    EXPECT_TRUE(options->locked);
    EXPECT_TRUE(options->proportional);
    EXPECT_TRUE(options->frames);
    EXPECT_EQ(options->position, 250) << "the position in tenths with flag 0x08";
    EXPECT_FALSE(IsWindowVisible(lect32_tests::Chrome().dock));
}

// Flag 0x04 hides the splitter even when 0x02 is also set, as case 0x06 shows. Flag 0x10 locks it,
// 0x08 makes it proportional and 0x01 gives frames. Only with 0x08 is the position 40 scaled to
// 400. The default settings' dock has panes, so the stored flags stay as written.
TEST_F(ApplyViewSettingsTest, TheSplitterTakesItsModeFromItsFlags) {
    struct Case {
        uint8_t flags;
        SplitterSide side;
        bool locked, proportional, frames;
        int position;
    };
    lect32::ViewSettings s = Settings();
    s.splitterPosition = 40;
    for (const Case c : {Case{0x09, SplitterSide::Normal, false, true, true, 400},
                         Case{0x02, SplitterSide::Narrow, false, false, false, 40},
                         Case{0x14, SplitterSide::Hidden, true, false, false, 40},
                         Case{0x06, SplitterSide::Hidden, false, false, false, 40}}) {
        s.splitterFlags = c.flags;
        Apply(lect32::kApplySplitter, s);
        const auto o = lect32::GetSplitterOptions(lect32_tests::Chrome().splitter);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->side, c.side) << int{c.flags};
        EXPECT_EQ(o->locked, c.locked) << int{c.flags};
        EXPECT_EQ(o->proportional, c.proportional) << int{c.flags};
        EXPECT_EQ(o->frames, c.frames) << int{c.flags};
        EXPECT_EQ(o->position, c.position) << int{c.flags};
        EXPECT_EQ(Settings().splitterFlags, c.flags) << "a dock with panes keeps the flags";
    }
}

TEST_F(ApplyViewSettingsTest, TheDockShowsThePanesItsFlagsName) {
    const lect32::MainChrome& c = lect32_tests::Chrome();
    lect32::ViewSettings s = Settings();
    s.dockFlags = 0x08 | 0x04 | 0x01;  // "Relation" and the tree, no "TextIndex", no frames
    Apply(lect32::kApplyDockPanes, s);
    EXPECT_EQ(DockWindows(), (std::vector<HWND>{c.relationPane, c.treePane}));
    EXPECT_FALSE(IsWindowVisible(c.textIndexPane));
    // A quarter and a half of the two panes' extent, the missing quarter given to the pane above.
    EXPECT_EQ(Shares(), (std::vector<int>{50, 50}));
    EXPECT_EQ(lect32::DockPanes(c.dock).front().rect.left, 0) << "without dock flag 0x10 the panes have no frames";

    // 0x1F names all three panes and sets frame flag 0x10. The text index pane comes back at the
    // top, the shares return to 25, 25 and 50, and the first pane's left edge moves to 2.
    s.dockFlags = 0x1F;
    Apply(lect32::kApplyDockPanes, s);
    EXPECT_EQ(DockWindows(), (std::vector<HWND>{c.textIndexPane, c.relationPane, c.treePane})) << "back in its place";
    EXPECT_EQ(Shares(), (std::vector<int>{25, 25, 50}));
    EXPECT_TRUE(IsWindowVisible(c.textIndexPane));
    EXPECT_EQ(lect32::DockPanes(c.dock).front().rect.left, 2) << "frames again";
}

// With noRecentre the frame keeps its place at (10, 10) and is sized to 500 x 300. A second apply
// without it maximises the frame.
TEST_F(ApplyViewSettingsTest, AStartMaximisedFrameIsMaximised) {
    lect32::ViewSettings s = Settings();
    s.windowFlags = lect32::ViewSettings::kStartMaximised;
    s.width = 500;
    s.height = 300;
    Apply(lect32::kApplyWindow, s, true);
    EXPECT_FALSE(IsZoomed(frame_)) << "no re-centre: sized only";
    EXPECT_EQ(harness_.windowInfo(frame_).rect, (RECT{10, 10, 510, 310}));
    Apply(lect32::kApplyWindow, s);
    EXPECT_TRUE(IsZoomed(frame_));
}

// The expected rects imply a 1024 x 768 screen. 500 x 300 is centred at ((1024 - 500) / 2, (768 -
// 300) / 2) = (262, 234). Larger sizes are cut to the screen and placed at the origin. For 767 the
// top is (768 - 767) / 2 = 0. Starting maximised checks that each apply also restores the frame.
TEST_F(ApplyViewSettingsTest, AnOrdinaryFrameIsRestoredSizedAtMostTheScreenAndCentred) {
    ShowWindow(frame_, SW_MAXIMIZE);
    struct Case {
        uint16_t width, height;
        RECT rect;
    };
    lect32::ViewSettings s = Settings();
    s.windowFlags = 0;
    for (const Case c : {Case{500, 300, {262, 234, 762, 534}}, Case{2000, 1000, {0, 0, 1024, 768}},
                         Case{1024, 767, {0, 0, 1024, 767}}, Case{1025, 768, {0, 0, 1024, 768}}}) {
        s.width = c.width;
        s.height = c.height;
        Apply(lect32::kApplyWindow, s);
        EXPECT_FALSE(IsZoomed(frame_));
        EXPECT_EQ(harness_.windowInfo(frame_).rect, c.rect) << c.width << " x " << c.height;
    }
}

TEST_F(ApplyViewSettingsTest, TheBlackBackgroundComesAndGoesWithItsFlag) {
    std::vector<std::string> calls;
    // The hooks record each call. Applying the title mask must not call either hook.
    lect32::ShellPartsInForce().blackBackground = {.create = [&](lect32::MainChrome&) { calls.push_back("create"); },
                                                   .destroy = [&](lect32::MainChrome&) { calls.push_back("destroy"); }};
    lect32::ViewSettings s = Settings();
    s.windowFlags = lect32::ViewSettings::kBlackBackground;
    Apply(lect32::kApplyWindow, s);
    s.windowFlags = 0;
    Apply(lect32::kApplyWindow, s);
    Apply(lect32::kApplyTitle, s);
    // The lambdas hold `calls` by reference, so the hooks are cleared before the vector goes out
    // of scope.
    lect32::ShellPartsInForce().blackBackground = {};
    EXPECT_EQ(calls, (std::vector<std::string>{"create", "destroy"}));
}

// A tool bar with no position flag gains flag 0x04 and stands at the left. The button runs from x
// 5 to 28, so it is 23 wide. The preferred width adds the spacing of 5 on both sides: 23 + 10.
TEST_F(ApplyViewSettingsTest, AToolBarWithoutAPositionStandsAtTheLeftWithItsSpacing) {
    lect32::ViewSettings s = Settings();
    s.toolbarFlags = 0x01;
    s.toolbarSpacing = 5;
    Apply(lect32::kApplyToolBar, s);
    EXPECT_EQ(Settings().toolbarFlags, 0x05);
    const HWND bar = lect32_tests::Chrome().toolBar;
    EXPECT_EQ(lect32::GetToolBarOrientation(bar), lect32::kToolBarLeft);
    // Leading offset s + 2, cross offset s.
    EXPECT_EQ(lect32::ToolBarButtons(bar).front().rect, (RECT{5, 7, 28, 29}));
    EXPECT_EQ(lect32::ToolBarPreferredSize(bar, lect32::kToolBarLeft).cx, 23 + 10);
}

TEST_F(ApplyViewSettingsTest, ATitleReplacesTheMainWindowsText) {
    lect32::ViewSettings s = Settings();
    Apply(lect32::kApplyTitle, s);
    EXPECT_EQ(harness_.windowInfo(main_).text, "Main") << "an empty title changes nothing";
    // snprintf with "%s" copies the bytes without reading them as a format. It stays within sizeof
    // title and ends the text with a terminator.
    std::snprintf(s.title, sizeof s.title, "%s", "P\xF8\xEDru\xE8ka");
    Apply(lect32::kApplyTitle, s);
    EXPECT_EQ(harness_.windowInfo(main_).text, "P\xF8\xEDru\xE8ka");
}

// A fresh block set as a whole. The frame is centred as in the 500 x 300 case, chapter flag 0x02
// leaves the bar hidden and tool bar flags 0x21 put the bar at the bottom. There it spans the main
// window's width from y 372 to 400. Afterwards applyingSettings must read false again.
TEST_F(ApplyViewSettingsTest, SetViewSettingsAppliesAllOfTheBlock) {
    lect32::ViewSettings s;
    s.windowFlags = 0;
    s.width = 500;
    s.height = 300;
    s.chapterFlags = 0x02;
    s.toolbarFlags = 0x21;
    lect32::SetViewSettings(lect32::ShellPartsInForce(), s, false);
    harness_.pump();
    EXPECT_EQ(harness_.windowInfo(frame_).rect, (RECT{262, 234, 762, 534}));
    EXPECT_FALSE(IsWindowVisible(lect32_tests::Chrome().chapterBar));
    EXPECT_EQ(lect32::GetToolBarOrientation(lect32_tests::Chrome().toolBar), lect32::kToolBarBottom);
    EXPECT_EQ(InMain(lect32_tests::Chrome().toolBar), (RECT{0, 372, 600, 400}));
    EXPECT_FALSE(lect32_tests::Chrome().applyingSettings);
}

}  // namespace
