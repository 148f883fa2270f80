// Pictures kept as goldens a person has looked at: the 32 hatch patterns over one outline with a
// notch and a slanted side, and twenty line styles (parallels, bands, caps, end symbols, rows with
// gaps, turned and alternating symbols, world-aligned rows). Skipped without the fonts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/lettering.h"
#include "drawing/entity_builders.h"
#include "lettered_golden_fixture.h"
#include "support/canvas_image.h"
#include "support/stroke_fonts.h"
#include "winplat_harness/harness.h"

namespace linework {
namespace {

constexpr uint8_t kBlack = 8;
namespace ef = end_symbol_flag;

// Symbols of the symbol font.
constexpr uint8_t kCircle = 65, kSquare = 66, kTriangle = 67, kStar = 69, kPlus = 71, kCross = 72, kDot = 74,
                  kArrow = 79;

struct HatchGalleryTest : test::LetteredGoldenTest {
    // A white sheet of w x h pixels, world units = pixels from the bottom left.
    void Sheet(int w, int h) {
        canvas = std::make_unique<winforms::RecordingCanvas>(w, h);
        canvas->GetBrush().SetColor(0xFFFFFF);
        canvas->FillRect({0, 0, w, h});
        canvas->GetBrush().SetStyle(winforms::BrushStyle::Clear);
        Show({}, {w, h});
        painter = std::make_unique<EntityPainter>(canvas.get(), view, layers, settings, lettering.With(placeholders));
        painter->modes.showInsertionMarks = false;
    }
    void Label(const std::string& text, Point at) {
        painter->DrawEntity(MakeText(text, at, {.colour = kBlack}, 9, 7.2, 0, 0));
    }
};

TEST_F(HatchGalleryTest, EveryHatchPattern) {
    constexpr int kCell = 90, kColumns = 8, kRows = 4;
    Sheet(kColumns * kCell + 10, kRows * kCell + 10);
    for (int pattern = 0; pattern < 32; ++pattern) {
        const double x = 10 + (pattern % kColumns) * kCell, y = 10 + (kRows - 1 - pattern / kColumns) * kCell;
        // A notch from the top and a slanted right side; left open so that the outline is closed.
        const std::vector<Point> outline{{x, y},           {x + 60, y},      {x + 70, y + 55}, {x + 40, y + 55},
                                         {x + 32, y + 30}, {x + 24, y + 55}, {x, y + 55}};
        painter->DrawEntity(MakePolyline(outline, {.colour = kBlack}, 0, static_cast<uint8_t>(pattern << 3 | 1), 6));
        Label(std::to_string(pattern), {x, y + 60});
    }
    EXPECT_TRUE(harness.expectImage(test::CanvasImage(*canvas, kColumns * kCell + 10, kRows * kCell + 10),
                                    "hatch_patterns"));
}

TEST_F(HatchGalleryTest, TwentyLineStyles) {
    struct Shown {
        const char* name;
        EndSymbolDef def;
        uint8_t lineType = 1;
    };
    const Shown styles[] = {
        {"parallels", {0x000C, 0, 0, 1, 3, 0, 0}},
        {"right, dashed", {0x0004 | 0x0020, 0, 0, 1, 3, 0, 0}},
        {"band", {0x000C, 0, 0, 1, -3, 0, 0}},
        {"band right", {0x0004, 0, 0, 1, -3, 0, 0}},
        {"caps", {0x000C | ef::kStartCap | ef::kEndCap, 0, 0, 1, 3, 0, 0}},
        {"arrow at end", {0, 0, kArrow, -2, 0, 6, 0}},
        {"arrows", {0, 0, kArrow, -3, 0, 6, 0}},
        {"every segment", {0, 0, kArrow, -7, 0, 6, 0}},
        {"vertices", {0, kCircle, 0, 1, 0, 5, 0}},
        {"row", {0, 0, kPlus, 15, 0, 5, 0}},
        {"row, gaps", {0, 0, kCircle, 15, 0, 5, 6}},
        {"exact", {ef::kExactSpacing, 0, kCross, 12, 0, 4, 5}},
        {"one, turned", {0x0200 | ef::kTurned, 0, kTriangle, 100, 0, 6, 7}},
        {"turned", {ef::kTurned, 0, kTriangle, 14, 0, 5, 6}},
        {"alternating", {ef::kAlternating, 0, kArrow, 14, 0, 5, 6}},
        {"turned, alternating", {ef::kTurned | ef::kAlternating, 0, kArrow, 14, 0, 5, 6}},
        {"aligned", {ef::kWorldAligned, 0, kSquare, 10, 0, 4, 5}},
        {"solid symbols", {ef::kSolidSymbols, 0, kStar, 16, 0, 6, 7}, 2},
        {"parallels, gaps", {0x000C, 0, kDot, 20, 3, 4, 7}},
        {"band, gaps", {0x000C, 0, kCircle, 20, -2, 4, 7}},
    };
    constexpr int kWidth = 700, kRowHeight = 52, kRows = 10;
    Sheet(kWidth, kRows * kRowHeight + 10);
    for (size_t i = 0; i < std::size(styles); ++i) {
        std::string why;
        ASSERT_TRUE(lettering.endSymbolTable.Set(static_cast<int>(i + 1), styles[i].def, why)) << why;
        const double x = 10 + (i % 2) * (kWidth / 2), y = 15 + (kRows - 1 - static_cast<int>(i / 2)) * kRowHeight;
        const std::vector<Point> line{{x, y}, {x + 80, y}, {x + 110, y + 20}, {x + 170, y + 20}};
        painter->DrawEntity(MakePolyline(line, {.colour = kBlack}, static_cast<uint8_t>(i + 1), styles[i].lineType));
        Label(std::to_string(i + 1) + " " + styles[i].name, {x + 180, y + 8});
    }
    EXPECT_TRUE(harness.expectImage(test::CanvasImage(*canvas, kWidth, kRows * kRowHeight + 10), "line_styles"));
}

}  // namespace
}  // namespace linework
