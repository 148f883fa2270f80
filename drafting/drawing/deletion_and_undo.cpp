/*
 * Erasing here sets an entity's erased bit and takes it off the screen through the context's draw
 * hook, while the record stays linked in the drawing list until CommitPendingDeletes frees it. The
 * erase commands commit first and then record their own undo code, so a later restore brings back
 * only what they erased. UndoLastOperation chooses its action from the code the undo state holds:
 * additions are found by walking from the list head down to the walk position, erasures are
 * restored by clearing the bit, and an explosion does both. Every walk follows the newest-first
 * drawing list from its head.
 */
#include "drawing/deletion_and_undo.h"

#include "drawing/layer_table.h"

namespace linework {
namespace {

// The bit of an image record's flag word that IsProtectedImage tests; every erase below skips an
// image that has it.
constexpr uint16_t kProtectedImageFlag = 0x0400;
// The mode values handed to DrawEntity: kDraw when an entity comes back on screen, kErase when it
// is taken off.
constexpr int kDraw = 0;
constexpr int kErase = 1;

// The erased bit shares its byte with the kind, so it is set and cleared by rewriting the whole
// byte with the other bits kept.
uint8_t Flags(const EntityRecord& record) { return record.KindAndFlags(); }
void SetFlags(EntityRecord& record, uint8_t flags) { record.SetByte(entity_field::kKindAndFlags, flags); }

// Unlinks and frees every record of the drawing list that 'take' names.
template <class Take>
void FreeWhere(Drawing& drawing, Take take) {
    // 'previous' is the last record that was kept, so a taken record can be bypassed; while
    // nothing has been kept yet, the head itself is moved on instead.
    EntityHandle previous = 0;
    EntityHandle at = drawing.head;
    while (at != 0) {
        // The successor is read before the record may be freed, because its slot can be reused
        // once FreeEntity gives it up.
        EntityHandle next = drawing[at].Next();
        if (take(drawing[at])) {
            if (previous == 0) {
                drawing.head = next;
            } else {
                drawing[previous].SetNext(next);
            }
            FreeEntity(drawing, at);
        } else {
            // Only a kept record becomes the predecessor: after A is taken from A->B->C, the head
            // is B and B's next stays C.
            previous = at;
        }
        at = next;
    }
}

// The codes whose undo brings erased entities back; once another operation starts, those erased
// records can no longer return and are freed.
bool IsPendingDeletionCode(uint8_t code) {
    return code == undo_code::kErase || code == undo_code::kEraseNewest || code == undo_code::kExplode;
}

}  // namespace

bool IsProtectedImage(const EntityRecord& record) {
    return record.Kind() == EntityKind::RasterImage &&
           (record.Load<uint16_t>(entity_field::kImageFlags) & kProtectedImageFlag) != 0;
}

void FreeErasedEntities(Drawing& drawing) {
    FreeWhere(drawing, [](const EntityRecord& record) { return record.Erased(); });
}

void CommitPendingDeletes(AdderContext& context) {
    // The code is read first because Forget below clears it.
    const uint8_t code = context.undo.LastOperation();
    if (IsPendingDeletionCode(code)) FreeErasedEntities(context.drawing);
    // A redefined block's former entities are kept only for its undo.
    if (code == undo_code::kBlock) ForgetBlockUndo(context.drawing);
    // Forget runs whatever the code was, so the block-undo data and the erased records have
    // already been dealt with before the undo state is reset.
    context.undo.Forget();
}

void RestoreErasedEntities(AdderContext& context) {
    Drawing& drawing = context.drawing;
    // The whole list is walked, so every record that still carries the erased bit comes back, not
    // only those of one operation.
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) {
        EntityRecord& record = drawing[at];
        if (!record.Erased()) return;
        SetFlags(record, static_cast<uint8_t>(Flags(record) & ~entity_flag::kErased));
        context.draw.DrawEntity(drawing, record, kDraw);
    });
    context.undo.Forget();
}

void EraseNewestAdditions(AdderContext& context, bool remove) {
    Drawing& drawing = context.drawing;
    // The records above this mark in the list are the ones the last adding operation pushed.
    const EntityHandle stop = drawing.walkPosition;
    // The walk position may have left the list (a record freed or moved since): then nothing of
    // the list is taken for an addition rather than all of it.
    bool stopInList = stop == 0;
    // A mark of 0 means the additions run to the tail, which the walk never meets, so it counts as
    // found from the start; with A->B->C and the mark at B, only A is an addition.
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) { stopInList = stopInList || at == stop; });
    if (!stopInList) return;
    if (remove) {
        // Records are freed one at a time from the head until the head is the mark. Freeing them
        // does not move the mark, since FreeEntity moves walkPosition only when that names the
        // freed record itself. A record that is already erased is not on screen and is not wiped
        // again.
        while (drawing.head != stop) {
            if (!drawing[drawing.head].Erased()) context.draw.DrawEntity(drawing, drawing[drawing.head], kErase);
            DeleteFirstEntity(drawing);
        }
        return;
    }
    // Without 'remove' the additions stay linked with the erased bit, so a later restore can bring
    // them back.
    for (EntityHandle at = drawing.head; at != stop; at = drawing[at].Next()) {
        EntityRecord& record = drawing[at];
        if (record.Erased()) continue;
        context.draw.DrawEntity(drawing, record, kErase);
        SetFlags(record, static_cast<uint8_t>(Flags(record) | entity_flag::kErased));
    }
}

NewestErased EraseNewestEntity(AdderContext& context) {
    // A drawing just opened has no newest entity of the user's to take back.
    if (context.undo.AtBase()) return NewestErased::None;
    // Committing first frees older erased records; otherwise undoing this "ud" would restore them
    // along with the one entity erased here.
    CommitPendingDeletes(context);
    Drawing& drawing = context.drawing;
    LayerTable layers(context.variables);
    // The list is newest first, so the first record that qualifies is the newest one the user can
    // change.
    for (EntityHandle at = drawing.head; at != 0; at = drawing[at].Next()) {
        EntityRecord& record = drawing[at];
        // Already erased records, records on inactive layers and protected images are passed over,
        // not taken.
        if (record.Erased() || layers.Has(record.Layer(), layer_flag::kInactive) || IsProtectedImage(record)) continue;
        context.draw.DrawEntity(drawing, record, kErase);
        SetFlags(record, static_cast<uint8_t>(Flags(record) | entity_flag::kErased));
        context.undo.SetUndoOperation(undo_code::kEraseNewest);
        // Head is reported only when no record above the erased one qualified.
        return at == drawing.head ? NewestErased::Head : NewestErased::Other;
    }
    return NewestErased::None;
}

void EraseSelection(AdderContext& context) {
    // Commits for the same reason as EraseNewestEntity: the restore that undoes this erase brings
    // back every erased record.
    CommitPendingDeletes(context);
    Drawing& drawing = context.drawing;
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) {
        EntityRecord& record = drawing[at];
        if (!record.Selected()) return;
        // The selection bits are cleared before the protected-image test, so a protected image
        // leaves the selection even though it stays.
        record.SetSelectionBits(false, false);
        if (IsProtectedImage(record)) return;
        context.draw.DrawEntity(drawing, record, kErase);
        record.SetErased(true);
    });
    // The erase code is recorded even when nothing was selected.
    context.undo.SetUndoOperation(undo_code::kErase);
}

int EraseAllVisibleEntities(AdderContext& context) {
    CommitPendingDeletes(context);
    Drawing& drawing = context.drawing;
    const LayerTable layers(context.variables);
    int erased = 0;
    for (EntityHandle at = drawing.head; at != 0; at = drawing[at].Next()) {
        EntityRecord& record = drawing[at];
        if (record.Erased() || layers.Has(record.Layer(), layer_flag::kInactive) || IsProtectedImage(record)) continue;
        context.draw.DrawEntity(drawing, record, kErase);
        record.SetErased(true);
        ++erased;
    }
    // The code is recorded only when something was erased; with a count of 0, the undo state stays
    // as the commit left it.
    if (erased > 0) context.undo.SetUndoOperation(undo_code::kErase);
    return erased;
}

bool UndoLastOperation(AdderContext& context, SelectionEdits& edits) {
    const uint8_t code = context.undo.LastOperation();
    // The adding operations occupy one contiguous range of codes, from attribute definitions to
    // kLastAdding.
    if (code >= undo_code::kAttributeDefinition && code <= undo_code::kLastAdding) {
        EraseNewestAdditions(context, false);
        // The additions now wait as erasures, so undoing once more restores them.
        context.undo.SetUndoOperation(undo_code::kErase);
    } else if (code == undo_code::kErase || code == undo_code::kEraseNewest) {
        RestoreErasedEntities(context);
    } else if (code == undo_code::kExplode) {
        // The pieces are freed before the restore; left merely erased, the restore's walk over the
        // whole list would bring them back along with the exploded originals.
        EraseNewestAdditions(context, true);
        RestoreErasedEntities(context);
    } else if (code >= undo_code::kBlock && code <= undo_code::kStretch) {
        edits.UndoEdit(code);
    } else {
        // An unknown code changes nothing and reports that there was nothing to undo.
        return false;
    }
    return true;
}

SelectionEdits& NoSelectionEdits() {
    // A single default-constructed object for callers with no edits; it is static, so the returned
    // reference stays valid.
    static SelectionEdits none;
    return none;
}

}  // namespace linework
