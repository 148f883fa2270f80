/*
 * Keeps a fixed array of at most 100 entries, found by linear search on both type and index.
 * AddRecorded and AddCounted each add one use, appending a new entry when needed. Commit then
 * sends each picture entry's difference to the table, sets recorded to counted, and compacts away
 * entries left at 0.
 */
#include "store/system/picture_use_tally.h"

#include <algorithm>

#include "store/system/file_name_table.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: picture use tally");

// Saturates at 0xFFFF instead of wrapping to 0, which would make a used entry look unused.
uint16_t raised(uint16_t uses) { return uses == 0xFFFF ? uses : static_cast<uint16_t>(uses + 1); }

}  // namespace

void PictureUseTally::ResetCounted() {
    for (int n = 0; n < count_; ++n) entries_[static_cast<size_t>(n)].counted = 0;
}

PictureUseTally::Entry* PictureUseTally::FindOrAppend(uint16_t index, uint8_t type, uint16_t recorded) {
    Entry* const end = entries_.data() + count_;
    Entry* found = std::find_if(entries_.data(), end, [&](const Entry& e) { return e.type == type && e.index == index; });
    if (found != end) return found;
    // The callers turn the null into false, and nothing is kept.
    if (count_ == kCapacity) return refuse(nullptr, "the tally holds 100 files already");
    entries_[static_cast<size_t>(count_)] = Entry{type, index, recorded, 0};
    return &entries_[static_cast<size_t>(count_++)];
}

bool PictureUseTally::AddRecorded(uint16_t index, uint8_t type) {
    Entry* entry = FindOrAppend(index, type, 0);
    if (!entry) return false;
    entry->recorded = raised(entry->recorded);
    return true;
}

bool PictureUseTally::AddCounted(uint16_t index, bool present, uint8_t type) {
    // A new entry that is present and counted once ends with recorded 1 and counted 1, so Commit
    // changes nothing. If it is not present, recorded is 0 and Commit adds +1.
    Entry* entry = FindOrAppend(index, type, present ? 1 : 0);
    if (!entry) return false;
    entry->counted = raised(entry->counted);
    return true;
}

int PictureUseTally::Commit(FileNameTable& pictures) {
    int changed = 0;
    for (int n = 0; n < count_; ++n) {
        Entry& entry = entries_[static_cast<size_t>(n)];
        if (entry.counted == entry.recorded) continue;
        // Only picture entries reach the table; other types just have their recorded count
        // updated. For example, recorded 3 and counted 1 give ChangeUses(index, -2).
        if (entry.type == kPictureType) pictures.ChangeUses(entry.index, int{entry.counted} - int{entry.recorded});
        entry.recorded = entry.counted;
        changed = 1;
    }
    // This runs after the loop, so entries counted 0 now have recorded 0 and are removed.
    RemoveUnused();
    return changed;
}

void PictureUseTally::RemoveUnused() {
    Entry* const end = entries_.data() + count_;
    // remove_if keeps the surviving entries in their original order.
    Entry* kept = std::remove_if(entries_.data(), end, [](const Entry& e) { return e.recorded == 0; });
    count_ = static_cast<int>(kept - entries_.data());
}

}  // namespace lect32
