// Hatched and filled polylines: every pattern exploded, the spacing on the screen, the outline
// closed, lines through vertices, the solid fill and its rows, extents, alignment to the origin,
// the explode bounds and hatch lines in a line style.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "display/end_symbols.h"
#include "display/hatch_drawing.h"
#include "drawing/entity_builders.h"
#include "painter_fixture.h"
#include "piece_text.h"

namespace linework {
namespace {

using test::Number;
using test::PointText;

std::string Line(Point a, Point b, int lineType = 2) {
    return "line " + PointText(a) + " " + PointText(b) + " lt" + std::to_string(lineType);
}

EntityRecord Area(std::vector<Point> vertices, int pattern, float spacing, uint8_t endSymbol = 0, int lineType = 1) {
    return MakePolyline(vertices, {}, endSymbol, static_cast<uint8_t>(pattern * 8 + lineType), spacing);
}

const std::vector<Point> kSquare20{{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}};

struct HatchTest : test::PainterTest {
    EndSymbolTable table;
    PlaceholderRenderers noText;
    EndSymbolDrawer endSymbols{table, noText};
    HatchDrawer hatch{&endSymbols};
    Drawing exploded;

    void SetUp() override {
        test::PainterTest::SetUp();
        Remake();
    }
    void Remake() {
        KindRenderers renderers = KindRenderers::AllOf(placeholders);
        renderers.hatch = &hatch;
        renderers.endSymbol = &endSymbols;
        painter = std::make_unique<EntityPainter>(canvas.get(), view, layers, settings, renderers);
        painter->SetExplodeTarget(&exploded, {.layer = 5}, 2);  // exploded lines dashed
    }

    std::vector<std::string> Explode(const EntityRecord& area) {
        FreeEntityList(exploded, exploded.head);
        hatch.DrawHatchedPolyline(*painter, true, PolylineView(area));
        std::vector<std::string> pieces;
        ForEachEntity(exploded, exploded.head, [&](EntityHandle at) {
            PolylineView line(exploded[at]);
            std::string out = line.VertexCount() == 2 ? "line" : "area";
            for (int i = 0; i < line.VertexCount(); ++i) out += " " + PointText(line.Vertex(i));
            if (line.PatternNumber() != 0) out += " p" + std::to_string(line.PatternNumber());
            pieces.push_back(out + " lt" + std::to_string(line.LineType()));
        });
        std::reverse(pieces.begin(), pieces.end());
        return pieces;
    }

    // The rows of the horizontal lines drawn on the canvas.
    std::vector<int> DrawnRows() const {
        std::vector<int> rows;
        for (const std::string& line : Drawn()) {
            int x1, y1, x2, y2;
            if (std::sscanf(line.c_str(), "Polyline %d,%d %d,%d", &x1, &y1, &x2, &y2) == 4 && y1 == y2) {
                rows.push_back(y1);
            }
        }
        return rows;
    }
};

TEST_F(HatchTest, EveryPatternExplodesIntoItsLines) {
    const std::vector<std::string> outline{Line({0, 0}, {20, 0}, 1), Line({20, 0}, {20, 20}, 1),
                                           Line({20, 20}, {0, 20}, 1), Line({0, 20}, {0, 0}, 1)};
    const std::vector<std::string> horizontal{Line({0, 0}, {20, 0}), Line({0, 10}, {20, 10})};
    const std::vector<std::string> vertical{Line({0, 0}, {0, 20}), Line({10, 0}, {10, 20})};
    // Rising lines y - x = -20 + k * 10 * sqrt 2 (the first touches the corner (20,0) only).
    const std::vector<std::string> rising{Line({5.86, 0}, {20, 14.14}), Line({0, 8.28}, {11.72, 20})};
    // Falling lines y + x = k * 10 * sqrt 2.
    const std::vector<std::string> falling{Line({0, 14.14}, {14.14, 0}), Line({8.28, 20}, {20, 8.28})};
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        int pattern;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {1, outline},
        {2, horizontal},
        {3, join(outline, horizontal)},
        {4, rising},
        {6, vertical},
        {8, falling},
        {10, join(horizontal, vertical)},
        {12, join(rising, falling)},
        // Positions counted from the first (which may only touch a corner): even ones solid.
        {14, {Line({0, 0}, {20, 0}, 1), Line({0, 10}, {20, 10}, 2)}},
        {16, {Line({5.86, 0}, {20, 14.14}, 2), Line({0, 8.28}, {11.72, 20}, 1)}},
        {18, {Line({0, 0}, {0, 20}, 1), Line({10, 0}, {10, 20}, 2)}},
        {20, {Line({0, 14.14}, {14.14, 0}, 2), Line({8.28, 20}, {20, 8.28}, 1)}},
        // Half the spacing: y - x = -20 + k * 7.07, every second position left out.
        {22, rising},
        {24, falling},
        // Every third position left out: positions 1, 3, 4 of -20 + k * 7.07.
        {26, {Line({12.93, 0}, {20, 7.07}), Line({0, 1.21}, {18.79, 20}), Line({0, 8.28}, {11.72, 20})}},
        {30, {"area (0,0) (20,0) (20,20) (0,20) (0,0) p30 lt2"}},
        {31, {"area (0,0) (20,0) (20,20) (0,20) (0,0) p31 lt2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Explode(Area(kSquare20, c.pattern, 10)), c.pieces) << "pattern " << c.pattern;
    }
}

TEST_F(HatchTest, LinesLieTheSpacingApartAndNeverCloserThanThreePixels) {
    EntityRecord square = Area({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 2, 10);
    struct Case {
        double scale;
        std::vector<int> rows;
    };
    // At scale 1 world y 0 is row 480; zoomed out the spacing is raised to 3 pixels.
    const Case cases[] = {
        {1, {480, 470, 460, 450, 440, 430, 420, 410, 400, 390}},
        {10.0 / 3, {480, 477, 474, 471, 468, 465, 462, 459, 456, 453}},  // exactly 3 pixels: 10 units
        {10, {480, 477, 474, 471}},                                       // 30 units
    };
    for (const Case& c : cases) {
        Show({.scale = c.scale}, {641, 481});
        Remake();
        canvas->Clear();
        painter->DrawEntity(square);
        EXPECT_EQ(DrawnRows(), c.rows) << c.scale;
    }
}

TEST_F(HatchTest, WhilePrintingTheSpacingIsAtLeastThreePrinterPixels) {
    EntityRecord square = Area({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 2, 10);
    painter->modes.printing = true;
    settings.printerScale = 5;  // 10 units are 2 printer pixels: raised to 15 units
    painter->DrawEntity(square);
    EXPECT_EQ(DrawnRows(), (std::vector<int>{480, 465, 450, 435, 420, 405, 390}));
    canvas->Clear();
    settings.printerScale = 10.0 / 3;  // exactly 3 printer pixels: kept
    painter->DrawEntity(square);
    EXPECT_EQ(DrawnRows().size(), 10u);
}

TEST_F(HatchTest, ASolidFillBeingDraggedShowsItsOutline) {
    painter->modes.dragDrawing = true;
    painter->DrawEntity(Area(kSquare20, 30, 0));
    EXPECT_EQ(Drawn().size(), 4u);
    for (const std::string& line : Drawn()) EXPECT_EQ(line.rfind("Polyline ", 0), 0u) << line;
}

TEST_F(HatchTest, AnOpenOutlineIsClosed) {
    EXPECT_EQ(Explode(Area({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, 1, 10)),
              (std::vector<std::string>{Line({0, 0}, {20, 0}, 1), Line({20, 0}, {20, 20}, 1),
                                        Line({20, 20}, {0, 20}, 1), Line({0, 20}, {0, 0}, 1)}));
}

TEST_F(HatchTest, ALineThroughAVertexGivesOnePiece) {
    // Through the left and right corners of a diamond: one piece; touching the bottom corner: none.
    EXPECT_EQ(Explode(Area({{0, 10}, {10, 0}, {20, 10}, {10, 20}}, 2, 10)),
              (std::vector<std::string>{Line({0, 10}, {20, 10})}));
    // A notch whose tip the line touches from below leaves the line whole on both sides of it.
    EXPECT_EQ(Explode(Area({{0, 0}, {30, 0}, {30, 20}, {15, 10}, {0, 20}}, 2, 10)),
              (std::vector<std::string>{Line({0, 0}, {30, 0}), Line({0, 10}, {15, 10}), Line({15, 10}, {30, 10})}));
    // A peak the line touches from inside leaves no piece outside.
    EXPECT_EQ(Explode(Area({{0, 0}, {30, 0}, {15, 10}}, 2, 10)), (std::vector<std::string>{Line({0, 0}, {30, 0})}));
}

TEST_F(HatchTest, ASolidFillIsOnePolygonWithin15000PixelsAndRowsBeyond) {
    // At scale 1 from the origin a world x is its column.
    for (double right : {14999.0, 15000.0, 15001.0}) {
        canvas->Clear();
        painter->DrawEntity(Area({{0, 0}, {right, 0}, {right, 50}, {0, 50}}, 30, 0));
        const std::vector<std::string>& drawn = Drawn();
        bool filled = right <= kMaxFilledPixels;
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn[0].rfind("Polygon ", 0) == 0, filled) << right << " " << drawn[0];
        if (filled) {
            EXPECT_EQ(drawn.size(), 1u);
            EXPECT_NE(drawn[0].find("brush 00ffffff solid"), std::string::npos) << drawn[0];
            EXPECT_EQ(canvas->GetBrush().Style(), winforms::BrushStyle::Clear);
        } else {
            // The outline (cut to the window) and one row a pixel for the rows 430..480.
            std::set<int> rows;
            for (int row : DrawnRows()) rows.insert(row);
            EXPECT_EQ(rows.size(), 51u) << right;
            EXPECT_EQ(*rows.begin(), 430);
            EXPECT_EQ(*rows.rbegin(), 480);
        }
    }
}

TEST_F(HatchTest, ExtentsAreTheOutlinesBox) {
    painter->modes.noScreenOutput = painter->modes.collectExtents = true;
    painter->DrawEntity(Area({{-5, 2}, {30, -7}, {12, 40}}, 2, 10));
    EXPECT_EQ(painter->extents.x1, -5);
    EXPECT_EQ(painter->extents.y1, -7);
    EXPECT_EQ(painter->extents.x2, 30);
    EXPECT_EQ(painter->extents.y2, 40);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(HatchTest, AlignedLinesLieOnMultiplesOfTheSpacingFromTheOrigin) {
    EntityRecord square = Area({{3, 3}, {33, 3}, {33, 33}, {3, 33}}, 2, 10);
    EXPECT_EQ(Explode(square), (std::vector<std::string>{Line({3, 3}, {33, 3}), Line({3, 13}, {33, 13}),
                                                         Line({3, 23}, {33, 23})}));
    painter->modes.alignHatchToOrigin = true;
    EXPECT_EQ(Explode(square), (std::vector<std::string>{Line({3, 10}, {33, 10}), Line({3, 20}, {33, 20}),
                                                         Line({3, 30}, {33, 30})}));
    // The cadence runs from the origin too: below it as above, every position 2 of three left
    // out (lines y - x = c, c a multiple of 10).
    std::vector<double> kept;
    for (const std::string& piece : Explode(Area({{0, -60}, {1, -60}, {1, 0}, {0, 0}}, 26, 10 * std::sqrt(2.0f)))) {
        double x, y;
        ASSERT_EQ(std::sscanf(piece.c_str(), "line (%lf,%lf)", &x, &y), 2) << piece;
        kept.push_back(std::round(y - x));
    }
    EXPECT_EQ(kept, (std::vector<double>{-60, -50, -30, -20}));
}

TEST_F(HatchTest, ExplodeRefusesMoreThanTheBoundOfLines) {
    // Spacing 1 over a height of H gives H + 1 line positions (the top edge gives no piece).
    for (double height : {kMaxExplodedHatchLines - 2, kMaxExplodedHatchLines - 1, kMaxExplodedHatchLines}) {
        std::vector<std::string> pieces = Explode(Area({{0, 0}, {1, 0}, {1, height}, {0, height}}, 2, 1));
        bool within = height + 1 <= kMaxExplodedHatchLines;
        EXPECT_EQ(pieces.size(), within ? static_cast<size_t>(height) : 0u) << height;
        EXPECT_EQ(hatch.LastRefusal().empty(), within) << height;
        if (!within) {
            EXPECT_NE(hatch.LastRefusal().find("not exploded: it would take more than 100000 lines"), std::string::npos)
                << hatch.LastRefusal();
        }
    }
}

TEST_F(HatchTest, HatchingOffOrDraggingLeavesTheOutline) {
    EntityRecord even = Area(kSquare20, 2, 10), odd = Area(kSquare20, 3, 10);
    painter->modes.showHatching = false;
    painter->DrawEntity(even);
    EXPECT_TRUE(Drawn().empty());
    painter->DrawEntity(odd);
    EXPECT_EQ(Drawn().size(), 4u);  // the outline alone
    EXPECT_EQ(Explode(even).size(), 2u) << "exploding hatches whether they are shown or not";
    canvas->Clear();
    painter->modes.showHatching = true;
    painter->modes.dragDrawing = true;
    painter->DrawEntity(even);
    EXPECT_EQ(Drawn().size(), 4u);
    canvas->Clear();
    painter->modes.hatchWhileDragging = true;
    painter->DrawEntity(even);
    EXPECT_EQ(Drawn().size(), 2u);  // the hatch as when not dragging
}

TEST_F(HatchTest, HatchLinesOfAStyledAreaAreDrawnInItsStyle) {
    std::string why;
    ASSERT_TRUE(table.Set(4, {0x0004, 0, 0, 1, 1, 0, 0}, why));  // a right parallel 1 off
    EXPECT_EQ(Explode(Area(kSquare20, 2, 10, 4)),
              (std::vector<std::string>{Line({0, 0}, {20, 0}), Line({0, -1}, {20, -1}), Line({0, 10}, {20, 10}),
                                        Line({0, 9}, {20, 9})}));
    canvas->Clear();
    painter->DrawEntity(Area({{0, 10}, {20, 10}, {20, 30}, {0, 30}}, 2, 10, 4));
    EXPECT_EQ(DrawnRows(), (std::vector<int>{470, 471, 460, 461}));
}

}  // namespace
}  // namespace linework
