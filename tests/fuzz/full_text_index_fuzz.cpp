// Full-text indexes under fuzzing. The first byte chooses the folding, the prefix flag, whether
// stems are used and how many pages the document has; the rest is the index. Words are looked up,
// fixed ones and ones taken from the input, and queries are answered over the index.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz_entry.h"
#include "fuzz_quiet.h"
#include "search/full_text_index.h"
#include "search/search_folding.h"
#include "search/search_query.h"
#include "support/full_text_index_builder.h"
#include "search/search_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

void lookUp(const lect32::FoldingTable& fold, const lect32::FullTextIndex& index, std::span<const uint8_t> word,
            std::vector<uint8_t>& map, uint8_t flags) {
    std::fill(map.begin(), map.end(), 0);
    const uint32_t marked = index.LookUpWord(fold, word.data(), word.size(), map, flags);
    size_t pages = 0;
    for (const uint8_t page : map) {
        check(page <= 1);
        pages += page;
    }
    // A page marked twice counts twice, one never marked never counts.
    check(marked >= pages && (pages > 0 || marked == 0));
}

void answer(const lect32::FoldingTable& fold, const lect32::FullTextIndex& index, const char* text,
            std::vector<uint8_t>& map, bool useStems) {
    lect32::SearchQuery query;
    const int result = query.Parse(text, 0, true);
    if (result != 0 && result != 255) return;
    query.stems() = query.words();
    const uint32_t count = query.EvaluateIndex(fold, index, map, useStems);
    size_t pages = 0;
    for (const uint8_t page : map) pages += page != 0;
    check(count == pages);
}

}  // namespace

// The layers' parts each input is read with (and the seeds made with): made afresh, so that no
// input sees what another left.
struct FuzzParts {
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzParts readerParts;
    const QuietInput quiet;  // refusals of damaged indexes
    if (size == 0) return 0;
    const uint8_t choice = data[0];
    const lect32::FoldingTable& fold = lect32::FoldingFor(choice & 1);
    const uint8_t flags = (choice & 2) ? lect32::kIndexPrefix : 0;
    const bool useStems = (choice & 4) != 0;
    std::vector<uint8_t> map(size_t{1} << (choice >> 4), 0);  // 1 to 32768 pages
    lect32::FullTextIndex index;
    if (index.OpenBytes(std::vector<uint8_t>(data + 1, data + size), useStems)) {
        check(size - 1 >= 11 + 256);
        for (const char* word : {"pr", "praha", "chod", "ab", "\xE8" "as"})
            lookUp(fold, index, {reinterpret_cast<const uint8_t*>(word), std::strlen(word)}, map, flags);
        // Words made of the input's own bytes meet its pairs far more often than fixed ones.
        for (size_t at = 1; at + 2 < size && at < 64; at += 7)
            lookUp(fold, index, {data + at, std::min<size_t>(size - at, 6)}, map, flags);
        answer(fold, index, "praha OR (chod* NOT ab)", map, useStems);
    }
    return 0;
}

std::vector<FuzzBytes> fuzzSeeds() {
    const FuzzParts readerParts;
    using testing_support::BuildFullTextIndex;
    const std::vector<testing_support::IndexWord> words = {
        {"Praha", {1, 3}}, {"PRaha", {2}}, {"praha", {0}}, {"prahou", {4, 5, 6}}, {"pr", {7}},
        {"chod#", {1}},    {"chodba", {2}}, {"ab", {3, 3}},  {"\xC8" "as", {9}},
    };
    std::vector<FuzzBytes> seeds;
    for (const uint8_t choice : {0x30, 0x47, 0x22, 0x15}) {
        testing_support::IndexHeader header;
        header.stems = 1;
        header.language = 1029;
        if (choice == 0x15) header.version = 1;
        FuzzBytes seed{choice};
        const std::vector<uint8_t> index = BuildFullTextIndex(words, header);
        seed.insert(seed.end(), index.begin(), index.end());
        seeds.push_back(seed);
    }
    return seeds;
}
