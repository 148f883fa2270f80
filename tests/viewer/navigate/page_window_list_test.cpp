// The list of page windows: the window made last is the current one, and taking a window out
// keeps the current one current, or passes the part on to the one before when it goes itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigate/page_window_list.h"
#include "winplat_harness/harness.h"

namespace {

using lect32::PageWindowList;

class PageWindowListTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "PageWindowListTest";
        RegisterClassA(&windowClass);
        for (HWND& w : windows) {
            w = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        }
    }
    void fill(PageWindowList& list, int n) {
        for (int i = 0; i < n; ++i) list.Push(windows[static_cast<size_t>(i)]);
    }

    winplat::test::Harness harness;
    std::vector<HWND> windows = std::vector<HWND>(4);
};

TEST_F(PageWindowListTest, TheWindowPushedLastIsCurrent) {
    PageWindowList list;
    EXPECT_EQ(list.GetCurrent(), nullptr);
    EXPECT_EQ(list.Push(windows[0]), 0);
    EXPECT_EQ(list.Push(windows[1]), 1);
    EXPECT_EQ(list.GetCurrent(), windows[1]);
    EXPECT_EQ(list.Push(windows[0]), PageWindowList::kNone);  // in the list already
    EXPECT_EQ(list.Push(nullptr), PageWindowList::kNone);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(PageWindowListTest, AFullListTakesNoMoreWindows) {
    PageWindowList list;
    std::vector<HWND> made;
    for (uint16_t i = 0; i < PageWindowList::kCapacity; ++i) {
        made.push_back(CreateWindowExA(0, "PageWindowListTest", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
        ASSERT_EQ(list.Push(made.back()), i);
    }
    EXPECT_EQ(list.Push(windows[0]), PageWindowList::kNone);
    EXPECT_EQ(list.GetCount(), PageWindowList::kCapacity);
    EXPECT_EQ(list.GetCurrent(), made.back());
}

TEST_F(PageWindowListTest, RemovingKeepsOrPassesOnTheCurrentWindow) {
    // The window pushed last is the current one: window filled - 1.
    struct Case {
        int filled;
        int removed;
        int count;
        int currentAfter;  // -1: none
    };
    const Case cases[] = {
        {1, 0, 0, -1},  // the only one
        {3, 2, 2, 1},   // the current one: the one before it
        {3, 0, 2, 2},   // one before the current: the current stays
        {3, 1, 2, 2},
        {3, 3, -1, 2},  // not in the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.filled) + " " + std::to_string(c.removed));
        PageWindowList list;
        fill(list, c.filled);
        EXPECT_EQ(list.Remove(windows[static_cast<size_t>(c.removed)]), c.count);
        EXPECT_EQ(list.GetCurrent(), c.currentAfter < 0 ? nullptr : windows[static_cast<size_t>(c.currentAfter)]);
    }
}

TEST_F(PageWindowListTest, AWindowOfAnotherClassHasNoPageWindow) {
    EXPECT_EQ(PageWindowList::PageWindowOf(windows[0]), nullptr);
    EXPECT_EQ(PageWindowList::PageWindowOf(nullptr), nullptr);
    PageWindowList list;
    fill(list, 2);
    EXPECT_EQ(list.FindByPage(-1, 0), nullptr);
}

}  // namespace
