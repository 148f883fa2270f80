// A text frame's content as plain text, and on the clipboard.
#include "page/view/rich_text_object.h"
#include "store/containers/mem_writer.h"
#include "text/code_edits.h"
#include "winplat/clipboard.h"
#include "winplat/owners.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

// Each failure below returns through this with its own reason, giving back the value passed in.
constexpr winplat::Refuser refuse("lect32: copying text to the clipboard");

}  // namespace

// Table rows are skipped and clear previousWasText, so CRLF goes only between two text rows in a
// row. Rows text A, table, text B give "AB". Each row's control codes are stripped from a copy,
// cut to the length StripControlCodes returns.
bool RichTextObject::WriteText(MemWriter& out) const {
    bool previousWasText = false;
    for (const ViewRow& row : rows_) {
        if (row.record.Flags() & RowRecord::kTableBit) {
            previousWasText = false;
            continue;
        }
        if (previousWasText) out.WriteBytes("\r\n", 2);
        std::vector<uint8_t> text = row.text;
        text.resize(StripControlCodes(text, false));
        out.WriteBytesLong(text.data(), static_cast<uint32_t>(text.size()));
        previousWasText = true;
    }
    // One failed write anywhere makes the whole result false.
    return !out.error();
}

std::vector<uint8_t> RichTextObject::PlainText() const {
    MemWriter out;
    out.Begin();
    // An empty result cannot be told from an empty frame.
    if (!WriteText(out)) return {};
    return std::vector<uint8_t>(out.data(), out.data() + out.GetLength());
}

bool RichTextObject::CopyToClipboard(HWND window) const {
    MemWriter out;
    out.Begin();
    // The zero byte ends the text, as CF_TEXT text is zero-terminated.
    if (!WriteText(out) || !out.WriteByte(0) || out.End() != 0) return refuse(false, "no memory for the text");
    const winplat::OpenedClipboard clipboard(window);
    if (!clipboard) return refuse(false, "the clipboard is taken by another window");
    // Emptying makes this window the clipboard's owner, which Windows needs before data is set.
    if (!EmptyClipboard()) return refuse(false, "the clipboard could not be emptied");
    if (out.PutOnClipboard(CF_TEXT) == 0) return refuse(false, "the text could not be put on the clipboard");
    return true;
}

}  // namespace lect32
