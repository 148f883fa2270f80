/*
 * Clears the selection marks across the drawing list, or counts the selected entities.
 */
#include "drawing/selection_marks.h"

namespace linework {

void ClearSelection(AdderContext& context, bool keepAsPrevious) {
    Drawing& drawing = context.drawing;
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) {
        EntityRecord& record = drawing[at];
        const bool selected = record.Selected();
        record.SetSelected(false);
        // Without keepAsPrevious the previous mark is left as it was; with it, only the entities
        // just unselected keep one.
        if (keepAsPrevious) record.SetPreviousSelection(selected);
        if (selected) context.draw.DrawEntity(drawing, record, 0);
    });
}

int CountSelected(const Drawing& drawing) {
    int count = 0;
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) {
        if (drawing[at].Selected()) ++count;
    });
    return count;
}

}  // namespace linework
