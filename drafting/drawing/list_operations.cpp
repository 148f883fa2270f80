/*
 * Reorders, thins out and frees the drawing's entity list, a chain of records linked by Next()
 * handles from drawing.head to a 0 link, and purges and renames block definitions. Each operation
 * that frees entities or definitions first commits pending deletions. Duplicate removal hashes
 * each record with BodyHash, then confirms a match with Duplicates. Both read the same fields
 * under the same DuplicateTests, so records that Duplicates calls equal always share a hash
 * bucket. A purge decides what is unused through Referenced, which looks at both the entity list
 * and the other definitions.
 */
#include "drawing/list_operations.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "drawing/block_definitions.h"
#include "drawing/deletion_and_undo.h"

namespace linework {
namespace {

// The longest new name RenameBlockDef accepts.
constexpr size_t kMaxBlockName = 255;

// Any filter outside 0, -1 and 1..15 (16 or -2, say) matches nothing; a kind byte of 0x3A has kind
// number 3, so it matches filter 3.
bool Matches(const EntityRecord& record, int32_t filter) {
    if (filter == 0) return true;
    if (filter == -1) return record.Selected();
    return filter >= 1 && filter <= 15 && (record.KindAndFlags() >> 4) == filter;
}

// Every kind-and-flags bit but the two selection bits, so a selected entity and its unselected
// twin still compare equal.
constexpr uint8_t kOwnFlags = static_cast<uint8_t>(~(entity_flag::kSelected | entity_flag::kPreviousSelection));

// The bytes compared, in order: the level, the head fields the tests keep (flags without the
// selection bits), then the payload. Waived fields compare as 0.
template <class Visit>
void ComparedBytes(const EntityRecord& record, const DuplicateTests& tests, Visit visit) {
    const auto bytes = record.Bytes();
    for (size_t i = entity_field::kLevel; i < entity_field::kKindAndFlags; ++i) visit(bytes[i]);
    // With the flags test waived, 0xF0 keeps only the kind nibble, so entities of different kinds
    // never match.
    visit(static_cast<uint8_t>(record.KindAndFlags() & (tests.flags ? kOwnFlags : 0xF0)));
    // A waived field is fed as 0 rather than skipped, so records of one size always feed the same
    // number of bytes.
    visit(tests.layer ? record.Layer() : uint8_t{0});
    visit(tests.colour ? record.Colour() : uint8_t{0});
    visit(tests.width ? record.Width() : uint8_t{0});
    for (size_t i = kEntityHeadSize; i < bytes.size(); ++i) visit(bytes[i]);
}

// The seed takes in the record size, and each compared byte is xored in and then multiplied. This
// must stay in step with Duplicates: if a field compared there were left out here, equal records
// could land in different buckets and both survive.
uint64_t BodyHash(const EntityRecord& record, const DuplicateTests& tests) {
    uint64_t hash = 14695981039346656037ull ^ record.Size();
    ComparedBytes(record, tests, [&](uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; });
    return hash;
}

// The cheap head tests come before the byte runs. The ranges compared are those ComparedBytes
// visits, with the same masks.
bool Duplicates(const EntityRecord& a, const EntityRecord& b, const DuplicateTests& tests) {
    if (a.Size() != b.Size()) return false;
    const uint8_t flagMask = tests.flags ? kOwnFlags : 0xF0;
    if (((a.KindAndFlags() ^ b.KindAndFlags()) & flagMask) != 0) return false;
    if ((tests.layer && a.Layer() != b.Layer()) || (tests.colour && a.Colour() != b.Colour()) ||
        (tests.width && a.Width() != b.Width()))
        return false;
    const auto da = a.Bytes(), db = b.Bytes();
    return std::equal(da.begin() + entity_field::kLevel, da.begin() + entity_field::kKindAndFlags,
                      db.begin() + entity_field::kLevel) &&
           std::equal(da.begin() + kEntityHeadSize, da.end(), db.begin() + kEntityHeadSize);
}

// Frees the entity that follows 'previous' (the head when that is 0).
void UnlinkAndFree(Drawing& drawing, EntityHandle previous, EntityHandle at) {
    // The successor is read before the record is freed, so the list can be relinked around it.
    const EntityHandle next = drawing[at].Next();
    if (previous == 0) {
        drawing.head = next;
    } else {
        drawing[previous].SetNext(next);
    }
    FreeEntity(drawing, at);
}

// Either an insert in the drawing list names the block, or another definition uses it by name. A
// definition that uses only itself counts as unused.
bool Referenced(const Drawing& drawing, BlockHandle block) {
    for (EntityHandle at = drawing.head; at != 0; at = drawing[at].Next())
        if (InsertedBlock(drawing, drawing[at]) == block) return true;
    bool used = false;
    const std::string& name = drawing.Block(block).name;
    ForEachBlock(drawing, [&](BlockHandle other) {
        used = used || (other != block && BlockUsesBlock(drawing, name, other));
    });
    return used;
}

}  // namespace

void MoveEntitiesToListHead(AdderContext& context, int32_t filter) {
    const uint8_t code = context.undo.LastOperation();
    // Only after an addition (the undo codes from attribute definition to the last adding code) or
    // an explosion.
    if ((code >= undo_code::kAttributeDefinition && code <= undo_code::kLastAdding) || code == undo_code::kExplode)
        CommitPendingDeletes(context);
    Drawing& drawing = context.drawing;
    if (drawing.head == 0) return;
    // The head is never moved, since it is already first. Each match behind it is spliced out and
    // pushed to the front. Example: A B C with filter 0 gives B A C, then C B A.
    EntityHandle previous = drawing.head;
    EntityHandle at = drawing[previous].Next();
    while (at != 0) {
        EntityHandle next = drawing[at].Next();
        if (Matches(drawing[at], filter)) {
            drawing[previous].SetNext(next);
            drawing[at].SetNext(drawing.head);
            drawing.head = at;
        } else {
            // Previous advances only over entities left in place; after a move, the predecessor of
            // the next entity is unchanged.
            previous = at;
        }
        at = next;
    }
}

// Duplicates are an equivalence, so an entity goes exactly when an earlier selected entity (one
// that stays) has its body: one walk keeps, by hash, the selected entities met so far.
int DeleteDuplicateEntities(AdderContext& context, const DuplicateTests& tests, const DuplicateProgress& progress,
                            int stride) {
    CommitPendingDeletes(context);
    Drawing& drawing = context.drawing;
    size_t selected = 0;
    // Only selected entities enter 'kept', so their count sizes the table.
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) { selected += drawing[at].Selected() ? 1 : 0; });
    // The selected entities kept so far by the hash of their body; equal hashes chain.
    std::unordered_multimap<uint64_t, EntityHandle> kept;
    kept.reserve(selected);
    int freed = 0;
    int checked = 0;
    EntityHandle previous = 0;
    // A previous of 0 means 'at' is the head, which UnlinkAndFree then replaces.
    for (EntityHandle at = drawing.head; at != 0;) {
        const EntityHandle next = drawing[at].Next();
        const EntityRecord& record = drawing[at];
        const uint64_t hash = BodyHash(record, tests);
        // An unselected entity can be freed as a copy of an earlier selected one, but it never
        // becomes a candidate itself.
        const auto [first, last] = kept.equal_range(hash);
        // Distinct bodies can share a hash, so every candidate in the bucket is confirmed byte by
        // byte.
        const bool duplicate = std::any_of(first, last, [&](const auto& original) {
            return Duplicates(drawing[original.second], record, tests);
        });
        if (duplicate) {
            // Previous stays put, because the entity it pointed to is gone.
            UnlinkAndFree(drawing, previous, at);
            ++freed;
        } else {
            if (record.Selected()) kept.emplace(hash, at);
            previous = at;
        }
        at = next;
        // 'checked' counts every entity walked, freed ones included. With stride 1000, progress is
        // called at 1000, 2000 and so on; a stride of 0 or an empty progress never calls it.
        if (progress && stride > 0 && ++checked % stride == 0 && !progress(checked, freed)) break;
    }
    return freed;
}

void KillDrawingList(AdderContext& context) {
    Drawing& drawing = context.drawing;
    FreeEntityList(drawing, drawing.head);
    // Each of these handles could name a freed record.
    drawing.picked = drawing.underCursor = drawing.current = drawing.walkPosition = 0;
    context.undo.Forget();
    // The drawing is marked modified even when the list was already empty.
    context.undo.SetModified(true);
}

int PurgeUnusedBlocks(AdderContext& context, std::string_view name) {
    CommitPendingDeletes(context);
    Drawing& drawing = context.drawing;
    int freed = 0;
    // Example: B is unused and A is used only by B. Round 1 frees B, round 2 frees A, round 3
    // finds nothing, and 2 is returned.
    for (bool again = true; again;) {
        again = false;
        std::vector<BlockHandle> unused;
        ForEachBlock(drawing, [&](BlockHandle block) {
            if ((name.empty() || drawing.Block(block).name == name) && !Referenced(drawing, block))
                unused.push_back(block);
        });
        // Freeing a definition never puts another in use, so a round frees all it found; it may
        // leave ones unused that only the freed used, which the next round finds.
        for (BlockHandle block : unused) FreeBlockDef(drawing, block);
        freed += static_cast<int>(unused.size());
        again = !unused.empty();
    }
    return freed;
}

bool RenameBlockDef(Drawing& drawing, std::string_view from, std::string_view to) {
    BlockHandle block = FindBlockDef(drawing, from);
    // Renaming a definition to its own name fails, because FindBlockDef(to) finds the definition
    // itself.
    if (block == 0 || to.empty() || to.size() > kMaxBlockName || FindBlockDef(drawing, to) != 0) return false;
    drawing.Block(block).name = std::string(to);
    return true;
}

}  // namespace linework
