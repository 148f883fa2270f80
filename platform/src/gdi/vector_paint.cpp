/*
 * Decides whether a fill or a line can go to the DC's vector device as one shape. The brush or pen
 * is combined with its raster operation into one uniform value; when there is none, the device
 * first puts what it holds into the pixels and false tells the caller to draw pixels. Otherwise
 * the device gets the shape, its colour and a closure that draws the same pixels. True comes back
 * only while the device does not need pixels as well.
 */
#include "gdi/vector_paint.h"

#include "gdi/vector_device.h"

namespace winplat::gdi {

bool fillAsVector(DeviceContextObject& dc, Surface& surface, const ClipArea& clip, const DeviceRect& rect,
                  const BrushPaint& brush, uint8_t rop) {
    VectorDevice* device = vectorDeviceOf(dc);
    if (!device) return false;
    // A hatch or pattern, or an operation that reads the page, stays pixels.
    const std::optional<uint32_t> value = uniformResult(rop, brush.solidValue());
    if (!value) {
        beforePixels(device, surface);
        return false;
    }
    // Nothing visible to draw, but the answer still says whether the caller must draw pixels.
    if (rect.empty() || clip.empty()) return !device->drawsPixelsToo();
    device->fill(clip, rect, colorOfValue(surface, *value), [clip, rect, value = *value](Surface& pixels) {
        fillClipped(pixels, clip, rect, BrushPaint::solid(value), 0xF0);  // PATCOPY
    });
    return !device->drawsPixelsToo();
}

bool lineAsVector(DeviceContextObject& dc, Surface& surface, const ClipArea& clip, int64_t x0, int64_t y0,
                  int64_t x1, int64_t y1, const PenPaint& pen) {
    VectorDevice* device = vectorDeviceOf(dc);
    if (!device || !pen.visible) return false;
    // A dashed pen never counts as uniform, so its line always stays pixels.
    const std::optional<uint32_t> value = pen.dashes ? std::nullopt : uniformResult(pen.rop, pen.value);
    if (!value) {
        beforePixels(device, surface);
        return false;
    }
    // A zero-length line draws nothing, because a one-pixel line leaves out its end point.
    if (clip.empty() || (x0 == x1 && y0 == y1)) return !device->drawsPixelsToo();
    device->line(clip, x0, y0, x1, y1, pen.width, colorOfValue(surface, *value),
                 [clip, x0, y0, x1, y1, pen](Surface& pixels) {
                     if (pen.width == 1) {
                         // The step counter starts fresh, which is enough because only undashed
                         // pens reach this closure.
                         uint32_t step = 0;
                         cosmeticLine(pixels, clip, x0, y0, x1, y1, pen, step);
                     } else {
                         wideSegments(pixels, clip,
                                      {Segment{static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1),
                                               static_cast<double>(y1)}},
                                      pen);
                     }
                 });
    return !device->drawsPixelsToo();
}

}  // namespace winplat::gdi
