/*
 * Keeps the rooms as two sorted parallel arrays with a running byte total. Lookups go through
 * firstFrom with atToo, so a room already at a position is found and grown, never duplicated.
 * shrink and mergeAt drop empty or doubled rooms through remove.
 */
#include "store/containers/run_rooms.h"

#include <algorithm>

namespace lect32 {

void RunRooms::clear() {
    count_ = 0;
    total_ = 0;
}

int RunRooms::find(uint32_t at) const {
    const int i = firstFrom(at, true);
    return i < count_ && at_[i] == at ? i : count_;
}

bool RunRooms::mayAdd(uint32_t length, bool newRoom) const {
    // Growing an existing room counts only against the total.
    if (newRoom && (count_ == kMaxRooms || length > kMaxRoom)) return false;
    return total_ + length <= kMaxTotal;
}

void RunRooms::grow(int i, uint32_t bytes) {
    length_[i] = static_cast<uint16_t>(length_[i] + bytes);
    total_ += bytes;
}

void RunRooms::shrink(int i, uint32_t bytes) {
    length_[i] = static_cast<uint16_t>(length_[i] - bytes);
    total_ -= bytes;
    if (length_[i] == 0) remove(i);
}

void RunRooms::add(uint32_t at, uint32_t length) {
    // Rooms at 5 and 9: adding at 9 gives index 1 and grows it; adding at 7 also gives 1 and
    // inserts before 9.
    const int i = firstFrom(at, true);
    if (i < count_ && at_[i] == at) {
        grow(i, length);
        return;
    }
    // Needs count_ below kMaxRooms, which mayAdd tests.
    std::copy_backward(at_.begin() + i, at_.begin() + count_, at_.begin() + count_ + 1);
    std::copy_backward(length_.begin() + i, length_.begin() + count_, length_.begin() + count_ + 1);
    at_[i] = static_cast<uint16_t>(at);
    length_[i] = static_cast<uint16_t>(length);
    ++count_;
    total_ += length;
}

void RunRooms::mergeAt(int i) {
    if (i < 0 || i + 1 >= count_ || at_[i] != at_[i + 1]) return;
    // total_ stays as it is, since the bytes only move between rooms.
    length_[i] = static_cast<uint16_t>(length_[i] + length_[i + 1]);
    remove(i + 1);
}

void RunRooms::remove(int i) {
    std::copy(at_.begin() + i + 1, at_.begin() + count_, at_.begin() + i);
    std::copy(length_.begin() + i + 1, length_.begin() + count_, length_.begin() + i);
    --count_;
}

}  // namespace lect32
