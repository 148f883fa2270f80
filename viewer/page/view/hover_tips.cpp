#include "page/view/hover_tips.h"

#include <utility>

#include "page/page_parts.h"

namespace lect32 {
namespace {

HoverTipActionsByHolder& Holders() { return PagePartsInForce().hoverTips; }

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
