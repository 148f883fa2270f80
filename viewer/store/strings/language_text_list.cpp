/*
 * Adds and looks up a language's UI texts by a u16 id kept little-endian in header bytes 2 and 3.
 * AddText stores the string through AddString, then pins the block to write the id at the returned
 * index. FindById scans the used entries under one pin, releases it, then copies the first match
 * out through GetBytes.
 */
#include "store/strings/language_text_list.h"

#include <algorithm>
#include <array>
#include <cstring>


namespace lect32 {

uint16_t LanguageTextList::IdAt(uint16_t index) const {
    const uint8_t* header = HeaderAt(index);
    // Needs the block pinned.
    return static_cast<uint16_t>(header[2] | (header[3] << 8));
}

uint16_t LanguageTextList::AddText(uint16_t id, const char* bytes, int length) {
    // A negative position lets AddString reuse a free slot, so the index can be below the count.
    const uint16_t index = AddString(bytes, length, -1);
    // On failure the add's own failure value is passed back and no id is written.
    if (IsAddFailure(index) || !Pin()) return index;
    uint8_t* header = HeaderAt(index);
    header[2] = static_cast<uint8_t>(id);
    header[3] = static_cast<uint8_t>(id >> 8);
    MarkChanged();
    ReleasePin();
    return index;
}

int LanguageTextList::FindById(uint16_t id, char* buffer, size_t capacity) {
    if (capacity == 0) return 0;
    buffer[0] = 0;
    if (GetCount() == 0 || !Pin()) return 0;
    uint16_t found = kFull;
    for (uint16_t index = 0; index < GetCount(); ++index) {
        // Free slots are skipped, so a freed text's leftover header is never matched.
        if (HeaderAt(index)[0] && IdAt(index) == id) {
            found = index;
            break;
        }
    }
    // The pin is released first; GetBytes pins the block on its own.
    ReleasePin();
    if (found == kFull) return 0;
    std::array<char, kMaxLength + 1> text{};
    // Cut to capacity - 1: a 10-byte text with capacity 6 copies 5 bytes and then the terminator.
    const size_t length = std::min<size_t>(GetBytes(found, text.data()), capacity - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = 0;
    return 1;
}

}  // namespace lect32
