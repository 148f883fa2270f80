/*
 * Zoom and pan as arithmetic on a view transform, plus two walks over an entity list. Each view
 * function copies the transform it is given and changes only its scale and origin, so the caller
 * decides whether to apply the result. CheckZoomLimits reads only the current scale and the
 * factor, and leaves the zoom itself to ZoomedByFactor. ExtentsView sizes a view around a box such
 * as the one ComputeDrawingExtents returns. ComputeDrawingExtents draws with screen output off and
 * extents collection on.
 */
#include "display/view_zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "display/entity_painter.h"

namespace linework {

namespace {
// Below this a side of the extents counts as no size at all.
constexpr double kNoSize = 1e-19;
constexpr double kMargin = 1.05;
constexpr double kWorldLimit = 1e19;  // the view's centre stays within this, as centring keeps it
}  // namespace

ZoomLimit CheckZoomLimits(const ViewState& view, double factor) {
    // The negated test also refuses NaN, because NaN > 0 is false, so no scale is ever computed
    // from it.
    if (!(factor > 0) || !std::isfinite(factor)) return ZoomLimit::TooSmall;
    const double scale = view.GetViewTransform().scale * factor;
    // Each limit is checked only in the direction of the zoom. A view already past a limit can
    // still be moved back toward the range, and a factor of exactly 1 always passes.
    if (factor < 1 && scale < view.MinScale()) return ZoomLimit::TooSmall;
    if (factor > 1 && scale > view.MaxScale()) return ZoomLimit::TooLarge;
    return ZoomLimit::Allowed;
}

int ZoomLimitMessage(ZoomLimit limit) {
    switch (limit) {
        case ZoomLimit::TooSmall: return kZoomTooSmallMessage;
        case ZoomLimit::TooLarge: return kZoomTooLargeMessage;
        case ZoomLimit::Allowed: break;
    }
    // Allowed falls through to here: no message.
    return 0;
}

ViewTransform ZoomedByFactor(const ViewTransform& view, double factor, PixelSize box) {
    ViewTransform zoomed = view;
    // d is half the change in world width per pixel. Example: scale 1, factor 2, W 800 gives d =
    // -0.5 and originX - 400. The centre, originX + 800 x 1 / 2 before, is (originX - 400) + 800 x
    // 2 / 2 after, the same point.
    const double d = (view.scale - view.scale * factor) * 0.5;
    zoomed.scale = view.scale * factor;
    zoomed.originX += box.width * d;
    zoomed.originY += box.height * d;
    return zoomed;
}

ViewTransform PannedByScreenFraction(const ViewTransform& view, double fx, double fy, PixelSize box) {
    ViewTransform panned = view;
    panned.originX += box.width * view.scale * fx;
    panned.originY += box.height * view.scale * fy;
    return panned;
}

std::optional<ViewTransform> ExtentsView(const ViewTransform& view, const Box& extents, PixelSize box,
                                         double largestScale) {
    // The negated comparisons turn away NaN coordinates as well as boxes with min above max.
    if (!(extents.x1 <= extents.x2) || !(extents.y1 <= extents.y2)) return std::nullopt;
    ViewTransform shown = view;
    // Halves, so that sides and centres of boxes near the largest double do not overflow.
    // (Halving is exact: for boxes a double can span, w and h are the plain differences.)
    const double w = 2 * (extents.x2 * 0.5 - extents.x1 * 0.5);
    const double h = 2 * (extents.y2 * 0.5 - extents.y1 * 0.5);
    shown.scale = 1;
    if (!(w < kNoSize && h < kNoSize)) {
        // The side that needs more world units per pixel sets the scale. The max with 1 keeps a
        // zero-pixel box from dividing by zero.
        shown.scale = kMargin * std::max(w / std::max(box.width, 1), h / std::max(box.height, 1));
    }
    // Written negated so that an infinite or NaN scale is also replaced by the largest one.
    if (!(shown.scale <= largestScale)) shown.scale = largestScale;
    // Summing halves keeps the centre finite for extremes near the largest double.
    const double centreX = std::clamp(extents.x1 * 0.5 + extents.x2 * 0.5, -kWorldLimit, kWorldLimit);
    const double centreY = std::clamp(extents.y1 * 0.5 + extents.y2 * 0.5, -kWorldLimit, kWorldLimit);
    shown.originX = centreX - box.width * shown.scale * 0.5;
    shown.originY = centreY - box.height * shown.scale * 0.5;
    return shown;
}

ViewTransform CentredOn(const ViewTransform& view, Point point, PixelSize box) {
    ViewTransform centred = view;
    centred.originX = point.x - box.width * view.scale * 0.5;
    centred.originY = point.y - box.height * view.scale * 0.5;
    return centred;
}

Box ComputeDrawingExtents(const Drawing& drawing, EntityHandle head, const ViewState& view, LayerTable& layers,
                          const DisplaySettings& settings, KindRenderers renderers) {
    // The scale ranges do not apply: a layer outside its range at this zoom still has extents.
    std::array<uint32_t, kLayerCount> words{};
    // Saves every layer word first, because the walk runs with the out-of-range bit cleared.
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const auto l = static_cast<uint8_t>(layer);
        words[static_cast<size_t>(layer)] = layers.Word(l);
        layers.SetWord(l, words[static_cast<size_t>(layer)] & ~layer_flag::kOutOfScaleRange);
    }
    EntityPainter painter(nullptr, view, layers, settings, renderers);
    painter.modes.noScreenOutput = true;
    painter.modes.collectExtents = true;
    ForEachEntity(drawing, head, [&](EntityHandle at) { painter.DrawEntityIfShown(drawing[at], 0, at); });
    // Restored only after the whole walk, so every entity was measured with the same cleared
    // words.
    for (int layer = 0; layer < kLayerCount; ++layer) {
        layers.SetWord(static_cast<uint8_t>(layer), words[static_cast<size_t>(layer)]);
    }
    return painter.extents;
}

bool AnyEntityOnHiddenLayer(const Drawing& drawing, EntityHandle head, const LayerTable& layers) {
    // Only the kNotDrawn flag is tested. Erased entities are skipped, and the first hit ends the
    // walk.
    for (EntityHandle at = head; at != 0; at = drawing[at].Next()) {
        const EntityRecord& entity = drawing[at];
        if (!entity.Erased() && layers.Has(entity.Layer(), layer_flag::kNotDrawn)) return true;
    }
    return false;
}

}  // namespace linework
