/*
 * Stores each holder's refresh and close actions in the slot of its enum value, and runs every
 * action that is present in slot order, skipping empty ones.
 */
#include "page/view/hover_tips.h"

#include <utility>

namespace lect32 {

void SetHoverTipActions(HoverTipActionsByHolder& holders, HoverTipHolder holder, HoverTipActions actions) {
    holders[static_cast<size_t>(holder)] = std::move(actions);
}

void RefreshHoverTips(const HoverTipActionsByHolder& holders) {
    for (const HoverTipActions& holder : holders) {
        if (holder.refresh) holder.refresh();
    }
}

void CloseHoverTips(const HoverTipActionsByHolder& holders) {
    for (const HoverTipActions& holder : holders) {
        if (holder.close) holder.close();
    }
}

}  // namespace lect32
