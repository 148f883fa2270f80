// The PCX codec on files built field by field: the packing rules byte for byte, every depth the
// reader takes, the palettes, the headers it refuses, and what the writer makes.
#include <gtest/gtest.h>

#include "../pixmill_fixture.h"
#include "file_codec_test_support.h"
#include "formats/pcx_codec.h"
#include "formats/pcx_rle.h"

namespace {

using namespace file_codec_test;
using bmp_test::get16;
using bmp_test::set16;

// Builds PCX files header field by field (PcxFile) and packs their plane lines with the codec's
// own line encoder, then runs each file through info and load via decodeWith and compares the
// record's depth, size, palette and delivered rows. The line coder is checked on its own: exact
// packed bytes for set cases, and a pack-then-unpack round trip whose input cursor must stop at
// the packed data's end. Writer tests encode rows from sourceAt, check the written header and
// trailing palette, and read the file back. The last two fixtures use the public image calls, so
// they derive from PixmillTest.
const Codec kPcx{pixmill::pcxInfo, pixmill::pcxLoad, pixmill::pcxSave};

// Packs one line into a fresh buffer, so the result holds that line's packing alone.
Bytes encoded(const Bytes& line) {
    Bytes out;
    pixmill::encodePcxLine(line, out);
    return out;
}

TEST(PcxRle, EncoderFollowsTheByteRules) {
    struct Case {
        const char* name;
        Bytes line;
        Bytes packed;
    };
    // Worked run limit: 100 bytes of 0x41 become 0xFF 0x41 (63 of them), 0xE4 0x41 (36 more), then
    // one plain 0x41, so 63 + 36 + 1 = 100. The 0xD0 case expects two escaped single bytes rather
    // than one run of two.
    const Case cases[] = {
        {"three equal bytes: a count of two, then the last byte alone", {0x41, 0x41, 0x41}, {0xC2, 0x41, 0x41}},
        {"a single byte of 0xC0 or more is escaped", {0xC5}, {0xC1, 0xC5}},
        {"plain bytes stand for themselves", {0x01, 0x3F, 0xBF}, {0x01, 0x3F, 0xBF}},
        {"zeros at the line's end run into the byte after it, which counts as 0", {0x07, 0x00, 0x00}, {0x07, 0xC2, 0x00}},
        {"a lone zero at the end is written as a run of one", {0x07, 0x00}, {0x07, 0xC1, 0x00}},
        {"runs stop at 63",
         Bytes(100, 0x41),
         {0xFF, 0x41, 0xE4, 0x41, 0x41}},
        {"two equal high bytes", {0xD0, 0xD0}, {0xC1, 0xD0, 0xC1, 0xD0}},
    };
    for (const Case& c : cases) {
        // Puts the case's name into any failure message, since the cases share one loop.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encoded(c.line), c.packed);
    }
}

TEST(PcxRle, EveryLineDecodesToItself) {
    // Lines mixing runs, escapes and the 63 limit, packed and unpacked again.
    for (int seed = 0; seed < 50; ++seed) {
        Bytes line;
        // Each seed gives its own fixed state, so a failing line can be rebuilt from the seed in
        // the message.
        uint32_t state = static_cast<uint32_t>(seed) * 2654435761u + 1;
        // The modulus binds before the addition: the length is 1 + (seed * 7 % 200), between 1 and
        // 200; seed 30 gives 1 + 10 = 11.
        const int length = 1 + seed * 7 % 200;
        while (static_cast<int>(line.size()) < length) {
            state = state * 1103515245u + 12345u;
            const uint8_t value = static_cast<uint8_t>(state >> 24);
            // About one step in three gives a run of 1 to 90 equal bytes, so runs longer than the
            // 63 limit occur; otherwise a single byte is added.
            const size_t repeat = (state >> 8) % 3 == 0 ? (state >> 12) % 90 + 1 : 1;
            // Clamps the run so the line never grows past its chosen length.
            line.insert(line.end(), std::min(repeat, static_cast<size_t>(length) - line.size()), value);
        }
        TempFolder folder;
        writeFile(folder.file("line"), encoded(line));
        pixmill::ByteStream stream;
        ASSERT_TRUE(stream.openFile(windowsPath(folder.file("line")).c_str(), "rb"));
        // The reader's window is the whole file, which holds nothing but this one packed line.
        pixmill::BufferedInput in(stream, 0, stream.fileLength());
        // Prefilled with 0xEE so a byte the decoder never writes shows up in the comparison.
        Bytes back(line.size(), 0xEE);
        ASSERT_TRUE(pixmill::decodePcxLine(in, back));
        EXPECT_EQ(back, line) << "seed " << seed;
        // The decoder must consume exactly the packed bytes: none left over, none read past.
        EXPECT_EQ(in.position(), in.end()) << "seed " << seed;
    }
}

// A PCX file: the 128-byte header, then the packed data and whatever follows.
struct PcxFile {
    // Arguments follow the header: version, bits per plane, planes, the inclusive window corners,
    // bytes per line and the colour map.
    PcxFile(int v, int bpp, int pl, int x0, int y0, int x1, int y1, int bpl, std::vector<uint32_t> m = {})
        : version(v), bitsPerPlane(bpp), planes(pl), xmin(x0), ymin(y0), xmax(x1), ymax(y1), bytesPerLine(bpl),
          map(std::move(m)) {}
    int version;
    int bitsPerPlane;
    int planes;
    int xmin, ymin, xmax, ymax;
    int bytesPerLine;
    std::vector<uint32_t> map;  // header colour map, 0x00RRGGBB
    Bytes data;

    // Byte 0 is the maker byte 0x0A, byte 2 is the encoding, bytes 16 to 63 the 16-entry map, byte
    // 65 the plane count and bytes 66 to 67 the bytes per line; everything not set stays zero, and
    // the data follows the header directly.
    Bytes build() const {
        Bytes b(128, 0);
        b[0] = 0x0A;
        b[1] = static_cast<uint8_t>(version);
        b[2] = 1;
        b[3] = static_cast<uint8_t>(bitsPerPlane);
        set16(b, 4, static_cast<uint32_t>(xmin));
        set16(b, 6, static_cast<uint32_t>(ymin));
        set16(b, 8, static_cast<uint32_t>(xmax));
        set16(b, 10, static_cast<uint32_t>(ymax));
        // Only the first 16 map entries fit the header; later ones are dropped and missing ones
        // stay black.
        for (size_t i = 0; i < map.size() && i < 16; ++i) {
            b[16 + 3 * i] = static_cast<uint8_t>(map[i] >> 16);
            b[17 + 3 * i] = static_cast<uint8_t>(map[i] >> 8);
            b[18 + 3 * i] = static_cast<uint8_t>(map[i]);
        }
        b[65] = static_cast<uint8_t>(planes);
        set16(b, 66, static_cast<uint32_t>(bytesPerLine));
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }
};

// Packed lines of the given plane lines, each line packed by itself.
Bytes packLines(const std::vector<Bytes>& lines) {
    Bytes out;
    for (const Bytes& l : lines) {
        const Bytes p = encoded(l);
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// The 0x0C marker and 256 RGB triples, 769 bytes in all; entry i is (i * seed, 255 - i, i ^ seed),
// so with seed 3 entry 1 is 03 FE 02, unlike any header map here.
Bytes trailingPalette(uint32_t seed) {
    Bytes p{0x0C};
    for (uint32_t i = 0; i < 256; ++i) {
        p.push_back(static_cast<uint8_t>(i * seed));
        p.push_back(static_cast<uint8_t>(255 - i));
        p.push_back(static_cast<uint8_t>(i ^ seed));
    }
    return p;
}

TEST(PcxCodec, DepthsAreReadAsTheirRowsSay) {
    const std::vector<uint32_t> map = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0x111111, 0x222222, 0x333333,
                                       0x444444, 0x555555, 0x666666, 0x777777, 0x888888, 0x999999, 0xAAAAAA,
                                       0xBBBBBB, 0xCCCCCC};
    struct Case {
        const char* name;
        PcxFile file;
        std::vector<Bytes> lines;  // plane lines of both rows, in file order
        int depth;                 // of the record
        std::vector<Bytes> rows;   // what must arrive, the bytes of the row that matter
    };
    // Four planes, worked: pixel 0 has bit 7 set in planes 0 and 3, giving 1 + 8 = 9; pixel 1 has
    // it in planes 1 and 3, giving 10; hence 0x9A then 0xC8. Both depth-2 cases expect a pixel per
    // nibble in the delivered row: 0x1B 0xC0 holds 0, 1, 2, 3, 3 and arrives as 01 23 30. The
    // 24-bit case expects blue, green, red per pixel taken from the separate planes.
    const Case cases[] = {
        {"1 bit", {2, 1, 1, 0, 0, 9, 1, 2, map}, {{0xA5, 0x80}, {0x0F, 0x00}}, 1, {{0xA5, 0x80}, {0x0F, 0x00}}},
        {"1 bit in four planes: plane l is bit l",
         {2, 1, 4, 0, 0, 3, 0, 1, map},
         {{0x80}, {0x40}, {0x20}, {0xF0}},
         4,
         {{0x9A, 0xC8}}},  // pixels 1|8, 2|8, 4|8, 8
        {"1 bit in two planes", {2, 1, 2, 0, 0, 2, 0, 1, map}, {{0xC0}, {0x60}}, 2, {{0x13, 0x20}}},
        {"packed 4 bits", {5, 4, 1, 0, 0, 2, 0, 2, map}, {{0x1F, 0xA0}}, 4, {{0x1F, 0xA0}}},
        {"packed 2 bits", {5, 2, 1, 0, 0, 4, 0, 2, map}, {{0x1B, 0xC0}}, 2, {{0x01, 0x23, 0x30}}},
        {"24 bits in red, green and blue planes",
         {5, 8, 3, 0, 0, 1, 0, 2, map},
         {{1, 2}, {3, 4}, {5, 6}},
         24,
         {{5, 3, 1, 6, 4, 2}}},
        {"window not at 0 and padded lines", {5, 8, 1, 10, 20, 12, 21, 4, map}, {{7, 8, 9, 0}, {1, 2, 3, 0}}, 8,
         {{7, 8, 9}, {1, 2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcxFile f = c.file;
        f.data = packLines(c.lines);
        const Decoded d = decodeWith(kPcx, f.build());
        ASSERT_TRUE(d.ok()) << d.infoResult << " " << d.loadResult;
        EXPECT_EQ(d.info.bitsPerPixel, c.depth);
        // Window corners are inclusive, so xmin 10 and xmax 12 give a width of 3.
        EXPECT_EQ(d.info.width, f.xmax - f.xmin + 1);
        EXPECT_EQ(d.info.height, f.ymax - f.ymin + 1);
        for (size_t y = 0; y < c.rows.size(); ++y) {
            const Bytes& got = d.sink->rows()[y];
            // Only the leading bytes listed in the case are compared; the rest of the row's stride
            // is not checked.
            EXPECT_EQ(Bytes(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(c.rows[y].size())), c.rows[y])
                << "row " << y;
        }
    }
}

TEST(PcxCodec, RunsAreCutAtTheLineEnd) {
    PcxFile f{5, 8, 1, 0, 0, 3, 1, 4, {}};
    f.data = {0xC6, 0x07, 0x01, 0x02, 0x03, 0x04};  // a run of six into a line of four, then a line
    const Decoded d = decodeWith(kPcx, f.build());
    ASSERT_TRUE(d.ok());
    // The two surplus bytes of the run are dropped: row 1 reads 1, 2, 3, 4 rather than starting
    // with 7, 7.
    EXPECT_EQ(Bytes(d.sink->rows()[0].begin(), d.sink->rows()[0].begin() + 4), (Bytes{7, 7, 7, 7}));
    EXPECT_EQ(Bytes(d.sink->rows()[1].begin(), d.sink->rows()[1].begin() + 4), (Bytes{1, 2, 3, 4}));
}

TEST(PcxCodec, PalettesComeFromTheFileEndTheHeaderOrTheDefaultMap) {
    const std::vector<uint32_t> map = {0x010203, 0x040506};
    PcxFile eight{5, 8, 1, 0, 0, 1, 0, 2, map};
    eight.data = packLines({{1, 2}});
    // The picture followed by a trailing palette built with seed 3.
    const Bytes withPalette = [&] {
        Bytes b = eight.build();
        const Bytes p = trailingPalette(3);
        b.insert(b.end(), p.begin(), p.end());
        return b;
    }();
    const Bytes palette = trailingPalette(3);

    {
        SCOPED_TRACE("8 bits, version 5, palette behind 0x0C");
        const Decoded d = decodeWith(kPcx, withPalette);
        ASSERT_TRUE(d.ok());
        // The palette arrives without its 0x0C marker, hence the comparison from the second byte.
        EXPECT_TRUE(std::equal(palette.begin() + 1, palette.end(), d.info.palette.begin()));
        EXPECT_EQ(d.info.flags, pixmill::kFlagPaletteLate);
    }
    {
        SCOPED_TRACE("the same picture inside a larger file, with more bytes after it");
        Bytes container = withPalette;
        container.insert(container.end(), 2000, 0x5A);
        // The 300-byte prefix is all 0x0C and the whole file's last 769 bytes are all 0x5A, so
        // this passes only if the palette is taken from just after the picture's data and not from
        // the end of the file.
        const Decoded d = decodeWith(kPcx, container, Bytes(300, 0x0C));
        ASSERT_TRUE(d.ok()) << d.infoResult << " " << d.loadResult;
        EXPECT_TRUE(std::equal(palette.begin() + 1, palette.end(), d.info.palette.begin()));
    }
    {
        SCOPED_TRACE("8 bits, version 5, no 0x0C: the header's map stays");
        const Decoded d = decodeWith(kPcx, eight.build());
        ASSERT_TRUE(d.ok());
        // Pixel 0 holds index 1, so it takes the header map's second entry.
        EXPECT_EQ(d.rgb(0, 0), 0x040506u);
        EXPECT_EQ(d.info.flags, 0);
    }
    {
        SCOPED_TRACE("version 3: the default 16 colours");
        PcxFile v3{3, 1, 4, 0, 0, 1, 0, 1, map};
        // Every plane has bit 7 set, so pixel 0 has all four bits (15) and pixel 1 none (0).
        v3.data = packLines({{0x80}, {0x80}, {0x80}, {0x80}});  // pixel 0 = 15, pixel 1 = 0
        const Decoded d = decodeWith(kPcx, v3.build());
        ASSERT_TRUE(d.ok());
        EXPECT_EQ(d.rgb(0, 0), 0xFFFFFFu);
        EXPECT_EQ(d.rgb(1, 0), 0x000000u);
        // The header map given in v3 is not used: entry 8 comes from the codec's default colours.
        EXPECT_EQ(d.info.palette[3 * 8], 192);
    }
    {
        SCOPED_TRACE("1 bit: black and white whatever the header says");
        // The header map is red and green, yet the pixels must read as white and black.
        PcxFile one{5, 1, 1, 0, 0, 7, 0, 2, {0xFF0000, 0x00FF00}};
        one.data = packLines({{0x80, 0}});
        const Decoded d = decodeWith(kPcx, one.build());
        ASSERT_TRUE(d.ok());
        EXPECT_EQ(d.rgb(0, 0), 0xFFFFFFu);
        EXPECT_EQ(d.rgb(1, 0), 0x000000u);
    }
}

TEST(PcxCodec, HeadersThatCannotBeReadAreRefused) {
    struct Case {
        const char* name;
        PcxFile file;
        int manufacturer;
    };
    const Case cases[] = {
        {"not made by the PCX maker", {5, 8, 1, 0, 0, 3, 3, 4, {}}, 0x0B},
        {"window right edge before left", {5, 8, 1, 10, 0, 9, 3, 4, {}}, 0x0A},
        {"window bottom above top", {5, 8, 1, 0, 10, 3, 9, 4, {}}, 0x0A},
        {"bytes per line short of the row", {5, 8, 1, 0, 0, 9, 3, 9, {}}, 0x0A},
        {"1-bit bytes per line short of the row", {5, 1, 1, 0, 0, 16, 3, 2, {}}, 0x0A},
        {"8 bits in two planes", {5, 8, 2, 0, 0, 3, 3, 4, {}}, 0x0A},
        {"8 bits in four planes", {5, 8, 4, 0, 0, 3, 3, 4, {}}, 0x0A},
        {"1 bit in five planes", {5, 1, 5, 0, 0, 3, 3, 1, {}}, 0x0A},
        {"wider than any picture", {5, 8, 1, 0, 0, 40000, 0, 40001, {}}, 0x0A},
        {"16 bits per plane", {5, 16, 1, 0, 0, 3, 3, 8, {}}, 0x0A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcxFile f = c.file;
        // Plenty of data after the header, so a refusal cannot come from running short of bytes.
        f.data = Bytes(4096, 0x01);
        Bytes b = f.build();
        // build always writes 0x0A, so the maker byte is overwritten afterwards for the first
        // case.
        b[0] = static_cast<uint8_t>(c.manufacturer);
        const Decoded d = decodeWith(kPcx, b);
        EXPECT_EQ(d.infoResult, pixmill::kCodecBadFormat);
        // The loader checks for itself too.
        TempFolder folder;
        writeFile(folder.file("x.pcx"), b);
        pixmill::ByteStream stream;
        ASSERT_TRUE(stream.openFile(windowsPath(folder.file("x.pcx")).c_str(), "rb"));
        pixmill::PxlCodecInfo info;
        // The loader is called on a fresh record without info first, so it has to read and check
        // the header itself.
        CollectingSink sink(pixmill::RowLayout{8, 4, 1, 1});
        pixmill::CodecCall call{info, stream};
        call.sink = &sink;
        EXPECT_EQ(pixmill::pcxLoad(call), pixmill::kCodecBadFormat);
        // No row may reach the sink before the refusal.
        EXPECT_TRUE(sink.order.empty());
    }
}

TEST(PcxCodec, ALoadStopsWhenTheSinkSaysSo) {
    PcxFile f{5, 8, 1, 0, 0, 3, 9, 4, {}};
    std::vector<Bytes> lines(10, Bytes{1, 2, 3, 4});
    f.data = packLines(lines);
    // The sink is told to stop after three rows: the load must report kCodecStopped with exactly
    // three delivered.
    const Decoded d = decodeWith(kPcx, f.build(), {}, 3);
    EXPECT_EQ(d.loadResult, pixmill::kCodecStopped);
    EXPECT_EQ(d.sink->order.size(), 3u);
}

// Rows of a picture at a depth, at the image stride, with a palette where it has one.
struct Source {
    pixmill::PxlCodecInfo info;
    std::vector<Bytes> rows;
};

// Depths up to 8 get 2^bits palette entries; 24 bits get none.
Source sourceAt(int bits, int width = 21, int height = 7) {
    std::vector<uint32_t> palette;
    for (int i = 0; bits <= 8 && i < (1 << bits); ++i) {
        palette.push_back(static_cast<uint32_t>(i * 37 % 256) << 16 | static_cast<uint32_t>(i * 91 % 256) << 8 |
                          static_cast<uint32_t>(255 - i));
    }
    Source s{recordFor(width, height, bits, palette), {}};
    const uint32_t stride = bmp_test::rowBytes(width, bits);
    for (int y = 0; y < height; ++y) {
        Bytes row(stride, 0);
        for (int x = 0; x < width; ++x) {
            const int v = (x / 3 + y * 5 + (x * x) % 7) & 255;
            if (bits == 24) {
                row[3 * static_cast<size_t>(x)] = static_cast<uint8_t>(v);
                row[3 * static_cast<size_t>(x) + 1] = static_cast<uint8_t>(x * 11);
                row[3 * static_cast<size_t>(x) + 2] = static_cast<uint8_t>(y * 40 + 200);
            } else if (bits == 8) {
                // With v = 0 this is 0xC0, so many bytes need escaping and the writer's escape
                // path is exercised.
                row[static_cast<size_t>(x)] = static_cast<uint8_t>(v * 13 + 0xC0);
            } else if (bits == 4) {
                // High nibble first: even x fills bits 4 to 7, odd x bits 0 to 3.
                row[static_cast<size_t>(x / 2)] |= static_cast<uint8_t>((v & 15) << (x % 2 ? 0 : 4));
            } else if (v & 1) {
                // Most significant bit first: x = 0 is bit 7 of the first byte.
                row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        s.rows.push_back(row);
    }
    return s;
}

TEST(PcxCodec, WrittenFilesReadBackToTheSavedPixels) {
    struct Case {
        int bits;
        int version, bitsPerPlane, planes, bytesPerLine;
    };
    // For width 21: 4 bits are written as four 1-bit planes of ceil(21 / 8) = 3 bytes, 8 bits as
    // one plane of 21 bytes, 24 bits as three planes of 21.
    const Case cases[] = {{1, 2, 1, 1, 3}, {4, 2, 1, 4, 3}, {8, 5, 8, 1, 21}, {24, 5, 8, 3, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const Source s = sourceAt(c.bits);
        const Written w = encodeWith(kPcx, s.info, s.rows);
        ASSERT_EQ(w.result, 0);
        ASSERT_GE(w.bytes.size(), 128u);
        EXPECT_EQ(w.bytes[0], 0x0A);
        EXPECT_EQ(w.bytes[1], c.version);
        EXPECT_EQ(w.bytes[2], 1);
        EXPECT_EQ(w.bytes[3], c.bitsPerPlane);
        // The window ends at width - 1 = 20 and height - 1 = 6.
        EXPECT_EQ(get16(w.bytes, 8), 20u);
        EXPECT_EQ(get16(w.bytes, 10), 6u);
        EXPECT_EQ(w.bytes[65], c.planes);
        EXPECT_EQ(get16(w.bytes, 66), static_cast<uint32_t>(c.bytesPerLine));
        if (c.bits == 8) {
            // The marker plus 256 three-byte entries occupy the file's last 769 bytes.
            ASSERT_GE(w.bytes.size(), 128u + 769u);
            EXPECT_EQ(w.bytes[w.bytes.size() - 769], 0x0C);
            EXPECT_TRUE(std::equal(s.info.palette.begin(), s.info.palette.end(), w.bytes.end() - 768));
        }
        const Decoded d = decodeWith(kPcx, w.bytes);
        ASSERT_TRUE(d.ok()) << d.infoResult << " " << d.loadResult;
        const int width = s.info.width;
        // Bytes that hold pixels: 63 at 24 bits, (21 * 4 + 7) / 8 = 11 at 4 bits, 3 at 1 bit;
        // padding up to the stride is not compared.
        const size_t used = c.bits == 24 ? 3 * static_cast<size_t>(width) : (static_cast<size_t>(width) * c.bits + 7) / 8;
        for (int y = 0; y < s.info.height; ++y) {
            const Bytes& got = d.sink->rows()[static_cast<size_t>(y)];
            EXPECT_TRUE(std::equal(s.rows[static_cast<size_t>(y)].begin(),
                                   s.rows[static_cast<size_t>(y)].begin() + static_cast<std::ptrdiff_t>(used), got.begin()))
                << "row " << y;
        }
        if (c.bits == 4 || c.bits == 8) {  // 1-bit files read as black and white
            for (int i = 0; i < (1 << c.bits) && i < 16; ++i) {
                // Checks the green byte of each entry, up to 16 of them.
                EXPECT_EQ(d.info.palette[3 * i + 1], s.info.palette[3 * i + 1]) << "entry " << i;
            }
        }
        // The same rows give the same bytes: nothing uninitialised reaches the file.
        EXPECT_EQ(encodeWith(kPcx, s.info, s.rows).bytes, w.bytes);
    }
}

class PcxSave : public PixmillTest {};

// A 5 x 3 image of 16 (5-6-5) or 32 bits with distinct pixels.
PxlImageId deepImage(int bits) {
    // 16 bits means the 5-6-5 layout; the 32-bit image gets a fourth byte per pixel.
    const PxlImageId id = PXLCreateImage(5, 3, bits == 16 ? PXL_BITS_565 : 32);
    pixmill::ImageLock image = pixmill::lockImage(id, pixmill::Access::Write);
    // A failed lock returns 0, which the callers' ASSERT_NE catches.
    if (!image) return 0;
    for (int y = 0; y < 3; ++y) {
        uint8_t* row = pixmill::rowFromTop(*image, y);
        for (int x = 0; x < 5; ++x) {
            const int v = x * 3 + y * 17 + 1;
            if (bits == 16) {
                // Packs the three fields 5, 6 and 5 bits wide and stores the pixel low byte first.
                const uint32_t p = static_cast<uint32_t>((v * 7) & 31) << 11 | static_cast<uint32_t>((v * 5) & 63) << 5 |
                                   static_cast<uint32_t>(v & 31);
                row[2 * x] = static_cast<uint8_t>(p);
                row[2 * x + 1] = static_cast<uint8_t>(p >> 8);
            } else {
                row[4 * x] = static_cast<uint8_t>(v * 9);
                row[4 * x + 1] = static_cast<uint8_t>(v * 41);
                row[4 * x + 2] = static_cast<uint8_t>(255 - v);
                row[4 * x + 3] = 0x7F;
            }
        }
    }
    return id;
}

// Concatenates every row as 3 bytes per pixel through readRowRgb; gives an empty vector when the
// lock fails.
std::vector<uint8_t> rgbRows(PxlImageId id) {
    pixmill::ImageLock image = pixmill::lockImage(id, pixmill::Access::Read);
    std::vector<uint8_t> all;
    if (!image) return all;
    std::vector<uint8_t> row(static_cast<size_t>(image->width()) * 3);
    for (int y = 0; y < image->height(); ++y) {
        pixmill::readRowRgb(*image, y, row.data());
        all.insert(all.end(), row.begin(), row.end());
    }
    return all;
}

TEST_F(PcxSave, DeeperImagesAreWrittenAsTwentyFourBits) {
    TempFolder folder;
    const std::string path = windowsPath(folder.file("deep.pcx"));
    for (int bits : {16, 32}) {
        SCOPED_TRACE(bits);
        const PxlImageId deep = deepImage(bits);
        ASSERT_NE(deep, 0);
        ASSERT_EQ(PXLSaveImage(deep, path.c_str(), PXL_FORMAT_PCX, 0, 0, nullptr), 1);
        const Bytes file = readFile(folder.file("deep.pcx"));
        ASSERT_GE(file.size(), 128u);
        // Three planes of 8 bits: both deeper layouts are written as 24-bit files.
        EXPECT_EQ(file[3], 8);
        EXPECT_EQ(file[65], 3);
        PXLDeleteImage(deep);
    }
}

// The writers that keep 1, 4, 8 or 24 bits take a 5-6-5 or 32-bit image through a 24-bit copy and
// read back its colours.
class TwentyFourBitWriters : public PixmillTest {};

TEST_F(TwentyFourBitWriters, StoreDeeperImagesAsTheirTwentyFourBitCopy) {
    TempFolder folder;
    struct Writer {
        int format;
        const char* name;
    };
    for (const Writer& w : {Writer{PXL_FORMAT_PCX, "deep.pcx"}, Writer{PXL_FORMAT_TARGA, "deep.tga"},
                            Writer{PXL_FORMAT_ICO, "deep.ico"}}) {
        const std::string path = windowsPath(folder.file(w.name));
        for (int bits : {16, 32}) {
            SCOPED_TRACE(testing::Message() << w.name << " from " << bits << " bits");
            const PxlImageId deep = deepImage(bits);
            ASSERT_NE(deep, 0);
            ASSERT_EQ(PXLSaveImage(deep, path.c_str(), w.format, 0, 0, nullptr), 1);
            const PxlImageId back = PXLLoadImage(0, path.c_str(), nullptr);
            ASSERT_NE(back, 0);
            EXPECT_EQ(PXLbpp(back), 24);
            // What the written file must match: the same image converted to 24 bits by the
            // library.
            const PxlImageId expected = PXLColorConvert(deep, 24, 0, 0, 0, nullptr, nullptr);
            EXPECT_EQ(rgbRows(back), rgbRows(expected));
            if (bits == 32) {
                EXPECT_EQ(rgbRows(back), rgbRows(deep)) << "32 bits keep every colour";
            }
            PXLDeleteImage(deep);
            PXLDeleteImage(back);
            PXLDeleteImage(expected);
        }
    }
}

}  // namespace
