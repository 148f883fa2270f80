#include "gdi/raster.h"

#include <algorithm>
#include <cstring>

namespace winplat::gdi {
namespace {

// The general case: the OR of the minterms the index sets, each the AND of the three inputs or
// their complements.
void evaluate(uint8_t index, const uint32_t* pattern, const uint32_t* source, uint32_t* dest, size_t count) {
    int terms[8];
    int termCount = 0;
    for (int k = 0; k < 8; ++k) {
        if (index & (1 << k)) terms[termCount++] = k;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pattern ? pattern[i] : 0;
        const uint32_t s = source ? source[i] : 0;
        const uint32_t d = dest[i];
        uint32_t result = 0;
        for (int t = 0; t < termCount; ++t) {
            const int k = terms[t];
            result |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
        }
        dest[i] = result;
    }
}

template <class Op>
void eachPixel(uint32_t* dest, size_t count, Op op) {
    for (size_t i = 0; i < count; ++i) dest[i] = op(i, dest[i]);
}

// Pixels narrower than a byte: the partial bytes at both ends bit by bit, the whole bytes
// between them with one memset of the value repeated through the byte.
void fillPacked(uint8_t* row, int bitsPerPixel, int x, int count, uint32_t value) {
    const int perByte = 8 / bitsPerPixel;
    const uint32_t mask = (1u << bitsPerPixel) - 1;
    const uint32_t v = value & mask;
    const auto put = [&](int c) {
        const int shift = 8 - bitsPerPixel * (c % perByte + 1);
        uint8_t& byte = row[c / perByte];
        byte = static_cast<uint8_t>((byte & ~(mask << shift)) | (v << shift));
    };
    const int end = x + count;
    int c = x;
    for (; c < end && c % perByte != 0; ++c) put(c);
    const int wholeEnd = end - end % perByte;
    if (c < wholeEnd) {
        uint8_t byte = 0;
        for (int i = 0; i < perByte; ++i) byte = static_cast<uint8_t>((byte << bitsPerPixel) | v);
        std::memset(row + c / perByte, byte, static_cast<size_t>((wholeEnd - c) / perByte));
        c = wholeEnd;
    }
    for (; c < end; ++c) put(c);
}

}  // namespace

uint8_t ternaryFromRop2(int rop2) {
    if (rop2 < 1 || rop2 > 16) return 0;
    // Bit (2p + d) of rop2 - 1 is the result for pen bit p and destination bit d; the source
    // takes no part, so both halves of each pattern nibble agree.
    const int table = rop2 - 1;
    uint8_t index = 0;
    for (int k = 0; k < 8; ++k) {
        const int p = (k >> 2) & 1;
        const int d = k & 1;
        if ((table >> (2 * p + d)) & 1) index = static_cast<uint8_t>(index | (1 << k));
    }
    return index;
}

void applyRop(uint8_t index, const uint32_t* pattern, const uint32_t* source, uint32_t* dest, size_t count) {
    switch (index) {
        case 0xCC:  // SRCCOPY
            std::memcpy(dest, source, count * sizeof(uint32_t));
            return;
        case 0x88:  // SRCAND
            return eachPixel(dest, count, [&](size_t i, uint32_t d) { return d & source[i]; });
        case 0xEE:  // SRCPAINT
            return eachPixel(dest, count, [&](size_t i, uint32_t d) { return d | source[i]; });
        case 0x66:  // SRCINVERT
            return eachPixel(dest, count, [&](size_t i, uint32_t d) { return d ^ source[i]; });
        case 0x33:  // NOTSRCCOPY
            return eachPixel(dest, count, [&](size_t i, uint32_t) { return ~source[i]; });
        case 0xF0:  // PATCOPY
            std::memcpy(dest, pattern, count * sizeof(uint32_t));
            return;
        case 0x5A:  // PATINVERT
            return eachPixel(dest, count, [&](size_t i, uint32_t d) { return d ^ pattern[i]; });
        case 0x00:  // BLACKNESS
            std::memset(dest, 0, count * sizeof(uint32_t));
            return;
        case 0xFF:  // WHITENESS
            std::memset(dest, 0xFF, count * sizeof(uint32_t));
            return;
        case 0x55:  // DSTINVERT
            return eachPixel(dest, count, [](size_t, uint32_t d) { return ~d; });
        case 0xAA:  // the destination as it is
            return;
        default:
            evaluate(index, pattern, source, dest, count);
            return;
    }
}

void readValues(const uint8_t* row, int bitsPerPixel, int x, int count, uint32_t* out) {
    switch (bitsPerPixel) {
        case 1:
            for (int i = 0; i < count; ++i) {
                const int c = x + i;
                out[i] = (row[c >> 3] >> (7 - (c & 7))) & 1u;
            }
            return;
        case 4:
            for (int i = 0; i < count; ++i) {
                const int c = x + i;
                out[i] = (row[c >> 1] >> ((c & 1) ? 0 : 4)) & 0xFu;
            }
            return;
        case 8:
            for (int i = 0; i < count; ++i) out[i] = row[x + i];
            return;
        case 16: {
            const uint8_t* p = row + 2 * static_cast<size_t>(x);
            for (int i = 0; i < count; ++i, p += 2) out[i] = p[0] | (uint32_t{p[1]} << 8);
            return;
        }
        case 24: {
            const uint8_t* p = row + 3 * static_cast<size_t>(x);
            for (int i = 0; i < count; ++i, p += 3)
                out[i] = p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
            return;
        }
        default:
            std::memcpy(out, row + 4 * static_cast<size_t>(x), static_cast<size_t>(count) * 4);
            return;
    }
}

void gatherValues(const uint8_t* row, int bitsPerPixel, const int* columns, int count, uint32_t* out) {
    switch (bitsPerPixel) {
        case 1:
            for (int i = 0; i < count; ++i) {
                const int c = columns[i];
                out[i] = (row[c >> 3] >> (7 - (c & 7))) & 1u;
            }
            return;
        case 4:
            for (int i = 0; i < count; ++i) {
                const int c = columns[i];
                out[i] = (row[c >> 1] >> ((c & 1) ? 0 : 4)) & 0xFu;
            }
            return;
        case 8:
            for (int i = 0; i < count; ++i) out[i] = row[columns[i]];
            return;
        case 16:
            for (int i = 0; i < count; ++i) {
                const uint8_t* p = row + 2 * static_cast<size_t>(columns[i]);
                out[i] = p[0] | (uint32_t{p[1]} << 8);
            }
            return;
        case 24:
            for (int i = 0; i < count; ++i) {
                const uint8_t* p = row + 3 * static_cast<size_t>(columns[i]);
                out[i] = p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
            }
            return;
        default:
            for (int i = 0; i < count; ++i)
                std::memcpy(&out[i], row + 4 * static_cast<size_t>(columns[i]), 4);
            return;
    }
}

void writeValues(uint8_t* row, int bitsPerPixel, int x, int count, const uint32_t* values) {
    switch (bitsPerPixel) {
        case 1:
            for (int i = 0; i < count; ++i) {
                const int c = x + i;
                const auto bit = static_cast<uint8_t>(0x80u >> (c & 7));
                row[c >> 3] =
                    static_cast<uint8_t>((values[i] & 1u) ? (row[c >> 3] | bit) : (row[c >> 3] & ~bit));
            }
            return;
        case 4:
            for (int i = 0; i < count; ++i) {
                const int c = x + i;
                uint8_t& byte = row[c >> 1];
                byte = (c & 1) ? static_cast<uint8_t>((byte & 0xF0) | (values[i] & 0xF))
                               : static_cast<uint8_t>((byte & 0x0F) | ((values[i] & 0xF) << 4));
            }
            return;
        case 8:
            for (int i = 0; i < count; ++i) row[x + i] = static_cast<uint8_t>(values[i]);
            return;
        case 16: {
            uint8_t* p = row + 2 * static_cast<size_t>(x);
            for (int i = 0; i < count; ++i, p += 2) {
                p[0] = static_cast<uint8_t>(values[i]);
                p[1] = static_cast<uint8_t>(values[i] >> 8);
            }
            return;
        }
        case 24: {
            uint8_t* p = row + 3 * static_cast<size_t>(x);
            for (int i = 0; i < count; ++i, p += 3) {
                p[0] = static_cast<uint8_t>(values[i]);
                p[1] = static_cast<uint8_t>(values[i] >> 8);
                p[2] = static_cast<uint8_t>(values[i] >> 16);
            }
            return;
        }
        default:
            std::memcpy(row + 4 * static_cast<size_t>(x), values, static_cast<size_t>(count) * 4);
            return;
    }
}

ValueFill::ValueFill(int bitsPerPixel, uint32_t value) : bitsPerPixel_(bitsPerPixel), value_(value) {
    if (bitsPerPixel_ < 16) return;
    const int bytes = bitsPerPixel_ / 8;
    uint8_t one[4];
    for (int b = 0; b < bytes; ++b) one[b] = static_cast<uint8_t>(value >> (8 * b));
    sameBytes_ = std::all_of(one + 1, one + bytes, [&](uint8_t b) { return b == one[0]; });
    // The first pixel whole in any case: narrow rows store it pixel by pixel.
    std::memcpy(block_, one, static_cast<size_t>(bytes));
    if (sameBytes_) return;  // memset needs the one byte
    // Whole pixels doubled until the block is full: a handful of copies, since fills are often
    // only a few pixels.
    for (size_t filled = static_cast<size_t>(bytes); filled < sizeof block_;) {
        const size_t more = std::min(filled, sizeof block_ - filled);
        std::memcpy(block_ + filled, block_, more);
        filled += more;
    }
}

void ValueFill::operator()(uint8_t* row, int x, int count) const {
    if (count <= 0) return;
    switch (bitsPerPixel_) {
        case 1:
        case 4:
            return fillPacked(row, bitsPerPixel_, x, count, value_);
        case 8:
            std::memset(row + x, static_cast<uint8_t>(value_), static_cast<size_t>(count));
            return;
        default:
            return fillWide(row + static_cast<size_t>(bitsPerPixel_ / 8) * static_cast<size_t>(x), count);
    }
}

// A run of 2-, 3- or 4-byte pixels: memset when every byte is alike, else the block (whole pixels
// that fill a multiple of 16 bytes) copied along the row, 16 bytes a store, and the part of it
// the row's end leaves.
void ValueFill::fillWide(uint8_t* p, int count) const {
    const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(bitsPerPixel_ / 8);
    if (sameBytes_) {
        std::memset(p, block_[0], bytes);
        return;
    }
    uint8_t* const end = p + bytes;
    // A local copy the stores cannot alias, so it stays in registers.
    uint8_t block[sizeof block_];
    std::memcpy(block, block_, sizeof block);
    if (bitsPerPixel_ == 24) {
        for (; end - p >= 48; p += 48) std::memcpy(p, block, 48);
    } else {
        for (; end - p >= 64; p += 64) {
            std::memcpy(p, block, 16);
            std::memcpy(p + 16, block, 16);
            std::memcpy(p + 32, block, 16);
            std::memcpy(p + 48, block, 16);
        }
        for (; end - p >= 16; p += 16) std::memcpy(p, block, 16);
    }
    std::memcpy(p, block_, static_cast<size_t>(end - p));
}

void ValueFill::rows(uint8_t* first, ptrdiff_t step, int rows, int x, int count) const {
    if (count <= 0 || rows <= 0) return;
    if (rows == 1) return fillRow(first, x, count);
    // A tall fill steps a whole surface row at a time, where the processor's own prefetching
    // does not follow: the rows a few ahead are asked for while this one is written, so that a
    // surface larger than the caches (a table's cells, column by column) is not filled one memory
    // round trip a row.
    constexpr int kAhead = 4;
    constexpr uintptr_t kLine = 64;
    const size_t from = static_cast<size_t>(bitsPerPixel_) * static_cast<size_t>(x) / 8;
    const size_t bytes = (static_cast<size_t>(bitsPerPixel_) * static_cast<size_t>(count) + 7) / 8;
    const auto ask = [&](int r) {
        const auto start = reinterpret_cast<uintptr_t>(first + step * r + static_cast<ptrdiff_t>(from));
        for (uintptr_t at = start & ~(kLine - 1); at < start + bytes; at += kLine)
            __builtin_prefetch(reinterpret_cast<const void*>(at), 1, 3);
    };
    for (int r = 0; r < std::min(rows, kAhead); ++r) ask(r);
    for (int r = 0; r < rows; ++r) {
        if (r + kAhead < rows) ask(r + kAhead);
        fillRow(first + step * r, x, count);
    }
}

void ValueFill::fillRow(uint8_t* row, int x, int count) const {
    if (bitsPerPixel_ == 32 && count <= kNarrowPixels) {
        // Borders and margins a few pixels wide: a call per row would cost more than the stores.
        uint8_t* p = row + 4 * static_cast<size_t>(x);
        for (int i = 0; i < count; ++i) std::memcpy(p + 4 * i, block_, 4);
        return;
    }
    (*this)(row, x, count);
}

void fillValues(uint8_t* row, int bitsPerPixel, int x, int count, uint32_t value) {
    ValueFill(bitsPerPixel, value)(row, x, count);
}

}  // namespace winplat::gdi
