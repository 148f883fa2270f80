/*
 * Works out the character format, colours, shadow and link in force at a byte offset of a row.
 * ScanRow and ScanText reset those fields, then scan walks the control-code sequences before the
 * offset, and a later code of a kind replaces an earlier one. RowBase builds the row's base from
 * its record: the style's format with the row's packed format laid over it. ResolveAt combines the
 * two and fills each field still unset from the base. Bind must come before any row call; an
 * unbound cursor scans nothing and resolves to the empty sheet's defaults.
 */
#include "text/format_cursor.h"

#include <string>

#include "text/control_codes.h"
#include "text/style_sheet.h"
#include "text/text_settings.h"
#include "text/text_store.h"

namespace lect32 {
namespace {

// A view of the string's bytes that lives only as long as the string. RowBase keeps its copied
// item alive while its reader uses it.
std::span<const uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

void FormatCursor::ScanRow(uint16_t row, uint16_t length, bool keepUnset) {
    // With keepUnset every part, the link flag included, counts as present even when no code sets
    // it.
    present.fill(keepUnset);
    chars.Reset();
    colours = ColourPair{};
    shadow = Shadow{};
    linkKind = kNoLink;
    linkValue = 0;
    // A zero length, an unbound cursor or a row past the store leaves the reset values in place.
    if (length == 0 || !text_ || row >= text_->GetItemCount()) return;
    const uint16_t size = text_->GetItemLength(row);
    // An empty row is never locked. Once locked, the scan runs before the unlock, so the bytes
    // stay valid throughout.
    const uint8_t* locked = size ? text_->LockItem(row) : nullptr;
    if (!locked) return;
    scan(std::span<const uint8_t>(locked, size), length, keepUnset);
    text_->UnlockItem(row);
}

void FormatCursor::ScanText(std::span<const uint8_t> text, uint16_t length, bool keepUnset) {
    present.fill(keepUnset);
    chars.Reset();
    colours = ColourPair{};
    shadow = Shadow{};
    linkKind = kNoLink;
    linkValue = 0;
    if (length != 0) scan(text, length, keepUnset);
}

void FormatCursor::scan(std::span<const uint8_t> bytes, uint16_t length, bool keepUnset) {
    // A length past the end of the text is cut to the text's size.
    const size_t end = std::min<size_t>(length, bytes.size());
    size_t at = 0;
    while (at < end) {
        if (!IsControlCode(bytes[at])) {
            ++at;
            continue;
        }
        // A sequence is framed as code, payload, code, so its payload is its length less 2. A zero
        // length marks damage, and the walk stops with what it has read so far.
        const size_t sequence = SequenceLength(bytes, at);
        if (sequence == 0) return;
        winplat::ByteReader payload(bytes.subspan(at + 1, sequence - 2));
        switch (bytes[at]) {
            case kCodeCharFormat:
                chars = CharFormat::Read(payload);
                // Without keepUnset, a code whose values are all unset clears its part's flag. An
                // earlier code of the same kind no longer counts.
                present[kPartChar] = keepUnset || !chars.IsUnset();
                break;
            case kCodeColourPair:
                colours = ColourPair::Read(payload);
                present[kPartColours] = keepUnset || !colours.IsUnset();
                break;
            case kCodeShadow:
                shadow = Shadow::Read(payload);
                present[kPartShadow] = keepUnset || shadow.colour != Shadow::kNone;
                break;
            // The link value is optional: a frame with fewer than two bytes left gives 0.
            case kCodeLinkStart:
                payload.skip(1);  // the frame's length byte
                linkKind = payload.u8();
                linkValue = payload.has(2) ? payload.u16() : 0;
                present[kLinkFlag] = true;
                break;
            // Only the kind is cleared; linkValue keeps the last value read.
            case kCodeLinkEnd:
                linkKind = kNoLink;
                present[kLinkFlag] = false;
                break;
            default: break;
        }
        at += sequence;
    }
}

uint32_t FormatCursor::RowBase(uint16_t row, TextFormat& target) const {
    // No record to read, so the height is 0. A temporary sheet gives the defaults when no styles
    // are bound.
    if (!records_ || !styles_ || row >= records_->GetItemCount()) {
        // An unbound cursor knows no styles: the defaults of an empty sheet.
        if (styles_) styles_->GetStyleFormat(StyleSheet::kNoStyle, target);
        else StyleSheet().GetStyleFormat(StyleSheet::kNoStyle, target);
        return 0;
    }
    // The record is copied, not locked. Its layout is u32 height, style byte, then the packed
    // format, which the zoom scales.
    const std::string item = records_->CopyItem(row);
    winplat::ByteReader in(AsBytes(item));
    const uint32_t height = in.u32();
    const uint8_t style = in.u8();
    styles_->GetStyleFormat(style, target);
    target.ReadPacked(in, settings_->zoom);
    target.styleNumber = style;  // bit 0 of a row's format announces its anchor, not a style
    return height;
}

void FormatCursor::fillUnsetFrom(const TextFormat& base) {
    // Each field still unset takes the base's value. The shadow is replaced whole when it has no
    // colour.
    if (chars.font == CharFormat::kUnsetFont) chars.font = base.chars.font;
    if (!chars.HasSize()) chars.size = base.chars.size;
    if (chars.weightClass == CharFormat::kUnsetWeight) chars.weightClass = base.chars.weightClass;
    if (chars.TestFlag(CharFormat::kFlagsUnset)) chars.flags = base.chars.flags;
    if (colours.text == ColourPair::kNone) colours.text = base.colours.text;
    if (colours.background == ColourPair::kNone) colours.background = base.colours.background;
    if (shadow.colour == Shadow::kNone) shadow = base.shadow;
}

uint32_t FormatCursor::ResolveAt(uint16_t row, uint16_t offset) {
    // With offset 0 nothing is scanned, so the result is the reset parts filled entirely from the
    // base.
    TextFormat base;
    base.Reset();
    const uint32_t height = RowBase(row, base);
    ScanRow(row, offset, false);
    fillUnsetFrom(base);
    return height;
}

void FormatCursor::ResolveAgainst(uint16_t row, uint16_t offset, const TextFormat& base) {
    // Skips reading the row record, so a caller resolving many offsets of one row can build its
    // base once.
    ScanRow(row, offset, false);
    fillUnsetFrom(base);
}

size_t FormatCursor::EmitCodes(std::span<uint8_t> out) const {
    size_t at = 0;
    // Each part takes its stored size plus 2 bytes: the code on both sides of the payload. A part
    // that would run past the buffer stops the whole emit.
    const auto emit = [&](uint8_t code, size_t size, auto write) {
        if (at + size + 2 > out.size()) return false;
        out[at] = code;
        write(out.data() + at + 1);
        out[at + size + 1] = code;
        at += size + 2;
        return true;
    };
    // Order is character format, colours, shadow; links are never emitted. The return is 0 on
    // overflow, but parts already written stay in out.
    if (present[kPartChar] && !emit(kCodeCharFormat, CharFormat::kStoredSize, [&](uint8_t* p) { chars.Write(p); })) return 0;
    if (present[kPartColours] && !emit(kCodeColourPair, ColourPair::kStoredSize, [&](uint8_t* p) { colours.Write(p); })) return 0;
    if (present[kPartShadow] && !emit(kCodeShadow, Shadow::kStoredSize, [&](uint8_t* p) { shadow.Write(p); })) return 0;
    return at;
}

bool FormatCursor::SameAs(const FormatCursor& other) const {
    // Only the values are compared; the present flags and the link are not.
    return chars.Matches(other.chars) && colours == other.colours && shadow.SameAs(other.shadow);
}

}  // namespace lect32
