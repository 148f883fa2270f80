/*
 * Maps page buttons to string ids and back, takes a link's tooltip from a page's name, and packs a
 * tooltip into the global block the tool tip window reads.
 */
#include "page/view/link_tooltips.h"

#include <algorithm>
#include <cstring>

#include "winplat/memory.h"
#include "winplat/owners.h"

namespace lect32 {
namespace {

constexpr int16_t kFirstMediaButton = 101;
constexpr int16_t kLastMediaButton = 199;
constexpr int16_t kMediaButtonShift = 78;

}  // namespace

UINT PageButtonStringId(int16_t target) {
    if (target >= kFirstMediaButton && target <= kLastMediaButton) {
        // Target 120 gives 3900 + 42 = 3942, and target 5 gives 3905.
        return kPageButtonStrings + static_cast<UINT>(target - kMediaButtonShift);
    }
    return static_cast<UINT>(static_cast<int>(kPageButtonStrings) + target);
}

int16_t PageButtonOfString(int16_t number) {
    // Numbers 23 to 38 map to buttons 101 to 116, so 23 gives 101.
    if (number >= kFirstMediaButton - kMediaButtonShift && number <= 116 - kMediaButtonShift) {
        return static_cast<int16_t>(number + kMediaButtonShift);
    }
    return number;
}

std::optional<std::string> TooltipOfPageName(std::string_view name) {
    if (!name.starts_with(kTooltipPrefix)) return std::nullopt;
    return std::string(name.substr(kTooltipPrefix.size()));
}

HGLOBAL MakeTooltipBlock(uint16_t id, std::string_view text) {
    if (text.empty()) return nullptr;
    winplat::GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kTooltipBlockSize));
    if (!block) return nullptr;
    const winplat::GlobalPin pin(block.get());
    auto* bytes = pin.as<uint8_t>();
    if (!bytes) return nullptr;
    // The id is stored low byte first. The block is zeroed and 2 + 250 bytes stay below 255, so
    // the text's terminating zero is always present.
    bytes[0] = static_cast<uint8_t>(id);
    bytes[1] = static_cast<uint8_t>(id >> 8);
    std::memcpy(bytes + 2, text.data(), std::min(text.size(), kMaxTooltipText));
    // The asker frees the answer block (the tool tip reads it and lets it go).
    return block.release();
}

}  // namespace lect32
