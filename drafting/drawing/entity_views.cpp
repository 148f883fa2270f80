/*
 * Reads the variable parts of entity records: counts kept within the record's size, 3-D vertices,
 * arc radius, and the length-prefixed strings after the text and insert fields. Strings are walked
 * with a ByteReader, and a walk that runs past the end yields an empty view or a zero offset.
 */
#include "drawing/entity_views.h"

#include <algorithm>
#include <cmath>

#include "winplat/byte_reader.h"

namespace linework {
namespace {

// How many elements of 'width' bytes from 'offset' the record holds whole.
int WholeElements(const EntityRecord& record, size_t offset, size_t width) {
    // For example, a 70-byte record with 16-byte elements from offset 20 holds 3 whole elements,
    // and a record shorter than the offset holds none.
    return record.Size() < offset ? 0 : static_cast<int>((record.Size() - offset) / width);
}

std::string_view AsText(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

int PolylineView::SegmentCount() const {
    int stored = record_->Byte(entity_field::kLastVertex);
    // The stored last-vertex index is capped so that each vertex it names lies whole in the
    // record. A stored 5 with room for 3 vertices gives 2.
    return std::max(0, std::min(stored, WholeElements(*record_, entity_field::kVertices, 16) - 1));
}

int Polyline3DView::SegmentCount() const {
    int stored = record_->Byte(entity_field::kLastVertex);
    return std::max(0, std::min(stored, WholeElements(*record_, entity_field::kVertices, 24) - 1));
}

Point3 Polyline3DView::Vertex(int index) const {
    size_t at = entity_field::kVertices + 24 * static_cast<size_t>(index);
    return {record_->Double(at), record_->Double(at + 8), record_->Double(at + 16)};
}

double ArcView::Radius() const {
    Point centre = Centre(), start = Start();
    // Measured to the start point only; the end point is not read.
    return std::hypot(start.x - centre.x, start.y - centre.y);
}

std::string_view AttributeDefinitionView::String(int index) const {
    winplat::ByteReader reader(record_->Bytes());
    reader.seek(entity_field::kText);
    // Each string is one length byte followed by its bytes, so skipping 'index' strings lands on
    // the wanted one.
    for (int i = 0; i < index; ++i) reader.skip(reader.u8());
    auto text = reader.view(reader.u8());
    return reader.ok() ? AsText(text) : std::string_view{};
}

size_t AttributeDefinitionView::FlagsOffset() const {
    winplat::ByteReader reader(record_->Bytes());
    reader.seek(entity_field::kText);
    for (int i = 0; i < 3; ++i) reader.skip(reader.u8());
    const size_t at = reader.position();
    // Read only to test that two bytes remain; Flags loads the value itself.
    reader.u16();
    return reader.ok() ? at : 0;
}

uint16_t AttributeDefinitionView::Flags() const {
    const size_t at = FlagsOffset();
    return at != 0 ? record_->Load<uint16_t>(at) : 0;
}

void Polyline3DWriter::SetVertex(int index, Point3 point) {
    const size_t at = entity_field::kVertices + 24 * static_cast<size_t>(index);
    writable_->SetDouble(at, point.x);
    writable_->SetDouble(at + 8, point.y);
    writable_->SetDouble(at + 16, point.z);
}

bool AttributeDefinitionWriter::SetFlags(uint16_t flags) {
    const size_t at = FlagsOffset();
    if (at == 0) return false;
    writable_->Store<uint16_t>(at, flags);
    return true;
}

int InsertView::AttributeCount() const {
    int stored = std::min<int>(record_->Byte(entity_field::kAttributeCount), kMaxAttributes);
    // The values follow all 'count' positions, so this capped count also fixes where
    // AttributeValue starts its walk.
    return std::min(stored, WholeElements(*record_, entity_field::kAttributePositions, 16));
}

std::string_view InsertView::AttributeValue(int index) const {
    int count = AttributeCount();
    if (index < 0 || index >= count) return {};
    winplat::ByteReader reader(record_->Bytes());
    reader.seek(entity_field::kAttributePositions + 16 * static_cast<size_t>(count));
    // Index 0 is the first value after the positions; each skip passes one length byte and its
    // bytes.
    for (int i = 0; i < index; ++i) reader.skip(reader.u8());
    auto text = reader.view(reader.u8());
    return reader.ok() ? AsText(text) : std::string_view{};
}

}  // namespace linework
