/*
 * Supplies the caption buttons' monochrome glyphs for a given button size. UseForButton chooses a
 * size set from the button's inside (its size less 4) with PickNearestSize and kSetLimits, and
 * keeps the current bitmaps when that set is already loaded. Otherwise it loads the four bitmaps
 * of the set from the program's resources and draws any that are missing. Release empties the
 * bitmaps and the set, so the next UseForButton loads again.
 */
#include "shell/caption_glyphs.h"

#include <algorithm>

#include "winplat/module.h"

namespace lect32 {
namespace {

constexpr char kProgramModule[] = "lect32.exe";

void Bar(HDC dc, int left, int top, int right, int bottom) {
    const RECT rect{left, top, right, bottom};
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// A window outline with a thick top edge.
void WindowShape(HDC dc, int left, int top, int right, int bottom, int thick) {
    Bar(dc, left, top, right, top + thick);
    Bar(dc, left, top, left + 1, bottom);
    Bar(dc, right - 1, top, right, bottom);
    Bar(dc, left, bottom - 1, right, bottom);
}

void Cross(HDC dc, int size) {
    const int last = size - 1;
    for (int i = 0; i < size; ++i) {
        // Each row i paints two pixels from column i, clipped at the edge, plus their mirror. For
        // size 7, row 0 fills columns 0–1 and 5–6, and row 6 fills column 6 and column 0, which
        // makes the two diagonals.
        const int right = std::min(i + 2, size);
        Bar(dc, i, i, right, i + 1);
        Bar(dc, last - right + 1, i, last - i + 1, i + 1);
    }
}

void DrawShape(HDC dc, CaptionGlyph glyph, int size) {
    // For every size in kGlyphSizes this gives 2, because 19 / 7 is 2.
    const int thick = std::max(2, size / 7);
    switch (glyph) {
        case CaptionGlyph::Minimise: Bar(dc, 1, size - 1 - thick, size - 1, size - 1); return;
        case CaptionGlyph::Maximise: WindowShape(dc, 0, 0, size, size, thick); return;
        case CaptionGlyph::Restore: {
            // For size 14, part is 10. The back window spans x 4–14 and y 0–10, and the front
            // spans x 0–10 and y 4–14. The front is filled white before its outline is drawn, so
            // the back's lines under it are hidden.
            const int part = size * 2 / 3 + 1;
            WindowShape(dc, size - part, 0, size, part, thick);
            const RECT front{0, size - part, part, size};
            FillRect(dc, &front, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            WindowShape(dc, 0, size - part, part, size, thick);
            return;
        }
        case CaptionGlyph::Close: Cross(dc, size); return;
    }
}

}  // namespace

winplat::OwnedBitmap DrawCaptionGlyph(CaptionGlyph glyph, int size) {
    // One plane at one bit per pixel makes the bitmap monochrome. WHITENESS below sets every pixel
    // to 1 and the shapes paint 0, the same convention as the resource bitmaps.
    winplat::OwnedBitmap bitmap(CreateBitmap(size, size, 1, 1, nullptr));
    winplat::MemoryDc dc(CreateCompatibleDC(nullptr));
    // If either creation fails, the result is an empty owner, which UseForButton stores as that
    // glyph.
    if (!bitmap || !dc) return {};
    winplat::Selection selected(dc.get(), bitmap.get());
    PatBlt(dc.get(), 0, 0, size, size, WHITENESS);
    DrawShape(dc.get(), glyph, size);
    return bitmap;
}

void CaptionGlyphs::UseForButton(int buttonSize) {
    const int inside = buttonSize - 4;
    const auto set = static_cast<uint8_t>(PickNearestSize(inside, inside, kSetLimits));
    if (set == set_) return;
    Release();
    const HINSTANCE program = GetModuleHandleA(kProgramModule);
    for (int kind = 0; kind < 4; ++kind) {
        // For example, set 2 with kind 3 (Close) gives 5010 + 10 + 3 = 5023.
        const int id = kFirstBitmap + 5 * set + kind;
        winplat::OwnedBitmap loaded(program ? LoadBitmapA(program, MAKEINTRESOURCEA(id)) : nullptr);
        bitmaps_[static_cast<size_t>(kind)] =
            loaded ? std::move(loaded) : DrawCaptionGlyph(static_cast<CaptionGlyph>(kind), kGlyphSizes[set]);
    }
    set_ = set;
}

void CaptionGlyphs::Release() {
    for (winplat::OwnedBitmap& bitmap : bitmaps_) bitmap.reset();
    // kNoSet never equals a chosen set, so the next UseForButton reloads.
    set_ = kNoSet;
}

}  // namespace lect32
