/*
 * Keeps a vector of pane shares in percent that sum to 100 through the dock's edits. Maximise and
 * minimise move shares directly. A boundary move and a restore change one pane and then call
 * RebalanceShares with that pane protected. RebalanceShares clamps the protected pane, takes any
 * excess from the other panes in rounds, then hands any deficit to one pane or spreads it.
 * MulDivHalfUp does the rounding of each round's cut.
 */
#include "shell/dock_shares.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "shell/chrome_drawing.h"

namespace lect32 {
namespace {

constexpr int kWhole = 100;

int Sum(const std::vector<int>& shares) { return std::accumulate(shares.begin(), shares.end(), 0); }

// The per-pane cut of one round: the excess over n panes, rounded half up; fewer panes are
// counted until the cut is at least one percent.
int CutPerPane(int excess, int n) {
    // Example: an excess of 2 over 5 panes gives 0.4, which rounds to 0; counting 4 panes gives
    // 0.5, which rounds up to 1.
    int per = MulDivHalfUp(excess, 1, n);
    while (per < 1 && n > 1) per = MulDivHalfUp(excess, 1, --n);
    return std::max(per, 1);
}

void TakeExcess(std::vector<int>& shares, int protectedPane) {
    std::vector<int> givers;
    for (int i = 0; i < static_cast<int>(shares.size()); ++i) {
        if (i != protectedPane) givers.push_back(i);
    }
    int sum = Sum(shares);
    // A round can overshoot below 100. Example: {50,40,13} with pane 2 protected has an excess of
    // 3, cut 2 from each of two panes, giving {48,38,13} = 99. FillDeficit then gives the 1 to
    // pane 1, making {48,39,13}.
    while (sum > kWhole && !givers.empty()) {
        const int per = CutPerPane(sum - kWhole, static_cast<int>(givers.size()));
        std::vector<int> staying;
        for (const int i : givers) {
            // A pane holding less than the cut gives only what it has and leaves the givers, so
            // the round may take less than planned and another round follows.
            if (shares[i] < per) {
                sum -= shares[i];
                shares[i] = 0;
                continue;
            }
            shares[i] -= per;
            sum -= per;
            staying.push_back(i);
        }
        givers = std::move(staying);
    }
}

void FillDeficit(std::vector<int>& shares, int protectedPane) {
    const int deficit = kWhole - Sum(shares);
    if (deficit <= 0) return;
    // With no protected pane (-1) this loop does not run, and the first pane with a share takes
    // the deficit.
    for (int i = protectedPane - 1; i >= 0; --i) {
        if (shares[i] > 0) {
            shares[i] += deficit;
            return;
        }
    }
    for (int i = 0; i < static_cast<int>(shares.size()); ++i) {
        if (i != protectedPane && shares[i] > 0) {
            shares[i] += deficit;
            return;
        }
    }
    const int others = static_cast<int>(shares.size()) - (protectedPane >= 0 ? 1 : 0);
    if (others <= 0) return;
    // Each gets its part rounded half up until the deficit runs out; the last takes what is left,
    // so that rounding never carries the sum past 100 (2 over 3 panes is 1, 1 and 0, not 1 each).
    const int each = MulDivHalfUp(deficit, 1, others);
    int left = deficit;
    int given = 0;
    for (int i = 0; i < static_cast<int>(shares.size()); ++i) {
        if (i == protectedPane) continue;
        const int part = ++given == others ? left : std::min(each, left);
        shares[i] += part;
        left -= part;
    }
}

}  // namespace

void RebalanceShares(std::vector<int>& shares, int protectedPane) {
    if (shares.empty()) return;
    if (shares.size() == 1) {
        shares[0] = kWhole;
        return;
    }
    // An index past the end counts as no protected pane.
    if (protectedPane >= static_cast<int>(shares.size())) protectedPane = kNoProtectedPane;
    // Clamped first because TakeExcess never cuts the protected pane, so it alone must not exceed
    // 100.
    if (protectedPane >= 0) shares[protectedPane] = std::clamp(shares[protectedPane], 0, kWhole);
    TakeExcess(shares, protectedPane);
    FillDeficit(shares, protectedPane);
}

void MaximiseShare(std::vector<int>& shares, int pane) {
    if (pane < 0 || pane >= static_cast<int>(shares.size())) return;
    std::fill(shares.begin(), shares.end(), 0);
    shares[pane] = kWhole;
}

void MinimiseShare(std::vector<int>& shares, int pane) {
    const int count = static_cast<int>(shares.size());
    if (pane < 0 || pane >= count) return;
    const int old = std::exchange(shares[pane], 0);
    int to = -1;
    for (int i = pane - 1; i >= 0 && to < 0; --i) {
        if (shares[i] > 0) to = i;
    }
    for (int i = pane + 1; i < count && to < 0; ++i) {
        if (shares[i] > 0) to = i;
    }
    // Example: minimising pane 1 of {0,30,0} gives its 30 to pane 0.
    if (to < 0) to = pane > 0 ? pane - 1 : pane + 1;
    if (to < count) shares[to] += old;
}

void MoveShareBoundary(std::vector<int>& shares, int upper, int amount) {
    const int count = static_cast<int>(shares.size());
    if (upper < 0 || upper + 1 >= count || amount == 0) return;
    const bool down = amount > 0;
    const int grown = down ? upper : upper + 1;
    int wanted = down ? amount : -amount;
    // Down: the panes below give in turn, nearest first; up: the upper pane, then those above it.
    for (int i = down ? upper + 1 : upper; wanted > 0 && i >= 0 && i < count; i += down ? 1 : -1) {
        const int taken = std::min(wanted, shares[i]);
        shares[i] -= taken;
        shares[grown] += taken;
        wanted -= taken;
    }
    // The moves keep the sum, so this rebalance only mends a sum that was already off, or an
    // amount larger than the givers held.
    RebalanceShares(shares, grown);
}

void RestoreShare(std::vector<int>& shares, int pane) {
    if (pane < 0 || pane >= static_cast<int>(shares.size())) return;
    // Example: restoring pane 2 of {100,0,0} gives {100,0,40}. The first round cuts 20 each: pane
    // 1 has nothing to give, and pane 0 drops to 80. The next round takes 20 more from pane 0,
    // giving {60,0,40}.
    shares[pane] = kRestoredShare;
    RebalanceShares(shares, pane);
}

}  // namespace lect32
