// How the side dock shares its free height among its panes: every pane holds a share in percent,
// the shares add up to 100, and a share of exactly 100 is a maximised pane. The operations keep
// that sum when a pane is added, removed, maximised or restored.
#ifndef LECT32_SHELL_DOCK_SHARES_H
#define LECT32_SHELL_DOCK_SHARES_H

#include <vector>

namespace lect32 {

inline constexpr int kNoProtectedPane = -1;
inline constexpr int kRestoredShare = 40;

// Brings the sum back to 100. A single pane gets 100. Otherwise the protected pane (the one just
// changed; kNoProtectedPane for none) is cut to 100 and the others give up an excess in rounds,
// each taking the excess divided among them (rounded half up, at least 1) from every one of them,
// a pane holding less dropping to 0 and leaving the round; a deficit goes whole to the nearest
// pane above the protected one with a share, else to the first other pane with one, else it is
// divided among the others.
void RebalanceShares(std::vector<int>& shares, int protectedPane);

// Every share 0 but the pane's, which gets 100.
void MaximiseShare(std::vector<int>& shares, int pane);
// The pane's share becomes 0 and goes to the nearest pane above with a share, else the nearest
// below with one, else (no other pane has a share) to the pane just above (just below the first).
void MinimiseShare(std::vector<int>& shares, int pane);
// Moves the boundary below pane 'upper' by 'amount' percent: down (positive) grows that pane and
// takes the amount from the panes below it in turn, up grows the pane below the boundary and
// takes it from 'upper' and the panes above it in turn. What is left over is rebalanced.
void MoveShareBoundary(std::vector<int>& shares, int upper, int amount);
// The pane gets 40, the others make room.
void RestoreShare(std::vector<int>& shares, int pane);

}  // namespace lect32

#endif
