// Block inserts on the screen, the printer and in the extents: each member of the block is
// copied, placed by the insert (drawing/block_inserts.h) and drawn. A member on layer 0 takes the
// insert's layer; a colour or width of the insert replaces the member's; the block's attribute
// definitions show the insert's values at the insert's attribute positions. Nested inserts are
// drawn through each other; a block that inserts itself (read so from a file) is drawn once at
// each level it is met on the way down and never again below itself.
#ifndef LINEWORK_DISPLAY_BLOCK_INSERT_RENDERER_H
#define LINEWORK_DISPLAY_BLOCK_INSERT_RENDERER_H

#include <vector>

#include "display/kind_renderers.h"
#include "drawing/drawing.h"
#include "drawing/entity_transforms.h"

namespace linework {

struct InsertDrawingSwitches {
    TransformSwitches transforms;
    // The members of a block are drawn on hidden layers too.
    bool blockIgnoresLayerVisibility = false;
};

class BlockInsertRenderer : public InsertRenderer {
public:
    explicit BlockInsertRenderer(const Drawing& drawing) : drawing_(drawing) {}

    InsertDrawingSwitches switches;

    // Explode is the drawing layer's (ExplodeInsert): here 'explode' draws nothing.
    void DrawBlockInsert(EntityPainter& painter, bool explode, const InsertView& insert, int mode) override;

private:
    void DrawMembers(EntityPainter& painter, const InsertView& insert, const BlockDef& block, int mode);
    void DrawMember(EntityPainter& painter, EntityRecord& member, const InsertView& insert, int& attribute, int mode);

    const Drawing& drawing_;
    // The blocks being drawn, outermost first.
    std::vector<BlockHandle> open_;
};

}  // namespace linework

#endif
