#include "gdi/vector_paint.h"

#include "gdi/vector_device.h"

namespace winplat::gdi {

bool fillAsVector(DeviceContextObject& dc, const Surface& surface, const ClipArea& clip, const DeviceRect& rect,
                  const BrushPaint& brush, uint8_t ropIndex) {
    VectorDevice* device = vectorDeviceOf(dc);
    if (!device) return false;
    // A hatch or pattern, or an operation that reads the page, stays pixels.
    const std::optional<uint32_t> value = uniformResult(ropIndex, brush.solidValue());
    if (!value) return false;
    if (!rect.empty() && !clip.empty()) device->fill(clip, rect, colorOfValue(surface, *value));
    return !device->drawsPixelsToo();
}

bool lineAsVector(DeviceContextObject& dc, const Surface& surface, const ClipArea& clip, int64_t x0, int64_t y0,
                  int64_t x1, int64_t y1, const PenPaint& pen) {
    VectorDevice* device = vectorDeviceOf(dc);
    if (!device || !pen.visible || pen.dashes) return false;
    const std::optional<uint32_t> value = uniformResult(pen.rop, pen.value);
    if (!value) return false;
    if (!clip.empty() && (x0 != x1 || y0 != y1)) {
        device->line(clip, x0, y0, x1, y1, pen.width, colorOfValue(surface, *value));
    }
    return !device->drawsPixelsToo();
}

}  // namespace winplat::gdi
