// Raster image entities drawn from PCX pictures made by ImageMagick, checked against ImageMagick's
// own decoding of the same pictures, enlarged pixel for pixel; the rows a redraw reads, counted;
// damaged row indexes and pictures.
#include "display/raster_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "drawing/entity_builders.h"
#include "drawing/pcx_row_index.h"
#include "painter_fixture.h"
#include "support/canvas_image.h"
#include "support/temp_folder.h"
#include "winplat/paths.h"
#include "winplat_harness/harness.h"

namespace linework {
namespace {

constexpr COLORREF kBackdrop = RGB(40, 80, 120);
constexpr uint32_t kBackdropRgb = 0x285078;  // the same as the harness writes it

std::string HostFixture(const std::string& name) { return std::string(DRAFTING_RASTER_DIR) + "/" + name; }

std::vector<uint8_t> FileBytes(const std::string& host) {
    std::ifstream in(host, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A picture in memory that notes every read.
class CountingPicture final : public PictureBytes {
public:
    CountingPicture(std::vector<uint8_t> bytes, std::vector<std::pair<uint64_t, size_t>>& reads)
        : bytes_(std::move(bytes)), reads_(reads) {}
    uint64_t Size() const override { return bytes_.size(); }
    bool Read(uint64_t offset, std::span<uint8_t> out) override {
        reads_.emplace_back(offset, out.size());
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset) return false;
        std::copy_n(bytes_.begin() + static_cast<ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
    std::vector<std::pair<uint64_t, size_t>>& reads_;
};

struct RasterImageTest : test::PainterTest {
    Drawing drawing;
    RasterSettings raster;
    RasterImageDrawer drawer{drawing, {}, raster};
    EntityHandle image = 0;
    int width = 0, height = 0;

    // The picture placed with its top-left corner at (0, top), one world unit an image pixel.
    void Place(const std::string& name, double top, uint16_t display = 0, double pixelSize = 1) {
        const std::string windowsName = winplat::files::toWindows(HostFixture(name));
        PcxImageInfo info = ReadPcxImage(windowsName, false, static_cast<uint16_t>(display << 8));
        EntityRecord record = MakeRasterImage(windowsName, {0, top}, info.lastColumn, info.lastRow, pixelSize,
                                              pixelSize, info.flags, {.colour = 7});
        if (info.rows) AttachRowTable(drawing, record, std::move(*info.rows));
        image = PushEntity(drawing, std::move(record));
    }

    // A canvas of w x h pixels in the backdrop colour showing world x from 'left' and y from
    // 'bottom' at 'zoom' screen pixels a world unit (w or h 0: records only).
    void ShowAt(int w, int h, double zoom, double left = 0, double bottom = 0) {
        width = w;
        height = h;
        canvas = w > 0 ? std::make_unique<winforms::RecordingCanvas>(w, h) : std::make_unique<winforms::RecordingCanvas>();
        if (w > 0) {
            canvas->GetBrush().SetColor(kBackdrop);
            canvas->FillRect(RECT{0, 0, w, h});
            canvas->Clear();
        }
        ViewTransform transform;
        transform.scale = 1 / zoom;
        transform.originX = left;
        transform.originY = bottom;
        ASSERT_TRUE(view.SetViewTransform(transform));
        view.UpdateViewTransform({1024, 768}, {(w > 0 ? w : 200) + 1, (h > 0 ? h : 200) + 1}, layers, ranges);
        KindRenderers renderers = KindRenderers::AllOf(placeholders);
        renderers.image = &drawer;
        painter = std::make_unique<EntityPainter>(canvas.get(), view, layers, settings, renderers);
    }

    // The picture filling a canvas of its own size times 'zoom'.
    void DrawWhole(const std::string& name, int columns, int rows, int zoom, uint16_t display = 0) {
        ShowAt(columns * zoom, rows * zoom, zoom, 0, 0);
        Place(name, rows, display);
        painter->DrawEntity(drawing[image]);
    }

    winplat::test::Image Drawn() const { return test::CanvasImage(*canvas, width, height); }
    size_t PixelCalls() const { return canvas->Count("SetPixel") + canvas->Count("FillRect"); }
};

std::optional<winplat::test::Image> Expected(const std::string& name) {
    return winplat::test::readPng(HostFixture(name));
}

// Where ImageMagick shows colour 0 (black) the backdrop must show; everything else as decoded.
winplat::test::Image OverBackdrop(winplat::test::Image image) {
    for (uint32_t& pixel : image.pixels) {
        if (pixel == 0) pixel = kBackdropRgb;
    }
    return image;
}

// A one-bit picture as ImageMagick decodes it: its black pixels are the set bits, drawn in the
// entity's colour (white), its white ones clear; 'inverted' the other way round.
winplat::test::Image InkOverBackdrop(winplat::test::Image image, bool inverted) {
    for (uint32_t& pixel : image.pixels) pixel = (pixel == 0) != inverted ? 0xFFFFFF : kBackdropRgb;
    return image;
}

int Differences(const winplat::test::Image& a, const winplat::test::Image& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
    return count;
}

struct Zoomed {
    const char* picture;
    bool oneBit;
    int columns, rows, zoom;
    const char* expected;
};

TEST_F(RasterImageTest, PicturesDrawAsImageMagickDecodesThemAtEachZoom) {
    const Zoomed cases[] = {
        {"MONO.PCX", true, 48, 24, 1, "mono_x1.png"},       {"MONO.PCX", true, 48, 24, 2, "mono_x2.png"},
        {"MONO.PCX", true, 48, 24, 4, "mono_x4.png"},       {"COLOUR4.PCX", false, 32, 16, 1, "colour_x1.png"},
        {"COLOUR4.PCX", false, 32, 16, 3, "colour_x3.png"},
    };
    for (const Zoomed& c : cases) {
        drawing = Drawing();
        DrawWhole(c.picture, c.columns, c.rows, c.zoom);
        const std::optional<winplat::test::Image> expected = Expected(c.expected);
        ASSERT_TRUE(expected) << c.expected;
        // Colour 0 leaves the backdrop; a one-bit picture's set pixels (ImageMagick's black) take
        // the entity's colour (white).
        EXPECT_EQ(Differences(Drawn(), c.oneBit ? InkOverBackdrop(*expected, false) : OverBackdrop(*expected)), 0)
            << c.picture << " at " << c.zoom;
    }
}

TEST_F(RasterImageTest, TheInvertBitDrawsThePixelsThatWereClear) {
    DrawWhole("MONO.PCX", 48, 24, 2, 0x01);
    const std::optional<winplat::test::Image> decoded = Expected("mono_x2.png");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(Differences(Drawn(), InkOverBackdrop(*decoded, true)), 0);
}

struct Cells {
    int zoom, gap;
    int drawn;  // the side of a drawn cell
};

TEST_F(RasterImageTest, EnlargedPixelsLeaveAGridOnceHalfACellReachesTheGap) {
    // The picture's pixel (2, 2) is red in a red rectangle; look at the cell of pixel (3, 3).
    const Cells cases[] = {{4, 0, 4}, {4, 2, 3}, {4, 3, 4}, {4, 1, 3}, {3, 2, 3}, {6, 3, 5}, {6, 4, 6}};
    for (const Cells& c : cases) {
        raster.gridGap = c.gap;
        drawing = Drawing();
        DrawWhole("COLOUR4.PCX", 32, 16, c.zoom);
        const winplat::test::Image drawn = Drawn();
        const int x0 = 3 * c.zoom, y0 = 3 * c.zoom;
        for (int dy = 0; dy < c.zoom; ++dy) {
            for (int dx = 0; dx < c.zoom; ++dx) {
                const bool inside = dx < c.drawn && dy < c.drawn;
                EXPECT_EQ(drawn.at(x0 + dx, y0 + dy), inside ? 0xFF0000u : kBackdropRgb)
                    << "zoom " << c.zoom << " gap " << c.gap << " at " << dx << "," << dy;
            }
        }
    }
}

TEST_F(RasterImageTest, PicturesOtherThanOneAndFourBitsShowOnlyTheirFrame) {
    for (const char* name : {"COLOUR8.PCX", "COLOUR4.PCX"}) {
        drawing = Drawing();
        DrawWhole(name, 32, 16, 2, 0x02);
        EXPECT_EQ(canvas->Count("LineTo") + canvas->Count("Polyline"), 4u) << name;
        const bool genuine = std::string(name) == "COLOUR4.PCX";
        EXPECT_EQ(PixelCalls() > 0, genuine) << name;
    }
}

TEST_F(RasterImageTest, AnImageOfABitmapFileShowsItsFrameOnly) {
    ShowAt(100, 100, 1);
    Place("COLOUR4.PCX", 100, 0x02);
    RasterImageWriter(drawing[image]).SetFlags(static_cast<uint16_t>((RasterImageView(drawing[image]).Flags() & 0xFF00) |
                                                                      image_source::kBitmap | 0x03));
    painter->DrawEntity(drawing[image]);
    EXPECT_EQ(PixelCalls(), 0u);
    EXPECT_EQ(canvas->Count("LineTo") + canvas->Count("Polyline"), 4u);
}

struct SizeCase {
    double pixelWidth, pixelHeight;  // world units at zoom 1 (32 columns, 16 rows)
    bool drawn;
};

TEST_F(RasterImageTest, ImagesTooSmallOrTooLargeOnTheScreenDrawNoPixelsButTheirFrame) {
    const SizeCase cases[] = {
        {0.5 / 32, 1, true},           {0.5 / 32 * 0.99, 1, false}, {1, 0.5 / 16, true},
        {1, 0.5 / 16 * 0.99, false},   {1024, 1, true},              {1024 * 1.001, 1, false},
        {1, 2048, true},               {1, 2048 * 1.001, false},
    };
    for (const SizeCase& c : cases) {
        drawing = Drawing();
        ShowAt(0, 0, 1);
        const std::string windowsName = winplat::files::toWindows(HostFixture("COLOUR4.PCX"));
        // Inverted, so that no pixel is colour 0 and the top-left one, which is in the window, draws.
        PcxImageInfo info = ReadPcxImage(windowsName, false, 0x0300);
        EntityRecord record = MakeRasterImage(windowsName, {0, 100 + 0.5 * c.pixelHeight}, info.lastColumn,
                                              info.lastRow, c.pixelWidth, c.pixelHeight, info.flags, {.colour = 7});
        AttachRowTable(drawing, record, std::move(*info.rows));
        image = PushEntity(drawing, std::move(record));
        painter->DrawEntity(drawing[image]);
        EXPECT_EQ(PixelCalls() > 0, c.drawn) << c.pixelWidth << " x " << c.pixelHeight;
        EXPECT_GE(canvas->Count("LineTo") + canvas->Count("Polyline"), 2u) << c.pixelWidth << " x " << c.pixelHeight;
    }
}

TEST_F(RasterImageTest, ARedrawReadsOnlyTheRowsInTheWindow) {
    std::vector<std::pair<uint64_t, size_t>> reads;
    const std::vector<uint8_t> bytes = FileBytes(HostFixture("MONO.PCX"));
    drawer.SetOpener([&](const std::string&) { return std::make_unique<CountingPicture>(bytes, reads); });
    // 24 rows, top at y 24: rows 10..13 cover y 14..10; the window shows y 10.5 .. 13.5 at zoom 4.
    ShowAt(40, 12, 4, 20, 10.5);
    Place("MONO.PCX", 24);
    const RowTable& rows = *drawing.rowTables[RasterImageView(drawing[image]).RowTable()];
    painter->DrawEntity(drawing[image]);
    std::set<size_t> rowsRead;
    for (size_t i = 1; i < reads.size(); ++i) {
        const auto at = std::find(rows.begin(), rows.end(), reads[i].first);
        ASSERT_NE(at, rows.end()) << "a read at " << reads[i].first << " is no row's start";
        const size_t row = static_cast<size_t>(at - rows.begin());
        EXPECT_LE(reads[i].second, rows[row + 1] - rows[row]) << "row " << row << " read past its end";
        rowsRead.insert(row);
    }
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads[0], std::make_pair(uint64_t{0}, size_t{128}));
    EXPECT_EQ(rowsRead, (std::set<size_t>{10, 11, 12, 13}));
    EXPECT_EQ(reads.size(), 5u);
    EXPECT_GT(PixelCalls(), 0u);
}

TEST_F(RasterImageTest, OnAReducedViewRowsAreSkippedTwiceAsFarUnlessFullQualityIsOn) {
    for (bool full : {false, true}) {
        std::vector<std::pair<uint64_t, size_t>> reads;
        const std::vector<uint8_t> bytes = FileBytes(HostFixture("MONO.PCX"));
        drawer.SetOpener([&](const std::string&) { return std::make_unique<CountingPicture>(bytes, reads); });
        raster.fullQuality = full;
        drawing = Drawing();
        // A third of a screen pixel an image pixel: three image rows to a screen row.
        ShowAt(100, 100, 1.0 / 3);
        Place("MONO.PCX", 200);
        painter->DrawEntity(drawing[image]);
        EXPECT_EQ(reads.size(), 1 + (full ? 8u : 4u)) << full;  // 24 rows stepping by 3 or 6
        EXPECT_GT(PixelCalls(), 0u);
    }
}

TEST_F(RasterImageTest, AMissingPictureDrawsOnlyItsFrameAndAHostileIndexStopsTheDrawing) {
    ShowAt(100, 100, 2);
    Place("MONO.PCX", 40, 0x02);
    drawer.SetOpener([](const std::string&) { return nullptr; });
    painter->DrawEntity(drawing[image]);
    EXPECT_EQ(PixelCalls(), 0u);
    EXPECT_EQ(canvas->Count("LineTo") + canvas->Count("Polyline"), 4u);
    // A row index pointing beyond the file (a picture that was replaced by a shorter one).
    std::vector<std::pair<uint64_t, size_t>> reads;
    std::vector<uint8_t> bytes = FileBytes(HostFixture("MONO.PCX"));
    RowTable& rows = *drawing.rowTables[RasterImageView(drawing[image]).RowTable()];
    bytes.resize(rows[5] + 1);
    drawer.SetOpener([&](const std::string&) { return std::make_unique<CountingPicture>(bytes, reads); });
    canvas->Clear();
    painter->DrawEntity(drawing[image]);
    // Rows 0..4 read, row 5 ends beyond the file: nothing of it or after it is read.
    EXPECT_EQ(reads.size(), 1u + 5u);
    for (size_t i = 1; i < reads.size(); ++i) EXPECT_LT(reads[i].first, rows[5]);
    // A row that ends where the file ends is read; one byte short, it is refused.
    for (const bool whole : {true, false}) {
        bytes = FileBytes(HostFixture("MONO.PCX"));
        bytes.resize(rows[6] - (whole ? 0 : 1));
        reads.clear();
        painter->DrawEntity(drawing[image]);
        EXPECT_EQ(reads.size(), 1u + (whole ? 6u : 5u)) << (whole ? "row 5 whole" : "row 5 cut");
    }
    // Offsets out of order are refused the same way.
    rows[3] = rows[4] + 1;
    reads.clear();
    painter->DrawEntity(drawing[image]);
    EXPECT_EQ(reads.size(), 1u + 3u);  // rows 0..2
}

TEST_F(RasterImageTest, WhileDraggingOnlyTheFrameIsDrawnAndDisplayBit2HidesEvenThat) {
    for (const uint16_t display : {0x00, 0x04}) {
        drawing = Drawing();
        ShowAt(100, 100, 2);
        Place("MONO.PCX", 40, display);
        painter->modes.dragDrawing = true;
        painter->DrawEntity(drawing[image]);
        EXPECT_EQ(PixelCalls(), 0u) << display;
        EXPECT_EQ(canvas->Count("LineTo") + canvas->Count("Polyline"), display == 0 ? 4u : 0u) << display;
    }
}

TEST_F(RasterImageTest, AReadOnlyPictureIsDrawnAndStaysReadOnly) {
    test::TempFolder folder("raster");
    const std::string host = folder.path() + "/RO.PCX";
    std::filesystem::copy_file(HostFixture("MONO.PCX"), host);
    std::filesystem::permissions(host, std::filesystem::perms::owner_read);
    ShowAt(100, 100, 1);
    const std::string windowsName = winplat::files::toWindows(host);
    PcxImageInfo info = ReadPcxImage(windowsName, false, 0);
    EntityRecord record =
        MakeRasterImage(windowsName, {0, 100}, info.lastColumn, info.lastRow, 1, 1, info.flags, {.colour = 7});
    AttachRowTable(drawing, record, std::move(*info.rows));
    image = PushEntity(drawing, std::move(record));
    painter->DrawEntity(drawing[image]);
    EXPECT_GT(PixelCalls(), 0u);
    EXPECT_EQ(std::filesystem::status(host).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read);
}

TEST_F(RasterImageTest, ExtentsAreTheFrameOneImagePixelBeyondTheLastColumnAndRow) {
    ShowAt(0, 0, 1);
    Place("MONO.PCX", 30, 0, 0.5);
    painter->modes.noScreenOutput = true;
    painter->modes.collectExtents = true;
    painter->DrawEntity(drawing[image]);
    EXPECT_DOUBLE_EQ(painter->extents.x1, 0);
    EXPECT_DOUBLE_EQ(painter->extents.x2, 24);
    EXPECT_DOUBLE_EQ(painter->extents.y2, 30);
    EXPECT_DOUBLE_EQ(painter->extents.y1, 18);
    EXPECT_EQ(PixelCalls(), 0u);
    RasterImageView view(drawing[image]);
    EXPECT_DOUBLE_EQ(ImageRightX(view), 23.5);
    EXPECT_DOUBLE_EQ(ImageBottomY(view), 18.5);
}

struct Decoding {
    std::vector<uint8_t> stored;
    bool encoded;
    size_t first, count;
    std::vector<uint8_t> expected;
};

TEST(RasterRowDecoding, RunsAreCutToTheBufferAndDecodingStopsWhereTheRowEnds) {
    const Decoding cases[] = {
        {{1, 2, 3, 4}, false, 1, 2, {2, 3}},
        {{1, 2, 3, 4}, false, 3, 4, {4}},             // the stored row ends early
        {{1, 2}, false, 5, 2, {}},                    // wholly beyond the row
        {{0xC3, 7, 9}, true, 0, 4, {7, 7, 7, 9}},
        {{0xC3, 7, 9}, true, 2, 2, {7, 9}},            // starting inside a run
        {{0xFF, 5}, true, 60, 10, {5, 5, 5}},          // a run of 63 cut to its end
        {{0xFF, 5}, true, 0, 2, {5, 5}},               // a run longer than the buffer
        {{0xC0, 8, 1, 2}, true, 0, 2, {1, 2}},         // a run of nothing covers nothing
        {{4, 0xC2}, true, 0, 3, {4}},                  // a run byte without its data byte
        {{0xC1, 0xC5, 6}, true, 0, 2, {0xC5, 6}},      // a run of one carries a byte from 0xC0
    };
    for (const Decoding& c : cases) {
        std::vector<uint8_t> out(c.count, 0xEE);
        const size_t written = DecodeRowBytes(c.stored, c.encoded, c.first, out);
        ASSERT_EQ(written, c.expected.size()) << c.first << " " << c.count;
        EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), out.begin()));
        for (size_t i = written; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << "written past what was decoded";
    }
}

std::array<uint8_t, 128> Header(uint8_t bits, uint8_t planes, uint16_t bytesPerLine, uint8_t manufacturer = 10) {
    std::array<uint8_t, 128> header{};
    header[0] = manufacturer;
    header[2] = 1;
    header[3] = bits;
    header[16] = 0x11;  // palette 0: red 0x11, green 0x22, blue 0x33
    header[17] = 0x22;
    header[18] = 0x33;
    header[65] = planes;
    header[66] = static_cast<uint8_t>(bytesPerLine);
    header[67] = static_cast<uint8_t>(bytesPerLine >> 8);
    return header;
}

TEST(RasterLayout, OnlySinglePlaneOneAndFourBitPicturesWithRowsLongEnoughAreDrawn) {
    EXPECT_TRUE(ReadPictureLayout(Header(1, 1, 2), 15));
    EXPECT_FALSE(ReadPictureLayout(Header(1, 1, 2), 16));
    EXPECT_TRUE(ReadPictureLayout(Header(4, 1, 8), 15));
    EXPECT_FALSE(ReadPictureLayout(Header(4, 1, 8), 16));
    EXPECT_FALSE(ReadPictureLayout(Header(8, 1, 16), 15));
    EXPECT_FALSE(ReadPictureLayout(Header(1, 4, 2), 15));
    EXPECT_FALSE(ReadPictureLayout(Header(2, 1, 4), 15));
    EXPECT_FALSE(ReadPictureLayout(Header(1, 1, 2, 11), 15));
    EXPECT_FALSE(ReadPictureLayout(std::span<const uint8_t>(Header(1, 1, 2)).first(100), 15));
    const std::optional<PictureLayout> layout = ReadPictureLayout(Header(4, 1, 8), 15);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->palette[0], RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(layout->rowBytes, 8u);
    EXPECT_TRUE(layout->encoded);
}

}  // namespace
}  // namespace linework
