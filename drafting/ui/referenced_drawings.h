// The drawings that reference entities name, shown on the screen: the drawing files read each one
// (a parse kept per file and its time of change) and every entity, placed through its reference,
// is drawn by the painter that met the reference, as its layer and the display switches say.
#ifndef LINEWORK_UI_REFERENCED_DRAWINGS_H
#define LINEWORK_UI_REFERENCED_DRAWINGS_H

#include "display/entity_painter.h"
#include "display/kind_renderers.h"
#include "drawing/entity_draw_hook.h"
#include "script/drawing_files.h"

namespace linework {

class ReferencedDrawings final : public ReferenceRenderer, private EntityDrawHook {
public:
    // Until the drawing files are given, references show only their insertion marks.
    void SetFiles(DrawingFiles* files) { files_ = files; }
    void DrawReferencedDrawing(EntityPainter& painter, const ReferenceView& reference) override;

private:
    // A referenced drawing's block inserts are left out: their blocks are that drawing's, which
    // the screen's insert routine does not hold.
    void DrawEntity(const Drawing& drawing, const EntityRecord& record, int mode) override;

    DrawingFiles* files_ = nullptr;
    EntityPainter* painter_ = nullptr;  // set while a reference is drawn
    bool toldInserts_ = false;          // the debug output names the left-out inserts once
};

}  // namespace linework

#endif
