// The contents tree as a document stores it (record type 1, sub-index 0), and one item as the
// tree keeps it in its item store.
//
// The record: u16 item count, u16 empty-slot count, u16 first top-level item (a value not below the
// count reads as 0). Versions 0-3 and 5: u16 size S, then S bytes holding every item's 15-byte head
// and then the texts back to back (an empty slot has none); versions 2 and 3 follow them with the
// old appearance block. Versions 4 and 6 on: per item a u16 length L, then (L not 0) the head and
// L - 15 text bytes; version 4 ends with the old appearance block. Version 4 is read as version 5
// when the document also has record type 12 (the caller decides that).
//
// An item in the store: the stored 15-byte head, the member byte, then the text (cp1250).
#ifndef LECT32_NAVIGATE_TREE_RECORD_H
#define LECT32_NAVIGATE_TREE_RECORD_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "text/char_format.h"

namespace lect32 {

inline constexpr int kContentsTreeRecord = 1;
inline constexpr int kTreeAppearanceRecord = 12;

struct TreeItemHead {
    static constexpr uint8_t kUsed = 0x01;
    static constexpr uint8_t kExpanded = 0x02;
    static constexpr uint8_t kSelected = 0x04;
    static constexpr uint8_t kGraft = 0x08;  // firstChild holds the link number of a linked document
    static constexpr size_t kStoredSize = 15;
    static constexpr size_t kSize = 16;  // with the member byte

    uint8_t flags = 0;
    uint8_t textLength = 0;
    uint8_t noAnchor = 0;  // not 0: never the item of its page
    int16_t page = -1;
    int16_t previous = -1;
    int16_t next = -1;
    int16_t firstChild = -1;
    int16_t parent = -1;
    uint16_t textWidth = 0;
    uint8_t member = 0;

    bool Used() const { return (flags & kUsed) != 0; }
    bool Graft() const { return (flags & kGraft) != 0; }

    // The stored head (kStoredSize bytes); the member byte is the tree's own.
    static TreeItemHead Read(std::span<const uint8_t> bytes);
    // kSize bytes, the member byte included.
    void Write(uint8_t* out) const;
};

// The tree font, the level formats and indents and the row spacing that records of versions 2 to 4
// carry inside record type 1 (later ones in record type 12).
struct OldTreeAppearance {
    struct Level {
        CharFormat format;
        int16_t indent = 0;
    };
    CharFormat treeFont;
    std::vector<Level> levels;
    uint16_t rowSpacing = 0;
};

struct StoredTreeItem {
    TreeItemHead head;  // flags 0: an empty slot
    std::string text;
};

struct TreeRecord {
    uint16_t emptySlots = 0;
    uint16_t first = 0;
    std::vector<StoredTreeItem> items;
    std::optional<OldTreeAppearance> appearance;
    // The record ended before its items did: the items read are kept.
    bool cut = false;
};

// Reads a body of the given version. Every sibling, parent and child index is checked against the
// item count (one out of range becomes -1), a graft's link number outside 1..255 makes it no graft,
// a length L of 1 to 14 is an empty slot and a text longer than its item is cut to it. False, with
// a refusal, when the head does not read or the count is 0 (no tree).
bool ReadTreeRecord(std::span<const uint8_t> body, uint8_t version, TreeRecord& out);

}  // namespace lect32

#endif
