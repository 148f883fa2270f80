#include "ui/referenced_drawings.h"

#include "winplat/refusal.h"

namespace linework {

void ReferencedDrawings::DrawReferencedDrawing(EntityPainter& painter, const ReferenceView& reference) {
    // A reference met while another is drawn is one of its entities: nested ones are not drawn.
    if (!files_ || painter_) return;
    painter_ = &painter;
    files_->DrawReference(reference.Record(), *this, 0);
    painter_ = nullptr;
}

void ReferencedDrawings::DrawEntity(const Drawing&, const EntityRecord& record, int mode) {
    if (!painter_) return;
    if (record.Kind() == EntityKind::BlockInsert) {
        if (toldInserts_) return;
        toldInserts_ = true;
        winplat::logRefusal({"linework: referenced drawing", "a block insert of a referenced drawing is not shown",
                             winplat::CodePlace::here()});
        return;
    }
    painter_->DrawEntityIfShown(record, mode);
}

}  // namespace linework
