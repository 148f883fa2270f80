// Drawing kept as shapes and text rather than pixels: a DC whose attachment offers a vector device
// (the "PDF" printer's page) hands it the calls it can take whole, in device coordinates with the
// DC's clip. Each comes with a way to draw its pixels: the first call that only pixels can draw
// (a hatch, an operation that reads the page, a copy from the page itself) first has the device draw into the pixels
// what it took so far, so the pixels show every call in order, and from then on the page is drawn
// as pixels too.
#ifndef WINPLAT_SRC_GDI_VECTOR_DEVICE_H
#define WINPLAT_SRC_GDI_VECTOR_DEVICE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gdi/clip_area.h"
#include "gdi/device_rect.h"
#include "gdi/objects.h"
#include "gdi/surface.h"

namespace winplat::gdi {

// A run of glyphs of one outline font file, each placed on the baseline at its pen position.
struct VectorGlyphs {
    std::string fontPath;  // UTF-8, on disk
    long faceIndex = 0;
    int em = 0;  // the em in device pixels
    bool syntheticBold = false;
    bool syntheticItalic = false;
    std::vector<uint32_t> glyphs;
    std::vector<int64_t> penX;  // one for each glyph
    int64_t baseline = 0;
    std::string text;  // cp1250, one byte for each glyph: what a reader of the page copies
    RGBQUAD color{};
};

// A picture copied onto the page: its pixels as the page shows them inside 'rect' (device
// coordinates), rows of blue, green, red from the top, rect's width by its height.
struct VectorPicture {
    DeviceRect rect;
    std::vector<uint8_t> bgr;
};

// Draws one call's pixels on the DC's surface.
using PixelDrawing = std::function<void(Surface&)>;

class VectorDevice {
  public:
    virtual ~VectorDevice() = default;
    // True while the DC's pixels must be drawn as well: someone looks at them, or a call that
    // only pixels draw came.
    virtual bool drawsPixelsToo() const = 0;
    // A call is about to draw pixels alone: what the device took so far goes into them first.
    virtual void beforePixels(Surface& surface) = 0;
    virtual void fill(const ClipArea& clip, const DeviceRect& rect, RGBQUAD color, PixelDrawing pixels) = 0;
    // A line of 'width' pixels between pixel centres; a one-pixel line leaves its end point out.
    virtual void line(const ClipArea& clip, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width, RGBQUAD color,
                      PixelDrawing pixels) = 0;
    // A picture of its own, drawn through the clip.
    virtual void picture(const ClipArea& clip, VectorPicture picture, PixelDrawing pixels) = 0;
    // False when the font cannot be drawn as outlines: the caller draws the pixels then.
    virtual bool glyphs(const ClipArea& clip, VectorGlyphs run, PixelDrawing pixels) = 0;
    // The outlines of a run's glyphs filled in its colour: shapes, not text. False when the font
    // cannot be drawn as outlines: the caller draws the pixels then.
    virtual bool outlines(const ClipArea& clip, VectorGlyphs run, PixelDrawing pixels) = 0;
};

// The DC's vector device; null for a DC that has none.
inline VectorDevice* vectorDeviceOf(const DeviceContextObject& dc) {
    return dc.attachment ? dc.attachment->vectorDevice() : nullptr;
}

// Before pixels are drawn on a DC without its vector device: lets the device put what it holds
// into them first.
inline void beforePixels(VectorDevice* device, Surface& surface) {
    if (device && !device->drawsPixelsToo()) device->beforePixels(surface);
}

}  // namespace winplat::gdi

#endif
