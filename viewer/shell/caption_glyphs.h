// The glyphs of the caption buttons: four size sets of monochrome bitmaps (glyph pixels 0, the
// rest 1) in the program's resources, 5010 + 5 x set + kind. When the resources lack a set, the
// glyphs are drawn here at that size, so the buttons always show what they do.
#ifndef LECT32_SHELL_CAPTION_GLYPHS_H
#define LECT32_SHELL_CAPTION_GLYPHS_H

#include <array>
#include <cstdint>
#include <span>

#include "shell/draw_routines.h"
#include "winplat/owners.h"

namespace lect32 {

enum class CaptionGlyph : uint8_t { Minimise = 0, Maximise = 1, Restore = 2, Close = 3 };

class CaptionGlyphs {
public:
    static constexpr uint8_t kNoSet = 255;
    static constexpr std::array<int, 4> kSetLimits = {7, 10, 15, 21};
    static constexpr std::array<int, 4> kGlyphSizes = {7, 10, 14, 19};
    static constexpr int kFirstBitmap = 5010;

    // Loads the set whose limit suits a button of that size (its inside: the size less 4) unless
    // it is loaded already.
    void UseForButton(int buttonSize);
    HBITMAP Get(CaptionGlyph glyph) const { return bitmaps_[static_cast<size_t>(glyph)].get(); }
    uint8_t LoadedSet() const { return set_; }
    void Release();

private:
    std::array<winplat::OwnedBitmap, 4> bitmaps_;
    uint8_t set_ = kNoSet;
};

// A glyph drawn at size x size pixels (for a set the resources do not hold).
winplat::OwnedBitmap DrawCaptionGlyph(CaptionGlyph glyph, int size);

}  // namespace lect32

#endif
