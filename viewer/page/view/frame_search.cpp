// Searching a text frame for a string: the next hit selected, or every hit marked as a
// highlighted range (which the record carries with its highlights section) by the view's own
// search with the string as its one word.
#include "page/model/object_text_frame.h"
#include "page/view/rich_text_object.h"
#include "text/text_store.h"

namespace lect32 {

namespace {

// The frame's row texts in a store the text search walks; false when they do not fit one.
bool storeOfRows(const std::vector<ViewRow>& rows, TextStore& store) {
    for (const ViewRow& row : rows) {
        const uint16_t n = store.AddItem();
        if (n == TextStore::kNoItem) return false;
        const std::string_view text(reinterpret_cast<const char*>(row.text.data()), row.text.size());
        if (!text.empty() && !store.SetItemString(n, text)) return false;
    }
    return true;
}

}  // namespace

bool RichTextObject::FindText(const FrameSearch& search) {
    TextStore store;
    if (!storeOfRows(rows_, store)) return false;
    const uint16_t from = selection_.active ? selection_.endPos : caretPos_;
    const uint16_t row = selection_.active ? selection_.endRow : caretRow_;
    TextMatch match;
    if (!store.FindText(search.text, search.matchCase, search.wholeWords, row, from, match)) return false;
    selection_ = Selection{true, true, match.item, match.start, match.item, match.end};
    caretRow_ = match.item;
    caretPos_ = match.end;
    return true;
}

void RichTextObject::MarkFoundWords(const FrameSearch& search) {
    std::vector<std::vector<std::pair<uint16_t, uint16_t>>> before(rows_.size());
    for (size_t r = 0; r < rows_.size(); ++r) before[r] = rows_[r].marked;
    MarkFoundWords(kOneWord, false, FinderFor(search));
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (rows_[r].marked != before[r]) contentChanged_ = true;
    }
}

ViewWordFinder FinderFor(const FrameSearch& search) {
    return [search](size_t, std::span<const uint8_t> text, size_t from, bool) -> std::optional<FoundRange> {
        TextStore store;
        const uint16_t item = store.AddItem();
        const std::string_view chars(reinterpret_cast<const char*>(text.data()), text.size());
        if (item == TextStore::kNoItem || from > text.size() || (!chars.empty() && !store.SetItemString(item, chars)))
            return std::nullopt;
        TextMatch match;
        if (!store.FindText(search.text, search.matchCase, search.wholeWords, item, static_cast<uint16_t>(from), match))
            return std::nullopt;
        return FoundRange{match.start, match.end};
    };
}

}  // namespace lect32
