// Moving within a document the writer builds: the history's entries for pages, marks and the page
// shown, the position a page was left at, the fallback page for a missing one, popups, contents
// items and the related pages, and nothing at all while no document is open.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "viewer/navigate/navigation_fixture.h"
#include "winplat/testing.h"
#include "../shell/shell_parts_in_force.h"

namespace {

using navigation_fixture::NavigationTest;
using lect32::NavigationKernel;

constexpr uint8_t kShown = NavigationKernel::kShownMember;

TEST_F(NavigationTest, ThreeHundredJumpsKeepTheStartPageWithinBacksReach) {
    openAlfa();
    for (int i = 0; i < 300; ++i) ASSERT_EQ(kernel.GoToPage(i % 2 ? 7 : 5, 0, true), 1) << i;
    const lect32::NavigationHistory& history = kernel.History();
    ASSERT_EQ(history.GetCount(), 256);
    EXPECT_EQ(history.Entry(0).target, 2);
    EXPECT_EQ(history.Entry(255).target, 7);
    EXPECT_EQ(kernel.Full().GetCount(), 301);
    for (int i = 0; i < 255; ++i) ASSERT_EQ(kernel.GoBack(), 1) << i;
    EXPECT_EQ(pages.shown.page, 2);
    EXPECT_EQ(history.GetCount(), 1);
    EXPECT_EQ(kernel.GoBack(), 0);
    EXPECT_EQ(pages.shown.page, 2);
}

TEST_F(NavigationTest, AJumpToThePageShownAddsNoSecondEntry) {
    openAlfa();
    EXPECT_EQ(kernel.GoToPage(5, 0, true), 1);
    EXPECT_EQ(kernel.GoToPage(5, 0, true), 0);
    EXPECT_EQ(kernel.GoToPage(5, kShown, true), 0);
    EXPECT_EQ(history(), (std::vector<std::string>{"2@0", "5@0"}));
    EXPECT_EQ(pages.calls, std::vector<std::string>{"show 5 of 0"});
}

TEST_F(NavigationTest, ThePageShownScrolledAwayGoesBackToItsTopAsAStepOfItsOwn) {
    openAlfa();
    kernel.GoToPage(5, 0, true);
    pages.shown.scroll = 300;
    pages.calls.clear();
    EXPECT_EQ(kernel.GoToPage(5, 0, true), 1);
    EXPECT_EQ(pages.calls, std::vector<std::string>{"mark 0"});
    ASSERT_EQ(history(), (std::vector<std::string>{"2@0", "5@0", "5@0"}));
    EXPECT_EQ(kernel.History().Entry(1).position, 300);
    EXPECT_EQ(kernel.History().Entry(2).position, 0);
    // Without history the page shown is left as it is.
    pages.shown.scroll = 40;
    EXPECT_EQ(kernel.GoToPage(5, 0, false), 0);
    EXPECT_EQ(kernel.History().GetCount(), 3);
    // Back returns to the scrolled place.
    pages.calls.clear();
    EXPECT_EQ(kernel.GoBack(), 1);
    EXPECT_EQ(pages.calls, (std::vector<std::string>{"layout", "scroll 300"}));
}

TEST_F(NavigationTest, BackReturnsToWhereThePageWasLeft) {
    openAlfa();
    kernel.GoToPage(5, 0, true);
    pages.shown.scroll = 120;
    kernel.GoToPage(7, 0, true);
    EXPECT_EQ(kernel.History().Entry(1).position, 120);
    pages.calls.clear();
    EXPECT_EQ(kernel.GoBack(), 1);
    EXPECT_EQ(pages.calls, (std::vector<std::string>{"show 5 of 0", "layout", "scroll 120"}));
    EXPECT_EQ(history(), (std::vector<std::string>{"2@0", "5@0"}));
}

TEST_F(NavigationTest, AMarkOnThePageShownIsAStepOnlyWhenTheViewMoved) {
    openAlfa();
    pages.markPositions[4] = 80;
    EXPECT_EQ(kernel.GoToPagePosition(2, kShown, 4, true), 1);
    EXPECT_EQ(pages.calls, std::vector<std::string>{"mark 4"});
    ASSERT_EQ(kernel.History().GetCount(), 2);
    EXPECT_EQ(kernel.History().Entry(1).position, 4);  // the mark stands for the place
    EXPECT_EQ(kernel.GoToPagePosition(2, 0, 4, true), 1);
    EXPECT_EQ(kernel.History().GetCount(), 2);
    // Another page: shown with an entry at its top, then scrolled to the mark.
    pages.calls.clear();
    EXPECT_EQ(kernel.GoToPagePosition(5, 0, 4, true), 1);
    EXPECT_EQ(pages.calls, (std::vector<std::string>{"show 5 of 0", "mark 4"}));
    EXPECT_EQ(kernel.History().Entry(2).position, 0);
    EXPECT_EQ(kernel.History().Entry(1).position, 80);  // where page 2 was left
    // Without a mark nothing is scrolled.
    pages.calls.clear();
    EXPECT_EQ(kernel.GoToPagePosition(7, 0, 0, true), 1);
    EXPECT_EQ(pages.calls, std::vector<std::string>{"show 7 of 0"});
}

TEST_F(NavigationTest, AMissingPageShowsTheFallbackPageElseBeeps) {
    const std::string withFallback = built("nahradni", R"({"name": "nahradni",
        "properties": {"version": 10, "startPage": 2, "missingProgramPage": 7},
        "pages": [{"number": 2}, {"number": 7}]})");
    struct Case {
        std::string path;
        std::vector<std::string> shown;
        std::vector<std::string> history;
        size_t beeps;
    };
    const Case cases[] = {
        {withFallback, {"show 7 of 0"}, {"2@0", "7@0"}, 0},
        {alfa, {}, {"2@0"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(kernel.OpenDocument(c.path.c_str(), false, -1), 1);
        pages.calls.clear();
        const size_t beeps = harness.beeps();
        EXPECT_EQ(kernel.GoToPage(9, 0, true), 0);
        EXPECT_EQ(pages.calls, c.shown);
        EXPECT_EQ(history(), c.history);
        EXPECT_EQ(harness.beeps() - beeps, c.beeps);
        EXPECT_EQ(pages.shown.page, c.shown.empty() ? 2 : 7);
    }
}

TEST_F(NavigationTest, NothingMovesWhileNoDocumentIsOpen) {
    kernel.SetPopups(&popups);
    lect32::ShellPartsInForce().exitOnBack = true;
    const std::map<std::string, std::function<int()>> operations = {
        {"page", [&] { return kernel.GoToPage(2, 0, true); }},
        {"position", [&] { return kernel.GoToPagePosition(2, 0, 1, true); }},
        {"item", [&] { return kernel.GoToTreeItem(-1, true); }},
        {"level", [&] { return kernel.GoToTreeLevel(0); }},
        {"popup", [&] { return kernel.OpenPopupPage(2, 0, 0); }},
        {"fallback", [&] { return kernel.ShowFallbackPage(0, true); }},
        {"back", [&] { return kernel.GoBack(); }},
        {"home", [&] { return kernel.GoHome(); }},
        {"related", [&] { return kernel.GoToRelatedPage(0); }},
        {"linked", [&] { return kernel.OpenLinkedDocument(0, 0xFFFF, true); }},
        {"at page", [&] { return kernel.OpenDocumentAtPage(alfa.c_str(), 2, 0, true); }},
        {"history", [&] { return kernel.ShowFullHistory(); }},
    };
    for (const auto& [name, operation] : operations) EXPECT_EQ(operation(), 0) << name;
    harness.pump();
    EXPECT_TRUE(pages.calls.empty());
    EXPECT_TRUE(popups.calls.empty());
    EXPECT_TRUE(opener.opens.empty());
    EXPECT_EQ(harness.beeps(), 0u);
    EXPECT_FALSE(harness.quitCode().has_value());
    EXPECT_EQ(kernel.History().GetCount(), 0);
}

TEST_F(NavigationTest, RelatedPagesAreFollowedWhenThePageNamesThem) {
    openAlfa();
    pages.related.page[0] = 5;  // next
    pages.related.page[2] = 7;  // parent; no previous page
    EXPECT_EQ(kernel.GoToRelatedPage(NavigationKernel::kNextPage), 1);
    EXPECT_EQ(kernel.GoToRelatedPage(NavigationKernel::kPreviousPage), 0);
    EXPECT_EQ(kernel.GoToRelatedPage(NavigationKernel::kParentPage), 1);
    EXPECT_EQ(kernel.GoToRelatedPage(3), 0);
    EXPECT_EQ(kernel.GoToRelatedPage(-1), 0);
    EXPECT_EQ(history(), (std::vector<std::string>{"2@0", "5@0", "7@0"}));
}

TEST_F(NavigationTest, APopupPageNeedsThePopupsAndAnExistingPage) {
    openAlfa();
    winplat::testing::DebugCapture debug;
    EXPECT_EQ(kernel.OpenPopupPage(5, kShown, 3), 0);
    EXPECT_TRUE(debug.contains("the reader has no popups yet"));
    kernel.SetPopups(&popups);
    EXPECT_EQ(kernel.OpenPopupPage(5, kShown, 3), 1);
    EXPECT_EQ(popups.calls, std::vector<std::string>{"open 5 of 0 at 3"});
    // A popup is no place of the history, and the page under it stays.
    EXPECT_EQ(history(), std::vector<std::string>{"2@0"});
    EXPECT_TRUE(pages.calls.empty());
    const size_t beeps = harness.beeps();
    EXPECT_EQ(kernel.OpenPopupPage(9, 0, 0), 0);  // no page 9 and no fallback page
    EXPECT_EQ(harness.beeps(), beeps + 1);
}

// A contents tree of two items: 4 leads to page 5, -1 (the contents page) has no page.
class TwoItemTree final : public lect32::NavigationTree {
public:
    bool Target(int16_t item, lect32::TreeItemTarget& target) override {
        if (item == 4) target = {5, 0};
        else if (item == -1) target = {-1, 0};
        else return false;
        return true;
    }
    void Select(int16_t item) override { selected.push_back(item); }
    int16_t SelectedAncestor(uint16_t level) override { return level == 0 ? int16_t{-1} : kNoItem; }
    std::string ItemText(int16_t item) override { return "item " + std::to_string(item); }
    std::vector<int16_t> selected;
};

TEST_F(NavigationTest, ContentsItemsShowTheirPageOrTheirContentsPage) {
    openAlfa();
    winplat::testing::DebugCapture debug;
    EXPECT_EQ(kernel.GoToTreeItem(4, true), 0);
    EXPECT_TRUE(debug.contains("there is no contents tree"));
    TwoItemTree tree;
    kernel.SetContentsTree(&tree);
    EXPECT_EQ(kernel.GoToTreeItem(4, true), 1);
    EXPECT_EQ(kernel.GoToTreeItem(-1, true), 1);
    EXPECT_EQ(kernel.GoToTreeItem(8, true), 0);
    EXPECT_EQ(pages.calls, (std::vector<std::string>{"show 5 of 0", "contents -1 of 0"}));
    EXPECT_EQ(tree.selected, std::vector<int16_t>{-1});
    EXPECT_EQ(history(), (std::vector<std::string>{"2@0", "5@0", "item:-1@0"}));
    // The chapter bar's level: the ancestor is selected and shown (shown already: no new entry).
    EXPECT_EQ(kernel.GoToTreeLevel(0), 1);
    EXPECT_EQ(kernel.GoToTreeLevel(1), 0);
    // Back from the contents page to the page before it.
    EXPECT_EQ(kernel.GoBack(), 1);
    EXPECT_EQ(pages.shown.page, 5);
}

// A tree whose selected item 7 lies at level 3, under item 5 (level 2) under item 2 (level 1),
// leading to pages 5, 2 and 5.
class ThreeLevelTree final : public lect32::NavigationTree {
public:
    bool Target(int16_t item, lect32::TreeItemTarget& target) override {
        switch (item) {
            case -1: target = {-1, 0}; return true;
            case 2: target = {5, 0}; return true;
            case 5: target = {2, 0}; return true;
            case 7: target = {5, 0}; return true;
            default: return false;
        }
    }
    void Select(int16_t item) override { selected.push_back(item); }
    int16_t SelectedAncestor(uint16_t level) override {
        switch (level) {
            case 1: return 2;
            case 2: return 5;
            case 3: return 7;
            default: return kNoItem;
        }
    }
    std::string ItemText(int16_t item) override { return "item " + std::to_string(item); }
    std::vector<int16_t> selected;
};

// The chapter bar's segment 0 is the document's title: the contents page; segment k the
// ancestor at level k; past the deepest level nothing happens.
TEST_F(NavigationTest, AChapterSegmentGoesToTheContentsPageOrTheAncestorAtItsLevel) {
    openAlfa();
    ThreeLevelTree tree;
    kernel.SetContentsTree(&tree);
    pages.calls.clear();
    EXPECT_EQ(kernel.GoToTreeLevel(1), 1);
    EXPECT_EQ(kernel.GoToTreeLevel(2), 1);
    EXPECT_EQ(kernel.GoToTreeLevel(0), 1);
    EXPECT_EQ(pages.calls, (std::vector<std::string>{"show 5 of 0", "show 2 of 0", "contents -1 of 0"}));
    EXPECT_EQ(tree.selected.front(), 2);
    EXPECT_EQ(tree.selected.back(), -1);
    winplat::testing::DebugCapture debug;
    EXPECT_EQ(kernel.GoToTreeLevel(4), 0);
    EXPECT_TRUE(debug.contains("no ancestor at level 4"));
    EXPECT_EQ(pages.calls.size(), 3u) << "nothing shown for a level past the selected item";
}

}  // namespace
