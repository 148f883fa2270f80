/*
 * Provides the shared drawing helpers behind a DC. It finds the surface a DC draws on, and
 * converts colours between COLORREF, RGBQUAD and the values a surface stores. BrushPaint::resolve
 * turns a brush into stored values once per call, and BrushPaint::row then expands it for any
 * device row, aligned to the DC origin. fillArea applies a source-less raster operation to a
 * rectangle, filling rows directly when every pixel comes out the same and otherwise going row by
 * row through fillAreaEachRow. screenBitmap lazily creates the one framebuffer bitmap handle.
 */
#include "gdi/paint.h"
#include "gdi/vector_device.h"

#include <algorithm>

#include "gdi/raster.h"
#include "gdi/screen_surface.h"

namespace winplat::gdi {

// Bounds are inclusive (±2^27 itself passes), and an empty list passes.
bool coordinatesFit(std::initializer_list<int64_t> values) {
    return std::all_of(values.begin(), values.end(),
                       [](int64_t v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; });
}

Surface* pixelsOf(const DeviceContextObject& dc) {
    // A metafile DC never yields pixels, even with a bitmap handle set; a handle that finds no
    // bitmap also gives null.
    if (dc.kind == DcKind::Metafile) return nullptr;
    auto bitmap = findBitmap(dc.bitmap);
    return bitmap ? bitmap->surface.get() : nullptr;
}

Surface* drawingSurface(const DeviceContextObject& dc) {
    Surface* surface = pixelsOf(dc);
    // The vector device is told only when there are pixels to draw on, so a metafile DC never
    // triggers it.
    if (surface) beforePixels(vectorDeviceOf(dc), *surface);
    return surface;
}

RGBQUAD colorOf(const DeviceContextObject& dc, COLORREF color) {
    // Only a high byte of exactly 1 selects a palette entry, using the low 16 bits as the index:
    // 0x01000003 reads entry 3. Any other high byte falls through to plain RGB.
    if ((color >> 24) == 1) {
        // PALETTEINDEX: the entry of the selected logical palette (black past its end).
        const uint32_t index = color & 0xFFFF;
        auto palette = findPalette(dc.state.palette);
        // A missing palette or an index past its end gives black rather than failing.
        if (!palette || index >= palette->entries.size()) return RGBQUAD{0, 0, 0, 0};
        const PALETTEENTRY& entry = palette->entries[index];
        return RGBQUAD{entry.peBlue, entry.peGreen, entry.peRed, 0};
    }
    return RGBQUAD{GetBValue(color), GetGValue(color), GetRValue(color), 0};
}

uint32_t valueOf(const Surface& surface, const RGBQUAD& color) {
    // Builds a ColourMatcher on every call; callers that convert many colours build one
    // themselves, as the pattern path in resolve does.
    if (surface.bitsPerPixel() <= 8)
        return ColourMatcher(surface.colors()).nearest(color.rgbRed, color.rgbGreen, color.rgbBlue);
    return encodeDirect(surface.format(), color);
}

RGBQUAD colorOfValue(const Surface& surface, uint32_t value) {
    if (surface.bitsPerPixel() <= 8) {
        // A value beyond the colour table reads as black.
        if (value >= surface.colors().size()) return RGBQUAD{0, 0, 0, 0};
        RGBQUAD color = surface.colors()[value];
        // The table's reserved byte is cleared so the result matches what colorOf and decodeDirect
        // return.
        color.rgbReserved = 0;
        return color;
    }
    return decodeDirect(surface.format(), value);
}

// Column x is bit 7 - x, i.e. 0x80 >> x. HS_BDIAGONAL sets 0x01 in row 0 and 0x80 in row 7;
// HS_CROSS gives 0xFF in row 0 and 0x80 in the other rows.
void hatchPattern(int style, uint8_t rows[8]) {
    // Lines through device row 0 and column 0 and diagonals through (0, 0) and (7, 0), so a
    // hatch tiles seamlessly and adjacent fills line up.
    for (int y = 0; y < 8; ++y) {
        uint8_t bits = 0;
        for (int x = 0; x < 8; ++x) {
            const bool horizontal = y == 0;
            const bool vertical = x == 0;
            const bool forward = x == y;       // "\" from the top left
            const bool backward = x + y == 7;  // "/" from the bottom left
            bool on = false;
            switch (style) {
                case HS_HORIZONTAL:
                    on = horizontal;
                    break;
                case HS_VERTICAL:
                    on = vertical;
                    break;
                case HS_FDIAGONAL:
                    on = forward;
                    break;
                case HS_BDIAGONAL:
                    on = backward;
                    break;
                case HS_CROSS:
                    on = horizontal || vertical;
                    break;
                case HS_DIAGCROSS:
                    on = forward || backward;
                    break;
                default:
                    break;
            }
            if (on) bits = static_cast<uint8_t>(bits | (0x80u >> x));
        }
        rows[y] = bits;
    }
}

BrushPaint BrushPaint::solid(uint32_t value) {
    BrushPaint paint;
    paint.kind_ = Kind::Solid;
    paint.foreground_ = value;
    return paint;
}

BrushPaint BrushPaint::resolve(const BrushObject* brush, const DeviceContextObject& dc,
                               const Surface& target) {
    BrushPaint paint;
    // No brush leaves Kind::None, which paints nothing.
    if (!brush) return paint;
    paint.origin_ = dc.origin;
    switch (brush->kind) {
        case BrushObject::Kind::Null:
            return paint;
        case BrushObject::Kind::Solid:
            // Solid paint is built fresh without the origin, which it never reads.
            return solid(valueOf(target, colorOf(dc, brush->color)));
        case BrushObject::Kind::Hatch:
            paint.kind_ = Kind::Hatch;
            paint.foreground_ = valueOf(target, colorOf(dc, brush->color));
            // The gaps between hatch lines take the DC background colour; under TRANSPARENT mode
            // row() marks them to be kept instead.
            paint.background_ = valueOf(target, colorOf(dc, dc.state.backgroundColor));
            paint.transparentGaps_ = dc.state.backgroundMode == TRANSPARENT;
            hatchPattern(brush->hatch, paint.hatchRows_);
            return paint;
        case BrushObject::Kind::Pattern: {
            const Surface& pattern = *brush->pattern;
            paint.kind_ = Kind::Pattern;
            paint.patternWidth_ = pattern.width();
            paint.patternHeight_ = pattern.height();
            paint.pattern_.resize(static_cast<size_t>(pattern.width()) *
                                  static_cast<size_t>(pattern.height()));
            // A monochrome pattern takes the DC's colours as a monochrome source bitmap would:
            // 0 the text colour, 1 the background colour.
            const bool monochrome = pattern.bitsPerPixel() == 1;
            const uint32_t zero = valueOf(target, colorOf(dc, dc.state.textColor));
            const uint32_t one = valueOf(target, colorOf(dc, dc.state.backgroundColor));
            // One matcher serves the whole pattern, instead of one per pixel as valueOf would
            // build.
            std::optional<ColourMatcher> matcher;
            if (target.bitsPerPixel() <= 8) matcher.emplace(target.colors());
            size_t i = 0;
            for (int y = 0; y < pattern.height(); ++y) {
                for (int x = 0; x < pattern.width(); ++x, ++i) {
                    if (monochrome) {
                        // Any nonzero bit takes the background colour and zero takes the text
                        // colour.
                        paint.pattern_[i] = pattern.value(x, y) ? one : zero;
                        continue;
                    }
                    const RGBQUAD c = pattern.pixel(x, y);
                    paint.pattern_[i] = matcher ? matcher->find(c.rgbRed, c.rgbGreen, c.rgbBlue)
                                                : encodeDirect(target.format(), c);
                }
            }
            return paint;
        }
    }
    return paint;
}

void BrushPaint::row(int x, int y, int count, uint32_t* values, uint8_t* keep) const {
    switch (kind_) {
        case Kind::None:
            // Writes nothing; callers check empty() first.
            return;
        case Kind::Solid:
            std::fill_n(values, count, foreground_);
            return;
        case Kind::Hatch: {
            // The & 7 wraps negative offsets too: y - origin.y = -3 selects row 5.
            const uint8_t bits = hatchRows_[(y - origin_.y) & 7];
            for (int i = 0; i < count; ++i) {
                // For an offset of 2 from the origin the pixel is bit 5 of the row.
                const bool on = (bits >> (7 - ((x - origin_.x + i) & 7))) & 1;
                values[i] = on ? foreground_ : background_;
                if (keep) keep[i] = !on && transparentGaps_;
            }
            return;
        }
        case Kind::Pattern: {
            const int ly = y - origin_.y;
            const int lx = x - origin_.x;
            // The double modulo keeps negative offsets in range: ly = -1 with a height of 8 gives
            // row 7.
            const int py = ((ly % patternHeight_) + patternHeight_) % patternHeight_;
            const uint32_t* line =
                pattern_.data() + static_cast<size_t>(py) * static_cast<size_t>(patternWidth_);
            int px = ((lx % patternWidth_) + patternWidth_) % patternWidth_;
            for (int i = 0; i < count; ++i) {
                values[i] = line[px];
                // Stepping and wrapping px avoids a modulo for every pixel.
                if (++px == patternWidth_) px = 0;
            }
            return;
        }
    }
}

std::optional<uint32_t> uniformResult(uint8_t ropIndex, std::optional<uint32_t> pattern) {
    // Anything that reads the destination or a source cannot collapse to one value.
    if (ropUsesDestination(ropIndex) || ropUsesSource(ropIndex)) return std::nullopt;
    const bool usesPattern = ropUsesPattern(ropIndex);
    // The operation needs a pattern but the brush isn't solid, so the per-row path must produce
    // it.
    if (usesPattern && !pattern) return std::nullopt;
    const uint32_t p = usesPattern ? *pattern : 0;
    uint32_t d = 0;
    // A one-pixel run of the operation gives the constant; d's starting 0 is never read, since the
    // destination isn't used.
    applyRop(ropIndex, &p, nullptr, &d, 1);
    return d;
}

void fillArea(Surface& surface, const DeviceRect& area, const BrushPaint& paint, uint8_t ropIndex) {
    if (area.empty()) return;
    // A pattern operation with no brush leaves the area untouched.
    if (ropUsesPattern(ropIndex) && paint.empty()) return;
    const std::optional<uint32_t> value = uniformResult(ropIndex, paint.solidValue());
    if (!value) return fillAreaEachRow(surface, area, paint, ropIndex);
    const ValueFill fill(surface.bitsPerPixel(), *value);
    const auto stride = static_cast<ptrdiff_t>(surface.stride());
    // Starts at the top row of the area and steps by a negative stride on bottom-up surfaces.
    fill.rows(surface.row(area.top), surface.topDown() ? stride : -stride, area.bottom - area.top, area.left,
              area.right - area.left);
}

void fillAreaEachRow(Surface& surface, const DeviceRect& area, const BrushPaint& paint, uint8_t ropIndex) {
    if (area.empty()) return;
    const bool usesPattern = ropUsesPattern(ropIndex);
    if (usesPattern && paint.empty()) return;
    const int width = area.right - area.left;
    // The pattern buffer is sized only when the operation reads it.
    std::vector<uint32_t> pattern(usesPattern ? static_cast<size_t>(width) : 0);
    std::vector<uint32_t> dest(static_cast<size_t>(width));
    std::vector<uint32_t> before;
    std::vector<uint8_t> keep;
    const bool gaps = usesPattern && paint.leavesGaps();
    if (gaps) {
        keep.resize(static_cast<size_t>(width));
        before.resize(static_cast<size_t>(width));
    }
    const int bpp = surface.bitsPerPixel();
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* row = surface.row(y);
        if (usesPattern) paint.row(area.left, y, width, pattern.data(), gaps ? keep.data() : nullptr);
        // The destination is read when the operation uses it, or when transparent gaps need the
        // old values restored.
        if (ropUsesDestination(ropIndex) || gaps) readValues(row, bpp, area.left, width, dest.data());
        if (gaps) before = dest;
        // No source pointer is passed, since fills have no source bitmap.
        applyRop(ropIndex, usesPattern ? pattern.data() : nullptr, nullptr, dest.data(), dest.size());
        if (gaps) {
            for (int i = 0; i < width; ++i) {
                // Kept pixels get their pre-operation value back, so transparent hatch gaps stay
                // as they were.
                if (keep[static_cast<size_t>(i)])
                    dest[static_cast<size_t>(i)] = before[static_cast<size_t>(i)];
            }
        }
        writeValues(row, bpp, area.left, width, dest.data());
    }
}

void fillClipped(Surface& surface, const ClipArea& clip, const DeviceRect& rect, const BrushPaint& paint,
                 uint8_t ropIndex) {
    // Each rectangle of the clip inside 'rect' is filled on its own, so fillArea never sees
    // clipped-out pixels.
    clip.forEach(rect, [&](const DeviceRect& piece) { fillArea(surface, piece, paint, ropIndex); });
}

uint32_t screenBitmap() {
    // A function-local static is initialised once, even with concurrent callers; a failed creation
    // caches handle 0 and is never retried.
    static const uint32_t handle = [] {
        auto bitmap = std::make_shared<BitmapObject>();
        const ScreenExtent screen = screenExtent();
        bitmap->surface = Surface::create(screen.width, screen.height, 32, true);
        if (!bitmap->surface) return uint32_t{0};
        bitmap->dibSection = true;
        bitmap->deviceSurface = true;
        bitmap->stock = true;
        return handleTable().add(HandleType::Bitmap, std::move(bitmap));
    }();
    return handle;
}

}  // namespace winplat::gdi
