/*
 * Holds a page's object records in a vector, with a lock count and a cursor index. While the count
 * is nonzero, Insert and Erase are refused, and the refusal is logged. Lock sets the cursor, and
 * the Unlock that brings the count to zero clears it. Move reorders in place and is allowed while
 * locked.
 */
#include "page/model/object_array.h"

#include <algorithm>

#include "winplat/refusal.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: page objects");

}  // namespace

PageObject* ObjectArray::Lock(int i) {
    // An index outside the array returns null before the lock count changes.
    if (i == -1) i = 0;
    if (!Contains(i)) return nullptr;
    ++locks_;
    cursor_ = i;
    return &records_[static_cast<size_t>(i)];
}

void ObjectArray::Unlock() {
    // An extra Unlock is logged and leaves the count at 0.
    if (locks_ == 0) return refuse.log("unlocked more often than locked");
    if (--locks_ == 0) cursor_ = -1;
}

void ObjectArray::SetCursor(int i) {
    if (i == -1) i = 0;
    cursor_ = Contains(i) ? i : -1;
}

uint16_t ObjectArray::SortedPlace(int32_t y, int16_t x) const {
    // The first that does not lie before: a page whose objects moved since their last sorting
    // still gets each new object at the same place.
    const auto at = std::find_if(records_.begin(), records_.end(), [&](const PageObject& o) { return !PlacedBefore(o, y, x); });
    return static_cast<uint16_t>(at - records_.begin());
}

bool ObjectArray::Insert(uint16_t at, const PageObject& record) {
    if (locks_) return refuse(false, "the records are locked and may not move");
    if (Count() >= kMaxObjects) return refuse(false, "the page holds as many objects as its text lists can");
    // An 'at' past the end appends.
    records_.insert(records_.begin() + std::min<size_t>(at, records_.size()), record);
    return true;
}

bool ObjectArray::Erase(uint16_t at) {
    if (locks_) return refuse(false, "the records are locked and may not move");
    if (at >= Count()) return refuse(false, "no such object");
    records_.erase(records_.begin() + at);
    return true;
}

void ObjectArray::Move(uint16_t from, uint16_t to) {
    if (from >= Count() || to >= Count() || from == to) return;
    const auto first = records_.begin();
    if (from < to) {
        // In [A, B, C, D], moving 1 to 3 rotates B past C and D, giving [A, C, D, B].
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        // In [A, B, C, D], moving 3 to 1 gives [A, D, B, C].
        std::rotate(first + to, first + from, first + from + 1);
    }
}

void ObjectArray::Clear() {
    records_.clear();
    locks_ = 0;
    cursor_ = -1;
}

}  // namespace lect32
