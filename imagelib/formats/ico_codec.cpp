/*
 * Reads and writes icon files. Reading checks the directory header, probes each entry's bitmap
 * header and picks the entry with the most colours, with ties going to a larger entry. It reports
 * that entry's size, depth and palette, and load then decodes its colour rows and mask bottom-up,
 * painting masked pixels. Writing emits a directory with one entry and a 40-byte bitmap header,
 * followed by the palette, the colour rows and an all-zero mask. When the source depth is one
 * icons cannot keep, the rows come from a 24-bit copy.
 */
#include "formats/ico_codec.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "core/registry/library_state.h"
#include "formats/converted_image.h"
#include "resources/pixmill_ids.h"
#include "winplat/byte_reader.h"
#include "winplat/refusal.h"

namespace pixmill {
namespace {

constexpr winplat::Refuser refuse("PXL32: ICO");

constexpr uint32_t kFileHeaderSize = 6;
constexpr uint32_t kEntrySize = 16;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint8_t kPngMark = 0x89;
constexpr int kMaxSide = 256;  // an entry's size bytes; 0 stands for 256
constexpr int kWhiteIndex = 15;

// Bytes in a row, padded to a multiple of 4. For example, width 5 at 4 bits is 20 bits, and
// (20+31)/32*4 = 4 bytes. The 64-bit product keeps width times bits from overflowing.
uint32_t rowStride(int width, int bits) {
    return static_cast<uint32_t>((static_cast<uint64_t>(width) * static_cast<uint64_t>(bits) + 31) / 32 * 4);
}

// One directory entry with what its bitmap header says.
struct Entry {
    int width = 0;
    int height = 0;
    int64_t at = 0;  // where the bitmap starts in the file
    uint32_t headerSize = 0;
    int bits = 0;
    uint32_t paletteEntries = 0;

    // The colour count used to rank entries is 2^bits up to 8 bits, and 2^24 for both 24 and 32
    // bits, so a 32-bit entry ranks level with a 24-bit one.
    int64_t colours() const { return bits <= 8 ? int64_t{1} << bits : int64_t{1} << 24; }
    // 32-bit entries are delivered as 24-bit rows; paintRow copies only the first three bytes of
    // each pixel.
    int outputBits() const { return bits > 8 ? 24 : bits; }
    int64_t paletteStart() const { return at + headerSize; }
    // Palette entries take 3 bytes after a 12-byte header and 4 after a 40-byte one. For example,
    // an 8-bit entry with a 40-byte header has its pixels at at + 40 + 256 * 4.
    int64_t pixelStart() const { return paletteStart() + int64_t{paletteEntries} * (headerSize == kCoreHeaderSize ? 3 : 4); }
};

// False when either the seek or the read of exactly count bytes fails.
bool readAt(ByteStream& s, int64_t position, void* out, uint32_t count) {
    return s.seek(position, SEEK_SET) && s.read(out, count);
}

// The bitmap header of an entry: its size (12 or 40), depth and palette length. Empty for entries
// this reader passes over: PNG-compressed ones, other header sizes and depths, headers cut short.
bool probeBitmap(ByteStream& s, Entry& e) {
    uint8_t h[kInfoHeaderSize];
    const int64_t at = e.at;
    // Only the first byte is read at first: 0x89 starts a PNG, and any other value is taken as the
    // low byte of the header size.
    if (!readAt(s, at, h, 1) || h[0] == kPngMark) return false;
    if (h[0] != kCoreHeaderSize && h[0] != kInfoHeaderSize) return false;
    e.headerSize = h[0];
    // The whole header is reread now that its length is known.
    if (!readAt(s, at, h, e.headerSize)) return false;
    winplat::ByteReader r(h, e.headerSize);
    // The full 32-bit size must equal the first byte, so a size such as 0x10C is not mistaken for
    // 12.
    if (r.u32() != e.headerSize) return false;
    uint32_t used = 0;
    if (e.headerSize == kCoreHeaderSize) {
        r.skip(6);  // width, height, planes
        e.bits = r.u16();
    } else {
        r.skip(10);  // width, height, planes
        e.bits = r.u16();
        r.skip(16);  // compression, image size, resolution
        used = r.u32();
    }
    // 32-bit entries pass this check but get no palette below.
    if (e.bits != 1 && e.bits != 4 && e.bits != 8 && e.bits != 24 && e.bits != 32) return false;
    e.paletteEntries = e.bits <= 8 ? 1u << e.bits : 0;
    // A used count smaller than 2^bits shortens the palette, so 8 bits with 16 used reads 16
    // entries. Zero, or a larger count, keeps the full size.
    if (used > 0 && used < e.paletteEntries) e.paletteEntries = used;
    return true;
}

// The header check and the entry choice: the most colours, and among equals the first entry
// larger in both directions than the one chosen so far.
int16_t chooseEntry(ByteStream& s, int64_t base, Entry& chosen) {
    uint8_t head[kFileHeaderSize];
    if (!readAt(s, base, head, sizeof head)) return refuse(kCodecBadFormat, "the header is cut off");
    winplat::ByteReader r(head, sizeof head);
    // Little-endian 16-bit fields: reserved must be 0, type 1 marks an icon, and count gives the
    // number of entries.
    const uint16_t reserved = r.u16(), type = r.u16(), count = r.u16();
    if (reserved != 0 || type != 1 || count == 0) {
        return refuse(kCodecBadFormat, "not an icon directory, or an empty one");
    }

    std::optional<Entry> best;
    // Starting at 2 means a 1-bit entry can win only through the size tie-break, while any deeper
    // entry wins on colour count.
    int64_t bestColours = 2;
    int bestWidth = 0, bestHeight = 0;
    std::optional<Entry> first;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t bytes[kEntrySize];
        if (!readAt(s, base + kFileHeaderSize + int64_t{kEntrySize} * i, bytes, sizeof bytes)) {
            return refuse(kCodecBadFormat, "the directory is cut off");
        }
        winplat::ByteReader er(bytes, sizeof bytes);
        Entry e;
        e.width = er.u8();
        e.height = er.u8();
        er.skip(10);  // colour count, reserved, planes, bit count, size: the bitmap header decides
        // Bitmap offsets are relative to the directory's start, which may sit inside a larger
        // file.
        e.at = base + er.u32();
        if (e.width == 0) e.width = kMaxSide;
        if (e.height == 0) e.height = kMaxSide;
        // Entries this reader cannot take are skipped rather than refused.
        if (!probeBitmap(s, e)) continue;
        if (!first) first = e;
        if (e.colours() > bestColours ||
            (e.colours() == bestColours && e.height > bestHeight && e.width > bestWidth)) {
            best = e;
            bestColours = e.colours();
            bestWidth = e.width;
            bestHeight = e.height;
        }
    }
    if (!best) best = first;
    // no entry with a bitmap this reader takes
    if (!best) {
        return refuse(kCodecReadError, "no entry with a bitmap this reader takes");
    }
    chosen = *best;
    return kCodecOk;
}

int16_t readPalette(ByteStream& s, const Entry& e, PxlCodecInfo& info) {
    // Entries 0 and 1 are preset to black and white, so an entry without a palette still reports
    // them; a stored palette overwrites them.
    info.setPaletteEntry(0, 0, 0, 0);
    info.setPaletteEntry(1, 255, 255, 255);
    if (e.paletteEntries == 0) return kCodecOk;
    const uint32_t size = e.headerSize == kCoreHeaderSize ? 3 : 4;
    // 256 entries of up to 4 bytes each is the largest palette probeBitmap lets through.
    uint8_t bytes[256 * 4];
    if (!readAt(s, e.paletteStart(), bytes, e.paletteEntries * size)) {
        return refuse(kCodecReadError, "the palette is cut off");
    }
    for (uint32_t i = 0; i < e.paletteEntries; ++i) {
        const uint8_t* c = bytes + i * size;
        // Stored entries are in blue, green, red order, with a spare fourth byte in 40-byte-header
        // files.
        info.setPaletteEntry(static_cast<int>(i), c[2], c[1], c[0]);
    }
    return kCodecOk;
}

// The palette entry nearest white by squared distance, the lowest index on ties.
int nearestWhite(const PxlCodecInfo& info, int entries) {
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < entries; ++i) {
        int distance = 0;
        for (int c = 0; c < 3; ++c) {
            // For example, pure white has distance 0, and (192,192,192) has distance 3 * 63^2 =
            // 11907.
            const int d = 255 - info.palette[static_cast<size_t>(3 * i + c)];
            distance += d * d;
        }
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int16_t describe(CodecCall& call, Entry& e) {
    ByteStream& s = call.stream;
    PxlCodecInfo& info = call.info;
    const int64_t base = call.offset;
    // These are zeroed first, so a refusal leaves no size or depth from an earlier call.
    info.width = 0;
    info.height = 0;
    info.bitsPerPixel = 0;
    info.setDetail(descriptionText(res::kDetailIconStandard));
    // The file length is clamped to fit the 32-bit field.
    info.fileSize = static_cast<int32_t>(std::min<int64_t>(s.fileLength(), INT32_MAX));
    if (int16_t r = chooseEntry(s, base, e); r != kCodecOk) return r;
    info.width = static_cast<int16_t>(e.width);
    info.height = static_cast<int16_t>(e.height);
    info.bitsPerPixel = static_cast<int16_t>(e.outputBits());
    info.imageBytes = reportedImageBytes(e.width, e.height, e.outputBits(), ImageBytesRule::AlignedRows);
    info.whiteIndex = kWhiteIndex;
    info.frameCount = 1;
    // The palette is read last, so a cut-off palette refuses only after size and depth are already
    // reported.
    return readPalette(s, e, info);
}

// Mask bits run most significant first: pixel 10 is bit 7-2 = 5 of byte 1.
bool masked(const uint8_t* mask, int x) { return (mask[x >> 3] >> (7 - (x & 7))) & 1; }

// One colour row of the entry into a row of the picture, masked pixels painted over.
void paintRow(const Entry& e, const uint8_t* in, const uint8_t* mask, uint8_t* out, int maskIndex) {
    const int w = e.width;
    switch (e.bits) {
        case 1:
        case 4:
        case 8:
            // The indexed row is copied whole, padding included, and then only masked pixels are
            // overwritten.
            std::memcpy(out, in, rowStride(w, e.bits));
            for (int x = 0; x < w; ++x) {
                if (!masked(mask, x)) continue;
                if (e.bits == 1) {
                    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
                    // At 1 bit only index 0 or 1 fits, so any nonzero maskIndex sets the bit and
                    // zero clears it.
                    out[x >> 3] = static_cast<uint8_t>(maskIndex ? out[x >> 3] | bit : out[x >> 3] & ~bit);
                } else if (e.bits == 4) {
                    // Even pixels sit in the high nibble: pixel 3 is the low nibble of byte 1.
                    const int shift = x & 1 ? 0 : 4;
                    out[x >> 1] = static_cast<uint8_t>((out[x >> 1] & ~(0x0F << shift)) | (maskIndex & 0x0F) << shift);
                } else {
                    out[x] = static_cast<uint8_t>(maskIndex);
                }
            }
            return;
        default: {
            // step is 3 or 4. Masked pixels at these depths become white directly, whatever the
            // palette holds.
            const int step = e.bits / 8;
            for (int x = 0; x < w; ++x) {
                const bool white = masked(mask, x);
                for (int c = 0; c < 3; ++c) out[3 * x + c] = white ? 0xFF : in[step * x + c];
            }
            return;
        }
    }
}

int16_t load(CodecCall& call) {
    PxlCodecInfo& info = call.info;
    // The layout comes from the record as an earlier info read left it, before describe rewrites
    // it, so the check below catches a file that has changed since.
    const RowLayout layout = prepareRowTransfer(info);
    Entry e;
    if (int16_t r = describe(call, e); r != kCodecOk) return r;
    if (layout.width != e.width || layout.height != e.height || layout.depth != e.outputBits()) {
        return refuse(kCodecBadFormat, "the icon no longer matches the one its info read described");
    }
    // For entries without a palette this is 0; paintRow does not use it at those depths.
    const int maskIndex = nearestWhite(info, static_cast<int>(e.paletteEntries));

    const uint32_t colourStride = rowStride(e.width, e.bits);
    const uint32_t maskStride = rowStride(e.width, 1);
    // Width and height are at most 256, so each buffer holds at most 256 rows of 1024 bytes.
    std::vector<uint8_t> colours(size_t{colourStride} * static_cast<size_t>(e.height));
    std::vector<uint8_t> mask(size_t{maskStride} * static_cast<size_t>(e.height));
    ByteStream& s = call.stream;
    // The mask follows the colour rows directly, so it is read from where the colour read stopped.
    if (!readAt(s, e.pixelStart(), colours.data(), static_cast<uint32_t>(colours.size())) ||
        !s.read(mask.data(), static_cast<uint32_t>(mask.size()))) {
        return refuse(kCodecReadError, "the pixels or the mask are cut off");
    }
    std::vector<uint8_t> row(layout.stride);
    for (int j = 0; j < e.height; ++j) {  // bottom row first
        paintRow(e, colours.data() + size_t{colourStride} * static_cast<size_t>(j),
                 mask.data() + size_t{maskStride} * static_cast<size_t>(j), row.data(), maskIndex);
        // Stored row j is picture row height-1-j. A sink that declines a row ends the load with
        // kCodecStopped and no refusal message.
        if (call.sink->putRow(row.data(), e.height - 1 - j) != kCodecOk) return kCodecStopped;
    }
    return kCodecOk;
}

// Collects header bytes in little-endian order; put writes the low byte first.
class Fields {
public:
    void u8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) { put(v, 2); }
    void u32(uint32_t v) { put(v, 4); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    void put(uint32_t v, int count) {
        for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> bytes_;
};

int16_t save(CodecCall& call) {
    // This works on a copy of the record, so describing a converted image changes only the copy.
    PxlCodecInfo info = call.info;
    const int width = info.width, height = info.height;
    std::optional<ConvertedImage> converted;
    // A source deeper than 8 bits other than 24 is read through a 24-bit copy, and info then
    // reports 24.
    RowSource* rows = rowsToWrite(call, info, converted);
    if (!rows) return refuse(kCodecNoMemory, "the image could not be converted to 24 bits");
    const int bits = info.bitsPerPixel;
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
        return refuse(kCodecBadFormat, "a size an icon cannot have");
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
        return refuse(kCodecBadFormat, "a depth an icon is not written at");
    }
    // Depths of 8 or less always write a full palette: 2, 16 or 256 entries.
    const uint32_t paletteEntries = bits <= 8 ? 1u << bits : 0;
    const uint32_t colourStride = rowStride(width, bits), maskStride = rowStride(width, 1);
    // For example, 32x32 at 4 bits gives 16-byte colour rows and 4-byte mask rows, so 20 * 32 =
    // 640 bytes.
    const uint32_t pixels = (colourStride + maskStride) * static_cast<uint32_t>(height);

    Fields f;
    // Directory header: reserved 0, type 1, and one entry.
    f.u16(0);
    f.u16(1);
    f.u16(1);
    f.u8(static_cast<uint32_t>(width) & 0xFF);  // 256 is written as 0
    f.u8(static_cast<uint32_t>(height) & 0xFF);
    // The colour-count byte wraps to 0 for 256 entries and is 0 for 24 bits.
    f.u8(paletteEntries & 0xFF);
    f.u8(0);
    f.u16(1);
    f.u16(static_cast<uint32_t>(bits));
    // The bitmap's length: header, 4-byte palette entries and pixels.
    f.u32(kInfoHeaderSize + 4 * paletteEntries + pixels);
    // The bitmap starts right after the 6-byte header and the single 16-byte entry, at offset 22.
    f.u32(kFileHeaderSize + kEntrySize);
    f.u32(kInfoHeaderSize);
    f.u32(static_cast<uint32_t>(width));
    // The bitmap header follows: size, width, and a doubled height.
    f.u32(static_cast<uint32_t>(2 * height));  // colour rows and mask rows
    f.u16(1);
    f.u16(static_cast<uint32_t>(bits));
    // No compression, then the pixel byte count, zero resolutions, the palette length, and zero
    // important colours.
    f.u32(0);
    f.u32(pixels);
    f.u32(0);
    f.u32(0);
    f.u32(paletteEntries);
    f.u32(0);
    for (uint32_t i = 0; i < paletteEntries; ++i) {
        // Palette entries are written in blue, green, red order with a zero fourth byte, matching
        // what readPalette takes.
        f.u8(info.palette[3 * i + 2]);
        f.u8(info.palette[3 * i + 1]);
        f.u8(info.palette[3 * i]);
        f.u8(0);
    }
    ByteStream& s = call.stream;
    if (!s.write(f.bytes().data(), static_cast<uint32_t>(f.bytes().size()))) {
        return refuse(kCodecWriteError, "the header could not be written");
    }
    std::vector<uint8_t> row(colourStride);
    for (int j = 0; j < height; ++j) {
        // Rows are written bottom-up, as load reads them.
        rows->getRow(row.data(), height - 1 - j);
        if (!s.write(row.data(), colourStride)) return refuse(kCodecWriteError, "a row could not be written");
    }
    // An all-zero mask leaves every pixel unmasked.
    const std::vector<uint8_t> opaque(size_t{maskStride} * static_cast<size_t>(height), 0);
    if (!s.write(opaque.data(), static_cast<uint32_t>(opaque.size()))) {
        return refuse(kCodecWriteError, "the mask could not be written");
    }
    // A seek pushes buffered bytes out now, so a full disk is ours to report.
    if (!s.seek(0, SEEK_CUR)) return refuse(kCodecWriteError, "the written bytes could not be pushed out");
    return kCodecOk;
}

// Chooses and describes an entry; the entry itself is then dropped.
int16_t readInfo(CodecCall& call) {
    Entry e;
    return describe(call, e);
}

// Reserved 0 then type 1, each as a little-endian 16-bit field.
bool recognise(const ContentProbe& probe) { return std::memcmp(probe.bytes, "\0\0\1\0", 4) == 0; }

}  // namespace

constexpr FormatCodec icoCodec{refuse, recognise, Recognition::Signature, readInfo, load, save,
                               FileNeed::Always};

}  // namespace pixmill
