// The two short lists of the reader's panes kept as string lists:
//   KeyedTextList: entry header {u8 used, u8 length, u16 key} - the keyword items of a page, the
//     bookmarks of a notes file, the documents of a group;
//   PageRefList: entry header {u8 used, u8 length, u16 page, u8 member, s16 extra} - related
//     pages and search results, the text being the page's title.
// Both keep the string list's stored form; these read and write only their own header fields.
#ifndef LECT32_STORE_KEYED_TEXT_LIST_H
#define LECT32_STORE_KEYED_TEXT_LIST_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/strings/string_list.h"

namespace lect32 {

struct KeyedText {
    uint16_t key = 0;
    std::string text;  // cp1250, at most 255 bytes
    bool operator==(const KeyedText&) const = default;
};

class KeyedTextList final : public StringList {
public:
    static constexpr uint16_t kHeaderSize = 4;
    KeyedTextList() : StringList(kHeaderSize) {}

    // The used entries in order; false when the block cannot be locked.
    bool Entries(std::vector<KeyedText>& out);
    // Adds (text cut to 255, key) at 'position' (-1: at the end); false for a full list or no
    // memory.
    bool Add(const std::string& text, uint16_t key, int position = -1);
    // Entry n's key; none past the entries.
    std::optional<uint16_t> GetKey(uint16_t n);
};

struct PageRefEntry {
    std::string text;  // cp1250, at most 255 bytes
    int16_t page = 0;
    uint8_t member = 0;
    int16_t extra = 0;
    bool operator==(const PageRefEntry&) const = default;
};

class PageRefList final : public StringList {
public:
    static constexpr uint16_t kHeaderSize = 7;
    PageRefList() : StringList(kHeaderSize) {}

    // Adds at 'position' (-1: at the end); false for an empty text, a full block or no memory.
    bool Add(const PageRefEntry& entry, int position = -1);
    // Entry n with its text; none past the entries.
    std::optional<PageRefEntry> Get(uint16_t n);
    // Removes entry n; later entries move up. False past the entries.
    bool Remove(uint16_t n);
};

}  // namespace lect32

#endif
