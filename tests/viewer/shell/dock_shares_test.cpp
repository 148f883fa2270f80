// How the dock's panes share its height: rebalancing after a pane changed keeps the sum at 100,
// cutting an excess in rounds and giving a deficit to a neighbour.
#include <gtest/gtest.h>

#include <vector>

#include "shell/dock_shares.h"

namespace {

using lect32::kNoProtectedPane;

// Tests the dock's share arithmetic, in which each pane holds an integer percentage of the dock's
// height, kept in a vector indexed by pane. RebalanceShares restores a sum of 100 after one pane,
// the protected one, has changed. An excess is cut from the other panes in rounds, and a deficit
// goes to a neighbour or is divided among the others. MaximiseShare, RestoreShare, MinimiseShare
// and MoveShareBoundary each edit the vector in place by pane index. In the cases shown, an index
// with no pane or no boundary leaves the vector unchanged.
TEST(DockSharesTest, RebalancingBringsTheSumBackTo100) {
    struct Case {
        std::vector<int> shares;
        int protectedPane;
        std::vector<int> expected;
        const char* what;
    };
    // Two worked cases. With {30,20,10} and pane 2 protected, the sum is 60, and the 40 missing
    // goes to pane 1, the nearest above, giving 60. With {0,0,0,96}, the 4 missing over 3 others
    // rounds to 1 each, and the last takes 4-2=2.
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
        {{0, 0, 0, 98}, 3, {1, 1, 0, 98}, "2 over 3 others: half up would give each 1 and 101 in all"},
        {{0, 0, 0, 96}, 3, {1, 1, 2, 96}, "4 over 3: the last takes what rounding left"},
        {{0, 0, 0, 99}, 3, {0, 0, 1, 99}, "1 over 3: rounds to 0 each, the last takes it"},
        {{0, 0, 70}, 2, {15, 15, 70}, "an even deficit divides evenly"},
    };
    for (const Case& c : cases) {
        // Each case is copied, because the table is const and the calls edit in place.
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
    // Restoring after a maximise gives {30,40,30}, not the {25,25,50} held before, so the earlier
    // shares are not brought back.
    EXPECT_EQ(shares, (std::vector<int>{30, 40, 30}));
    lect32::MaximiseShare(shares, 3);
    EXPECT_EQ(shares, (std::vector<int>{30, 40, 30})) << "no such pane";
}

TEST(DockSharesTest, RebalancingAlwaysEndsAt100) {
    // Every deficit over every count of others without a share sums to exactly 100.
    for (int others = 1; others <= 6; ++others) {
        for (int kept = 0; kept <= 100; ++kept) {
            // The vector holds `others` zero shares and then the kept one, so index `others` is
            // the last pane and is the protected one.
            std::vector<int> shares(static_cast<size_t>(others), 0);
            shares.push_back(kept);
            lect32::RebalanceShares(shares, others);
            int sum = 0;
            for (const int share : shares) {
                EXPECT_GE(share, 0);
                sum += share;
            }
            EXPECT_EQ(sum, 100) << others << " others, kept " << kept;
        }
    }
}

TEST(DockSharesTest, MinimisingPassesTheShareOn) {
    struct Case {
        std::vector<int> shares;
        int pane;
        std::vector<int> expected;
        const char* what;
    };
    // A minimised pane gives its whole share to the nearest pane above that has one. If there is
    // none, it gives to the nearest below that has one, and if no other pane holds any share, to
    // the adjacent pane. With a single pane the share is dropped, and the vector sums to 0.
    const std::vector<Case> cases = {
        {{30, 40, 30}, 1, {70, 0, 30}, "to the nearest pane above with a share"},
        {{0, 40, 30, 30}, 2, {0, 70, 0, 30}, "passing panes above without one"},
        {{0, 40, 60}, 1, {0, 0, 100}, "none above: the nearest below with one"},
        {{40, 0, 60}, 0, {0, 0, 100}, "the first pane gives downwards"},
        {{0, 100, 0}, 1, {100, 0, 0}, "nobody else has a share: the pane just above"},
        {{100, 0, 0}, 0, {0, 100, 0}, "nobody else, first pane: the pane just below"},
        {{100}, 0, {0}, "a single pane has nobody to give to"},
    };
    for (const Case& c : cases) {
        std::vector<int> shares = c.shares;
        lect32::MinimiseShare(shares, c.pane);
        EXPECT_EQ(shares, c.expected) << c.what;
    }
}

TEST(DockSharesTest, MovingABoundaryTakesFromTheNeighboursInTurn) {
    struct Case {
        std::vector<int> shares;
        int upper;
        int amount;
        std::vector<int> expected;
        const char* what;
    };
    // `upper` is the pane above the boundary. Moving down by 50 in {20,10,30,40}: pane 2 gives its
    // 30 and pane 3 gives 20, all to pane 1. Moving up by 35 from boundary 2: pane 2 gives 30 and
    // pane 1 gives 5, all to pane 3.
    const std::vector<Case> cases = {
        {{50, 50}, 0, 25, {75, 25}, "down a quarter"},
        {{50, 50}, 0, -25, {25, 75}, "up a quarter"},
        {{20, 10, 30, 40}, 1, 50, {20, 60, 0, 20}, "down: the pane below gives all, then the next"},
        {{20, 10, 30, 40}, 2, -35, {20, 5, 0, 75}, "up: the upper pane, then the ones above it"},
        {{50, 50}, 0, 80, {100, 0}, "more than the panes below hold: they give what they have"},
        {{50, 50}, 1, 10, {50, 50}, "no boundary below the last pane"},
    };
    for (const Case& c : cases) {
        std::vector<int> shares = c.shares;
        lect32::MoveShareBoundary(shares, c.upper, c.amount);
        EXPECT_EQ(shares, c.expected) << c.what;
    }
}

}  // namespace
