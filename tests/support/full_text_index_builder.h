// Writes full-text indexes in the reader's format for tests, benchmarks and fuzz seeds: words
// (stems end in "#") with the pages they stand on, grouped by their first two bytes.
#ifndef TESTS_SUPPORT_FULL_TEXT_INDEX_BUILDER_H
#define TESTS_SUPPORT_FULL_TEXT_INDEX_BUILDER_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct IndexWord {
    std::string word;  // cp1250, at least 2 bytes
    std::vector<uint16_t> pages;
};

struct IndexHeader {
    uint16_t version = 2;      // below 2: the 11-byte header without stems or language
    uint8_t stems = 0;         // non-zero: remainders ending in "#" are stems
    uint16_t language = 0;     // the Windows language id of the stems
};

inline void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline std::vector<uint8_t> BuildFullTextIndex(std::vector<IndexWord> words, IndexHeader header = {}) {
    using Key = std::pair<uint8_t, uint8_t>;
    std::map<Key, std::vector<IndexWord>> pairs;
    for (IndexWord& w : words) {
        const Key key{static_cast<uint8_t>(w.word[0]), static_cast<uint8_t>(w.word[1])};
        pairs[key].push_back(std::move(w));
    }
    std::vector<uint8_t> out{'L', 'F', 'U', 'L', 0};
    PutU16(out, header.version);
    PutU16(out, 0);
    PutU16(out, 0);
    if (header.version >= 2) {
        PutU16(out, 0);
        out.push_back(header.stems);
        PutU16(out, header.language);
    }
    std::array<uint8_t, 256> table{};
    std::map<uint8_t, std::array<uint8_t, 32>> bitmaps;
    for (const auto& [key, list] : pairs) {
        ++table[key.first];
        bitmaps[key.first][key.second / 8] |= static_cast<uint8_t>(1u << (key.second % 8));
    }
    out.insert(out.end(), table.begin(), table.end());
    for (const auto& [first, bitmap] : bitmaps) out.insert(out.end(), bitmap.begin(), bitmap.end());
    const size_t entries = out.size();
    out.resize(out.size() + 8 * pairs.size());
    size_t entry = entries;
    for (const auto& [key, list] : pairs) {
        PutU32(out, entry, static_cast<uint32_t>(out.size()));
        PutU16(out, static_cast<uint16_t>(list.size()));
        out.push_back(0);
        for (const IndexWord& w : list) out.push_back(static_cast<uint8_t>(w.word.size() - 2));
        for (const IndexWord& w : list) out.insert(out.end(), w.word.begin() + 2, w.word.end());
        PutU32(out, entry + 4, static_cast<uint32_t>(out.size()));
        PutU16(out, static_cast<uint16_t>(list.size()));
        out.push_back(0);
        for (const IndexWord& w : list) PutU16(out, static_cast<uint16_t>(w.pages.size()));
        for (const IndexWord& w : list)
            for (const uint16_t page : w.pages) PutU16(out, page);
        entry += 8;
    }
    return out;
}

}  // namespace testing_support

#endif
