/*
 * Parses a page object's hot-spot list into shapes whose extra data are views into the given
 * bytes, so those bytes must outlive the list. Polygon points are decoded from that extra data on
 * demand. Old 18-byte lists are rebuilt in the current form.
 */
#include "page/model/hotspot_list.h"

#include <algorithm>

#include "winplat/byte_reader.h"

namespace lect32 {

namespace {

constexpr size_t kListHead = 3;     // format byte, u16 count
constexpr size_t kPointSize = 4;

// Returns the reader's state after the whole record and its extra data; the constructor stops at
// the first shape for which this is false.
bool readShape(winplat::ByteReader& in, HotspotShape& shape) {
    shape.left = in.i16();
    shape.top = in.i16();
    shape.right = in.i16();
    shape.bottom = in.i16();
    shape.shape = in.u8();
    in.skip(1);
    shape.linkFlag = in.u8();
    in.bytes(shape.link.data(), shape.link.size());
    shape.marker = in.i16();
    const uint16_t extra = in.u16();
    shape.extra = in.view(extra);
    return in.ok();
}

void putWord(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

std::vector<POINT> HotspotShape::Points() const {
    winplat::ByteReader in(extra);
    const uint16_t stored = in.u16();
    in.skip(1);
    if (!in.ok()) return {};
    // The stored count is capped by the bytes present: 10 points stored with 25 bytes left gives
    // 25 / 4 = 6 points.
    const size_t count = std::min<size_t>(stored, in.remaining() / kPointSize);
    std::vector<POINT> points(count);
    for (POINT& p : points) {
        p.x = in.i16();
        p.y = in.i16();
    }
    return points;
}

HotspotList::HotspotList(std::span<const uint8_t> stored) {
    winplat::ByteReader in(stored);
    in.skip(1);
    const uint16_t count = in.u16();
    if (!in.ok()) return;
    // The reservation is capped by the bytes present, so a large stored count does not reserve
    // more shapes than could fit.
    shapes_.reserve(std::min<size_t>(count, in.remaining() / HotspotShape::kRecordSize));
    for (uint16_t i = 0; i < count; ++i) {
        HotspotShape shape;
        if (!readShape(in, shape)) break;
        shapes_.push_back(shape);
    }
}

std::vector<uint8_t> ConvertOldHotspotList(std::span<const uint8_t> old) {
    winplat::ByteReader in(old);
    const uint16_t stored = in.u16();
    // With 5 shapes stored and 40 bytes after the count, only 40 / 18 = 2 shapes are converted.
    const size_t count = std::min<size_t>(stored, in.remaining() / HotspotShape::kOldRecordSize);
    if (!in.ok() || count == 0) return {};
    std::vector<uint8_t> list;
    list.reserve(kListHead + count * HotspotShape::kRecordSize);
    list.push_back(0);
    putWord(list, static_cast<uint16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        // The old 18 bytes are the first 18 of the current 22-byte record; the two words appended
        // next complete it.
        const std::span<const uint8_t> entry = in.view(HotspotShape::kOldRecordSize);
        list.insert(list.end(), entry.begin(), entry.end());
        putWord(list, 0xFFFF);  // marker: no polygon
        putWord(list, 0);       // no extra data
    }
    return list;
}

}  // namespace lect32
