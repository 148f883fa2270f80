// The tips that follow the mouse pointer over the contents tree, the list pane and the current
// page window. A window that scrolls or loses the pointer closes them all (its own tip would
// otherwise stay over text that moved away), and asks them to test the pointer again once it has
// settled. Each of the three holders hands in its two actions while it exists.
#ifndef LECT32_PAGE_HOVER_TIPS_H
#define LECT32_PAGE_HOVER_TIPS_H

#include <array>
#include <functional>

namespace lect32 {

enum class HoverTipHolder { ContentsTree, ListPane, PageWindow };

struct HoverTipActions {
    std::function<void()> refresh;  // tests the tip under the pointer again
    std::function<void()> close;
};

// Each holder's actions, in the order of HoverTipHolder. The reader's context keeps them
// (page/page_parts.h).
using HoverTipActionsByHolder = std::array<HoverTipActions, 3>;

// Empty actions: the holder is gone.
void SetHoverTipActions(HoverTipActionsByHolder& holders, HoverTipHolder holder, HoverTipActions actions);

// In the order tree, list pane, page window; a holder without the action is passed over.
void RefreshHoverTips(const HoverTipActionsByHolder& holders);
void CloseHoverTips(const HoverTipActionsByHolder& holders);

}  // namespace lect32

#endif
