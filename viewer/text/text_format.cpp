/*
 * Converts a TextFormat between its in-memory parts, the packed paragraph form (a mask, then each
 * present part in kPackedParts order) and the fixed 40-byte style value layout. It also answers
 * layout questions about widths and leading. readPart and writePart are the per-part dispatch
 * shared by every reader and writer. Reading sets each part's presence flag, and writing emits
 * only the parts flagged present.
 */
#include "text/text_format.h"

#include <algorithm>

#include "winplat/base.h"

namespace lect32 {
namespace {

constexpr int kDefaultResolution = 96;

// Old sizes become 11/16 of their value: 16 becomes 11.
int16_t OldToNew(int16_t value) { return static_cast<int16_t>(MulDiv(value, 11, 16)); }

}  // namespace

void TextFormat::Clear(bool flags) {
    present.fill(flags);
    // Every clear also sets markerByte back to 255, whatever 'flags' is.
    markerByte = 255;
}

void TextFormat::Reset() {
    Clear(false);
    // Reset also drops the list marker kind, which Clear leaves alone.
    marker.kind = 0;
}

void TextFormat::SetParagraphDefaults() {
    Clear(false);
    chars = CharFormat{0, 10, 3, 0};
    colours = ColourPair{0, ColourPair::kNone};
    shadow = Shadow{};
    indents = Indents{};
    alignment = 0;
    // -100 is single spacing, which adds no extra leading.
    lineSpacing = -100;
    spacing = ParagraphSpacing{};
    border.bytes[0] = 0;
    frame.colour = Shadow::kNone;
    marker.kind = 0;
    markerByte = 255;
    styleNumber = 0;
}

// Character format, colours and shadow merge onto the held values, and the other parts replace
// theirs. Any unknown part reads nothing. The reader's state is returned so that a truncated part
// reports failure.
bool TextFormat::readPart(FormatPart part, winplat::ByteReader& in) {
    switch (part) {
        case kPartChar: chars.MergeFrom(CharFormat::Read(in)); break;
        case kPartColours: colours.MergeFrom(ColourPair::Read(in)); break;
        case kPartShadow: shadow.MergeFrom(Shadow::Read(in)); break;
        case kPartIndents: indents = Indents::Read(in); break;
        case kPartAlignment: alignment = in.u8(); break;
        case kPartLineSpacing: lineSpacing = in.i16(); break;
        case kPartSpacing: spacing = ParagraphSpacing::Read(in); break;
        case kPartBorder: border = Border::Read(in); break;
        case kPartFrame: frame = Shadow::Read(in); break;
        case kPartListMarker: marker = ListMarker::Read(in); break;
        default: break;
    }
    return in.ok();
}

void TextFormat::writePart(FormatPart part, uint8_t* out) const {
    switch (part) {
        case kPartChar: chars.Write(out); break;
        case kPartColours: colours.Write(out); break;
        case kPartShadow: shadow.Write(out); break;
        case kPartIndents: indents.Write(out); break;
        case kPartAlignment: out[0] = alignment; break;
        case kPartLineSpacing: PutInt16(out, lineSpacing); break;
        case kPartSpacing: spacing.Write(out); break;
        case kPartBorder: border.Write(out); break;
        case kPartFrame: frame.Write(out); break;
        case kPartListMarker: marker.Write(out); break;
        default: break;
    }
}

bool TextFormat::ReadPacked(winplat::ByteReader& in, int zoom) {
    // Only the flags are cleared; the values stay, so the merging parts combine with what earlier
    // reads left.
    present.fill(false);
    const uint16_t mask = in.u16();
    if (!in.ok()) return false;
    if (mask & kMaskStyleNumber) styleNumber = in.u16();
    bool whole = in.ok();
    for (const PackedPart& p : kPackedParts) {
        // After the first failed part, the later parts are skipped without reading; the failed
        // part keeps a false flag.
        if (!whole || !(mask & p.maskBit)) continue;
        whole = readPart(p.part, in);
        present[p.part] = whole;
    }
    // The flag-only bit carries no bytes, and it is set only when every part before it was read
    // whole.
    present[kPartFlagOnly] = whole && (mask & kMaskFlagOnly) != 0;
    // Zoom scales the held indents, spacing and marker even when this read did not set them.
    if (zoom != 0) {
        indents.Scale(zoom);
        spacing.Scale(zoom);
        marker.Scale(zoom);
    }
    return whole;
}

bool TextFormat::ReadPackedRemapped(winplat::ByteReader& in, FontRemap mode, std::span<uint8_t, 256> table, int zoom) {
    // The font index of the packed bytes alone is remapped, not one merged from earlier.
    const uint8_t heldFont = chars.font;
    // The sentinel shows whether the packed bytes set a font at all; if not, the earlier font
    // comes back unmapped.
    chars.font = CharFormat::kUnsetFont;
    const bool whole = ReadPacked(in, zoom);
    if (chars.font == CharFormat::kUnsetFont) {
        chars.font = heldFont;
    } else if (mode == FontRemap::MarkUsed) {
        // In marking mode the font index itself is left as read.
        table[chars.font] = 1;
    } else {
        chars.font = table[chars.font];
    }
    return whole;
}

size_t TextFormat::PackedSize() const {
    // Two bytes of mask; with the character part and alignment present the size is 2 + 5 + 1 = 8.
    size_t size = 2;
    for (const PackedPart& p : kPackedParts) {
        if (present[p.part]) size += p.size;
    }
    return present[kPartFlagOnly] ? size + 2 : size;
}

size_t TextFormat::WritePacked(std::span<uint8_t> out) const {
    if (out.size() < 2) return 0;
    // Only bit 0x0001 of the buffer's existing mask survives: a buffer starting 0x01 0x00 has its
    // parts written from offset 4.
    uint16_t mask = static_cast<uint16_t>((out[0] | out[1] << 8) & kMaskStyleNumber);
    size_t at = (mask & kMaskStyleNumber) ? 4 : 2;
    for (const PackedPart& p : kPackedParts) {
        if (!present[p.part]) continue;
        // A part that does not fit ends the write with 0. Earlier parts are already in the buffer,
        // but the mask is not yet written.
        if (at + p.size > out.size()) return 0;
        writePart(p.part, out.data() + at);
        at += p.size;
        mask |= p.maskBit;
    }
    if (present[kPartFlagOnly]) mask |= kMaskFlagOnly;
    // The mask goes in last, once every part has fitted.
    PutInt16(out.data(), static_cast<int16_t>(mask));
    return at;
}

void TextFormat::ReadValues(winplat::ByteReader& in) {
    // Reads every part in fixed order whatever the flags say, and the presence flags are left
    // untouched. Here the character format, colours and shadow replace their values instead of
    // merging.
    for (const PackedPart& p : kPackedParts) {
        switch (p.part) {
            case kPartChar: chars = CharFormat::Read(in); break;
            case kPartColours: colours = ColourPair::Read(in); break;
            case kPartShadow: shadow = Shadow::Read(in); break;
            default: readPart(p.part, in); break;
        }
    }
}

void TextFormat::WriteValues(std::span<uint8_t, kFormatValueBytes> out) const {
    // Each part goes to its fixed offset, for example the line spacing to bytes 19 and 20.
    for (const PackedPart& p : kPackedParts) writePart(p.part, out.data() + p.valueOffset);
}

bool TextFormat::Equals(const TextFormat& o) const {
    for (const PackedPart& p : kPackedParts) {
        // Only the flags of the ten packed parts are compared; flag 11 and the others are not.
        if (present[p.part] != o.present[p.part]) return false;
    }
    return chars.Matches(o.chars) && colours == o.colours && shadow.SameAs(o.shadow) && indents == o.indents &&
           alignment == o.alignment && lineSpacing == o.lineSpacing && spacing == o.spacing && border == o.border &&
           frame.SameAs(o.frame) && marker == o.marker;
}

int TextFormat::AvailableWidth(int width, bool furtherLines) const {
    const int lineIndent = furtherLines ? indents.furtherLines : indents.firstLine;
    return width - indents.left - indents.right - lineIndent;
}

int TextFormat::GetExtraLeading(int resolution) const {
    if (resolution == 0) resolution = kDefaultResolution;
    // Spacing -150 at size 10 adds (150 - 100) * 10 / 100 = 5. Spacing 14 at size 10 and 96 dpi
    // adds MulDiv(4, 72, 96) = 3. Single spacing, -100, adds 0.
    const int extra = lineSpacing <= 0 ? (-lineSpacing - 100) * chars.size / 100
                                       : MulDiv(lineSpacing - chars.size, 72, resolution);
    return std::max(extra, 0);
}

void TextFormat::ScaleByZoom(int percent, int charPercent) {
    // The character size scales by its own percentage, and every other part by 'percent'.
    chars.ScaleSize(charPercent);
    shadow.Scale(percent);
    indents.Scale(percent);
    spacing.Scale(percent);
    border.Scale(percent);
    frame.Scale(percent);
    marker.Scale(percent);
}

size_t ConvertOldPackedFormat(std::span<uint8_t> bytes) {
    // Walks the parts by the mask only to find their offsets. Only the character size, bytes 1 and
    // 2 of the character part, and the line spacing are rewritten.
    winplat::ByteReader in(bytes);
    const uint16_t mask = in.u16();
    if (mask & kMaskStyleNumber) in.skip(2);
    for (const PackedPart& p : kPackedParts) {
        if (!(mask & p.maskBit)) continue;
        const size_t at = in.position();
        if (!in.skip(p.size)) return 0;
        uint8_t* field = nullptr;
        if (p.part == kPartChar) field = bytes.data() + at + 1;
        if (p.part == kPartLineSpacing) field = bytes.data() + at;
        if (field == nullptr) continue;
        const auto value = static_cast<int16_t>(field[0] | field[1] << 8);
        // A size at or above kUnsetSize means "not set" and is left as it is.
        if (p.part == kPartChar && value >= CharFormat::kUnsetSize) continue;
        PutInt16(field, OldToNew(value));
    }
    // The count includes the mask and any style number; a truncated part returns 0 above.
    return in.ok() ? in.position() : 0;
}

}  // namespace lect32
