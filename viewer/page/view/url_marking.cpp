/*
 * Finds words in a row's bytes that look like addresses and wraps each in a link: an encoded
 * LinkTarget of kind 20 before the word and two link-end codes after it. MarkUrlsInRow steps over
 * control sequences, passing whole existing links through PastLink. It splits words at blanks, '('
 * and no-break spaces not followed by a space, trims trailing punctuation and wraps the words
 * IsAddress accepts. LinkText reads a link's bytes back with control sequences dropped and blanks
 * trimmed.
 */
#include "page/view/url_marking.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "store/system/link_target.h"
#include "text/control_codes.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: address marking");

constexpr uint8_t kNoBreakSpace = 160;
constexpr std::array<uint8_t, 5> kStopMark = {160, 32, 160, 32, 160};
constexpr std::array<std::string_view, 4> kPrefixes = {"www.", "http:", "gopher:", "ftp:"};
constexpr std::string_view kTrailingPunctuation = ".,;:!?)]}>\"'";
constexpr std::array<uint8_t, 2> kLinkEnd = {kCodeLinkEnd, kCodeLinkEnd};

// The bounds test comes first, so a partial mark near the row's end is never read past the end.
bool AtStopMark(std::span<const uint8_t> text, size_t at) {
    return at + kStopMark.size() <= text.size() && std::equal(kStopMark.begin(), kStopMark.end(), text.begin() + static_cast<std::ptrdiff_t>(at));
}

bool EndsWord(std::span<const uint8_t> text, size_t at) {
    const uint8_t b = text[at];
    if (b == ' ' || b == '\t' || b == '\n' || b == '(') return true;
    // A 160 followed by a plain space does not end the word here; a 160 at the row's end or before
    // any other byte does.
    return b == kNoBreakSpace && !(at + 1 < text.size() && text[at + 1] == ' ');
}

bool StartsWithFolded(std::span<const uint8_t> word, std::string_view prefix) {
    if (word.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(word[i]) != prefix[i]) return false;
    }
    return true;
}

bool IsAddress(std::span<const uint8_t> word) {
    for (std::string_view prefix : kPrefixes) {
        if (StartsWithFolded(word, prefix)) return true;
    }
    // The '@' is searched only between the first and last bytes: "a@b" counts, "@ab" and "ab@" do
    // not, and no word of two bytes or fewer does.
    return word.size() > 2 && std::find(word.begin() + 1, word.end() - 1, '@') != word.end() - 1;
}

// Past the closing code 21 of the link opening at 'at'; the text's end when it has none, or
// kNoSequence for a damaged sequence.
size_t PastLink(std::span<const uint8_t> text, size_t at) {
    while (at < text.size()) {
        if (!IsControlCode(text[at])) {
            ++at;
            continue;
        }
        const size_t length = SequenceLength(text, at);
        // A zero length marks a damaged sequence, and the caller stops scanning on it.
        if (length == 0) return kNoSequence;
        const bool closing = text[at] == kCodeLinkEnd;
        at += length;
        if (closing) return at;
    }
    return at;
}

size_t WordEnd(std::span<const uint8_t> text, size_t at) {
    while (at < text.size() && !IsControlCode(text[at]) && !EndsWord(text, at) && !AtStopMark(text, at)) ++at;
    return at;
}

size_t TrimPunctuation(std::span<const uint8_t> text, size_t start, size_t end) {
    while (end > start && kTrailingPunctuation.find(static_cast<char>(text[end - 1])) != std::string_view::npos) --end;
    return end;
}

// Frames [start, end) as an address link; false when the row cannot hold it.
bool Wrap(std::vector<uint8_t>& text, size_t start, size_t end) {
    std::array<uint8_t, LinkTarget::kMaxEncoded> frame{};
    LinkTarget address;
    address.kind = 20;
    const size_t frameLength = address.Encode(frame, true);
    // The whole frame and both end codes are counted before anything is inserted, so a refused row
    // is left as it was.
    if (text.size() + frameLength + kLinkEnd.size() > kMaxRowText) {
        return refuse(false, "the row has no room for another link");
    }
    // The end codes are inserted first because inserting the frame first would shift 'end' by the
    // frame's length.
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(end), kLinkEnd.begin(), kLinkEnd.end());
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(start), frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(frameLength));
    return true;
}

}  // namespace

size_t MarkUrlsInRow(std::vector<uint8_t>& text) {
    size_t marked = 0, at = 0;
    while (at < text.size() && !AtStopMark(text, at)) {
        const uint8_t b = text[at];
        if (IsControlCode(b)) {
            // An existing link is skipped through its closing code, so its text is never marked a
            // second time; any other code is skipped by its own length.
            const size_t next = b == kCodeLinkStart ? PastLink(text, at) : at + SequenceLength(text, at);
            // A zero length would leave 'at' where it is and loop forever, so both a damaged
            // sequence and a zero step stop the scan.
            if (next == kNoSequence || next == at) break;
            at = next;
            continue;
        }
        if (EndsWord(text, at)) {
            ++at;
            continue;
        }
        const size_t end = WordEnd(text, at);
        const size_t kept = TrimPunctuation(text, at, end);
        const std::span<const uint8_t> word(text.data() + at, kept - at);
        if (kept > at && IsAddress(word)) {
            const size_t before = text.size();
            if (!Wrap(text, at, kept)) break;
            ++marked;
            // The scan resumes after the untrimmed word, shifted by the bytes inserted. For
            // example, a word at 0 with end 12 and 7 bytes added resumes at 19, past the trimmed
            // punctuation.
            at = end + (text.size() - before);
            continue;
        }
        at = end;
    }
    return marked;
}

std::string LinkText(std::span<const uint8_t> text, size_t start) {
    std::string out;
    size_t at = start;
    // Only the first closing code ends the text, or the end of the bytes when there is none.
    while (at < text.size() && text[at] != kCodeLinkEnd) {
        if (IsControlCode(text[at])) {
            const size_t length = SequenceLength(text, at);
            if (length == 0) break;
            at += length;
            continue;
        }
        out.push_back(static_cast<char>(text[at++]));
    }
    // Blanks are trimmed only after control codes are dropped, so text that is all blanks gives an
    // empty string.
    const size_t first = out.find_first_not_of(" \t\n");
    if (first == std::string::npos) return {};
    out = out.substr(first, out.find_last_not_of(" \t\n") - first + 1);
    // The trimmed text is cut to kMaxAddress bytes, so a 1200-byte address yields its first 999.
    if (out.size() > kMaxAddress) out.resize(kMaxAddress);
    return out;
}

}  // namespace lect32
