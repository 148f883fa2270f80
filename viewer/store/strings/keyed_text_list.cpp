/*
 * Reads and writes the fields that KeyedTextList and PageRefList keep in their StringList entry
 * headers, after the used flag and length byte. Each add first goes through the base AddString,
 * which sets the used flag and length and zeroes the rest of the header. Only then are the
 * subclass fields written, at the index AddString returned. Every header access pins the block,
 * reads or writes through HeaderAt and releases the pin. Multi-byte fields are little-endian u16s
 * written byte by byte.
 */
#include "store/strings/keyed_text_list.h"

#include <algorithm>

namespace lect32 {
namespace {

// Little-endian: bytes {0x34, 0x12} give 0x1234.
uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

void PutWord(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// Caps the length at kMaxLength so it fits the header's one-byte length; a 300-byte text is stored
// as its first kMaxLength bytes.
int CutLength(const std::string& text) {
    return static_cast<int>(std::min<size_t>(text.size(), StringList::kMaxLength));
}

}  // namespace

// The load checked that the headers' lengths fill the strings' bytes exactly, so one walk over
// them stays inside the block.
bool KeyedTextList::Entries(std::vector<KeyedText>& out) {
    out.clear();
    // A list without a block is empty, which is a success; false is kept for a failed lock.
    if (!HasBlock()) return true;
    if (!Pin()) return false;
    const uint8_t* text = StringsAt();
    for (uint16_t i = 0; i < GetCount(); ++i) {
        const uint8_t* header = HeaderAt(i);
        // Free slots are skipped, but the text pointer still advances by their length byte, which
        // the load required to be 0.
        if (header[0]) out.push_back({Word(header + 2), std::string(reinterpret_cast<const char*>(text), header[1])});
        text += header[1];
    }
    ReleasePin();
    return true;
}

bool KeyedTextList::Add(const std::string& text, uint16_t key, int position) {
    // With a negative position AddString may reuse a free slot, so the key goes at the returned
    // index, not at the old count.
    const uint16_t at = AddString(text.data(), CutLength(text), position);
    if (IsAddFailure(at) || !Pin()) return false;
    // AddString released its own pin, so the header is pinned again to write the key.
    PutWord(HeaderAt(at) + 2, key);
    ReleasePin();
    return true;
}

std::optional<uint16_t> KeyedTextList::GetKey(uint16_t n) {
    if (n >= GetCount() || !Pin()) return std::nullopt;
    const uint16_t key = Word(HeaderAt(n) + 2);
    ReleasePin();
    return key;
}

bool PageRefList::Add(const PageRefEntry& entry, int position) {
    if (entry.text.empty()) return false;
    const uint16_t at = AddString(entry.text.data(), CutLength(entry.text), position);
    if (IsAddFailure(at) || !Pin()) return false;
    uint8_t* header = HeaderAt(at);
    // The s16 page round-trips through u16: -1 is stored as 0xFFFF and Get's cast turns it back
    // into -1.
    PutWord(header + 2, static_cast<uint16_t>(entry.page));
    header[4] = entry.member;
    // The extra field starts at the odd offset 5, so it is written byte by byte like the others.
    PutWord(header + 5, static_cast<uint16_t>(entry.extra));
    ReleasePin();
    return true;
}

std::optional<PageRefEntry> PageRefList::Get(uint16_t n) {
    if (n >= GetCount()) return std::nullopt;
    // One byte more than the longest text, zeroed, so the buffer can hold any length GetBytes
    // copies.
    char text[kMaxLength + 1] = {};
    const uint16_t length = GetBytes(n, text);
    if (!Pin()) return std::nullopt;
    const uint8_t* header = HeaderAt(n);
    PageRefEntry entry{std::string(text, std::min<uint16_t>(length, kMaxLength)), static_cast<int16_t>(Word(header + 2)),
                       header[4], static_cast<int16_t>(Word(header + 5))};
    ReleasePin();
    return entry;
}

// DeleteString with remove set drops the header and moves later entries up. It returns 0 for a
// free slot, so Remove is false there as well.
bool PageRefList::Remove(uint16_t n) { return n < GetCount() && DeleteString(n, 1) != 0; }

}  // namespace lect32
