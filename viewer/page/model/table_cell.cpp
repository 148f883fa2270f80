// The cell record's bytes, field by field.
#include "page/model/table_cell.h"

#include "winplat/byte_reader.h"

namespace lect32 {

// The fields take 2+2+2+2+4+4+1+2+1+4×2+4×2 = 36 bytes, exactly the span's fixed size, read in
// record order.
TableCell TableCell::Decode(std::span<const uint8_t, kSize> bytes) {
    winplat::ByteReader in(bytes);
    TableCell c;
    c.columnSpan = in.u16();
    c.rowSpan = in.u16();
    c.owner = in.u16();
    c.width = in.i16();
    c.height = in.i32();
    c.contentHeight = in.i32();
    c.background = in.u8();
    c.picture = in.i16();
    c.alignment = in.u8();
    for (int16_t& m : c.margins) m = in.i16();
    // Borders are stored as width and colour pairs, in side order.
    for (CellBorder& b : c.borders) {
        b.width = in.u8();
        b.colour = in.u8();
    }
    return c;
}

namespace {

// A writer into a fixed record-sized buffer, where at is the next byte to fill.
struct Out {
    std::array<uint8_t, TableCell::kSize> bytes{};
    size_t at = 0;
    void put(uint32_t value, int count) {
        // Writes the low count bytes of value, least significant first: put(0x1234, 2) stores
        // 0x34, then 0x12.
        for (int i = 0; i < count; ++i) bytes[at++] = static_cast<uint8_t>(value >> (8 * i));
    }
};

}  // namespace

std::array<uint8_t, TableCell::kSize> TableCell::Encode() const {
    Out out;
    out.put(columnSpan, 2);
    out.put(rowSpan, 2);
    out.put(owner, 2);
    // Signed fields go through the unsigned type of their width so that their two's-complement
    // bytes are written; a picture of -1 becomes FF FF.
    out.put(static_cast<uint16_t>(width), 2);
    out.put(static_cast<uint32_t>(height), 4);
    out.put(static_cast<uint32_t>(contentHeight), 4);
    out.put(background, 1);
    out.put(static_cast<uint16_t>(picture), 2);
    out.put(alignment, 1);
    for (int16_t m : margins) out.put(static_cast<uint16_t>(m), 2);
    for (const CellBorder& b : borders) {
        out.put(b.width, 1);
        out.put(b.colour, 1);
    }
    // The fields are written in Decode's order and widths, so Decode(Encode()) gives the same cell
    // back.
    return out.bytes;
}

}  // namespace lect32
