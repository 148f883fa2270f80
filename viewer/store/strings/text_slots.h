// The reader's UI strings by number. Each loader fills the other of two 150-byte slots and returns
// a pointer into it, so the texts of the two most recent calls stay valid together and a third call
// overwrites the oldest. A slot holds at most 149 bytes and the terminating zero (cp1250).
#ifndef LECT32_STORE_TEXT_SLOTS_H
#define LECT32_STORE_TEXT_SLOTS_H

#include <array>
#include <cstddef>

namespace lect32 {

struct StoreParts;

inline constexpr int kTextSlotSize = 150;

// The two slots back to back (the UTF-8 conversion writes over both) and which one the last loader
// filled. A reader keeps its own in its store parts (store/system/store_parts.h), and every loader
// is handed the parts it fills and reads, so one reader's texts are not overwritten by another's
// calls nor looked up in another's language.
struct TextSlots {
    std::array<char, 2 * kTextSlotSize> bytes{};
    int last = 1;
};

inline constexpr int kResourceTextBase = 3600;
inline constexpr int kLocalizedTextBase = 3300;
inline constexpr int kTooltipTextBase = 3900;

// Resource string 3600 + n. The string table defines no id in 3600-3899, so this is empty today.
const char* LoadResourceText(StoreParts& store, int n);
// Text 3300 + n of the language file loaded into 'store', else resource string 3300 + n.
const char* LoadLocalizedText(StoreParts& store, int n);
// Resource string 3900 + n (the tool-tip texts).
const char* LoadTooltipText(StoreParts& store, int n);

// The cp1250 text (its first 255 characters) in UTF-8, cut at a whole character to 255 bytes,
// zero-terminated, written over the start of both slots: the loaders' last two results are gone.
inline constexpr size_t kUtf8TextChars = 255;
inline constexpr size_t kUtf8TextBytes = 256;
const char* ConvertCp1250ToUtf8(StoreParts& store, const char* text);

}  // namespace lect32

#endif
