/*
 * Searches the names in a document's string table for a word or a multi-word query and records
 * each matching string number, either as a flag in a map or as a hit in a hit list. NameMatcher
 * prepares the words once and tests each name. SearchStrings walks the table through ForEachString
 * and stops early only when the hit list is full.
 */
#include "navigate/page_name_search.h"

#include <array>

#include "search/search_hit_list.h"
#include "search/search_query.h"
#include "search/term_list.h"
#include "search/text_buffer_search.h"
#include "store/strings/doc_string_table.h"
#include "store/containers/id_list.h"
#include "store/records/vazazi_file.h"
#include "winplat/refusal.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: page name search");

// Whether one name matches the words.
class NameMatcher {
public:
    // Only one mode's data is kept. Multi-word builds a TermView over the words and leaves word_
    // empty. Single-word takes the first 'length' bytes, or an empty span when length exceeds the
    // buffer, which valid() then rejects.
    NameMatcher(const FoldingTable& fold, bool multiWord, std::span<const uint8_t> words, uint8_t length,
                uint8_t flags, const SearchQuery& query)
        : fold_(fold),
          multiWord_(multiWord),
          terms_(multiWord ? words : std::span<const uint8_t>{}, multiWord ? length : 0),
          word_(!multiWord && length <= words.size() ? words.first(length) : std::span<const uint8_t>{}),
          flags_(flags),
          query_(query) {}

    bool valid() const {
        return multiWord_ ? terms_.valid() && query_.FitsWords(terms_.count()) : !word_.empty();
    }

    bool Matches(std::span<const uint8_t> name) const {
        if (!multiWord_) return SearchTextBuffer(fold_, name, word_, flags_, 0, nullptr) != 0;
        // One hit result per term, in term order, is handed to the query to combine. Only the
        // first count() entries of this fixed array are passed on.
        std::array<uint8_t, TermList::kDataSize> found{};
        for (uint8_t k = 0; k < terms_.count(); ++k)
            found[k] =
                static_cast<uint8_t>(SearchTextBuffer(fold_, name, terms_.term(k), terms_.flags(k), 0, nullptr));
        return query_.EvaluateHits(std::span<const uint8_t>(found.data(), terms_.count())) != 0;
    }

private:
    const FoldingTable& fold_;
    bool multiWord_;
    TermView terms_;
    std::span<const uint8_t> word_;
    uint8_t flags_;
    const SearchQuery& query_;
};

}  // namespace

int SearchStrings(const FoldingTable& fold, DocStringTable& table, uint8_t document, bool multiWord,
                  std::span<const uint8_t> words, uint8_t length, uint8_t flags, std::span<uint8_t> map,
                  const SearchQuery& query, SearchHitList& hits) {
    VazaziFile& container = table.container();
    if (!container.IsOpen()) return refuse(0, "document not open");
    // A map, when given, is indexed by string number and must cover them all; with a map, no hits
    // are appended.
    if (!map.empty() && map.size() < IdList::kMapSize)
        return refuse(0, "map smaller than the string numbers");
    const NameMatcher matcher(fold, multiWord, words, length, flags, query);
    if (!matcher.valid()) return refuse(0, "words outside their buffer, or a code that does not fit them");
    bool matched = false;
    bool full = false;
    const int walked = table.ForEachString([&](int n, const char* text, int length) {
        if (!matcher.Matches({reinterpret_cast<const uint8_t*>(text), static_cast<size_t>(length)})) return true;
        matched = true;
        if (!map.empty()) {
            map[static_cast<size_t>(n)] = 1;
            return true;
        }
        // Each hit is the string number, the document and 0. Append reporting kFull ends the walk.
        full = hits.Append({static_cast<uint16_t>(n), document, 0}) == SearchHitList::kFull;
        return !full;
    });
    if (!walked) return 0;
    // A full list still returns 1, since the hits appended so far stand.
    if (full) return refuse(1, "hit list full: the search stops");
    return matched ? 1 : 0;
}

}  // namespace lect32
