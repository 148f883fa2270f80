/*
 * Builds and draws a paragraph's list marker. Build picks the font and text: a bullet from the
 * marker font cache, or the item number from ListNumberText in the paragraph's text font. It then
 * measures that text with the font selected. Draw later selects the same font again and writes the
 * text in the marker's colour, looked up in a colour table. Build must run before Draw, and both
 * stop early when no font was obtained.
 */
#include "text/marker_label.h"

#include <algorithm>

#include "text/colour_table.h"
#include "text/text_parts.h"
#include "winplat/base.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

constexpr uint8_t kBullet = 1;
constexpr uint8_t kLettersUpper = 1;
constexpr uint8_t kLettersLower = 2;
constexpr int kLetters = 26;
// The list-marker bytes after the kind: the numbering style, then the bullet or suffix character.
constexpr size_t kNumberingByte = 0;
constexpr size_t kCharacterByte = 1;

}  // namespace

std::string ListNumberText(uint8_t style, uint32_t number) {
    // Any style other than 1 or 2 prints decimal digits, so an unknown style falls back to a plain
    // number.
    if (style != kLettersUpper && style != kLettersLower) return std::to_string(number);
    const char base = style == kLettersUpper ? 'A' : 'a';
    std::string letters;
    // There is no zero digit. Each step takes (n-1) mod 26 as a letter and (n-1)/26 as the rest.
    // For 28 with 'A': 27 mod 26 gives B, then 27/26 is 1, which gives A, and reversing gives
    // "AB". A number of 0 gives an empty string.
    for (uint32_t n = number; n > 0; n = (n - 1) / kLetters)
        letters.push_back(static_cast<char>(base + (n - 1) % kLetters));
    std::reverse(letters.begin(), letters.end());
    return letters;
}

void MarkerLabel::Build(HDC device, const TextFormat& format, uint32_t number, TextParts& text) {
    const ListMarker& marker = format.marker;
    colour_ = marker.colour;
    if (marker.kind == kBullet) {
        // Three quarters of the paragraph's character size, floored at kSmallestBullet: a size of
        // 12 gives 9, while a size of 8 gives 6, which is raised to 8.
        const int16_t size = static_cast<int16_t>(std::max<int>(MulDiv(format.chars.size, 3, 4), kSmallestBullet));
        font_ = text.markerFonts.GetFont(device, CharFormat{0, size, 3, 0});
        // A bullet has no number text, so only the character byte appended below makes it visible.
        text_.clear();
    } else {
        font_ = text.textFonts.GetFont(device, format.chars);
        text_ = ListNumberText(marker.bytes[kNumberingByte], number);
    }
    // The bullet itself, or the character after a number; 0 is none.
    if (marker.bytes[kCharacterByte] != 0) text_.push_back(static_cast<char>(marker.bytes[kCharacterByte]));
    // With no font from the cache, the measures keep their earlier values and Draw will paint
    // nothing.
    if (!font_) return;
    // Extent and metrics must be taken with the marker's own font selected; the Selection puts the
    // previous font back when the scope ends.
    const winplat::Selection fontIn(device, font_->get());
    SIZE extent{};
    GetTextExtentPoint32A(device, text_.data(), static_cast<int>(text_.size()), &extent);
    TEXTMETRICA metrics{};
    GetTextMetricsA(device, &metrics);
    width_ = extent.cx;
    ascent_ = metrics.tmAscent;
    descent_ = metrics.tmDescent;
    height_ = metrics.tmHeight;
    averageWidth_ = metrics.tmAveCharWidth;
}

void MarkerLabel::Draw(HDC device, int x, int y, const ColourTable& colours) const {
    if (!font_) return;
    const winplat::Selection fontIn(device, font_->get());
    SetTextColor(device, colours.GetColour(colour_));
    // Transparent mode keeps the marker from painting a box over the paragraph's background; the
    // caller's mode is restored after the text is out.
    const int mode = SetBkMode(device, TRANSPARENT);
    TextOutA(device, x, y, text_.data(), static_cast<int>(text_.size()));
    SetBkMode(device, mode);
}

}  // namespace lect32
