/*
 * Keeps the Back history in a fixed array of kCapacity entries with a signed count. When Add, Pop
 * or Clear change the count, they call onHistoryChanged through changed(). SetLastPosition only
 * rewrites the last entry's position and sends no notice. Example: with 256 entries, Add moves
 * entries 2..255 down to 1..254 and writes the new one at index 255, so the count stays 256.
 */
#include "navigate/navigation_history.h"

#include <algorithm>

namespace lect32 {

uint16_t NavigationHistory::Add(const HistoryEntry& entry) {
    // Adding a repeat of the last entry changes nothing and fires no notice; its existing index is
    // returned.
    if (count_ > 0 && entries_[static_cast<size_t>(count_ - 1)] == entry) return static_cast<uint16_t>(count_ - 1);
    if (count_ == kCapacity) {
        // Entry 1 goes: entry 0 is the start of the navigation, which Back must still reach.
        std::move(entries_.begin() + 2, entries_.end(), entries_.begin() + 1);
        --count_;
    }
    entries_[static_cast<size_t>(count_)] = entry;
    ++count_;
    changed();
    return static_cast<uint16_t>(count_ - 1);
}

std::optional<HistoryEntry> NavigationHistory::Pop() {
    if (count_ <= 1) return std::nullopt;
    --count_;
    changed();
    return entries_[static_cast<size_t>(count_ - 1)];
}

void NavigationHistory::SetLastPosition(int32_t position) {
    if (count_ > 0) entries_[static_cast<size_t>(count_ - 1)].position = position;
}

void NavigationHistory::Clear() {
    if (count_ == 0) return;
    count_ = 0;
    changed();
}

void NavigationHistory::changed() const {
    if (onHistoryChanged) onHistoryChanged();
}

}  // namespace lect32
