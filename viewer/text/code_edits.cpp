/*
 * Walks stored text with SequenceLength, which returns each control code's full span, or 0 when
 * the code is damaged. Validation stops at the first fault. Scaling rewrites each payload in place
 * through ForEachSequence. Stripping compacts the kept bytes toward the front of the same buffer.
 */
#include "text/code_edits.h"

#include "text/char_format.h"
#include "text/control_codes.h"
#include "text/format_parts.h"

namespace lect32 {

uint16_t ValidateControlCodes(std::span<uint8_t> text, uint16_t fonts) {
    for (size_t at = 0; at < text.size();) {
        if (!IsControlCode(text[at])) {
            ++at;
            continue;
        }
        const size_t length = SequenceLength(text, at);
        // The first unclosed code ends validation, and codes after it go unchecked.
        if (length == 0) return kCodeUnclosed;
        if (text[at] == kCodeCharFormat) {
            CharFormat format;
            if (!ValidateCharFormatPayload(&text[at + 1], fonts, format))
                return kCodeBadPayload;
        } else if (text[at] == kCodeShadow) {
            // The shadow payload is read from the kStoredSize bytes that follow the code byte.
            winplat::ByteReader payload(text.subspan(at + 1, Shadow::kStoredSize));
            if (!Shadow::Read(payload).IsValid()) return kCodeBadPayload;
        }
        at += length;
    }
    return kCodesSound;
}

void ScaleControlCodes(std::span<uint8_t> text, int zoom) {
    ForEachSequence(text, [&](size_t at, size_t length) {
        // The payload lies between the opening code byte and its closing byte, hence length - 2.
        winplat::ByteReader payload(text.subspan(at + 1, length - 2));
        if (text[at] == kCodeCharFormat) {
            CharFormat format = CharFormat::Read(payload);
            format.ScaleSize(zoom);
            format.Write(&text[at + 1]);
        } else if (text[at] == kCodeShadow) {
            Shadow shadow = Shadow::Read(payload);
            shadow.Scale(zoom);
            shadow.Write(&text[at + 1]);
        }
    });
}

size_t StripControlCodes(std::span<uint8_t> text, bool alsoTabs) {
    size_t kept = 0;
    for (size_t at = 0; at < text.size();) {
        const uint8_t byte = text[at];
        if (byte == '\n' || (alsoTabs && byte == '\t')) {
            ++at;
        } else if (IsControlCode(byte)) {
            const size_t length = SequenceLength(text, at);
            // For a damaged code, only its first byte is dropped; scanning resumes with the next
            // byte.
            at += length == 0 ? 1 : length;
        } else {
            // kept never passes at, so the in-place copy overwrites only bytes that have already
            // been read.
            text[kept++] = text[at++];
        }
    }
    return kept;
}

}  // namespace lect32
