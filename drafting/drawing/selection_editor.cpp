/*
 * Carries out the edits on the selected entities by walking the drawing list from its head,
 * erasing each selected entity from the screen, changing it and drawing it again. Transforms and
 * change leave every edited entity marked as the previous selection and clear both marks on the
 * rest, so Undo can reselect exactly those entities. Undo then applies the inverse transform with
 * the values kept in dx_, dy_, angle_, fx_, fy_, base_ and window_. Explode moves entities into
 * new pieces and block definition moves them into a block's list. Transforms, explode and block
 * definition record their undo code once the walk is done.
 */
#include "drawing/selection_editor.h"

#include <cmath>
#include <vector>

#include "drawing/angles.h"
#include "drawing/block_definitions.h"
#include "drawing/block_inserts.h"
#include "drawing/deletion_and_undo.h"
#include "drawing/entity_geometry.h"
#include "drawing/entity_views.h"
#include "drawing/layer_table.h"
#include "drawing/saved_properties.h"
#include "drawing/selection_marks.h"

namespace linework {
namespace {

using Property = CurrentProperties::Property;
// The modes passed to DrawEntity: an edited entity is erased with its old geometry before the edit
// and drawn with the new one after it.
constexpr int kDraw = 0;
constexpr int kErase = 1;

// Clears both the selected and the previous-selection marks, so an entity the edit skips is not
// found again by ReselectPrevious.
void Unselect(EntityRecord& record) { record.SetSelectionBits(false, false); }
// Selected becomes previous selection.
void MakePrevious(EntityRecord& record) { record.SetSelectionBits(false, true); }

// The layer's value for a property by layer: bits 0-7 colour, 8-15 width, 16-18 line type.
uint8_t LayerValue(const LayerTable& layers, uint8_t layer, int shift, uint32_t mask) {
    // Example: with shift 8 and mask 0xFF, a layer word of 0x00020305 gives width 3; with shift 16
    // and mask 7 it gives line type 2.
    return static_cast<uint8_t>((layers.Word(layer) >> shift) & mask);
}

}  // namespace

// Tests only the entity's kind and, for polylines, their vertex count, style, end symbol and point
// form; one polyline can pass several selectors, which ExplodeOne tries in its own order.
bool ExplodeCovers(int selector, const EntityRecord& record) {
    const auto polyline = [&](auto test) {
        return record.Kind() == EntityKind::Polyline && test(PolylineView(record));
    };
    switch (selector) {
        case explode_class::kInsert: return record.Kind() == EntityKind::BlockInsert;
        case explode_class::kDimension: return record.Kind() == EntityKind::Dimension;
        case explode_class::kText: return record.Kind() == EntityKind::Text;
        case explode_class::kArc: return record.Kind() == EntityKind::Arc;
        case explode_class::kHatch:
            // A polyline of 3 or more vertices whose style is 8 or more; a 2-vertex polyline with
            // such a style is not covered here.
            return polyline([](const PolylineView& p) { return p.VertexCount() >= 3 && p.Style() >= 8; });
        case explode_class::kEndSymbolPolyline:
            return polyline([](const PolylineView& p) { return !p.IsPoint() && p.EndSymbol() != 0; });
        case explode_class::kPolyline: return polyline([](const PolylineView& p) { return p.VertexCount() >= 3; });
        case explode_class::kPoint: return polyline([](const PolylineView& p) { return p.IsPoint(); });
        default: return false;
    }
}

template <class Edit>
void SelectionEditor::TransformSelection(Edit edit) {
    CommitPendingDeletes(context_);
    Drawing& drawing = context_.drawing;
    for (EntityHandle at = drawing.head; at != 0; at = drawing[at].Next()) {
        EntityRecord& record = drawing[at];
        // Protected images are left out of the edit and lose their marks like unselected entities,
        // so Undo does not move them either.
        if (!record.Selected() || IsProtectedImage(record)) {
            Unselect(record);
            continue;
        }
        // The erase must come before the edit, while the record still holds the geometry on
        // screen; the draw after MakePrevious shows the new geometry.
        context_.draw.DrawEntity(drawing, record, kErase);
        edit(record);
        MakePrevious(record);
        context_.draw.DrawEntity(drawing, record, kDraw);
    }
}

void SelectionEditor::Move(double dx, double dy) {
    TransformSelection([&](EntityRecord& record) { MoveEntity(record, dx, dy); });
    // Kept for Undo, which moves by the negatives; that call stores the negatives in turn, so a
    // second undo moves the entities back again.
    dx_ = dx;
    dy_ = dy;
    context_.undo.SetUndoOperation(undo_code::kMove);
}

void SelectionEditor::Rotate(double angle, Point base) {
    // fmod keeps the sign: 7.0 becomes about 0.717 and -7.0 about -0.717, while exactly one full
    // turn is left as it is because the test is strict.
    if (std::fabs(angle) > kTwoPi) angle = std::fmod(angle, kTwoPi);
    TransformSelection([&](EntityRecord& record) { RotateEntity(record, base, angle, settings.transforms); });
    angle_ = angle;
    base_ = base;
    context_.undo.SetUndoOperation(undo_code::kRotate);
}

void SelectionEditor::Scale(double fx, double fy, Point base) {
    // Factors such as 0 and 2 both become 1, a scale that changes nothing, so the 1/fx_ and 1/fy_
    // of Undo never divide by zero.
    if (fx * fy == 0) fx = fy = 1;
    TransformSelection([&](EntityRecord& record) { ScaleEntity(record, 0, 0, base, fx, fy, settings.transforms); });
    fx_ = fx;
    fy_ = fy;
    base_ = base;
    context_.undo.SetUndoOperation(undo_code::kScale);
}

void SelectionEditor::Stretch(double dx, double dy) {
    // The corners are ordered before any entity is tested against the window, and this ordered
    // window is the one Undo shifts afterwards.
    NormalizeBox(window_);
    TransformSelection([&](EntityRecord& record) { StretchEntity(record, window_, dx, dy); });
    dx_ = dx;
    dy_ = dy;
    context_.undo.SetUndoOperation(undo_code::kStretch);
}

void SelectionEditor::ChangeOne(EntityRecord& record, uint32_t mask) {
    CurrentProperties current(context_.variables);
    LayerTable layers(context_.variables);
    auto value = [&](Property property) { return static_cast<uint8_t>(current.Get(property)); };
    // The layer is set first, so the by-layer values below read the entity's new layer.
    if (mask & 0x01) record.SetByte(entity_field::kLayer, value(Property::Layer));
    // By layer, a property whose own or current value is 0 takes the layer word's.
    auto resolved = [&](uint8_t own, Property property, int shift, uint32_t bits) {
        const uint8_t now = value(property);
        // Example: with changeByLayer, an entity of colour 0 takes its layer's colour even when
        // the current colour is 5; without it, the current value is taken even when it is 0.
        if (settings.changeByLayer && (own == 0 || now == 0)) return LayerValue(layers, record.Layer(), shift, bits);
        return now;
    };
    if (mask & 0x02) record.SetByte(entity_field::kColour, resolved(record.Colour(), Property::Colour, 0, 0xFF));
    if (mask & 0x04) record.SetByte(entity_field::kWidth, resolved(record.Width(), Property::Width, 8, 0xFF));
    const EntityKind kind = record.Kind();
    if (kind == EntityKind::Polyline || kind == EntityKind::Polyline3D) {
        const int vertices = record.VertexCount();
        uint8_t style = record.Byte(entity_field::kStyle);
        // A single vertex is a point: only the marker style applies, and it replaces the whole
        // style byte; end symbol, line type and pattern apply for any other vertex count.
        if (vertices == 1) {
            if (mask & 0x20) style = value(Property::MarkerStyle);
        } else {
            if (mask & 0x08) record.SetByte(entity_field::kEndSymbol, value(Property::EndSymbol));
            if (mask & 0x10) {
                // Line type lives in bits 0-2 of the style byte: style 0x2B with line type 2
                // becomes 0x2A, its upper bits kept.
                const uint8_t type = resolved(style & 7, Property::LineType, 16, 7) & 7;
                style = static_cast<uint8_t>((style & 0xF8) | type);
            }
            // The pattern goes into bits 3-7 only for three or more vertices: pattern 5 on line
            // type 2 gives 0x2A.
            if ((mask & 0x40) && vertices >= 3) {
                style = static_cast<uint8_t>((style & 7) | ((value(Property::Pattern) & 0x1F) << 3));
            }
        }
        // Written back even when no mask bit changed it.
        record.SetByte(entity_field::kStyle, style);
    } else if (kind == EntityKind::Arc && (mask & 0x10)) {
        // Arcs keep their line type in a byte of their own rather than in a style byte.
        const uint8_t own = record.Byte(entity_field::kArcLineType);
        record.SetByte(entity_field::kArcLineType, resolved(own, Property::LineType, 16, 7));
    } else if ((kind == EntityKind::Text || kind == EntityKind::AttributeDefinition) && (mask & 0x80)) {
        // The font goes into the high nibble and the low nibble is kept, so font 3 on byte 0x52
        // gives 0x32.
        const uint8_t byte = record.Byte(entity_field::kJustifyAndFont);
        record.SetByte(entity_field::kJustifyAndFont,
                       static_cast<uint8_t>((byte & 0x0F) | ((value(Property::Font) & 0x0F) << 4)));
    }
}

void SelectionEditor::Change(uint32_t mask) {
    // Walks like TransformSelection, but does not leave out protected images and records no undo
    // code.
    CommitPendingDeletes(context_);
    Drawing& drawing = context_.drawing;
    for (EntityHandle at = drawing.head; at != 0; at = drawing[at].Next()) {
        EntityRecord& record = drawing[at];
        if (!record.Selected()) {
            Unselect(record);
            continue;
        }
        context_.draw.DrawEntity(drawing, record, kErase);
        ChangeOne(record, mask);
        MakePrevious(record);
        context_.draw.DrawEntity(drawing, record, kDraw);
    }
}

int SelectionEditor::ExplodePolyline(EntityHandle at) {
    Drawing& drawing = context_.drawing;
    // The pieces are built from a copy of the record's bytes while the loop adds polylines to the
    // drawing; a copy that tests false gives -1, so the polyline stays whole.
    const EntityRecord copy = EntityRecord::FromBytes(drawing[at].Bytes());
    if (!copy) return -1;
    const PolylineView polyline(copy);
    CurrentProperties current(context_.variables);
    // Each segment piece takes the polyline's end symbol and line type; ExplodeAs has already set
    // the layer, colour and width.
    current.Set(Property::EndSymbol, polyline.EndSymbol());
    current.Set(Property::LineType, polyline.LineType());
    int pieces = 0;
    // Segment i joins vertices i-1 and i, so 2 segments over 3 vertices give pieces 0-1 and 1-2;
    // only adds that return nonzero are counted, and a memory error stops the loop with the count
    // so far.
    for (int i = 1; i <= polyline.SegmentCount() && !drawing.memoryError; ++i) {
        const Point ends[] = {polyline.Vertex(i - 1), polyline.Vertex(i)};
        if (AddPolyline(context_, ends, false, true) != 0) ++pieces;
    }
    return pieces;
}

int SelectionEditor::ExplodeAs(int kind, EntityHandle at, PieceMaker& pieces) {
    const EntityRecord& record = context_.drawing[at];
    if (kind == explode_class::kInsert) {
        // An insert whose inserted block handle is 0 gives -1, so ExplodeOne goes on to the next
        // class.
        return InsertedBlock(context_.drawing, record) == 0 ? -1 : ExplodeInsert(context_, at, settings.transforms);
    }
    // Pieces are added with the current properties, so these take the entity's layer, colour and
    // width, no end symbol and line type 1.
    CurrentProperties current(context_.variables);
    current.Set(Property::Layer, record.Layer());
    current.Set(Property::Colour, record.Colour());
    current.Set(Property::Width, record.Width());
    current.Set(Property::EndSymbol, 0);
    current.Set(Property::LineType, 1);
    if (kind == explode_class::kPolyline) return ExplodePolyline(at);
    return pieces.MakePieces(context_, at);
}

int SelectionEditor::ExplodeOne(EntityHandle at, PieceMaker& pieces) {
    // The order decides which class breaks up an entity covered by several: a polyline with an end
    // symbol and 3 vertices is tried as 3 before 2, and falls to 2 only when its symbols give -1.
    static constexpr int kOrder[] = {explode_class::kInsert, explode_class::kDimension,
                                     explode_class::kText,   explode_class::kArc,
                                     explode_class::kHatch,  explode_class::kEndSymbolPolyline,
                                     explode_class::kPolyline, explode_class::kPoint};
    for (int kind : kOrder) {
        // A nonzero selector tries only its own class, so an entity that class does not cover
        // stays whole.
        if (settings.explodeSelector != 0 && settings.explodeSelector != kind) continue;
        if (!ExplodeCovers(kind, context_.drawing[at])) continue;
        if (const int made = ExplodeAs(kind, at, pieces); made >= 0) return made;
    }
    return -1;
}

int SelectionEditor::Explode(PieceMaker& pieces) {
    CommitPendingDeletes(context_);
    Drawing& drawing = context_.drawing;
    const EntityHandle start = drawing.head;
    // The walk starts at the head as it stood before any piece was added, and ReverseHeadRun is
    // given the same handle once the walk is done.
    drawing.walkPosition = start;
    int exploded = 0;
    {
        // The saved properties and the recording pause live only for this block: the adders that
        // make pieces record no undo code, and both objects end before kExplode is recorded below.
        SavedProperties saved(context_.variables);
        UndoRecordingPause pause(context_.undo);
        for (EntityHandle at = start; at != 0 && !drawing.memoryError; at = drawing[at].Next()) {
            if (!drawing[at].Selected()) {
                Unselect(drawing[at]);
                continue;
            }
            // An entity that gives no pieces stays, marked as the previous selection and drawn
            // again; one that gave pieces is erased from the screen and flagged erased, not
            // unlinked.
            if (ExplodeOne(at, pieces) < 0) {
                MakePrevious(drawing[at]);
                context_.draw.DrawEntity(drawing, drawing[at], kDraw);
                continue;
            }
            EntityRecord& record = drawing[at];
            context_.draw.DrawEntity(drawing, record, kErase);
            Unselect(record);
            record.SetErased(true);
            ++exploded;
        }
    }
    ReverseHeadRun(drawing, start);
    // Recorded only when at least one entity broke up, so an explode that changed nothing leaves
    // the last operation as it was.
    if (exploded > 0) context_.undo.SetUndoOperation(undo_code::kExplode);
    return exploded;
}

BlockOutcome SelectionEditor::DefineBlock(std::string_view name, Point base, std::string* refusal) {
    // An empty name makes nothing and only clears the selection.
    if (name.empty()) {
        ClearSelection(context_, false);
        return BlockOutcome::Cleared;
    }
    CommitPendingDeletes(context_);
    Drawing& drawing = context_.drawing;
    // A selected insert whose block uses 'name' refuses the whole definition before anything in
    // the drawing has changed.
    for (EntityHandle at = drawing.head; at != 0; at = drawing[at].Next()) {
        if (!drawing[at].Selected()) continue;
        const BlockHandle shown = InsertedBlock(drawing, drawing[at]);
        if (shown == 0 || !BlockUsesBlock(drawing, name, shown)) continue;
        if (refusal) *refusal = drawing.Block(shown).name;
        ClearSelection(context_, false);
        return BlockOutcome::Refused;
    }
    // Nothing that a block can hold is selected: no block is made, and none is emptied.
    bool anyMember = false;
    for (EntityHandle at = drawing.head; at != 0 && !anyMember; at = drawing[at].Next()) {
        const EntityRecord& record = drawing[at];
        anyMember = record.Selected() && record.Kind() != EntityKind::DrawingReference &&
                    record.Kind() != EntityKind::RasterImage;
    }
    if (!anyMember) {
        ClearSelection(context_, false);
        return BlockOutcome::Cleared;
    }
    BlockHandle block = FindBlockDef(drawing, name);
    const bool redefined = block != 0;
    // Redefining keeps the old entity list and base in blockUndo and empties the definition;
    // UndoBlock puts them back.
    if (redefined) {
        BlockDef& definition = drawing.Block(block);
        drawing.blockUndo = {block, true, definition.head, definition.base};
        definition.head = 0;
        definition.base = base;
    } else {
        block = AddBlockDef(drawing, std::string(name), base);
        // A failed add leaves blockUndo as it was and only clears the selection.
        if (block == 0) {
            ClearSelection(context_, false);
            return BlockOutcome::NoMemory;
        }
        drawing.blockUndo = {block, false, 0, {}};
    }
    // Attribute definitions stand first in a block: they are taken in a pass of their own.
    BlockAppender into(drawing, block);
    for (bool attributes : {true, false}) {
        EntityHandle previous = 0;
        EntityHandle at = drawing.head;
        while (at != 0) {
            EntityRecord& record = drawing[at];
            // Read before the move relinks the record; 'previous' is not advanced past a moved
            // entity, because it stays the predecessor that MoveEntityToBlock needs to unlink the
            // next one.
            const EntityHandle next = record.Next();
            const bool isAttribute = record.Kind() == EntityKind::AttributeDefinition;
            if (!record.Selected() || isAttribute != attributes) {
                previous = at;
            } else if (record.Kind() == EntityKind::DrawingReference || record.Kind() == EntityKind::RasterImage) {
                Unselect(record);
                context_.draw.DrawEntity(drawing, record, kDraw);
                previous = at;
            } else {
                context_.draw.DrawEntity(drawing, record, kErase);
                Unselect(record);
                MoveEntityToBlock(drawing, at, previous, into);
            }
            at = next;
        }
    }
    context_.undo.SetUndoOperation(undo_code::kBlock);
    return redefined ? BlockOutcome::Redefined : BlockOutcome::Made;
}

void SelectionEditor::UndoBlock() {
    Drawing& drawing = context_.drawing;
    // Copied and cleared before anything else, so a second UndoBlock with no new block returns at
    // the check below.
    const BlockUndo data = drawing.blockUndo;
    drawing.blockUndo = {};
    CommitPendingDeletes(context_);
    if (data.block == 0 || !drawing.blocks.Holds(data.block)) return;
    BlockDef& definition = drawing.Block(data.block);
    // The block's entities go back to the head of the drawing list in their order.
    if (definition.head != 0) {
        // The block's list is spliced in front of the drawing's head by linking its tail to the
        // old head; the redraw stops at that old head, so only the returned entities are drawn.
        EntityHandle tail = definition.head;
        while (drawing[tail].Next() != 0) tail = drawing[tail].Next();
        drawing[tail].SetNext(drawing.head);
        drawing.head = definition.head;
        for (EntityHandle at = definition.head; at != drawing[tail].Next(); at = drawing[at].Next()) {
            context_.draw.DrawEntity(drawing, drawing[at], kDraw);
        }
        definition.head = 0;
    }
    // A redefinition gets its former entities and base back; a new block is freed, its list now
    // being empty.
    if (data.redefined) {
        definition.head = data.formerHead;
        definition.base = data.formerBase;
    } else {
        FreeBlockDef(drawing, data.block);
    }
}

void SelectionEditor::ReselectPrevious() {
    Drawing& drawing = context_.drawing;
    for (EntityHandle at = drawing.head; at != 0; at = drawing[at].Next()) {
        EntityRecord& record = drawing[at];
        // Read before Unselect clears it; afterwards the previous selection is exactly the
        // selection and no entity keeps a previous mark.
        const bool previous = (record.KindAndFlags() & entity_flag::kPreviousSelection) != 0;
        Unselect(record);
        if (previous) record.SetSelected(true);
    }
}

bool SelectionEditor::Undo(uint8_t code) {
    switch (code) {
        case undo_code::kBlock: UndoBlock(); return true;
        // Each inverse runs as a new edit on the reselected entities and records its own undo data
        // and code.
        case undo_code::kMove: ReselectPrevious(); Move(-dx_, -dy_); return true;
        case undo_code::kRotate: ReselectPrevious(); Rotate(-angle_, base_); return true;
        case undo_code::kScale: ReselectPrevious(); Scale(1 / fx_, 1 / fy_, base_); return true;
        case undo_code::kStretch:
            ReselectPrevious();
            // The stretched points now lie in the window moved by the offsets: a window
            // (0,0)-(10,10) stretched by 5 in x becomes (5,0)-(15,10) before the stretch by -5.
            window_ = {window_.x1 + dx_, window_.y1 + dy_, window_.x2 + dx_, window_.y2 + dy_};
            Stretch(-dx_, -dy_);
            return true;
        default: return false;
    }
}

}  // namespace linework
