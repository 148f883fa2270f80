// A block insert's members placed where the insert shows them, and the explode of one insert
// level into entities of the drawing list. Drawing an insert (the display) and exploding it place
// each member the same way: moved by the insertion point less the block's base point, scaled
// about the insertion point, then turned about it.
#ifndef LINEWORK_DRAWING_BLOCK_INSERTS_H
#define LINEWORK_DRAWING_BLOCK_INSERTS_H

#include "drawing/entity_adders.h"
#include "drawing/entity_transforms.h"
#include "drawing/entity_views.h"

namespace linework {

// Byte switch 55: exploded pieces take the insert's layer.
inline constexpr int32_t kExplodeToInsertLayerSwitch = 55;

// How deep inserts are drawn through each other: a block read from a file may insert itself
// through others, and drawing it must end.
inline constexpr int kMaxInsertDepth = 32;

// The member copy placed by the insert (the copy's bytes are changed in place).
void PlaceMember(EntityRecord& member, const InsertView& insert, Point blockBase, const TransformSwitches& switches);

// Adds the placed members of the insert's block at the head of the drawing list, in the block's
// order (one level: nested inserts stay inserts), unselected, each drawn; with byte switch 55 on
// they take the insert's layer. The insert itself is left as it is. Stops at the memory-error flag.
// The number of pieces added; 0 for an insert that names no block.
int ExplodeInsert(AdderContext& context, EntityHandle insert, const TransformSwitches& switches);

}  // namespace linework

#endif
