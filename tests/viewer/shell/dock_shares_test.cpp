// How the dock's panes share its height: rebalancing after a pane changed keeps the sum at 100,
// cutting an excess in rounds and giving a deficit to a neighbour.
#include <gtest/gtest.h>

#include <vector>

#include "shell/dock_shares.h"

namespace {

using lect32::kNoProtectedPane;

TEST(DockSharesTest, RebalancingBringsTheSumBackTo100) {
    struct Case {
        std::vector<int> shares;
        int protectedPane;
        std::vector<int> expected;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{37}, kNoProtectedPane, {100}, "a single pane always has 100"},
        {{37}, 0, {100}, "a single protected pane too"},
        {{100, 50}, 1, {50, 50}, "the second of the main window's panes"},
        {{50, 50, 50}, 2, {25, 25, 50}, "the third: the excess halved between the others"},
        {{20, 150}, 1, {0, 100}, "a protected share above 100 is cut to 100"},
        {{5, 60, 60}, 2, {0, 40, 60}, "a pane holding less than the cut drops to 0 and leaves the rounds"},
        {{40, 40, 40, 50}, 3, {16, 16, 18, 50}, "rounds overshoot by rounding; the deficit goes to the pane above"},
        {{30, 20, 10}, 2, {30, 60, 10}, "a deficit goes to the nearest pane above with a share"},
        {{30, 0, 10}, 2, {90, 0, 10}, "skipping panes above without a share"},
        {{0, 30, 20}, kNoProtectedPane, {0, 80, 20}, "without a protected pane, to the first with a share"},
        {{0, 0, 40}, 2, {30, 30, 40}, "nobody else has a share: divided among the others"},
        {{25, 25, 50}, 1, {25, 25, 50}, "a sum of 100 stays"},
    };
    for (const Case& c : cases) {
        std::vector<int> shares = c.shares;
        lect32::RebalanceShares(shares, c.protectedPane);
        EXPECT_EQ(shares, c.expected) << c.what;
    }
}

TEST(DockSharesTest, MaximiseAndRestore) {
    std::vector<int> shares = {25, 25, 50};
    lect32::MaximiseShare(shares, 1);
    EXPECT_EQ(shares, (std::vector<int>{0, 100, 0}));
    lect32::RestoreShare(shares, 1);
    EXPECT_EQ(shares, (std::vector<int>{30, 40, 30}));
    lect32::MaximiseShare(shares, 3);
    EXPECT_EQ(shares, (std::vector<int>{30, 40, 30})) << "no such pane";
}

}  // namespace
