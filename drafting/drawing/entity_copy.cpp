/*
 * Copies every selected entity of the drawing, displaced by (dx, dy), and returns how many copies
 * were added. AddEntityFromRecord walks the list from the head it found on entry and passes each
 * copyable record to CopyOne. CopyOne loads the current properties from the original where the
 * keep switches ask and rebuilds the entity through its adder, which links it at the head. Inserts
 * are the exception: CopyInsert byte-copies them so they keep their block and values. One kCopy
 * undo code is recorded after the walk.
 */
#include "drawing/entity_copy.h"

#include <vector>

#include "drawing/entity_geometry.h"
#include "drawing/entity_views.h"
#include "drawing/layer_table.h"
#include "drawing/saved_properties.h"

namespace linework {
namespace {

using namespace entity_field;
using Property = CurrentProperties::Property;

constexpr uint16_t kProtectedImage = 0x0400;

Point Moved(Point p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

void TakeHeadProperties(CurrentProperties& properties, const EntityRecord& record, const CopyKeepSwitches& keep) {
    if (keep.layer) properties.Set(Property::Layer, record.Layer());
    if (keep.colour) properties.Set(Property::Colour, record.Colour());
    if (keep.width) properties.Set(Property::Width, record.Width());
}

// The auxiliary size becomes both marker size and pattern scale, and the style byte splits three
// ways. For example, style 26 gives line type 2 (26 & 7) and pattern 3 (26 >> 3), and it is
// patterned because 26 >= 8. The vertex count is the stored byte plus one, so it is always between
// 1 and 256 and AddPolyline never refuses it by count.
EntityHandle CopyPolyline(AdderContext& context, const PolylineView& view, double dx, double dy,
                          const CopyKeepSwitches& keep) {
    std::vector<Point> vertices;
    vertices.reserve(static_cast<size_t>(view.VertexCount()));
    for (int i = 0; i < view.VertexCount(); ++i) vertices.push_back(Moved(view.Vertex(i), dx, dy));
    CurrentProperties properties(context.variables);
    context.variables.SetDouble(CurrentProperties::kMarkerSize, view.AuxiliarySize());
    context.variables.SetDouble(CurrentProperties::kPatternScale, view.AuxiliarySize());
    if (keep.endSymbol) properties.Set(Property::EndSymbol, view.EndSymbol());
    if (keep.lineType) properties.Set(Property::LineType, view.Style() & 7);
    properties.Set(Property::MarkerStyle, view.Style());
    properties.Set(Property::Pattern, view.Style() >> 3);
    return AddPolyline(context, vertices, view.Style() >= 8, true);
}

// An insert keeps its block and values: a byte copy with the head of a new entity.
EntityHandle CopyInsert(AdderContext& context, const EntityRecord& original, double dx, double dy) {
    EntityRecord copy = EntityRecord::FromBytes(original.Bytes());
    if (!copy) {
        context.drawing.memoryError = true;
        return 0;
    }
    CurrentProperties properties(context.variables);
    // The copy gets a fresh head. Clearing the selection bits keeps the copy out of any later walk
    // of the selection. Layer, colour and width come from the current properties, which
    // TakeHeadProperties has set from the original only where the keep switches ask.
    copy.Store<float>(kLevel, 0.0f);
    copy.SetSelectionBits(false, false);
    copy.SetByte(kLayer, static_cast<uint8_t>(properties.Get(Property::Layer)));
    copy.SetByte(kColour, static_cast<uint8_t>(properties.Get(Property::Colour)));
    copy.SetByte(kWidth, static_cast<uint8_t>(properties.Get(Property::Width)));
    MoveEntity(copy, dx, dy);
    EntityHandle entity = PushEntity(context.drawing, std::move(copy));
    // Drawn only when the push gave a handle; otherwise the drawing is left as it was.
    if (entity != 0) context.draw.DrawEntity(context.drawing, context.drawing[entity], context.drawMode);
    return entity;
}

EntityHandle CopyOne(AdderContext& context, EntityHandle source, double dx, double dy, const CopyKeepSwitches& keep) {
    // Adders may move the drawing's records in memory: work on a copy of the bytes.
    EntityRecord original = EntityRecord::FromBytes(context.drawing[source].Bytes());
    // FromBytes gives an empty record when the bytes do not form one whole record of a known kind,
    // and then nothing is copied.
    if (!original) return 0;
    CurrentProperties properties(context.variables);
    TakeHeadProperties(properties, original, keep);
    return visitEntity(original, Overloaded{
        [&](const PolylineView& view) { return CopyPolyline(context, view, dx, dy, keep); },
        [&](const ArcView& view) {
            if (keep.lineType) properties.Set(Property::LineType, view.LineType());
            return AddArc(context, Moved(view.Centre(), dx, dy), Moved(view.Start(), dx, dy), Moved(view.End(), dx, dy));
        },
        [&](const TextView& view) {
            return AddText(context, view.Text(), view.JustifyAndFont(), Moved(view.Insertion(), dx, dy), view.Height(),
                           view.CharWidth(), view.Angle());
        },
        [&](const AttributeDefinitionView& view) {
            AttributeStrings strings{std::string(view.Tag()), std::string(view.Default()), std::string(view.Prompt()),
                                     view.Flags()};
            return AddAttributeDefinition(context, strings, view.JustifyAndFont(), Moved(view.Insertion(), dx, dy),
                                          view.Height(), view.CharWidth(), view.Angle());
        },
        [&](const DimensionView& view) {
            DimensionGeometry geometry;
            for (int i = 0; i < DimensionView::kPointCount; ++i) {
                geometry.points[static_cast<size_t>(i)] = Moved(view.DimensionPoint(i), dx, dy);
            }
            geometry.value = view.Value();
            return AddDimension(context, geometry, view.Style(), view.Text());
        },
        [&](const InsertView&) { return CopyInsert(context, original, dx, dy); },
        [&](const ReferenceView& view) {
            return AddDrawingReference(context, view.FileName(), view.XScale(), view.YScale(), view.Rotation(),
                                       Moved(view.Insertion(), dx, dy));
        },
        [&](const RasterImageView& view) {
            return AddRasterImage(context, view.Flags(), view.FileName(), Moved(view.TopLeft(), dx, dy),
                                  view.PixelWidth(), view.PixelHeight());
        },
        [&](const EntityView&) { return EntityHandle{0}; },
    });
}

// A raster image whose flags carry kProtectedImage is never copied, even when selected.
bool Copyable(const EntityRecord& record) {
    if (!record.Selected()) return false;
    return record.Kind() != EntityKind::RasterImage || (record.Load<uint16_t>(kImageFlags) & kProtectedImage) == 0;
}


}  // namespace

int AddEntityFromRecord(AdderContext& context, double dx, double dy, const CopyKeepSwitches& keep) {
    Drawing& drawing = context.drawing;
    // The adders link each copy ahead of 'start', so the walk from 'start' never meets a copy. The
    // copies form the run before it, newest first.
    const EntityHandle start = drawing.head;
    int copies = 0;
    {
        // Held across the whole loop, since each copy changes the current properties to match its
        // original.
        SavedProperties saved(context.variables);
        // The walk stops once an adder has set the memory-error flag; copies made before then stay
        // in the drawing.
        for (EntityHandle at = start; at != 0 && !drawing.memoryError; at = drawing[at].Next()) {
            if (!Copyable(drawing[at])) continue;
            if (CopyOne(context, at, dx, dy, keep) != 0) ++copies;
        }
    }
    // Given 'start' as the end of the run of new copies at the head.
    ReverseHeadRun(drawing, start);
    // Recorded after every adder has run, so the code left for the whole operation is kCopy, not
    // the code of the last adder.
    context.undo.SetUndoOperation(undo_code::kCopy);
    return copies;
}

}  // namespace linework
