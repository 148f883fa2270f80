// The drawing calls' way to a DC's vector device: a fill or a line that comes out one colour
// whatever is under it goes to the device as a shape. Each returns true when the pixels need not
// be drawn as well.
#ifndef WINPLAT_SRC_GDI_VECTOR_PAINT_H
#define WINPLAT_SRC_GDI_VECTOR_PAINT_H

#include <cstdint>

#include "gdi/clip_area.h"
#include "gdi/device_rect.h"
#include "gdi/objects.h"
#include "gdi/paint.h"
#include "gdi/pen_lines.h"

namespace winplat::gdi {

// A fill of 'rect' (device coordinates) with the brush through the raster operation.
bool fillAsVector(DeviceContextObject& dc, Surface& surface, const ClipArea& clip, const DeviceRect& rect,
                  const BrushPaint& brush, uint8_t ropIndex);
// A solid pen's line between device points, its end point left out as the pixels leave it out.
bool lineAsVector(DeviceContextObject& dc, Surface& surface, const ClipArea& clip, int64_t x0, int64_t y0,
                  int64_t x1, int64_t y1, const PenPaint& pen);

}  // namespace winplat::gdi

#endif
