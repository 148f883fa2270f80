// The geometric transforms of one entity record: scale (with mirroring), rotation, move (through
// the four-point mapping when it is on) and the stretch of the points inside a window. The block
// inserts place their members with the same scale and rotation that the edits of the selection
// use, so a member drawn through an insert and the same entity scaled by hand look alike.
#ifndef LINEWORK_DRAWING_ENTITY_TRANSFORMS_H
#define LINEWORK_DRAWING_ENTITY_TRANSFORMS_H

#include "drawing/entity_record.h"
#include "drawing/geometry.h"
#include "drawing/quad_mapping.h"

namespace linework {

// The drawing's switches the transforms read.
struct TransformSwitches {
    // Scaling an insert or drawing reference multiplies its own scales (and mirrors its angle).
    bool scaleNestedInserts = true;
    // Rotating an insert or drawing reference turns its own angle too.
    bool rotateNestedInserts = true;
    // Scaling a dimension measures its value again; off, the old value is kept and marked fixed.
    bool rescaleDimensionValues = true;
    // A mirrored text is drawn mirrored (signed sizes) instead of reading left to right.
    bool mirrorTextsAsImages = false;
};

// Each point p becomes (origin.x + sx (p.x + dx - origin.x), origin.y + sy (p.y + dy - origin.y));
// sizes follow the factors, and a mirrored entity (sx sy < 0) keeps its look: an arc swaps its ends,
// a text keeps reading left to right with its alignment flipped, an insert mirrors its angle.
void ScaleEntity(EntityRecord& record, double dx, double dy, Point origin, double sx, double sy,
                 const TransformSwitches& switches);
// Turns every point about 'centre' by 'angle' (radians, counter-clockwise); texts and, with the
// switch, inserts and references turn their own angle. Angle 0 changes nothing.
void RotateEntity(EntityRecord& record, Point centre, double angle, const TransformSwitches& switches);
// Adds (dx, dy) to each point, or carries each point through 'quads' when one is given (a point
// the mapping cannot carry stays where it is).
void MoveEntityMapped(EntityRecord& record, double dx, double dy, const QuadTransform* quads);
// Moves by (dx, dy) the points that lie inside 'window' (edges included; the box is ordered).
void StretchEntity(EntityRecord& record, const Box& window, double dx, double dy);

// The text's justification (bits 0-1) and vertical alignment (bits 2-3) after a mirror.
uint8_t MirroredJustification(uint8_t justifyAndFont, bool aboutVertical, bool aboutHorizontal);

}  // namespace linework

#endif
