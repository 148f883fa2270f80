/*
 * Keeps the drawing's singly linked entity lists and its block-definition list consistent as
 * records are added, moved and freed. Records are reached through handles into the entity table,
 * and every list change rewrites a next field or a list head. In this file, only FreeEntity gives
 * a record's slot back, and it first clears the drawing's references that name the record. Adders
 * report a table that could not take a record through the memoryError flag and a 0 handle.
 */
#include "drawing/drawing.h"

namespace linework {
namespace {

// A raster image whose source nibble is 0 was read from a PCX file and owns a row-offset table.
bool OwnsRowTable(const EntityRecord& record) {
    return record.Kind() == EntityKind::RasterImage && (record.Load<uint16_t>(entity_field::kImageFlags) & 0xF0) == 0;
}

// Walks the list to its end; an empty list gives 0, which BlockAppender takes to mean there is no
// tail yet.
EntityHandle Tail(const Drawing& drawing, EntityHandle head) {
    EntityHandle tail = 0;
    ForEachEntity(drawing, head, [&](EntityHandle at) { tail = at; });
    return tail;
}

// A 'predecessor' of 0 means the entity is the head; the caller must pass the record that really
// links to it, since nothing here checks.
void UnlinkFromDrawingList(Drawing& drawing, EntityHandle entity, EntityHandle predecessor) {
    EntityHandle after = drawing[entity].Next();
    if (predecessor == 0) {
        drawing.head = after;
    } else {
        drawing[predecessor].SetNext(after);
    }
}

}  // namespace

// The tail is found once here; Link then keeps tail_ current, so later appends take no walk.
BlockAppender::BlockAppender(Drawing& drawing, BlockHandle block)
    : drawing_(drawing), block_(block), tail_(Tail(drawing, drawing.Block(block).head)) {}

EntityHandle BlockAppender::Append(EntityRecord record) {
    EntityHandle entity = drawing_.entities.Add(record);
    // Add gives 0 when the record is empty or there is no room; the flag lets loops that add stop.
    if (entity == 0) {
        drawing_.memoryError = true;
        return 0;
    }
    Link(entity);
    return entity;
}

void BlockAppender::Link(EntityHandle entity) {
    // Next is cleared first, because an entity moved from another list would otherwise bring its
    // old successors along.
    drawing_[entity].SetNext(0);
    if (tail_ == 0) {
        // In an empty block, the first member becomes the block's head.
        drawing_.Block(block_).head = entity;
    } else {
        drawing_[tail_].SetNext(entity);
    }
    tail_ = entity;
}

EntityHandle PushEntity(Drawing& drawing, EntityRecord record) {
    EntityHandle entity = drawing.entities.Add(record);
    if (entity == 0) {
        drawing.memoryError = true;
        return 0;
    }
    // The new record goes in front of the old head, which keeps the drawing list newest first.
    drawing[entity].SetNext(drawing.head);
    drawing.head = entity;
    return entity;
}

EntityHandle AppendToBlock(Drawing& drawing, BlockHandle block, EntityRecord record) {
    return BlockAppender(drawing, block).Append(std::move(record));
}

bool ReplaceEntity(Drawing& drawing, EntityHandle entity, EntityRecord record) {
    if (drawing.entities.Replace(entity, record)) return true;
    drawing.memoryError = true;
    return false;
}

BlockHandle AddBlockDef(Drawing& drawing, std::string name, Point base) {
    auto block = std::make_unique<BlockDef>();
    block->next = drawing.blockHead;
    block->base = base;
    block->name = std::move(name);
    // The new definition heads the list, and its handle is both the new head and the result.
    drawing.blockHead = drawing.blocks.Add(std::move(block));
    return drawing.blockHead;
}

void AttachRowTable(Drawing& drawing, EntityRecord& image, RowTable table) {
    // The table's handle is stored in the image record; FreeEntity releases it when the record is
    // freed.
    image.Store<uint32_t>(entity_field::kRowTable, drawing.rowTables.Add(std::make_unique<RowTable>(std::move(table))));
}

void FreeEntity(Drawing& drawing, EntityHandle entity) {
    const EntityRecord& record = drawing[entity];
    if (OwnsRowTable(record)) {
        RowTableHandle table = record.Load<uint32_t>(entity_field::kRowTable);
        // The handle is freed only when the table still holds it.
        if (drawing.rowTables.Holds(table)) drawing.rowTables.Free(table);
    }
    // These references are cleared so they cannot name the slot after a later record reuses it.
    if (drawing.picked == entity) drawing.picked = 0;
    if (drawing.current == entity) drawing.current = 0;
    if (drawing.underCursor == entity) drawing.underCursor = 0;
    if (drawing.selectionCursor == entity) drawing.selectionCursor = 0;
    // With the mark at B in A->B->C, freeing B moves it to C, which marks the same boundary; Next
    // is read before the slot is freed.
    if (drawing.walkPosition == entity) drawing.walkPosition = record.Next();
    drawing.entities.Free(entity);
}

void FreeEntityList(Drawing& drawing, EntityHandle& head) {
    while (head != 0) {
        EntityHandle entity = head;
        // The head moves on before the record is freed, so its successor is never read from a
        // freed slot; the head ends as 0.
        head = drawing[entity].Next();
        FreeEntity(drawing, entity);
    }
}

void DeleteFirstEntity(Drawing& drawing) {
    if (drawing.head == 0) return;
    EntityHandle first = drawing.head;
    drawing.head = drawing[first].Next();
    FreeEntity(drawing, first);
}

void ForgetBlockUndo(Drawing& drawing) {
    FreeEntityList(drawing, drawing.blockUndo.formerHead);
    drawing.blockUndo = {};
}

void FreeBlockDef(Drawing& drawing, BlockHandle block) {
    // The undo data go first, since their former entities belong to this block's redefinition.
    if (drawing.blockUndo.block == block) ForgetBlockUndo(drawing);
    if (drawing.blockHead == block) {
        drawing.blockHead = drawing.Block(block).next;
    } else {
        ForEachBlock(drawing, [&](BlockHandle at) {
            if (drawing.Block(at).next == block) drawing.Block(at).next = drawing.Block(block).next;
        });
    }
    // The members are freed while the definition is still live, because Block(block) is needed to
    // reach their head.
    FreeEntityList(drawing, drawing.Block(block).head);
    drawing.blocks.Free(block);
}

void ClearDrawing(Drawing& drawing) {
    FreeEntityList(drawing, drawing.head);
    while (drawing.blockHead != 0) FreeBlockDef(drawing, drawing.blockHead);
    // Any block-undo data left are freed as well, not only those tied to a freed block.
    ForgetBlockUndo(drawing);
    drawing.walkPosition = 0;
    // A new, empty drawing starts without the flag an earlier adder may have set.
    drawing.memoryError = false;
}

void MoveEntityToBlock(Drawing& drawing, EntityHandle entity, EntityHandle predecessor, BlockHandle block) {
    if (block == 0) {
        UnlinkFromDrawingList(drawing, entity, predecessor);
        FreeEntity(drawing, entity);
        return;
    }
    BlockAppender into(drawing, block);
    MoveEntityToBlock(drawing, entity, predecessor, into);
}

void MoveEntityToBlock(Drawing& drawing, EntityHandle entity, EntityHandle predecessor, BlockAppender& into) {
    UnlinkFromDrawingList(drawing, entity, predecessor);
    into.Link(entity);
}

void ReverseHeadRun(Drawing& drawing, EntityHandle stop) {
    // Starting 'reversed' at 'stop' makes the last reversed record link to it: C->B->A->S with
    // stop S becomes A->B->C->S.
    EntityHandle reversed = stop;
    EntityHandle at = drawing.head;
    while (at != stop) {
        EntityHandle next = drawing[at].Next();
        drawing[at].SetNext(reversed);
        reversed = at;
        at = next;
    }
    drawing.head = reversed;
}

}  // namespace linework
