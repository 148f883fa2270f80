/*
 * Wires the selection core to the drawing, the system-variable image and the command surface, and
 * adds what the core leaves to it. Before each selection it loads the current layer and colour
 * from the image and the view's pixel size. Undoing the last pick flips that one entity back. The
 * core reports through this object's private output, which keeps the readout text and passes it on
 * to the surface.
 */
#include "ui/drawing_selection.h"

namespace linework {

DrawingSelection::DrawingSelection(Drawing& drawing, SystemVariableImage& image, CommandSurface& surface,
                                   std::function<double()> scale, std::function<void(EntityHandle)> redraw)
    : drawing_(drawing),
      image_(image),
      surface_(surface),
      scale_(std::move(scale)),
      redraw_(std::move(redraw)),
      layers_(image),
      core_(drawing, layers_, static_cast<SelectionOutput&>(*this)) {}

// With no scale function the pick box is sized for one world unit per pixel.
void DrawingSelection::SetPickBoxAround(Point at) { core_.SetPickBox(at, scale_ ? scale_() : 1.0); }

bool DrawingSelection::SelectEntities() {
    CurrentProperties current(image_);
    core_.current = {static_cast<uint8_t>(current.Get(CurrentProperties::Layer)),
                     static_cast<uint8_t>(current.Get(CurrentProperties::Colour))};
    core_.pick.pixelSize = scale_ ? scale_() : 1.0;
    const int changed = core_.SelectEntities();
    // A replacing pick changes two entities and counts none: it still found one.
    const bool singleHit = core_.state.method == select_method::kPick || core_.state.method == select_method::kLast;
    return changed != 0 || (singleHit && core_.LastHit() != 0);
}

void DrawingSelection::UnpickLast() {
    // The picked handle is cleared before any check, so a stale or erased entity is forgotten
    // either way.
    const EntityHandle picked = drawing_.picked;
    drawing_.picked = 0;
    if (picked == 0 || !drawing_.entities.Holds(picked)) return;
    EntityRecord& entity = drawing_[picked];
    if (entity.Erased()) return;
    const bool selected = entity.Selected();
    entity.SetSelected(!selected);
    // The count moves opposite to the flip: a deselected entity takes one off, a reselected one
    // adds one.
    core_.AddToCount(selected ? -1 : 1);
    RedrawEntity(picked);
    core_.ShowSelectionCount();
}

}  // namespace linework
