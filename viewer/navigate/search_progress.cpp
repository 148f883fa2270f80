/*
 * Shows a search run's progress in an InfoWindow: Open makes it with a localized text and range,
 * Advance moves the bar and holds on to a Stop press, and Close destroys it.
 */
#include "navigate/search_progress.h"

#include <algorithm>
#include <limits>

#include "shell/message_texts.h"
#include "store/strings/text_slots.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: search progress");

int32_t BarValue(uint32_t value) {
    // The bar takes signed 32-bit values, so larger counts stop at INT32_MAX.
    return static_cast<int32_t>(std::min<uint32_t>(value, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void WindowProgress::Open(int textId, uint32_t range) {
    // A window left from an earlier run goes first, and the position and stop state start over.
    Close();
    position_ = 0;
    stopped_ = false;
    const std::string text = LocalizedText(store_, textId - kLocalizedTextBase);
    open_ = window_.Create(store_, owner_ ? owner_() : nullptr, text.c_str(), true);
    if (!open_) return refuse.log("the progress window cannot be made; the search runs unshown");
    window_.SetProgressRange(BarValue(range));
}

bool WindowProgress::Advance(uint32_t by) {
    position_ += by;
    // After Stop the bar stays still and Advance keeps returning false.
    if (open_ && !stopped_) stopped_ = window_.SetProgress(BarValue(position_));
    return !stopped_;
}

void WindowProgress::Close() {
    if (open_) window_.Destroy();
    open_ = false;
}

}  // namespace lect32
