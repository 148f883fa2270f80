/*
 * Implements the pool's use counts on top of StringList: each entry's header bytes 2 and 3 hold a
 * little-endian u16 count, read and written only while the list is pinned. Acquire lower-cases the
 * caller's text in place (unless keep-case is set), finds or appends it and adds one use. Release
 * takes one use away and deletes the entry at zero. A count of kPinned never moves in either
 * direction, so Release never deletes such an entry. Every change to a count marks the list
 * changed.
 */
#include "store/strings/string_pool.h"

#include <algorithm>
#include <cstring>

#include "winplat/cp1250.h"

namespace lect32 {

namespace {

int lengthOf(const char* text) {
    // Texts longer than an int are not short strings; the list cuts them to 255 anyway.
    const size_t length = std::strlen(text);
    return length > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(length);
}

}  // namespace

void StringPool::LowerUnlessKeepCase(char* text) const {
    if (KeepsCase()) return;
    // Only ASCII letters change, so the byte length stays the same and the length can be measured
    // after lowering.
    for (char* c = text; *c; ++c) *c = static_cast<char>(winplat::cp1250::toLowerAscii(static_cast<uint8_t>(*c)));
}

uint16_t StringPool::UsesAt(uint16_t index) const {
    const uint8_t* header = HeaderAt(index);
    // Bytes 2 and 3 come right after StringList's used and length bytes, low byte first.
    return static_cast<uint16_t>(header[2] | (header[3] << 8));
}

void StringPool::SetUsesAt(uint16_t index, uint16_t uses) {
    uint8_t* header = HeaderAt(index);
    header[2] = static_cast<uint8_t>(uses);
    header[3] = static_cast<uint8_t>(uses >> 8);
}

uint16_t StringPool::Acquire(char* text) {
    LowerUnlessKeepCase(text);
    const int length = lengthOf(text);
    uint16_t index;
    // An equal entry is reused: with keep-case off, Acquire("Ab") after Acquire("ab") lowers the
    // text to "ab" and raises that entry's count to 2.
    if (const auto found = FindEntry(text, length)) {
        index = *found;
    } else {
        index = AddString(text, length, -1);
        // A failure value goes back to the caller unchanged, and no use is added.
        if (IsAddFailure(index)) return index;
    }
    AddUses(index, 1);
    return index;
}

uint16_t StringPool::AddNew(const char* text) {
    const uint16_t index = AddString(text, lengthOf(text), -1);
    if (IsAddFailure(index)) return index;
    AddUses(index, 1);
    return index;
}

uint16_t StringPool::Find(char* text) {
    // Null or empty text counts as not found, before anything is written into the buffer.
    if (!text || !*text) return kFull;
    LowerUnlessKeepCase(text);
    return StringList::Find(text, lengthOf(text));
}

int StringPool::Release(uint16_t index, int remove) {
    if (index >= GetCount() || !Pin()) return 0;
    uint16_t uses = UsesAt(index);
    // A zero count stays zero and a pinned count stays pinned; only the counts in between drop.
    if (uses != 0 && uses != kPinned) {
        SetUsesAt(index, --uses);
        MarkChanged();
    }
    ReleasePin();
    // A count still nonzero keeps the entry. A count now 0 (it was 1, or already 0) deletes the
    // entry, passing 'remove' on.
    if (uses) return 1;
    return DeleteString(index, remove);
}

uint16_t StringPool::AddUses(uint16_t index, uint16_t uses) {
    if (index >= GetCount() || !Pin()) return 0;
    const uint32_t now = UsesAt(index);
    // The sum is taken in 32 bits and capped at kPinned, so 65530 + 10 becomes 65535 and the entry
    // is pinned from then on.
    const uint16_t next = now == kPinned ? kPinned : static_cast<uint16_t>(std::min<uint32_t>(now + uses, kPinned));
    if (next != now) {
        SetUsesAt(index, next);
        MarkChanged();
    }
    ReleasePin();
    return next;
}

uint16_t StringPool::ChangeUses(uint16_t index, int delta) {
    // A delta of zero or more goes through AddUses, clamped to 65535 first. A negative delta stops
    // at 0 (3 - 5 gives 0) and, unlike Release, never deletes the entry.
    if (delta >= 0) return AddUses(index, static_cast<uint16_t>(std::min(delta, int{kPinned})));
    if (index >= GetCount() || !Pin()) return 0;
    const int now = UsesAt(index);
    const uint16_t next = now == kPinned ? kPinned : static_cast<uint16_t>(std::max(now + delta, 0));
    if (next != now) {
        SetUsesAt(index, next);
        MarkChanged();
    }
    ReleasePin();
    return next;
}

uint16_t StringPool::GetUseCount(uint16_t index) {
    if (index >= GetCount() || !Pin()) return 0;
    const uint16_t uses = UsesAt(index);
    ReleasePin();
    return uses;
}

void StringPool::ClearUseCounts() {
    if (!Pin()) return;
    // Pinned counts are zeroed too; the entries stay until a Release finds them at zero.
    for (uint16_t j = 0; j < GetCount(); ++j) SetUsesAt(j, 0);
    MarkChanged();
    ReleasePin();
}

int StringPool::ReplaceText(uint16_t index, const char* text) { return ReplaceString(index, text, lengthOf(text)); }

}  // namespace lect32
