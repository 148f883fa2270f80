// Copying a page's text: the selection, or the whole text when nothing is selected, taken into the
// reader's clipboard view (the view's own page services name it) and from there onto the clipboard,
// so that a copy is written as plain text in one place only.
#include <optional>

#include "page/view/rich_text_object.h"

namespace lect32 {

std::array<uint16_t, 4> RichTextObject::copyRange() const {
    if (!selection_.active) return {0, 0, 0, 0};
    // A selection edge just behind a control code would copy the code without its text.
    return {selection_.startRow, PrevTextPosition(selection_.startRow, selection_.startPos), selection_.endRow,
            PrevTextPosition(selection_.endRow, selection_.endPos)};
}

bool RichTextObject::CopySelectionTo(MemWriter& out) const {
    const auto [startRow, startPos, endRow, endPos] = copyRange();
    RichTextObject copy(PageServices{}, ViewServices{nullptr, nullptr, {}, &Text()});
    return copy.CopyRangeFrom(*this, startRow, startPos, endRow, endPos) && copy.WriteText(out);
}

bool RichTextObject::CopySelection(bool toClipboard) {
    const auto [startRow, startPos, endRow, endPos] = copyRange();
    std::optional<RichTextObject> own;
    RichTextObject* const handed = page_.Services().clipboardView;
    RichTextObject& copy = handed ? *handed : own.emplace(PageServices{}, ViewServices{nullptr, nullptr, {}, &Text()});
    copy.ClearFrame();
    bool copied = copy.CopyRangeFrom(*this, startRow, startPos, endRow, endPos);
    if (copied && toClipboard) copied = copy.CopyToClipboard(window_);
    // Nothing of this copy may show up in the next one.
    copy.ClearFrame();
    return copied;
}

}  // namespace lect32
