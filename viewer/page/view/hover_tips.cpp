#include "page/view/hover_tips.h"

#include <array>

namespace lect32 {
namespace {

std::array<HoverTipActions, 3>& Holders() {
    static std::array<HoverTipActions, 3> holders;
    return holders;
}

}  // namespace

void SetHoverTipActions(HoverTipHolder holder, HoverTipActions actions) {
    Holders()[static_cast<size_t>(holder)] = std::move(actions);
}

void RefreshHoverTips() {
    for (const HoverTipActions& holder : Holders()) {
        if (holder.refresh) holder.refresh();
    }
}

void CloseHoverTips() {
    for (const HoverTipActions& holder : Holders()) {
        if (holder.close) holder.close();
    }
}

}  // namespace lect32
