/*
 * Reads and writes Targa pictures for the codec table at the end. readInfo parses the 18-byte
 * header, checks that the file could hold the pixels it claims, and fills the codec info with
 * size, delivered depth and a palette taken from the colour map or a default. load re-reads the
 * header and refuses if it no longer matches that info. It then pulls each row's stored units
 * through UnitReader, converts them to 1-, 8- or 24-bit delivered rows, mirrors right-to-left rows
 * and hands each row to the sink at its image row. save writes a top-first header, a 256-entry map
 * for palette images, and then the rows taken from the row source.
 */
#include "formats/targa_codec.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "core/registry/library_state.h"
#include "core/rows/pixel_rows.h"
#include "formats/buffered_input.h"
#include "formats/converted_image.h"
#include "resources/pixmill_ids.h"
#include "winplat/byte_reader.h"
#include "winplat/refusal.h"

namespace pixmill {
namespace {

// Every refusal below is returned through this one refuser, which carries the format's name.
constexpr winplat::Refuser refuse("PXL32: Targa");

constexpr uint32_t kHeaderSize = 18;
// Descriptor bit 5: set means rows are stored top first, clear means bottom first.
constexpr uint8_t kTopFirst = 0x20;
// Descriptor bit 4: the pixels of each row are stored right to left.
constexpr uint8_t kRightToLeft = 0x10;

// Types 9 to 11 are the run-length forms of 1 to 3; runLength relies on this by testing type >= 9,
// which is sound only because knownType turns away every other value.
enum ImageType : uint8_t {
    kMapped = 1,
    kTrueColour = 2,
    kGrey = 3,
    kMappedRle = 9,
    kTrueColourRle = 10,
    kGreyRle = 11,
};

struct TgaHeader {
    uint32_t idLength = 0;
    int mapType = 0;
    int type = 0;
    uint32_t mapFirst = 0;
    uint32_t mapLength = 0;
    int mapEntryBits = 0;
    int width = 0;
    int height = 0;
    int bits = 0;
    uint8_t descriptor = 0;

    bool runLength() const { return type >= kMappedRle; }
    bool topFirst() const { return descriptor & kTopFirst; }
    // The depth delivered to the caller: 1 and 8 bits pass through, while 15, 16, 24 and 32 bits
    // all become 24-bit blue, green, red.
    int recordDepth() const { return bits <= 8 ? bits : 24; }
    uint32_t mapEntryBytes() const { return (static_cast<uint32_t>(mapEntryBits) + 7) / 8; }
    uint64_t mapBytes() const { return mapType ? uint64_t{mapLength} * mapEntryBytes() : 0; }
    // Stored pixels are handled in units: a byte of eight 1-bit pixels, else one pixel.
    uint32_t unitBytes() const { return bits == 1 ? 1 : (static_cast<uint32_t>(bits) + 7) / 8; }
    // For 1-bit pixels a unit is a packed byte, so a row of width 10 has (10+7)/8 = 2 units.
    uint32_t unitsPerRow() const { return bits == 1 ? (static_cast<uint32_t>(width) + 7) / 8 : static_cast<uint32_t>(width); }
};

bool knownType(int type) {
    return type == kMapped || type == kTrueColour || type == kGrey || type == kMappedRle ||
           type == kTrueColourRle || type == kGreyRle;
}

bool knownDepth(int bits) {
    return bits == 1 || bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// Reads the header at call.offset field by field and rejects unknown types or depths and zero or
// oversized sides; h is meaningful only when kCodecOk comes back.
int16_t readHeader(CodecCall& call, TgaHeader& h) {
    uint8_t bytes[kHeaderSize];
    if (!call.stream.seek(call.offset, SEEK_SET) || !call.stream.read(bytes, sizeof bytes)) {
        return refuse(kCodecBadFormat, "the header is cut off");
    }
    winplat::ByteReader r(bytes, sizeof bytes);
    h.idLength = r.u8();
    h.mapType = r.u8();
    h.type = r.u8();
    h.mapFirst = r.u16();
    h.mapLength = r.u16();
    h.mapEntryBits = r.u8();
    r.skip(4);  // origin
    h.width = r.u16();
    h.height = r.u16();
    h.bits = r.u8();
    h.descriptor = r.u8();
    if (!r.ok() || !knownType(h.type) || !knownDepth(h.bits)) {
        return refuse(kCodecBadFormat, "an image type or depth this reader does not read");
    }
    if (h.width == 0 || h.height == 0 || h.width > kMaxCodecSide || h.height > kMaxCodecSide) {
        return refuse(kCodecBadFormat, "an empty picture or one wider or higher than 32767");
    }
    return kCodecOk;
}

// Targa's own rule for its 5-5-5 pixels and map entries (the top bit is an attribute): the channels
// widen with their low bits clear, so full scale is 248, not the library's 255 (widenPixel16).
WidePixel targaWiden555(uint32_t v) {
    // Red comes from bits 10-14 and blue from the low bits, and bit 15 is ignored; 0x7FFF gives
    // 31<<3 = 248 in each channel.
    return {static_cast<uint8_t>((v & 0x1F) << 3), static_cast<uint8_t>(((v >> 5) & 0x1F) << 3),
            static_cast<uint8_t>(((v >> 10) & 0x1F) << 3)};
}

// The colour map: `length` entries for the indices from `first` on, of which those below 256 are
// kept. 15- and 16-bit entries are 5-5-5 (the top bit is an attribute), wider ones blue, green,
// red (and alpha, dropped).
void readMap(BufferedInput& in, const TgaHeader& h, PxlCodecInfo& info) {
    // Entry width in bytes: 2 for 15- or 16-bit entries, 3 or 4 for wider ones, and e holds the
    // widest.
    const uint32_t size = h.mapEntryBytes();
    const bool known = h.mapEntryBits == 15 || h.mapEntryBits == 16 || h.mapEntryBits == 24 || h.mapEntryBits == 32;
    // Reading stops at index 255: with mapFirst 200 and mapLength 100 only entries 200..255 (56 of
    // them) are read. Unknown entry widths read nothing, leaving the palette as it was.
    for (uint32_t k = 0; known && k < h.mapLength && h.mapFirst + k < 256; ++k) {
        uint8_t e[4] = {};
        // A short map keeps the entries read so far and returns without a refusal.
        if (!in.bytes(e, size)) return;
        const int index = static_cast<int>(h.mapFirst + k);
        if (size == 2) {
            const WidePixel c = targaWiden555(e[0] | uint32_t{e[1]} << 8);
            info.setPaletteEntry(index, c.red, c.green, c.blue);
        } else {
            // Wide entries are stored blue, green, red, so they are handed over reversed.
            info.setPaletteEntry(index, e[2], e[1], e[0]);
        }
    }
}

// A packet head's low seven bits plus one give 1 to 128 units.
constexpr uint64_t kUnitsPerPacket = 128;

uint64_t dataStartOf(const CodecCall& call, const TgaHeader& h) {
    // The pixels follow the header, the ID field and the colour map (which is 0 bytes when mapType
    // is 0). The sum is taken in 64 bits so it cannot wrap.
    return static_cast<uint64_t>(call.offset) + kHeaderSize + h.idLength + h.mapBytes();
}

// Whether the file could hold every stored unit of the picture: plainly stored units take their
// bytes, packets (a head byte and at least one unit) give at most 128 units each.
bool dataCanFill(const TgaHeader& h, uint64_t dataStart, int64_t fileEnd) {
    const uint64_t units = uint64_t{h.unitsPerRow()} * static_cast<uint64_t>(h.height);
    // For an 8-bit run-length 100x100 picture: 10000 units need at least ceil(10000/128) = 79
    // packets of 2 bytes, so 158 bytes. Stored plainly at 24 bits, 100x100 needs 30000 bytes.
    const uint64_t fewest = h.runLength() ? (units + kUnitsPerPacket - 1) / kUnitsPerPacket * (1 + h.unitBytes())
                                          : units * h.unitBytes();
    // dataStart is compared first so that the unsigned subtraction cannot wrap; a negative fileEnd
    // fails.
    return fileEnd >= 0 && dataStart <= static_cast<uint64_t>(fileEnd) &&
           fewest <= static_cast<uint64_t>(fileEnd) - dataStart;
}

// Describes the picture without reading pixels; load later checks its header against what is set
// here.
int16_t readInfo(CodecCall& call) {
    PxlCodecInfo& info = call.info;
    ByteStream& stream = call.stream;
    info.setDetail(descriptionText(res::kDetailNoCompression));
    const int64_t fileEnd = stream.fileLength();
    // The length is clamped so that a file past 2 GiB still fits the 32-bit field.
    info.fileSize = static_cast<int32_t>(std::min<int64_t>(fileEnd, INT32_MAX));
    info.flags = 0;
    info.frameCount = 1;
    TgaHeader h;
    if (const int16_t result = readHeader(call, h); result != kCodecOk) return result;
    if (!dataCanFill(h, dataStartOf(call, h), fileEnd)) {
        return refuse(kCodecReadError, "the file is too short for the picture its header claims");
    }
    // Black and white stand as entries 0 and 1 for a 1-bit picture with no map; a map may
    // overwrite them.
    info.setPaletteEntry(0, 0, 0, 0);
    info.setPaletteEntry(1, 255, 255, 255);
    if (h.runLength()) info.setDetail(descriptionText(res::kDetailRlcCompression));
    info.width = static_cast<int16_t>(h.width);
    info.height = static_cast<int16_t>(h.height);
    // The depth and byte count describe the delivered rows, not the stored ones.
    info.bitsPerPixel = static_cast<int16_t>(h.recordDepth());
    info.imageBytes =
        reportedImageBytes(h.width, h.height, h.recordDepth(), ImageBytesRule::LegacyByteColumns);
    // Rows stored bottom first reach the image last row first, which a scaling reader cannot follow.
    if (!h.topFirst()) info.flags = kFlagNotScalable;

    if (h.mapType) {
        BufferedInput in(stream, call.offset + kHeaderSize + h.idLength, fileEnd);
        readMap(in, h, info);
        // readMap may have overwritten entries 0 and 1, so a 1-bit picture gets black and white
        // back whatever its map held.
        if (h.bits == 1) {
            info.setPaletteEntry(0, 0, 0, 0);
            info.setPaletteEntry(1, 255, 255, 255);
        }
    } else if (h.bits == 8) {
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<uint8_t>(i);
            info.setPaletteEntry(i, v, v, v);
        }
    }
    return kCodecOk;
}

// Stored units of a row, taken plainly or from run-length packets that may run on across rows.
class UnitReader {
public:
    // unit_ is 1 byte for 1-bit pictures and the bytes of one pixel otherwise.
    UnitReader(BufferedInput& in, const TgaHeader& h) : in_(in), unit_(h.unitBytes()), packets_(h.runLength()) {}

    // Fills exactly `units` units and returns false when input runs out. left_, repeat_ and value_
    // persist between calls, so a packet that crosses a row end carries on into the next row.
    bool row(uint8_t* out, uint32_t units) {
        if (!packets_) return in_.bytes(out, size_t{units} * unit_);
        uint32_t done = 0;
        while (done < units) {
            if (left_ == 0 && !startPacket()) return false;
            // A repeat packet of 100 units with 30 units left in the row fills those 30 and leaves
            // left_ at 70 for the next call.
            const uint32_t n = std::min(left_, units - done);
            uint8_t* at = out + size_t{done} * unit_;
            if (repeat_) {
                fill(at, n);
            } else if (!in_.bytes(at, size_t{n} * unit_)) {
                return false;
            }
            left_ -= n;
            done += n;
        }
        return true;
    }

private:
    // Writes the packet's one stored unit into n units in a row.
    void fill(uint8_t* at, uint32_t n) const {
        if (unit_ == 1) {
            std::memset(at, value_[0], n);
            return;
        }
        for (uint32_t i = 0; i < n; ++i, at += unit_) {
            for (uint32_t b = 0; b < unit_; ++b) at[b] = value_[b];
        }
    }

    bool startPacket() {
        uint8_t head;
        if (!in_.byte(head)) return false;
        // Head 0x85 starts a repeat packet of 6 units; head 0x05 starts 6 literal units.
        left_ = (head & 0x7Fu) + 1;
        repeat_ = head & 0x80;
        // A repeat packet reads its single unit now, while literal units are read as rows take
        // them.
        return !repeat_ || in_.bytes(value_, unit_);
    }

    BufferedInput& in_;
    uint32_t unit_;
    bool packets_;
    uint32_t left_ = 0;
    bool repeat_ = false;
    uint8_t value_[4] = {};
};

// Stored pixels to the delivered row (B, G, R for deeper pixels), one pixel at a time.
void convertRow(const TgaHeader& h, const uint8_t* in, uint8_t* out) {
    const int w = h.width;
    switch (h.bits) {
        case 1:
            std::memcpy(out, in, h.unitsPerRow());
            break;
        case 8:
            std::memcpy(out, in, static_cast<size_t>(w));
            break;
        case 15:
        case 16:
            for (int x = 0; x < w; ++x) {
                const WidePixel c = targaWiden555(in[2 * x] | uint32_t{in[2 * x + 1]} << 8);
                out[3 * x] = c.blue;
                out[3 * x + 1] = c.green;
                out[3 * x + 2] = c.red;
            }
            break;
        case 24:
            std::memcpy(out, in, static_cast<size_t>(w) * 3);
            break;
        default:
            // Only 32-bit pixels reach here, given knownDepth; the fourth byte of each pixel is
            // dropped.
            for (int x = 0; x < w; ++x) std::memcpy(out + 3 * x, in + 4 * x, 3);
            break;
    }
}

// Reverses a delivered row in place: 24-bit rows swap 3-byte pixels, 8-bit rows reverse bytes, and
// anything else is treated as packed 1-bit pixels.
void mirror(uint8_t* row, int width, int depth) {
    if (depth == 24) {
        for (int a = 0, b = width - 1; a < b; ++a, --b) std::swap_ranges(row + 3 * a, row + 3 * a + 3, row + 3 * b);
    } else if (depth == 8) {
        std::reverse(row, row + width);
    } else {
        // Pixel x is bit 7-(x&7) of byte x>>3, so pixel 10 is byte 1 with mask 0x20.
        auto bit = [&](int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; };
        auto set = [&](int x, int v) {
            const uint8_t m = static_cast<uint8_t>(0x80 >> (x & 7));
            row[x >> 3] = static_cast<uint8_t>(v ? row[x >> 3] | m : row[x >> 3] & ~m);
        };
        for (int a = 0, b = width - 1; a < b; ++a, --b) {
            const int va = bit(a);
            set(a, bit(b));
            set(b, va);
        }
    }
}

int16_t load(CodecCall& call) {
    PxlCodecInfo& info = call.info;
    ByteStream& stream = call.stream;
    TgaHeader h;
    if (const int16_t result = readHeader(call, h); result != kCodecOk) return result;
    // A zero width means no info read came first; otherwise any difference means the file changed
    // in between.
    if (info.width != 0 &&
        (info.width != h.width || info.height != h.height || info.bitsPerPixel != h.recordDepth())) {
        return refuse(kCodecBadFormat, "the picture no longer matches the one its info read described");
    }
    info.width = static_cast<int16_t>(h.width);
    info.height = static_cast<int16_t>(h.height);
    info.bitsPerPixel = static_cast<int16_t>(h.recordDepth());
    info.flags = 0;
    // Run-length colour-mapped and grey pictures are read at 1 and 8 bits only.
    if ((h.type == kMappedRle || h.type == kGreyRle) && h.bits != 1 && h.bits != 8) {
        return refuse(kCodecReadError, "run-length mapped or grey pixels of a depth other than 1 or 8");
    }

    const RowLayout layout = prepareRowTransfer(info);
    const uint64_t dataStart = dataStartOf(call, h);
    // Reading is bounded by the file length, so a truncated file ends in a failed row read, not a
    // read past the end.
    BufferedInput in(stream, static_cast<int64_t>(dataStart), stream.fileLength());
    UnitReader units(in, h);
    // Stored rows go to a buffer of their own: 32-bit pixels take more room than the row they make.
    std::vector<uint8_t> stored(size_t{h.unitsPerRow()} * h.unitBytes());
    // A 100-pixel 32-bit row stores 400 bytes but delivers 300, hence the two buffers.
    std::vector<uint8_t> row(layout.stride, 0);
    for (int i = 0; i < h.height; ++i) {
        if (!units.row(stored.data(), h.unitsPerRow())) {
            return refuse(kCodecReadError, "the pixel data end before the picture does");
        }
        convertRow(h, stored.data(), row.data());
        // Mirroring runs after conversion and so works on the delivered depth.
        if (h.descriptor & kRightToLeft) mirror(row.data(), h.width, layout.depth);
        call.tick();
        // A bottom-first file's first stored row goes to row height-1. Any result but kCodecOk
        // from the sink ends the load as stopped.
        if (call.sink->putRow(row.data(), h.topFirst() ? i : h.height - 1 - i) != kCodecOk) return kCodecStopped;
    }
    return kCodecOk;
}

// Builds an 18-byte header: 1 bit as type 3, 8 bits as a mapped type with 256 entries of 24 bits,
// and anything else as true colour. The ID and origin stay zero and rows are marked top first.
std::vector<uint8_t> headerBytes(int bits, int width, int height) {
    std::vector<uint8_t> b(kHeaderSize, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        b[at] = static_cast<uint8_t>(v);
        b[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    const bool mapped = bits == 8;
    b[1] = mapped ? 1 : 0;
    b[2] = bits == 1 ? kGrey : mapped ? kMapped : kTrueColour;
    // The offsets follow the field order readHeader reads: map length at 5, entry bits at 7, width
    // at 12, height at 14, depth at 16, descriptor at 17.
    put16(5, mapped ? 256 : 0);
    b[7] = mapped ? 24 : 0;
    put16(12, static_cast<uint32_t>(width));
    put16(14, static_cast<uint32_t>(height));
    b[16] = static_cast<uint8_t>(bits);
    b[17] = kTopFirst;
    return b;
}

int16_t save(CodecCall& call) {
    PxlCodecInfo info = call.info;
    if (info.width <= 0 || info.height <= 0) return refuse(kCodecBadFormat, "an empty picture");
    std::optional<ConvertedImage> converted;
    RowSource* source = rowsToWrite(call, info, converted);
    if (!source) return refuse(kCodecNoMemory, "the image could not be converted to 24 bits");
    // Source depths are bucketed: 2 or 3 bits count as 4, 5 to 8 bits as 8, and anything deeper as
    // 24.
    const int sourceBits = info.bitsPerPixel <= 1 ? 1 : info.bitsPerPixel <= 4 ? 4 : info.bitsPerPixel <= 8 ? 8 : 24;
    // Every palette image deeper than 1 bit becomes an 8-bit colour-mapped file with its palette.
    const int bits = sourceBits == 4 ? 8 : sourceBits;
    std::vector<uint8_t> head = headerBytes(bits, info.width, info.height);
    if (bits == 8) {
        for (int i = 0; i < 256; ++i) {
            // Map entries go out blue, green, red, the reverse of the palette's triple order.
            head.push_back(info.palette[3 * i + 2]);
            head.push_back(info.palette[3 * i + 1]);
            head.push_back(info.palette[3 * i]);
        }
    }
    if (!call.stream.write(head.data(), static_cast<uint32_t>(head.size()))) {
        return refuse(kCodecWriteError, "the header could not be written");
    }

    const RowLayout layout = prepareRowTransfer(info);
    const auto width = static_cast<size_t>(info.width);
    // Width 10 writes 2 bytes per row at 1 bit, 10 at 8 bits and 30 at 24 bits.
    const size_t written = bits == 1 ? (width + 7) / 8 : bits == 8 ? width : 3 * width;
    // The buffer is sized to the larger of the layout's stride and the bytes written, so both the
    // fetched row and the write fit.
    std::vector<uint8_t> row(std::max<size_t>(layout.stride, written), 0);
    // 4-bit rows are spread to one index byte per pixel to suit the 8-bit mapped file.
    std::vector<uint8_t> unpacked(sourceBits == 4 ? width : 0);
    for (int y = 0; y < info.height; ++y) {
        call.tick();
        // Rows are fetched and written in y order, which matches the top-first descriptor.
        source->getRow(row.data(), y);
        const uint8_t* out = row.data();
        if (sourceBits == 4) {
            for (size_t x = 0; x < width; ++x) unpacked[x] = indexAt(row.data(), static_cast<int>(x), 4);
            out = unpacked.data();
        }
        if (!call.stream.write(out, static_cast<uint32_t>(written))) {
            return refuse(kCodecWriteError, "a row could not be written");
        }
    }
    return kCodecOk;
}

// Targa has no signature: a file named so is taken as one, and so is a picture inside another
// file that nothing else recognised.
bool recognise(const ContentProbe& probe) {
    // A positive offset means a picture inside another file.
    return probe.byExtension == PXL_FORMAT_TARGA || probe.offset > 0;
}

}  // namespace

// Joins the refuser, recognise, readInfo, load and save into the format's entry.
constexpr FormatCodec targaCodec{refuse, recognise, Recognition::Fallback, readInfo, load, save,
                                 FileNeed::Always};

}  // namespace pixmill
