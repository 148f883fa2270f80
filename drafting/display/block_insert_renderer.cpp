/*
 * Draws a block insert by walking its block's member chain. Each member record is placed by the
 * insert, takes the insert's layer, colour and width where those apply, and goes to the
 * EntityPainter. Nested inserts recurse through DrawBlockInsert, and open_ holds the handles on
 * the current path. PainterState saves the pen mode and the all-layers switch on entry and
 * restores them on every later return. Attribute definitions are counted in member order and drawn
 * with override text.
 */
#include "display/block_insert_renderer.h"

#include <algorithm>

#include "display/entity_painter.h"
#include "drawing/block_inserts.h"

namespace linework {
namespace {

// Bits of the insert's display byte; both apply only to an unhighlighted insert, and the hiding
// bit is tested first.
constexpr uint8_t kHiddenUnlessHighlighted = 0x01;
constexpr uint8_t kInvertingPen = 0x02;

// Keeps the painter's pen mode and all-layers switch for the time an insert draws.
class PainterState {
public:
    explicit PainterState(EntityPainter& painter) : painter_(painter), drawAllLayers_(painter.modes.drawAllLayers) {
        if (winforms::Canvas* canvas = painter.Canvas()) penMode_ = canvas->GetPen().Mode();
    }
    // Also clears the text override, whatever it was on entry.
    ~PainterState() {
        if (winforms::Canvas* canvas = painter_.Canvas()) canvas->GetPen().SetMode(penMode_);
        painter_.modes.drawAllLayers = drawAllLayers_;
        painter_.modes.textOverride = false;
    }
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    EntityPainter& painter_;
    bool drawAllLayers_;
    winforms::PenMode penMode_ = winforms::PenMode::Copy;
};

// A highlight colour equal to the background would not show, so such a selected insert counts as
// unhighlighted and its display bits still apply.
bool Highlighted(const EntityPainter& painter, const InsertView& insert) {
    const ColourTable& colours = painter.Settings().colours;
    return insert.Selected() && colours.highlight != colours.Background();
}

}  // namespace

void BlockInsertRenderer::DrawBlockInsert(EntityPainter& painter, bool explode, const InsertView& insert, int mode) {
    if (explode || painter.View().ViewKind() != 0) return;
    if (painter.Layers().Has(insert.Layer(), layer_flag::kNotDrawn) && !painter.modes.drawAllLayers) return;
    const BlockHandle handle = insert.Block();
    if (!drawing_.blocks.Holds(handle)) return;
    const BlockDef& block = drawing_.Block(handle);
    if (block.head == 0) return;
    // A block met again below itself, or nesting beyond any drawing's, ends the way down.
    if (open_.size() >= static_cast<size_t>(kMaxInsertDepth) ||
        std::find(open_.begin(), open_.end(), handle) != open_.end())
        return;
    // Every return above leaves the painter untouched; from here on the destructor restores it.
    PainterState state(painter);
    if (!Highlighted(painter, insert)) {
        if (insert.Display() & kHiddenUnlessHighlighted) return;
        if (insert.Display() & kInvertingPen) {
            if (winforms::Canvas* canvas = painter.Canvas()) canvas->GetPen().SetMode(winforms::PenMode::NotXor);
            mode = 0;
        }
    }
    // For a block A that inserts itself, the outer call pushes A and the inner one finds A in
    // open_ and returns, so A's members draw once.
    open_.push_back(handle);
    DrawMembers(painter, insert, block, mode);
    open_.pop_back();
}

void BlockInsertRenderer::DrawMembers(EntityPainter& painter, const InsertView& insert, const BlockDef& block,
                                      int mode) {
    painter.modes.drawAllLayers = switches.blockIgnoresLayerVisibility;
    int attribute = 0;
    for (EntityHandle at = block.head; at != 0; at = drawing_[at].Next()) {
        EntityRecord member = EntityRecord::FromBytes(drawing_[at].Bytes());
        // A member whose bytes make no record ends the walk, and the later members are not drawn.
        if (!member) return;
        PlaceMember(member, insert, block.base, switches.transforms);
        DrawMember(painter, member, insert, attribute, mode);
    }
}

void BlockInsertRenderer::DrawMember(EntityPainter& painter, EntityRecord& member, const InsertView& insert,
                                     int& attribute, int mode) {
    if (insert.Selected()) member.SetSelected(true);
    if (member.Layer() == 0) member.SetByte(entity_field::kLayer, insert.Layer());
    if (insert.Colour() != 0) member.SetByte(entity_field::kColour, insert.Colour());
    if (insert.Width() != 0) member.SetByte(entity_field::kWidth, insert.Width());
    if (member.Kind() == EntityKind::AttributeDefinition) {
        // The i-th definition shows the insert's value i; those beyond the insert's values do not show.
        const int index = attribute++;
        // Invisible definitions still use up an index: with two values and definitions d0
        // (invisible), d1 and d2, d1 shows value 1 and d2 shows nothing.
        if (index >= insert.AttributeCount()) return;
        const AttributeDefinitionView definition(member);
        if (definition.Invisible()) return;
        const std::string_view text = definition.TakesValue() ? insert.AttributeValue(index) : definition.Default();
        AttributeDefinitionWriter(member).SetInsertion(insert.AttributePosition(index));
        painter.overrideText = text;
        painter.modes.textOverride = true;
        painter.DrawEntity(member, mode);
        painter.modes.textOverride = false;
        return;
    }
    if (member.Kind() == EntityKind::BlockInsert) {
        DrawBlockInsert(painter, false, InsertView(member), mode);
        // The nested call set the switch for its own members; the rest of this block's members are
        // drawn under it again.
        painter.modes.drawAllLayers = switches.blockIgnoresLayerVisibility;
        return;
    }
    painter.DrawEntity(member, mode);
}

}  // namespace linework
