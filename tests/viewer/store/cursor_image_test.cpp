// Reading the first picture of a monochrome cursor file into the record's fixed mask areas, from
// files written here field by field; short and damaged files give 0 without reading outside the
// file or writing outside the 512-byte areas.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "cursor_file_bytes.h"
#include "store/system/cursor_image.h"
#include "vazazi_test_support.h"

namespace {

using cursor_test::Bytes;
using cursor_test::CursorFile;

class CursorImageTest : public ::testing::Test {
protected:
    vazazi_test::ScratchFolder folder;

    // Writes the bytes to the same file name each call, so one test can read several files in
    // turn; the default start and length of 0 read the whole file, as the first test shows.
    int read(const Bytes& bytes, lect32::CursorImage& image, uint32_t start = 0, uint32_t length = 0) {
        vazazi_test::putFileBytes(folder.host("c.cur"), bytes);
        return lect32::ReadCursorImage(image, folder.windows("c.cur").c_str(), start, length);
    }
};

// Cursor files store rows bottom-up, so the file's last mask row must land at index 0: row 0 holds
// 0x10 + 31. A height of 64 covers both 32-row masks of 4 bytes each.
TEST_F(CursorImageTest, TheFirstPictureAndItsMasksComeTopRowFirst) {
    lect32::CursorImage image;
    ASSERT_EQ(read(CursorFile{}.bytes(), image), 1);
    EXPECT_EQ(image.type, 2);
    EXPECT_EQ(image.count, 1);
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.hotX, 5);
    // 22 is the 6-byte file header plus one 16-byte entry.
    EXPECT_EQ(image.pictureOffset, 22u);
    EXPECT_EQ(image.header.biHeight, 64);
    EXPECT_EQ(image.palette[1], 0xFFFFFFu);
    for (size_t row = 0; row < 32; ++row) {
        EXPECT_EQ(image.colourMask[row * 4], 0x10 + 31 - row) << row;
        EXPECT_EQ(image.transparencyMask[row * 4 + 3], 0x80 + 31 - row) << row;
    }
    // 32 rows of 4 bytes end at index 127, so index 128 must stay untouched.
    EXPECT_EQ(image.colourMask[128], 0) << "nothing past the rows read";
}

// The 0xAA and 0xBB bytes around the cursor would show up in the masks if the offset of 22 were
// taken from the start of the outer file rather than the window.
TEST_F(CursorImageTest, AFileInsideALargerOneIsReadThroughItsWindow) {
    Bytes outer(100, 0xAA);
    const Bytes cursor = CursorFile{}.bytes();
    outer.insert(outer.end(), cursor.begin(), cursor.end());
    outer.resize(outer.size() + 50, 0xBB);
    lect32::CursorImage image;
    ASSERT_EQ(read(outer, image, 100, static_cast<uint32_t>(cursor.size())), 1);
    EXPECT_EQ(image.colourMask[0], 0x10 + 31);
    EXPECT_EQ(image.transparencyMask[31 * 4], 0x80);
}

TEST_F(CursorImageTest, MasksUpTo512BytesAreReadAndLargerOnesRefused) {
    // Width 64: rows of 8 bytes, so 64 rows fill an area exactly and 65 overflow it.
    CursorFile fits;
    fits.width = 64;
    fits.height = 128;
    fits.rowBytes = 8;
    fits.rowsWritten = 128;
    CursorFile over = fits;
    over.height = 130;
    over.rowsWritten = 130;
    lect32::CursorImage image;
    EXPECT_EQ(read(fits.bytes(), image), 1);
    // The last byte of the area holds file row 0, the bottom row, after the flip.
    EXPECT_EQ(image.colourMask[511], 0x10 + 0);
    // A height of 130 gives 65 rows of 8 bytes, 520 bytes, which passes the 512-byte area.
    EXPECT_EQ(read(over.bytes(), image), 0);
}

// Pictures 1 to 4 pixels wide have mask rows of 0 bytes: their rows must be bounded by the areas
// too, or a height of a thousand million walks as many rows.
TEST(CursorMaskShapeTest, RowsAreBoundedByTheAreasAsWellAsTheBytes) {
    // rows is height / 2 when accepted. The expected widths give 4 bytes for 32 pixels, 8 for 64,
    // 1 for 5 and 0 for 1 to 4.
    struct Case {
        int32_t width;
        int32_t height;
        std::optional<uint32_t> rows;  // none: refused
        uint32_t rowBytes;
    };
    const std::vector<Case> cases = {
        {32, 64, 32, 4},
        {64, 128, 64, 8},
        {64, 130, std::nullopt, 0},
        {5, 1024, 512, 1},
        {5, 1026, std::nullopt, 0},
        {1, 2, 1, 0},
        {4, 1024, 512, 0},
        {4, 1026, std::nullopt, 0},
        {4, 1025, 512, 0},                 // an odd height's last row belongs to neither mask
        {2, 0x5D00003C, std::nullopt, 0},  // the 49-byte file fuzzing found
        {1, 0x7FFFFFFF, std::nullopt, 0},
        {0, 64, std::nullopt, 0},
        {32, -64, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER header{};
        header.biWidth = c.width;
        header.biHeight = c.height;
        const std::optional<lect32::CursorMaskShape> shape = lect32::CursorMaskShapeOf(header);
        EXPECT_EQ(shape.has_value(), c.rows.has_value()) << c.width << " x " << c.height;
        // A refused shape has no rows to compare, and a mismatch in presence has already failed
        // above.
        if (!shape || !c.rows) continue;
        EXPECT_EQ(shape->rows, *c.rows) << c.width << " x " << c.height;
        EXPECT_EQ(shape->rowBytes, c.rowBytes) << c.width << " x " << c.height;
    }
}

// 1024 / 2 = 512 rows of 0 bytes is exactly the area's row limit, and 1026 gives 513.
TEST_F(CursorImageTest, NarrowPicturesAreReadUpToTheAreasRowsAndRefusedBeyond) {
    CursorFile fits;
    fits.width = 4;
    fits.height = 1024;
    fits.rowBytes = 0;
    CursorFile over = fits;
    over.height = 1026;
    lect32::CursorImage image;
    EXPECT_EQ(read(fits.bytes(), image), 1);
    EXPECT_EQ(read(over.bytes(), image), 0);
}

TEST_F(CursorImageTest, ShortAndDamagedFilesGiveZero) {
    const Bytes good = CursorFile{}.bytes();
    // Keeps the first size bytes of the good file; the sizes below stop one byte short of each
    // part: the 40-byte bitmap header at 22, the 8-byte palette, then the 128-byte colour mask.
    auto cut = [&](size_t size) {
        return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    };
    CursorFile none;
    none.count = 0;
    CursorFile flat;
    flat.width = 0;
    CursorFile topDown;
    topDown.height = -64;
    CursorFile hugeHeight;
    hugeHeight.height = 0x7FFFFFFF;
    CursorFile farOffset;
    farOffset.offset = 22;
    Bytes pastEnd = farOffset.bytes();
    // The picture offset is the little-endian field in bytes 18 to 21, the last four bytes of the
    // entry.
    pastEnd[18] = 0x00;  // picture offset 0x10000000, beyond the file
    pastEnd[21] = 0x10;
    Bytes negativeOffset = good;
    negativeOffset[21] = 0x80;  // beyond what a file position can be

    struct Case {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"header cut", cut(5)},
        {"entry cut", cut(21)},
        {"bitmap header cut", cut(22 + 39)},
        {"palette cut", cut(22 + 47)},
        {"colour mask cut", cut(22 + 48 + 127)},
        {"transparency mask cut", cut(good.size() - 1)},
        {"no picture", none.bytes()},
        {"zero width", flat.bytes()},
        {"top-down", topDown.bytes()},
        {"huge height", hugeHeight.bytes()},
        {"offset past the end", pastEnd},
        {"offset beyond a position", negativeOffset},
    };
    for (const Case& c : cases) {
        lect32::CursorImage image;
        EXPECT_EQ(read(c.bytes, image), 0) << c.what;
    }
    lect32::CursorImage image;
    // A file that cannot be opened gives 0 as well.
    EXPECT_EQ(lect32::ReadCursorImage(image, folder.windows("missing.cur").c_str(), 0, 0), 0);
}

// The 40 bytes after the cursor are in the file but outside the window, so the last transparency
// byte counts as missing, as in the cut file.
TEST_F(CursorImageTest, AWindowEndsTheFileForTheReader) {
    const Bytes cursor = CursorFile{}.bytes();
    Bytes outer = cursor;
    outer.resize(outer.size() + 40, 0xCC);
    lect32::CursorImage image;
    EXPECT_EQ(read(outer, image, 0, static_cast<uint32_t>(cursor.size() - 1)), 0);
}

}  // namespace
