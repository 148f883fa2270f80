/*
 * Reads the first picture of a cursor file into a CursorImage: the file header and first directory
 * entry from the start, then, at the entry's picture offset, the bitmap header and two palette
 * colours, then two masks sized by CursorMaskShapeOf from that header. Each step ends in refuse
 * with 0 once its bytes run short or its values cannot be used, and the file is closed whatever
 * the result.
 */
#include "store/system/cursor_image.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "store/system/disk_file.h"
#include "winplat/byte_reader.h"
#include "winplat/dib_header.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: cursor image");

// Header and first entry come as one 22-byte block; only the first entry is read, whatever count
// says.
constexpr uint32_t kFileHeaderSize = 6;
constexpr uint32_t kEntrySize = 16;
constexpr uint32_t kBitmapHeaderSize = 40;
constexpr uint32_t kPaletteSize = 8;

// Exactly 'count' bytes from the file's current position, else none.
std::vector<uint8_t> readExactly(DiskFile& file, uint32_t count) {
    std::vector<uint8_t> bytes(count);
    // A short read yields an empty vector, which readMask rejects by its size.
    if (count != 0 && file.Read(bytes.data(), count) != count) return {};
    return bytes;
}

bool readFileHeader(DiskFile& file, CursorImage& image) {
    const std::vector<uint8_t> bytes = readExactly(file, kFileHeaderSize + kEntrySize);
    winplat::ByteReader in(bytes.data(), bytes.size());
    image.reserved = in.u16();
    image.type = in.u16();
    image.count = in.u16();
    image.width = in.u8();
    image.height = in.u8();
    image.colourCount = in.u8();
    image.entryReserved = in.u8();
    image.hotX = in.u16();
    image.hotY = in.u16();
    image.bytesInPicture = in.u32();
    image.pictureOffset = in.u32();
    return in.ok();
}

bool readPictureHeader(DiskFile& file, CursorImage& image) {
    const std::vector<uint8_t> bytes = readExactly(file, kBitmapHeaderSize + kPaletteSize);
    winplat::ByteReader in(bytes.data(), bytes.size());
    image.header = winplat::readBitmapInfoHeader(in);
    image.palette[0] = in.u32();
    image.palette[1] = in.u32();
    return in.ok();
}

// The file keeps its rows bottom first; the area gets them top first.
bool readMask(DiskFile& file, uint32_t rows, uint32_t rowBytes,
              std::array<uint8_t, CursorImage::kMaskArea>& area) {
    // CursorMaskShapeOf bounds rows * rowBytes by 512, so the product cannot overflow.
    const std::vector<uint8_t> bytes = readExactly(file, rows * rowBytes);
    if (bytes.size() != size_t{rows} * rowBytes) return false;
    for (uint32_t row = 0; row < rows; ++row) {
        const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
        // File row r lands at area row rows-1-r: with 32 rows of 4 bytes, file bytes 0..3 go to
        // area bytes 124..127.
        std::copy(from, from + rowBytes,
                  area.begin() + static_cast<std::ptrdiff_t>((rows - 1 - row) * rowBytes));
    }
    return true;
}

int readFrom(DiskFile& file, CursorImage& image) {
    if (!readFileHeader(file, image)) return refuse(0, "the file is shorter than its header and first entry");
    if (image.count == 0) return refuse(0, "the file holds no picture");
    // Seek takes a signed 32-bit distance, so a larger offset would turn negative.
    if (image.pictureOffset > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        return refuse(0, "the picture offset lies beyond any file");
    }
    // kBegin counts from the window's start, so the offset is taken inside a packaged document.
    file.Seek(static_cast<int32_t>(image.pictureOffset), DiskFile::kBegin);
    if (!readPictureHeader(file, image)) return refuse(0, "the picture's header is cut short");
    if (image.header.biWidth <= 0 || image.header.biHeight <= 0)
        return refuse(0, "the picture has no bottom-up size");
    const std::optional<CursorMaskShape> shape = CursorMaskShapeOf(image.header);
    if (!shape) return refuse(0, "the masks do not fit their 512-byte areas, in bytes or in rows");
    // Colour rows come first in the file and transparency rows follow at once, so the reads keep
    // this order.
    if (!readMask(file, shape->rows, shape->rowBytes, image.colourMask) ||
        !readMask(file, shape->rows, shape->rowBytes, image.transparencyMask)) {
        return refuse(0, "the masks are cut short");
    }
    return 1;
}

}  // namespace

std::optional<CursorMaskShape> CursorMaskShapeOf(const BITMAPINFOHEADER& header) {
    const int32_t width = header.biWidth;
    const int32_t height = header.biHeight;
    if (width <= 0 || height <= 0) return std::nullopt;
    // Width 32 gives (35 / 4) / 2 = 4 bytes a row; width 16 gives 2.
    const uint64_t rowBytes = (uint64_t{static_cast<uint32_t>(width)} + 3) / 4 / 2;
    // biHeight covers both masks: height 64 gives 32 rows each.
    const uint64_t rows = static_cast<uint32_t>(height) / 2;
    // Pictures 1 to 4 pixels wide have rows of 0 bytes, which any number of fits in the bytes: the
    // rows are bounded by the area too.
    if (rows > CursorImage::kMaskArea || rows * rowBytes > CursorImage::kMaskArea) return std::nullopt;
    return CursorMaskShape{static_cast<uint32_t>(rows), static_cast<uint32_t>(rowBytes)};
}

int ReadCursorImage(CursorImage& image, const char* path, uint32_t windowStart, uint32_t windowLength) {
    DiskFile file;
    if (!file.Open(path, DiskFile::kRead, windowStart, windowLength))
        return refuse(0, "the file cannot be opened");
    const int result = readFrom(file, image);
    // The destructor does not close the handle, so it is closed here.
    file.Close();
    return result;
}

}  // namespace lect32
