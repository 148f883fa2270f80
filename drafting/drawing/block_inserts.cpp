/*
 * Block members placed as an insert shows them, and one insert exploded into drawing entities.
 * Each member is copied, placed by the insert, reset, pushed at the head of the drawing list and
 * drawn.
 */
#include "drawing/block_inserts.h"

#include "drawing/block_definitions.h"
#include "drawing/text_helpers.h"

namespace linework {

void PlaceMember(EntityRecord& member, const InsertView& insert, Point blockBase, const TransformSwitches& switches) {
    const Point at = insert.Insertion();
    // The offset is the insertion point less the base. Example: base (1, 1) and insertion (5, 2)
    // move a member by (4, 1), then scale and turn it about (5, 2).
    ScaleEntity(member, at.x - blockBase.x, at.y - blockBase.y, at, insert.XScale(), insert.YScale(), switches);
    RotateEntity(member, at, insert.Rotation(), switches);
}

int ExplodeInsert(AdderContext& context, EntityHandle insert, const TransformSwitches& switches) {
    Drawing& drawing = context.drawing;
    // Pushing pieces may move the drawing's records: the insert is read from a copy.
    const EntityRecord placing = EntityRecord::FromBytes(drawing[insert].Bytes());
    // A failed copy of the insert gives no pieces and leaves the memory-error flag as it was.
    if (!placing) return 0;
    const BlockHandle block = InsertedBlock(drawing, placing);
    if (block == 0) return 0;
    const InsertView view(placing);
    const bool toInsertLayer = context.variables.Byte(kExplodeToInsertLayerSwitch) != 0;
    const Point base = drawing.Block(block).base;
    int pieces = 0;
    for (EntityHandle member = drawing.Block(block).head; member != 0 && !drawing.memoryError;
         member = drawing[member].Next()) {
        EntityRecord piece = EntityRecord::FromBytes(drawing[member].Bytes());
        if (!piece) {
            drawing.memoryError = true;
            break;
        }
        PlaceMember(piece, view, base, switches);
        // Pieces start unselected whatever bits the member carried.
        piece.SetSelectionBits(false, false);
        if (toInsertLayer) piece.SetByte(entity_field::kLayer, placing.Layer());
        // Every piece gets the default level rather than the member's own.
        piece.Store<float>(entity_field::kLevel, static_cast<float>(DefaultEntityLevel()));
        const EntityHandle added = PushEntity(drawing, std::move(piece));
        // A push that adds nothing ends the explode; pieces counts only those added and drawn.
        if (added == 0) break;
        context.draw.DrawEntity(drawing, drawing[added], context.drawMode);
        ++pieces;
    }
    return pieces;
}

}  // namespace linework
