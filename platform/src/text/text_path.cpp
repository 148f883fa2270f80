// BeginPath, EndPath, AbortPath and FillPath for text (text_path.h); text output takes its runs
// into the open path (text_out.cpp).
#include "text/text_path.h"

#include "base/call_refusal.h"
#include "gdi/clip_area.h"
#include "gdi/objects.h"
#include "gdi/paint.h"
#include "gdi/raster.h"
#include "text/face.h"
#include "text/face_source.h"
#include "text/ink_painter.h"
#include "winplat/text_path.h"

namespace winplat::text {

using namespace gdi;

// Only a path whose bracket is still open takes text output; once EndPath clears 'open' this gives
// null, so text draws normally again while the ended runs wait for FillPath.
TextPath* openPath(DeviceContextObject& dc) { return dc.path && dc.path->open ? dc.path.get() : nullptr; }

namespace {

// Each character is used as a byte index into the face's glyph ink, painted at its own pen x on
// the run's shared baseline.
void paintRun(Surface& surface, const ClipArea& area, const PathRun& run, uint32_t value) {
    const Face& face = fontFace(*run.font);
    InkPainter painter(surface, area, value);
    for (size_t i = 0; i < run.text.size(); ++i)
        painter.paint(run.penX[i], run.baseline, face.glyphInk(static_cast<uint8_t>(run.text[i])));
}

// One run filled: its outlines offered to the DC's vector device, its pixels drawn when the device
// has none, cannot take them or wants the pixels too.
void fillRun(DeviceContextObject& dc, Surface& surface, const ClipArea& area, const PathRun& run, uint32_t value) {
    VectorDevice* device = vectorDeviceOf(dc);
    bool taken = false;
    // Outlines are offered only when the run has them; the lambda holds a copy of the run so the
    // device can paint the pixels itself later.
    if (device && run.outlines) {
        VectorGlyphs shapes = *run.outlines;
        shapes.color = colorOfValue(surface, value);
        taken = device->outlines(area, std::move(shapes),
                                 [area, run, value](Surface& pixels) { paintRun(pixels, area, run, value); });
    }
    if (!taken) beforePixels(device, surface);
    if (!taken || device->drawsPixelsToo()) paintRun(surface, area, run, value);
    for (const DeviceRect& line : run.lines) {
        // Underline and strike-out follow the glyphs: they go to the device as fills only when it
        // took the outlines, and are drawn as pixels otherwise.
        if (device && taken) {
            device->fill(area, line, colorOfValue(surface, value), [area, line, value](Surface& pixels) {
                fillClipped(pixels, area, line, BrushPaint::solid(value), ropIndex(PATCOPY));
            });
        }
        if (!taken || device->drawsPixelsToo()) fillClipped(surface, area, line, BrushPaint::solid(value), ropIndex(PATCOPY));
    }
}

}  // namespace

}  // namespace winplat::text

using namespace winplat;
using namespace winplat::gdi;

BOOL BeginPath(HDC dc) {
    return onDc(dc, BOOL{FALSE}, [](DeviceContextObject& context) {
        // Any earlier path, open or ended, is replaced and its runs are dropped.
        context.path = std::make_shared<text::TextPath>();
        return BOOL{TRUE};
    });
}

BOOL EndPath(HDC dc) {
    constexpr CallRefuser refuse("winplat: EndPath");
    return onDc(dc, BOOL{FALSE}, [&](DeviceContextObject& context) {
        if (!text::openPath(context)) return refuse(BOOL{FALSE}, "no path is open");
        context.path->open = false;
        return BOOL{TRUE};
    });
}

BOOL AbortPath(HDC dc) {
    return onDc(dc, BOOL{FALSE}, [](DeviceContextObject& context) {
        // Succeeds even when no path exists.
        context.path.reset();
        return BOOL{TRUE};
    });
}

BOOL FillPath(HDC dc) {
    constexpr CallRefuser refuse("winplat: FillPath");
    return onDc(dc, BOOL{FALSE}, [&](DeviceContextObject& context) {
        if (!context.path || context.path->open) return refuse(BOOL{FALSE}, "no ended path");
        // The path is moved out of the DC first, so it is used up even if the brush is refused or
        // there is no surface; a second FillPath is refused.
        const std::shared_ptr<text::TextPath> path = std::move(context.path);
        const auto brush = findBrush(context.state.brush);
        if (!brush || brush->kind != BrushObject::Kind::Solid)
            return refuse.unsupported(BOOL{FALSE}, "a path filled with a brush other than a solid one");
        Surface* surface = pixelsOf(context);
        if (!surface) return BOOL{TRUE};
        const ClipArea area = effectiveClip(context);
        // The brush colour is converted once to the surface's pixel value, and every run is filled
        // with it.
        const uint32_t value = valueOf(*surface, colorOf(context, brush->color));
        for (const text::PathRun& run : path->runs) text::fillRun(context, *surface, area, run, value);
        return BOOL{TRUE};
    });
}
