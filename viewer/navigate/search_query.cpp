/*
 * Holds a query's postfix code and evaluates it over per-word found flags with a byte stack. Bytes
 * below 250 index the flags; the rest are operators. EvaluateHits turns a malformed code into 0.
 * FitsWords checks that every operand lies below a word count.
 */
#include "navigate/search_query.h"

#include <array>
#include <optional>

#include "navigate/navigate_parts.h"
#include "winplat/refusal.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: search query");

constexpr uint8_t kFirstOperator = 250;

// A byte stack as deep as the longest code.
class ValueStack {
public:
    // Depth never passes kMaxCode: each code byte pushes at most one value, and SetCode refuses
    // longer codes.
    void Push(uint8_t value) { values_[size_++] = value; }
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
    return run(found).value_or(0);
}

bool SearchQuery::FitsWords(uint8_t wordCount) const {
    std::array<uint8_t, TermList::kDataSize> allFound;
    allFound.fill(1);
    // Every flag is set, so only the code's shape and its operand range decide.
    return run(std::span<const uint8_t>(allFound.data(), wordCount)).has_value();
}

std::optional<uint8_t> SearchQuery::run(std::span<const uint8_t> found) const {
    ValueStack stack;
    for (const uint8_t byte : code_) {
        if (byte < kFirstOperator) {
            // An operand with no flag refuses the whole code.
            if (byte >= found.size()) return refuse(std::nullopt, "operand without a found flag");
            stack.Push(found[byte]);
            continue;
        }
        if (byte != kCodeOr && byte != kCodeAnd && byte != kCodeNot && byte != kCodeNear)
            return refuse(std::nullopt, "code byte is no operator");
        if (stack.size() < (byte == kCodeNot ? 1u : 2u))
            return refuse(std::nullopt, "operator short of operands");
        if (byte == kCodeNot) {
            // NOT always yields 0 or 1, whatever byte the flag held.
            stack.Push(stack.Pop() == 0 ? 1 : 0);
            continue;
        }
        const uint8_t top = stack.Pop();
        const uint8_t below = stack.Pop();
        // kCodeNear is evaluated like kCodeAnd here. For example, code 0,1,AND over flags {1,0}
        // pushes 1 and 0 and leaves 0.
        stack.Push(static_cast<uint8_t>(byte == kCodeOr ? (top | below) : (top & below)));
    }
    if (stack.size() == 0) return refuse(std::nullopt, "code leaves no value");
    // Only the top value is the result; values left below it are ignored.
    return stack.Pop();
}

SearchQuery& GetSearchQuery() { return NavigatePartsInForce().searchQuery; }

}  // namespace lect32
