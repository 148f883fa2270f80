// Pictures of the stroke fonts the build makes, kept as goldens a person has looked at: every
// glyph 32..255 of each font, a Czech sentence in each face at three sizes, the dimension styles,
// and the sample drawing with its texts and dimensions. Skipped without the fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "display/lettering.h"
#include "display/regeneration.h"
#include "display/view_zoom.h"
#include "drawing/angles.h"
#include "drawing/entity_builders.h"
#include "files/drawing_file_reader.h"
#include "lettered_golden_fixture.h"
#include "support/canvas_image.h"
#include "support/drawing_writer.h"
#include "support/stroke_fonts.h"
#include "winplat_harness/harness.h"

namespace linework {
namespace {

constexpr uint8_t kBlack = 8;

struct LetteringSheetsTest : test::LetteredGoldenTest {
    // A white sheet of w x h pixels, world units = pixels from the bottom left.
    void Sheet(int w, int h) {
        canvas = std::make_unique<winforms::RecordingCanvas>(w, h);
        canvas->GetBrush().SetColor(0xFFFFFF);
        canvas->FillRect({0, 0, w, h});
        canvas->GetBrush().SetStyle(winforms::BrushStyle::Clear);
        canvas->GetFont().SetColor(0x808080);
        Show({}, {w, h});
        painter = std::make_unique<EntityPainter>(canvas.get(), view, layers, settings, lettering.With(placeholders));
        painter->modes.showInsertionMarks = false;
        canvas->GetPen().SetColor(0x000000);
    }
    void Text(std::string_view text, Point at, double height, int font = 0, uint8_t align = 0, double angle = 0) {
        painter->DrawEntity(MakeText(text, at, {.colour = kBlack}, height, 0.8 * height, angle,
                                     static_cast<uint8_t>(font << 4 | align)));
    }
};

TEST_F(LetteringSheetsTest, EveryGlyphOfEachFont) {
    constexpr int kCell = 40, kLeft = 8, kRows = 14;
    for (int font : {0, 1, 2, 16}) {
        Sheet(kLeft + 16 * kCell, kRows * kCell + 8);
        for (int code = 32; code <= 255; ++code) {
            int row = (code - 32) / 16, column = (code - 32) % 16;
            // Rows of 16 codes from 0x20; each glyph centred in its cell on the middle line, as a
            // symbol stands on a polyline (the symbol font has no text entity: asked for directly).
            double y = (kRows - row) * kCell - kCell / 2.0 + 4;
            const char glyph[2] = {static_cast<char>(code), 0};
            TextRequest request;
            request.font = font;
            request.text = std::string_view(glyph, 1);
            request.justification = 1;
            request.verticalAlignment = 2;
            request.at = {kLeft + column * kCell + kCell / 2.0, y};
            request.height = 20;
            request.width = 16;
            lettering.text.DrawVectorText(*painter, request);
        }
        EXPECT_TRUE(harness.expectImage(test::CanvasImage(*canvas, kLeft + 16 * kCell, kRows * kCell + 8),
                                        "font_" + std::to_string(font) + "_glyphs"));
    }
}

TEST_F(LetteringSheetsTest, CzechTextInEachFaceAtThreeSizes) {
    // "Příliš žluťoučký kůň úpěl ďábelské ódy." in Windows-1250.
    const std::string sentence = "P\xF8\xEDli\x9A \x9Elu\x9Do\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1\x62\x65lsk\xE9 \xF3\x64y.";
    constexpr int kWidth = 820, kHeight = 340;
    Sheet(kWidth, kHeight);
    double y = kHeight - 4;
    for (int font : {0, 1, 2}) {
        for (double height : {8.0, 14.0, 28.0}) {
            y -= height * 1.6 + 10;
            Text(sentence, {6, y}, height, font);
        }
    }
    EXPECT_TRUE(harness.expectImage(test::CanvasImage(*canvas, kWidth, kHeight), "czech_text"));
}

EntityRecord Dimension(std::array<Point, 5> points, double value, uint8_t style, std::string_view suffix = "") {
    return MakeDimension(std::span<const Point, 5>(points), value, style, suffix, {.colour = kBlack});
}

TEST_F(LetteringSheetsTest, DimensionStyles) {
    constexpr int kWidth = 640, kHeight = 400;
    Sheet(kWidth, kHeight);
    DimensionSettings& s = lettering.dimensionSettings;
    s.extensionOffset = 8;
    s.extensionBeyond = 5;
    s.tickSize = 5;
    s.arrowSize = 12;
    s.textHeight = 12;
    s.textWidth = 9.6;
    namespace df = dimension_flag;
    // Linear with ticks, with arrows, fixed and with a suffix; a short one with outside arrows.
    painter->DrawEntity(Dimension({{{20, 340}, {20, 370}, {220, 370}, {220, 340}, {120, 370}}}, 123.456, 0));
    painter->DrawEntity(Dimension({{{260, 340}, {260, 370}, {460, 370}, {460, 340}, {360, 370}}}, 200, df::kArrows));
    painter->DrawEntity(
        Dimension({{{20, 260}, {20, 290}, {220, 290}, {220, 260}, {120, 290}}}, 200, df::kFixedText, " mm"));
    painter->DrawEntity(Dimension({{{500, 340}, {500, 370}, {525, 370}, {525, 340}, {512, 385}}}, 25, df::kArrows));
    // The text on an unbroken line, turned along a slanted line, and upright beside a vertical one.
    painter->DrawEntity(
        Dimension({{{260, 260}, {260, 290}, {460, 290}, {460, 260}, {360, 292}}}, 200, df::kUnbroken | df::kArrows));
    painter->DrawEntity(Dimension({{{40, 40}, {20, 60}, {160, 200}, {180, 180}, {90, 130}}}, 198, df::kTextAlong));
    painter->DrawEntity(Dimension({{{250, 40}, {220, 40}, {220, 200}, {250, 200}, {220, 120}}}, 160, df::kArrows));
    // Radius and diameter, and an angle of 60 degrees about (400, 60).
    painter->DrawEntity(Dimension({{{300, 120}, {300, 120}, {420, 120}, {420, 150}, {360, 120}}}, 120, df::kRadius));
    painter->DrawEntity(Dimension({{{330, 210}, {330, 210}, {450, 210}, {450, 210}, {390, 210}}}, 120,
                                  df::kDiameter | df::kArrows));
    const double c = std::cos(kPi / 3), sn = std::sin(kPi / 3);
    painter->DrawEntity(Dimension({{{440, 60}, {560, 60}, {400 + 160 * c, 60 + 160 * sn}, {400 + 40 * c, 60 + 40 * sn},
                                   {400 + 175 * std::cos(kPi / 6), 60 + 175 * std::sin(kPi / 6)}}},
                                  kPi / 3, df::kAngular | df::kArrows));
    EXPECT_TRUE(harness.expectImage(test::CanvasImage(*canvas, kWidth, kHeight), "dimension_styles"));
}

TEST_F(LetteringSheetsTest, TheSampleDrawingShowsItsTextsDimensionsHatchAndWalls) {
    if (!test::PythonPresent()) GTEST_SKIP() << "no python for the drawing writer";
    test::DrawingWriter writer;
    ASSERT_TRUE(writer.Build("PODKLAD", test::ReadText(LINEWORK_SAMPLES_DIR "/PODKLAD.json")));
    ASSERT_TRUE(writer.Build("KRESBA", test::ReadText(LINEWORK_SAMPLES_DIR "/kresba.json")));
    Drawing drawing;
    DrawingTables tables;
    UndoRecorder undo;
    DrawingFileContext context{.drawing = drawing, .variables = image, .tables = tables, .undo = undo,
                               .programFolder = writer.WindowsFolder()};
    LoadRequest request;
    request.fileName = writer.Windows("KRESBA.LKD");
    image.SetByte(8, 1);  // take the drawing's settings, its line styles among them
    ASSERT_EQ(LoadDrawing(context, request), 0);
    std::string why;
    ASSERT_TRUE(lettering.endSymbolTable.Read(tables.endSymbols, why)) << why;  // the walls' style
    constexpr int kWidth = 640, kHeight = 480;
    canvas = std::make_unique<winforms::RecordingCanvas>(kWidth, kHeight);
    Show({}, {kWidth, kHeight});
    KindRenderers renderers = lettering.With(placeholders);
    const Box extents = ComputeDrawingExtents(drawing, drawing.head, view, layers, settings, renderers);
    // Only the part that is not the referenced drawing: the sample's own entities.
    std::optional<ViewTransform> shown = ExtentsView({}, Box{-5, -25, 105, 100}, {kWidth, kHeight});
    ASSERT_TRUE(shown);
    EXPECT_LE(extents.x1, -10) << "the texts and dimensions take part in the extents";
    Show(*shown, {kWidth, kHeight});
    Regenerator regenerator(view, layers, settings, renderers);
    regenerator.Regenerate(*canvas, {kWidth, kHeight}, drawing, RGB(0, 0, 0), nullptr, true);
    EXPECT_TRUE(harness.expectImage(test::CanvasImage(*canvas, kWidth, kHeight), "sample_drawing"));
}

}  // namespace
}  // namespace linework
