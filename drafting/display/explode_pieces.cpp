/*
 * Breaks one entity into simpler entities for an explode. MakePieces reads a copy of the entity's
 * record and sends it down one of two paths. Arcs go to ArcPieces, which flattens them into one
 * polyline. Every other kind goes to DrawnPieces, which runs an EntityPainter in explode mode so
 * that the kind's drawing routine adds its pieces to the drawing. The new entities are the ones
 * reached from the drawing's head before the head that was taken beforehand. They are counted,
 * then drawn through the context, and -1 means nothing was made.
 */
#include "display/explode_pieces.h"

#include <utility>

#include "display/arc_flattening.h"
#include "display/entity_painter.h"
#include "drawing/layer_table.h"

namespace linework {
namespace {

// Requests cut text to this length; a shorter text is taken whole, since substr stops at its end.
constexpr size_t kMaxTextLength = 127;

TextRequest ExplodedText(const TextView& text) {
    TextRequest request;
    request.explode = true;
    request.font = text.Font();
    request.text = text.Text().substr(0, kMaxTextLength);
    request.justification = text.Justification();
    request.verticalAlignment = text.VerticalAlignment();
    request.at = text.Insertion();
    request.height = text.Height();
    request.width = text.CharWidth();
    request.angle = text.Angle();
    return request;
}

// Walks from the head until 'stop' or handle 0, so only the entities linked in front of the old
// head are counted: with head -> p3 -> p2 -> p1 -> stop it returns 3.
int CountDownTo(const Drawing& drawing, EntityHandle stop) {
    int count = 0;
    for (EntityHandle at = drawing.head; at != stop && at != 0; at = drawing[at].Next()) ++count;
    return count;
}

}  // namespace

PainterPieces::PainterPieces(std::function<double()> pixelSize)
    : pixelSize_(std::move(pixelSize)), renderers_(KindRenderers::AllOf(placeholders_)) {}

int PainterPieces::MakePieces(AdderContext& context, EntityHandle entity) {
    // Adders may move the drawing's records: the entity is read from a copy.
    const EntityRecord copy = EntityRecord::FromBytes(context.drawing[entity].Bytes());
    // An unreadable record makes no pieces.
    if (!copy) return -1;
    if (copy.Kind() == EntityKind::Arc) return ArcPieces(context, copy);
    const int pieces = DrawnPieces(context, copy);
    // Zero pieces is reported as -1, so the entity is left whole rather than removed with nothing
    // in its place.
    return pieces > 0 ? pieces : -1;
}

int PainterPieces::ArcPieces(AdderContext& context, const EntityRecord& arc) {
    ArcPoints points;
    // Flattened at the view's pixel size, as the drawing routines flatten it.
    const double pixel = pixelSize_ ? pixelSize_() : ViewState(context.variables).GetViewTransform().scale;
    const int segments = FlattenArc(ArcView(arc), pixel, settings_.fixedArcSegments, points);
    // n segments have n + 1 vertices: 8 segments give 9 points.
    const std::span<const Point> vertices(points.data(), static_cast<size_t>(segments) + 1);
    return AddPolyline(context, vertices, false, true) != 0 ? 1 : -1;
}

int PainterPieces::DrawnPieces(AdderContext& context, const EntityRecord& entity) {
    Drawing& drawing = context.drawing;
    ViewState view(context.variables);
    LayerTable layers(context.variables);
    // The painter has no canvas, and noScreenOutput is set, so the routines only add pieces to the
    // explode target.
    EntityPainter painter(nullptr, view, layers, settings_, renderers_);
    painter.modes.noScreenOutput = true;
    CurrentProperties current(context.variables);
    const HeadFields head{entity.Layer(), entity.Colour(), entity.Width()};
    // The pieces take the entity's layer, colour and width, and the low three bits of the current
    // line type; kMaxPiecesPerEntity caps how many one entity may add.
    painter.SetExplodeTarget(&drawing, head, static_cast<uint8_t>(current.Get(CurrentProperties::LineType) & 7),
                             kMaxPiecesPerEntity);
    // The head before drawing marks where the added pieces end.
    const EntityHandle before = drawing.head;
    visitEntity(entity, Overloaded{
        [&](const PolylineView& polyline) {
            // Points give their marker strokes. Styles of 8 and up with at least two segments are
            // hatched, and end symbols need a segment; other polylines add nothing.
            if (polyline.IsPoint()) {
                painter.DrawPoint(polyline, true);
            } else if (polyline.Style() >= 8 && polyline.SegmentCount() >= 2) {
                renderers_.hatch->DrawHatchedPolyline(painter, true, polyline);
            } else if (polyline.EndSymbol() != 0 && polyline.SegmentCount() != 0) {
                renderers_.endSymbol->DrawEndSymbolPolyline(painter, true, polyline);
            }
        },
        [&](const TextView& text) { renderers_.text->DrawVectorText(painter, ExplodedText(text)); },
        [&](const DimensionView& dimension) { renderers_.dimension->DrawDimension(painter, true, dimension); },
        [](const EntityView&) {},
    });
    const int pieces = CountDownTo(drawing, before);
    // Each new piece is drawn through the context, so it appears at once.
    for (EntityHandle at = drawing.head; at != before && at != 0; at = drawing[at].Next()) {
        context.draw.DrawEntity(drawing, drawing[at], context.drawMode);
    }
    return pieces;
}

}  // namespace linework
