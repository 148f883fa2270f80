/*
 * Fills the statistics slots of the system-variable image by classifying each record of the
 * drawing list and summing the counts. Block member counts come once from CountAllBlockEntities,
 * indexed by block handle, so each insert adds the total of the block it names. Per-layer counts
 * and the layer-flag test walk the same list and skip erased records.
 */
#include "drawing/drawing_statistics.h"

#include <vector>

#include "drawing/block_definitions.h"

namespace linework {
namespace {

using namespace statistics_slot;

int32_t PolylineSlot(const EntityRecord& record) {
    // The last-vertex index says the shape: 0 is a point, 1 a two-point line.
    int segments = record.Byte(entity_field::kLastVertex);
    bool endSymbol = record.Byte(entity_field::kEndSymbol) != 0;
    if (segments == 0) return kPoint;
    if (segments == 1) return endSymbol ? kLineWithEndSymbol : kLine;
    // AddPolyline stores lineType + 8 × pattern in this byte, so a style above 7 carries a pattern
    // and counts as hatched.
    if (record.Byte(entity_field::kStyle) <= 7) return endSymbol ? kPolylineWithEndSymbol : kPolyline;
    return endSymbol ? kHatchedWithEndSymbol : kHatched;
}

// The slot of a record's class; 0 for none. The selection bits do not count, the erased bit
// matches no class.
int32_t SlotOf(const EntityRecord& record) {
    // The low three bits are masked off, so the selection bits do not change a record's class.
    uint8_t kind = record.KindAndFlags() & 0xF8;
    switch (static_cast<EntityKind>(kind)) {
        case EntityKind::Polyline: return PolylineSlot(record);
        case EntityKind::Arc: return IsCircle(record) ? kCircle : kArc;
        case EntityKind::Text: return kText;
        case EntityKind::Dimension: return kDimension;
        case EntityKind::AttributeDefinition: return kAttributeDefinition;
        case EntityKind::BlockInsert: return kBlockInsert;
        case EntityKind::DrawingReference: return kDrawingReference;
        case EntityKind::RasterImage: return kRasterImage;
        // 3D polylines go to no slot, so they are not counted in kEntities either.
        case EntityKind::Polyline3D: return 0;
    }
    return 0;
}

}  // namespace

void ComputeDrawingStatistics(const Drawing& drawing, SystemVariableImage& image, int32_t inputCounter) {
    // The array is indexed directly by slot number, so the entries below 21 are never used.
    std::array<double, kInputCounter + 1> slots{};
    // The statistics are refreshed after every command: the walk's storage stays between calls.
    thread_local BlockWalkScratch scratch;
    // The counts are indexed by block handle, for both inserts and definitions.
    const std::vector<uint64_t>& blockCounts = CountAllBlockEntities(drawing, scratch);
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) {
        const EntityRecord& record = drawing[at];
        int32_t slot = SlotOf(record);
        if (slot == 0) return;
        slots[slot] += 1;
        slots[kEntities] += 1;
        if (slot == kBlockInsert) {
            slots[kInsertedEntities] += static_cast<double>(blockCounts[InsertedBlock(drawing, record)]);
        }
    });
    ForEachBlock(drawing, [&](BlockHandle block) {
        slots[kBlockDefinitions] += 1;
        slots[kBlockMembers] += static_cast<double>(blockCounts[block]);
    });
    // The entity count if every insert were replaced by its block's members: 10 entities, 2 of
    // them inserts of 5 members each, gives 10 − 2 + 10 = 18.
    slots[kExploded] = slots[kEntities] - slots[kBlockInsert] + slots[kInsertedEntities];
    // Slot 33 has no class here and is written as 0.
    for (int32_t slot = kPoint; slot <= kExploded; ++slot) image.SetDouble(slot, slots[slot]);
    image.SetDouble(kInputCounter, inputCounter);
}

std::array<double, kLayerCount> CountEntitiesPerLayer(const Drawing& drawing) {
    std::array<double, kLayerCount> counts{};
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) {
        const EntityRecord& record = drawing[at];
        // Layer() is a byte that indexes the kLayerCount counts directly.
        if (!record.Erased()) counts[record.Layer()] += 1;
    });
    return counts;
}

void StoreEntitiesPerLayer(const Drawing& drawing, SystemVariableImage& image) {
    const std::array<double, kLayerCount> counts = CountEntitiesPerLayer(drawing);
    for (size_t layer = 0; layer < counts.size(); ++layer) {
        // Layer n goes to slot 44 + n, so layer 255 ends at slot 299.
        image.SetDouble(statistics_slot::kFirstLayerCount + static_cast<int32_t>(layer), counts[layer]);
    }
}

bool AnyEntityOnLayerWith(const Drawing& drawing, const LayerTable& layers, uint32_t flags) {
    for (EntityHandle at = drawing.head; at != 0; at = drawing[at].Next()) {
        const EntityRecord& record = drawing[at];
        // The walk stops at the first hit.
        if (!record.Erased() && layers.Has(record.Layer(), flags)) return true;
    }
    return false;
}

}  // namespace linework
