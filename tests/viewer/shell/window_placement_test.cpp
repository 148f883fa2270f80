// Keeping rectangles on the 1024 x 768 test screen, choosing a glyph size, and moving a window
// only when its place changes.
#include <gtest/gtest.h>

#include <array>

#include "shell/caption_glyphs.h"
#include "shell/window_placement.h"
#include "winplat_harness/harness.h"

namespace {

// Each rectangle keeps its size. It is moved left and up by as much as it passes 1024 by 768. With
// clamp, a negative left or top is then moved to 0, which wins over the right edge: 2000 wide is
// shifted to -976, then back to 0.
TEST(WindowPlacementTest, RectanglesMoveBackOntoTheScreen) {
    winplat::test::Harness harness;
    struct Case {
        RECT in;
        bool clamp;
        RECT out;
    };
    const Case cases[] = {
        {{900, 700, 1024, 768}, false, {900, 700, 1024, 768}},  // ends at the edges: stays
        {{900, 700, 1025, 769}, false, {899, 699, 1024, 768}},  // one past each
        {{-10, -5, 100, 50}, false, {-10, -5, 100, 50}},
        {{-10, -5, 100, 50}, true, {0, 0, 110, 55}},
        {{0, 0, 2000, 100}, true, {0, 0, 2000, 100}},  // wider than the screen: left edge wins with clamp
        {{0, 0, 2000, 100}, false, {-976, 0, 1024, 100}},
    };
    for (const Case& c : cases) {
        RECT rect = c.in;
        lect32::KeepRectOnScreen(rect, c.clamp);
        EXPECT_TRUE(EqualRect(&rect, &c.out)) << c.in.left << "," << c.in.top << " -> " << rect.left << "," << rect.top;
    }
}

TEST(WindowPlacementTest, AWindowInItsPlaceIsNotMoved) {
    winplat::test::Harness harness;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "PlacementTestWindow";
    RegisterClassA(&windowClass);
    const HWND parent = CreateWindowExA(0, "PlacementTestWindow", "", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr,
                                        nullptr, nullptr);
    const HWND child = CreateWindowExA(0, "PlacementTestWindow", "", WS_CHILD | WS_VISIBLE, 10, 20, 100, 50, parent, nullptr,
                                       nullptr, nullptr);
    // Handles the messages from creation first, so the log holds only what the calls below cause.
    harness.pump();
    harness.logMessages(child);
    // Returns true even though the window was already in place.
    EXPECT_TRUE(lect32::MoveWindowIfChanged(child, 10, 20, 100, 50, true));
    EXPECT_TRUE(harness.messages(child).empty()) << "nothing sent: no move, no repaint";
    EXPECT_TRUE(lect32::MoveWindowIfChanged(child, 10, 20, 101, 50, true));
    EXPECT_FALSE(harness.messages(child).empty());
    // Screen coordinates: the parent's left 50, plus the child's x of 10, plus its width of 101
    // gives 161.
    EXPECT_EQ(harness.windowInfo(child).rect.right, 50 + 10 + 101);
    DestroyWindow(parent);
}

// Each case expects the index of the largest size not above the limit, and 0 when none fits: a
// limit of 6 still gives 0, the 7.
TEST(WindowPlacementTest, TheNearestGlyphSizeNotAboveTheLimit) {
    constexpr std::array<int, 4> sizes = {7, 10, 15, 21};
    struct Case {
        int limit;
        int index;
    };
    const Case cases[] = {{0, 0}, {6, 0}, {7, 0}, {9, 0}, {10, 1}, {14, 1}, {15, 2}, {20, 2}, {21, 3}, {40, 3}};
    for (const Case& c : cases) EXPECT_EQ(lect32::PickNearestSize(c.limit, c.limit, sizes), c.index) << c.limit;
    // The smaller side, 12, picks 10 at index 1.
    EXPECT_EQ(lect32::PickNearestSize(30, 12, sizes), 1) << "the smaller side is the limit";
    EXPECT_EQ(lect32::PickNearestSize(30, 30, std::span<const int>{}), 0);
    constexpr std::array<int, 3> ties = {10, 12, 12};
    // A limit of 13 fits the 12 at indices 1 and 2, and the lower index is expected.
    EXPECT_EQ(lect32::PickNearestSize(13, 13, ties), 1) << "the lower index on a tie";
}

}  // namespace
