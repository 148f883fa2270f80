#include "search/text_buffer_search.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "text/control_codes.h"
#include "winplat/refusal.h"

namespace lect32 {

namespace {

constexpr winplat::Refuser refuse("lect32: text search");

// From this length on a term is looked for by skipping rather than by its last byte.
constexpr size_t kLongTerm = 8;

// What stands before the first or after the last character of a text.
constexpr uint8_t kOutsideText = '.';

// The text's characters one by one, control sequences passed over; a damaged sequence ends it.
class TextCharacters {
public:
    explicit TextCharacters(std::span<const uint8_t> text) : text_(text) {}

    // The first character at or after 'at', or the text's size when there is none.
    size_t Next(size_t at) const {
        const size_t next = SkipSequences(text_, at);
        return next == kNoSequence ? text_.size() : next;
    }
    bool AtEnd(size_t at) const { return at >= text_.size(); }
    // The first character at or after 'at', a full stop when there is none.
    uint8_t FirstFrom(size_t at) const {
        const size_t next = Next(at);
        return AtEnd(next) ? kOutsideText : text_[next];
    }
    uint8_t operator[](size_t at) const { return text_[at]; }

private:
    std::span<const uint8_t> text_;
};

// The position behind the last matched character when the folded term matches at 'at'.
std::optional<size_t> MatchAt(const TextCharacters& text, size_t at, std::span<const uint8_t> term,
                              const FoldingTable& fold) {
    for (const uint8_t wanted : term) {
        at = text.Next(at);
        if (text.AtEnd(at) || fold[text[at]] != wanted) return std::nullopt;
        ++at;
    }
    return at;
}

// Behind the last letter of the word that goes on at 'at'.
size_t WordEnd(const TextCharacters& text, size_t at) {
    for (size_t next = text.Next(at); !text.AtEnd(next) && !IsSearchSeparator(text[next]);
         next = text.Next(at))
        at = next + 1;
    return at;
}

// The first control code at or after 'at', or the text's size. Text holds few codes and many
// plain bytes, so eight bytes at a time are first asked whether any of them lies below 32 (tabs
// and line feeds do too, and are then passed over one by one).
size_t CodeFrom(std::span<const uint8_t> text, size_t at) {
    constexpr uint64_t kEachByte = 0x0101010101010101u;
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        if (((word - kEachByte * 32) & ~word & kHighBits) == 0) continue;
        for (size_t i = at; i < at + 8; ++i)
            if (IsControlCode(text[i])) return i;
    }
    for (; at < text.size(); ++at)
        if (IsControlCode(text[at])) return at;
    return text.size();
}

}  // namespace

TextBufferSearch::TextBufferSearch(const FoldingTable& fold, std::span<const uint8_t> text,
                                   std::span<const uint8_t> term, uint8_t flags)
    : text_(text),
      fold_(fold),
      freeBefore_((flags & kTermMayBeginInsideWord) != 0),
      freeAfter_((flags & kTermMayEndInsideWord) != 0),
      before_(kOutsideText) {
    if (text.size() > UINT16_MAX) {
        refuse.log("text longer than a buffer's 16-bit offsets");
        return;
    }
    if (term.empty() || term.size() > kMaxTerm) {
        refuse.log("term empty or longer than 255 bytes");
        return;
    }
    length_ = term.size();
    for (size_t i = 0; i < length_; ++i) term_[i] = fold_[term[i]];
    // Horspool's rule over folded bytes: the wanted place moves on until the byte under the term's
    // last place meets the same byte in the term, or past it when the term has none.
    std::array<uint8_t, 256> shift;
    shift.fill(static_cast<uint8_t>(length_));
    for (size_t i = 0; i + 1 < length_; ++i) shift[term_[i]] = static_cast<uint8_t>(length_ - 1 - i);
    lastShift_ = shift[term_[length_ - 1]];
    for (size_t byte = 0; byte < skip_.size(); ++byte) {
        const uint8_t folded = fold_[byte];
        skip_[byte] = folded == term_[length_ - 1] ? 0 : shift[folded];
        if (folded == term_[length_ - 1] && anchorCount_++ < anchors_.size()) anchors_[anchorCount_ - 1] = static_cast<uint8_t>(byte);
    }
    usable_ = true;
}

int TextBufferSearch::First(size_t start, TextHit* hit) {
    at_ = 0;
    before_ = kOutsideText;
    runEnd_ = 0;
    // An empty range finds nothing, and leaves nothing to walk.
    if (start >= text_.size()) at_ = text_.size();
    return usable_ && find(start, hit) ? 1 : 0;
}

int TextBufferSearch::First(size_t start, TextHit* hit, TextSearchPlace& place) {
    const bool resumable = place.text == text_.data() && place.size == text_.size() && place.at <= start;
    if (!usable_ || !resumable) {
        const int found = First(start, hit);
        if (usable_) place = {text_.data(), text_.size(), at_, before_};
        return found;
    }
    at_ = place.at;
    before_ = place.before;
    runEnd_ = 0;
    const int found = find(start, hit) ? 1 : 0;
    place = {text_.data(), text_.size(), at_, before_};
    return found;
}

int TextBufferSearch::Next(TextHit* hit) { return usable_ && find(at_, hit) ? 1 : 0; }

// Walks the text run by run from the walk's place: a run is the plain characters between two
// control sequences, where the term is looked for by skipping; only a match that reaches past its
// run's end is followed character by character over the codes.
bool TextBufferSearch::find(size_t from, TextHit* hit) {
    const size_t size = text_.size();
    while (at_ < size) {
        if (at_ >= runEnd_) {
            const size_t next = SkipSequences(text_, at_);
            if (next == kNoSequence || next >= size) break;
            at_ = next;
            runEnd_ = CodeFrom(text_, at_);
        }
        if (runEnd_ > from) {
            const size_t begin = std::max(at_, from);
            if (const auto match = searchRun(begin, begin > at_ ? text_[begin - 1] : before_)) {
                stopAt(*match, hit);
                return true;
            }
        }
        before_ = text_[runEnd_ - 1];
        at_ = runEnd_;
    }
    at_ = size;
    return false;
}

// The accepted match whose last byte is at 'at' (inside the run), if the term is there.
std::optional<TextBufferSearch::Match> TextBufferSearch::matchEndingAt(size_t at, size_t from, uint8_t before) const {
    const size_t start = at - (length_ - 1);
    size_t i = 0;
    while (i + 1 < length_ && fold_[text_[start + i]] == term_[i]) ++i;
    if (i + 1 < length_ || !accepted(start + length_, start > from ? text_[start - 1] : before)) return std::nullopt;
    return Match{start, start + length_};
}

// The matches that end inside the run, found by their last byte: a short term in a small alphabet
// lets the skipping move on only a few bytes a step, while bytes are passed over eight at a time.
std::optional<TextBufferSearch::Match> TextBufferSearch::searchAnchors(size_t from, uint8_t before) const {
    constexpr uint64_t kEachByte = 0x0101010101010101u;
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    const uint8_t* text = text_.data();
    const uint64_t first = kEachByte * anchors_[0];
    const uint64_t second = kEachByte * anchors_[anchorCount_ - 1];
    size_t at = from + length_ - 1;
    while (at < runEnd_) {
        if (at + 8 <= runEnd_) {
            uint64_t word;
            std::memcpy(&word, text + at, sizeof word);
            const uint64_t a = word ^ first, b = word ^ second;
            // The lowest flagged byte is a true equal one: a borrow only flags bytes above it.
            const uint64_t equal = ((a - kEachByte) & ~a & kHighBits) | ((b - kEachByte) & ~b & kHighBits);
            if (equal == 0) {
                at += 8;
                continue;
            }
            at += static_cast<size_t>(std::countr_zero(equal)) / 8;
        } else if (text[at] != anchors_[0] && text[at] != anchors_[anchorCount_ - 1]) {
            ++at;
            continue;
        }
        if (auto match = matchEndingAt(at, from, before)) return match;
        ++at;
    }
    return std::nullopt;
}

// The first accepted match beginning in [from, runEnd_); 'before' is the character ahead of 'from'.
std::optional<TextBufferSearch::Match> TextBufferSearch::searchRun(size_t from, uint8_t before) const {
    const uint8_t* text = text_.data();
    const uint8_t* skip = skip_.data();
    const size_t last = length_ - 1;
    size_t at = from;
    // A long term skips further than eight bytes a step; a short one is found by its last byte.
    if (length_ < kLongTerm && anchorCount_ <= anchors_.size()) {
        if (auto match = searchAnchors(from, before)) return match;
        at = std::max(from, runEnd_ - std::min(runEnd_, last));
    }
    while (at + length_ <= runEnd_) {
        const uint8_t step = skip[text[at + last]];
        if (step != 0) {
            at += step;
            continue;
        }
        size_t i = 0;
        while (i < last && fold_[text[at + i]] == term_[i]) ++i;
        if (i == last && accepted(at + length_, at > from ? text[at - 1] : before)) return Match{at, at + length_};
        at += lastShift_;
    }
    // The term no longer fits before the run's end: what matches here goes on behind a code.
    const TextCharacters characters(text_);
    const std::span<const uint8_t> term(term_.data(), length_);
    for (; at < runEnd_; ++at) {
        if (fold_[text[at]] != term_[0]) continue;
        const std::optional<size_t> end = MatchAt(characters, at, term, fold_);
        if (end && accepted(*end, at > from ? text[at - 1] : before)) return Match{at, *end};
    }
    return std::nullopt;
}

// The whole-word tests the flags leave, given the character ahead of a match and where it ends.
bool TextBufferSearch::accepted(size_t end, uint8_t before) const {
    if (!freeBefore_ && !IsSearchSeparator(before)) return false;
    return freeAfter_ || IsSearchSeparator(TextCharacters(text_).FirstFrom(end));
}

// Reports the match and leaves the walk behind its first character.
void TextBufferSearch::stopAt(Match match, TextHit* hit) {
    if (hit) {
        const size_t end = freeAfter_ ? WordEnd(TextCharacters(text_), match.end) : match.end;
        *hit = {static_cast<uint16_t>(match.start), static_cast<uint16_t>(end)};
    }
    before_ = text_[match.start];
    at_ = match.start + 1;
}

int SearchTextBuffer(const FoldingTable& fold, std::span<const uint8_t> text, std::span<const uint8_t> term, uint8_t flags,
                     size_t start, TextHit* hit) {
    TextBufferSearch search(fold, text, term, flags);
    return search.First(start, hit);
}

int SearchTextBuffer(const FoldingTable& fold, std::span<const uint8_t> text, std::span<const uint8_t> term, uint8_t flags,
                     size_t start, TextHit* hit, TextSearchPlace& place) {
    TextBufferSearch search(fold, text, term, flags);
    return search.First(start, hit, place);
}

}  // namespace lect32
