/*
 * Draws the drag preview in the inverting overlay, with the pen left alone and widths off. Each
 * selected entity's record is copied, then moved, turned or scaled about 'base' by the drag, and
 * drawn. An entity being placed replaces the selection. Draw counts how many entities it got
 * through before being told to stop. Erase and Replay draw exactly that many again with the same
 * drag, which removes the preview from the canvas or reproduces it on another one.
 */
#include "display/drag_preview.h"

#include <cmath>

#include "display/entity_painter.h"
#include "display/overlay.h"
#include "drawing/angles.h"
#include "drawing/entity_geometry.h"

namespace linework {

DragPreview::DragPreview(const ViewState& view, const LayerTable& layers, const DisplaySettings& settings,
                         KindRenderers renderers)
    : view_(view), layers_(layers), settings_(settings), renderers_(renderers) {}

void DragPreview::Transform(EntityRecord& record) const {
    // Rotate uses only the drag's direction and Scale only its length, so a drag of (3, 4) scales
    // by 5 about 'base'. Each point is a pair of doubles, with y 8 bytes after x.
    if (kind == PreviewKind::Move) return MoveEntity(record, drag_.x, drag_.y);
    const double length = std::hypot(drag_.x, drag_.y);
    const double angle = DirectionAngle(drag_.x, drag_.y);
    const double c = std::cos(angle), s = std::sin(angle);
    ForEachPointOffset(record, [&](size_t offset) {
        const double x = record.Double(offset) - base.x, y = record.Double(offset + 8) - base.y;
        if (kind == PreviewKind::Rotate) {
            record.SetDouble(offset, base.x + x * c - y * s);
            record.SetDouble(offset + 8, base.y + x * s + y * c);
        } else {
            record.SetDouble(offset, base.x + x * length);
            record.SetDouble(offset + 8, base.y + y * length);
        }
    });
}

size_t DragPreview::DrawFirst(winforms::Canvas& canvas, const Drawing& drawing, COLORREF colour, size_t count,
                              const std::function<bool()>* interrupted) {
    BeginOverlay(canvas, colour);
    EntityPainter painter(&canvas, view_, layers_, settings_, renderers_);
    painter.modes.dragDrawing = true;
    painter.modes.keepPen = true;
    painter.modes.showWidths = false;
    size_t done = 0;
    // A record being placed counts as one drawn even when its bytes do not parse, so the erasing
    // pass makes the same single attempt.
    if (placing) {
        if (count > 0) {
            EntityRecord copy = EntityRecord::FromBytes(placing.Bytes());
            if (copy) {
                MoveEntity(copy, drag_.x, drag_.y);
                painter.DrawEntityIfShown(copy);
            }
            done = 1;
        }
        RestoreNormalPen(canvas);
        return done;
    }
    for (; done < count && done < entities.size(); ++done) {
        // The check runs only at nonzero multiples of the stride, so the first stride of entities
        // is always drawn before stopping is possible.
        if (interrupted && done % kPreviewInterruptStride == 0 && done != 0 && (*interrupted)()) break;
        const EntityHandle handle = entities[done];
        // Skipped entities still count in 'done', so a later pass over the same count walks the
        // same indices.
        if (!drawing.entities.Holds(handle)) continue;
        EntityRecord copy = EntityRecord::FromBytes(drawing[handle].Bytes());
        if (!copy) continue;
        Transform(copy);
        painter.DrawEntityIfShown(copy, 0, handle);
    }
    RestoreNormalPen(canvas);
    return done;
}

size_t DragPreview::Draw(winforms::Canvas& canvas, const Drawing& drawing, COLORREF colour, Point drag,
                         const std::function<bool()>& interrupted) {
    drag_ = drag;
    drawn_ = DrawFirst(canvas, drawing, colour, placing ? 1 : entities.size(), &interrupted);
    shown_ = true;
    return drawn_;
}

void DragPreview::Erase(winforms::Canvas& canvas, const Drawing& drawing, COLORREF colour) {
    if (!shown_) return;
    // drag_ has not changed since Draw, so the same copies fall on the same pixels and the
    // inverting pen takes them off.
    DrawFirst(canvas, drawing, colour, drawn_, nullptr);
    shown_ = false;
    drawn_ = 0;
}

void DragPreview::Replay(winforms::Canvas& canvas, const Drawing& drawing, COLORREF colour) {
    if (shown_) DrawFirst(canvas, drawing, colour, drawn_, nullptr);
}

}  // namespace linework
