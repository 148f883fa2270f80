// A keyword index record under fuzzing: taken, its terms account for no more bytes than the
// record holds and their number is the record's count; refused, no term is left. Seeds: records
// of no term, of terms with none, one and several references, and one with a zero inside a text.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_entry.h"
#include "fuzz_quiet.h"
#include "fuzz_reader_parts.h"
#include "navigate/keyword_index.h"
#include "store/containers/mem_reader.h"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

void put16(FuzzBytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

FuzzBytes record(const std::vector<std::pair<std::string, std::vector<uint16_t>>>& terms) {
    FuzzBytes out;
    put16(out, static_cast<uint16_t>(terms.size()));
    for (const auto& [text, pages] : terms) {
        put16(out, static_cast<uint16_t>(pages.size()));
        for (const uint16_t page : pages) {
            put16(out, page);
            put16(out, 0);
        }
        put16(out, static_cast<uint16_t>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
    }
    return out;
}

}  // namespace

using FuzzParts = lect32_fuzz::AllLayersParts;

std::vector<FuzzBytes> fuzzSeeds() {
    const FuzzParts readerParts;
    return {record({}), record({{"pr\xe1vo", {}}, {"Pravidlo", {12}}, {"p\xf8\xedklad", {3, 9, 3, 40000}}}),
            record({{std::string("ab\0cd", 5), {4}}, {"", {1, 2}}})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzParts readerParts;
    const QuietInput quiet;  // the refusals of damaged records
    lect32::MemReader reader;
    if (size > 0 && !reader.LoadFromMemory(data, static_cast<uint32_t>(size))) return 0;
    std::vector<lect32::KeywordTerm> terms;
    const bool taken = lect32::ParseKeywordRecord(reader, terms);
    if (!taken) {
        check(terms.empty());
        return 0;
    }
    check(size >= 2 && terms.size() == static_cast<size_t>(data[0] | data[1] << 8));
    size_t used = 2;
    for (const lect32::KeywordTerm& term : terms) used += 4 + 4 * term.pages.size() + term.text.size();
    check(used <= size);
    return 0;
}
