/*
 * Runs a query's postfix code either over one found flag per term or over per-page maps taken from
 * a full-text index. ValueStack holds flag bytes for run, which EvaluateHits and FitsWords share.
 * EvaluateIndex first calls FitsWords, so its own stack walk never checks operand indices or
 * operand counts. BuildStemTerms fills the stem list index for index from the word list, and
 * LookUpTerm relies on that when it falls back from a stem to its word.
 */
#include "search/search_query.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "search/full_text_index.h"
#include "search/lemmatizer.h"
#include "search/text_buffer_search.h"

#include "winplat/refusal.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: search query");

// Bytes below this are operands. 250 itself is neither an operand nor one of the four operators,
// so run refuses it.
constexpr uint8_t kFirstOperator = 250;

// A byte stack as deep as the longest code.
class ValueStack {
public:
    // Push has no bound check: each code byte pushes at most one value, and SetCode and the parser
    // keep the code within kMaxCode bytes, the stack's depth.
    void Push(uint8_t value) { values_[size_++] = value; }
    // run checks size() before every operator, so Pop is only reached with values on the stack.
    uint8_t Pop() { return values_[--size_]; }
    size_t size() const { return size_; }

private:
    std::array<uint8_t, SearchQuery::kMaxCode> values_{};
    size_t size_ = 0;
};

}  // namespace

bool SearchQuery::SetCode(std::span<const uint8_t> code) {
    if (code.size() > kMaxCode) return refuse(false, "code longer than 100 bytes");
    code_.assign(code.begin(), code.end());
    return true;
}

void SearchQuery::Clear() {
    words_.Clear();
    stems_.Clear();
    phrases_.Clear();
}

int SearchQuery::EvaluateHits(std::span<const uint8_t> found) const {
    // A refused code counts as 0, the same as a false result.
    return run(found).value_or(0);
}

bool SearchQuery::FitsWords(uint8_t wordCount) const {
    std::array<uint8_t, TermList::kDataSize> allFound;
    // Only whether run refuses matters here, not the flag values. The span's length makes any
    // operand at or past wordCount refuse: code {0, 3, 252} with 2 words fails.
    allFound.fill(1);
    return run(std::span<const uint8_t>(allFound.data(), wordCount)).has_value();
}

std::optional<uint8_t> SearchQuery::run(std::span<const uint8_t> found) const {
    ValueStack stack;
    for (const uint8_t byte : code_) {
        if (byte < kFirstOperator) {
            if (byte >= found.size()) return refuse(std::nullopt, "operand without a found flag");
            stack.Push(found[byte]);
            continue;
        }
        if (byte != kCodeOr && byte != kCodeAnd && byte != kCodeNot && byte != kCodeNear)
            return refuse(std::nullopt, "code byte is no operator");
        // NOT needs one value, the others two: code {0, 252} leaves AND with a single value and is
        // refused.
        if (stack.size() < (byte == kCodeNot ? 1u : 2u))
            return refuse(std::nullopt, "operator short of operands");
        if (byte == kCodeNot) {
            stack.Push(stack.Pop() == 0 ? 1 : 0);
            continue;
        }
        const uint8_t top = stack.Pop();
        const uint8_t below = stack.Pop();
        // NEAR takes the AND branch. Flags combine bitwise as the bytes stand, while NOT yields
        // only 0 or 1.
        stack.Push(static_cast<uint8_t>(byte == kCodeOr ? (top | below) : (top & below)));
    }
    if (stack.size() == 0) return refuse(std::nullopt, "code leaves no value");
    return stack.Pop();
}

namespace {

using PageMap = std::vector<uint8_t>;

// One operand's pages: the term looked up as it stands, or for a stem that finds nothing, the
// word it was made from.
PageMap LookUpTerm(const FoldingTable& fold, const FullTextIndex& index, const TermList& terms,
                   const TermList& words, uint8_t k, size_t pageCount) {
    PageMap map(pageCount, 0);
    const std::span<const uint8_t> term = terms.GetTerm(k);
    // Only the kIndexPrefix bits of the term's flags reach the index.
    const uint8_t flags = terms.GetFlags(k) & kIndexPrefix;
    // The word is tried only when stems were looked up (terms is not the word list) and the stem's
    // lookup returned 0.
    if (index.LookUpWord(fold, term.data(), term.size(), map, flags) != 0 || &terms == &words) return map;
    const std::span<const uint8_t> word = words.GetTerm(k);
    // Both lookups write into the same map. The word is skipped when stemming left it unchanged.
    if (!std::equal(term.begin(), term.end(), word.begin(), word.end()))
        index.LookUpWord(fold, word.data(), word.size(), map, words.GetFlags(k) & kIndexPrefix);
    return map;
}

// Both maps hold one byte per page; the result replaces the lower map. NEAR is combined like AND.
void Combine(PageMap& below, const PageMap& top, uint8_t op) {
    for (size_t p = 0; p < below.size(); ++p)
        below[p] = static_cast<uint8_t>(op == kCodeOr ? (below[p] | top[p]) : (below[p] & top[p]));
}

}  // namespace

uint32_t SearchQuery::EvaluateIndex(const FoldingTable& fold, const FullTextIndex& index, std::span<uint8_t> pageFlags,
                                    bool useStems) const {
    // Cleared first so that every refusal below returns with pageFlags zeroed.
    std::fill(pageFlags.begin(), pageFlags.end(), 0);
    const TermList& terms = useStems ? stems_ : words_;
    // The count is capped at 255 for FitsWords. An empty code or a missing operand refuses here,
    // so stack.back() and the second entry below always exist in the loop.
    if (!FitsWords(static_cast<uint8_t>(std::min<uint16_t>(terms.GetCount(), UINT8_MAX))))
        return refuse(0u, "code that cannot run over the index");
    try {
        std::vector<PageMap> stack;
        for (const uint8_t byte : code_) {
            if (byte < kFirstOperator) {
                stack.push_back(LookUpTerm(fold, index, terms, words_, byte, pageFlags.size()));
            } else if (byte == kCodeNot) {
                for (uint8_t& page : stack.back()) page = page == 0 ? 1 : 0;
            } else {
                // The second map from the top takes the result, then the top one is dropped.
                Combine(stack[stack.size() - 2], stack.back(), byte);
                stack.pop_back();
            }
        }
        // Only the top map counts; any left below it are dropped, as run ignores values under its
        // top.
        std::copy(stack.back().begin(), stack.back().end(), pageFlags.begin());
    } catch (const std::bad_alloc&) {
        std::fill(pageFlags.begin(), pageFlags.end(), 0);
        return refuse(0u, "no memory for the page maps");
    }
    return static_cast<uint32_t>(std::count_if(pageFlags.begin(), pageFlags.end(), [](uint8_t p) { return p != 0; }));
}

int SearchQuery::BuildStemTerms(Lemmatizer& lemmatizer) {
    stems_.Clear();
    // One stem per word, in order, so index k names the same term in both lists.
    for (uint16_t k = 0; k < words_.GetCount(); ++k) {
        const std::span<const uint8_t> word = words_.GetTerm(k);
        const uint8_t flags = words_.GetFlags(k);
        std::array<uint8_t, kMaxStem + 1> buffer{};
        std::memcpy(buffer.data(), word.data(), word.size());
        uint8_t length = static_cast<uint8_t>(word.size());
        if ((flags & (kTermMayEndInsideWord | kTermInPhrase)) == 0) lemmatizer.StemWord(buffer.data(), &length);
        // An overflow returns with the stems added so far left in the list.
        if (stems_.Add(reinterpret_cast<const char*>(buffer.data()), length, flags) == TermList::kFull)
            return refuse(0, "the stems do not fit the stem list");
    }
    return 1;
}

}  // namespace lect32
