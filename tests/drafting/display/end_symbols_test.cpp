// Polylines in a line style: the stored table, then the pieces an explode adds (line pieces,
// caps, band areas and symbols) for the parallels, bands, end symbols, rows, gaps, aligned rows,
// alternating symbols, closed mitres and zero-length segments.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "display/end_symbols.h"
#include "display/hatch_drawing.h"
#include "drawing/entity_builders.h"
#include "drawing/entity_dump.h"
#include "painter_fixture.h"

namespace linework {
namespace {

namespace ef = end_symbol_flag;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::fabs(value) < 0.005 ? 0.0 : value);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

std::string PointText(Point p) { return "(" + Number(p.x) + "," + Number(p.y) + ")"; }

// Symbols "explode" as one text entity each, so that every piece of a polyline lies in the
// drawing in the order it was made; on the screen they are counted.
struct SymbolsAsTexts final : TextRenderer {
    int drawn = 0;
    void DrawVectorText(EntityPainter& painter, const TextRequest& text) override {
        EXPECT_EQ(text.font, kSymbolFont);
        EXPECT_EQ(text.justification, 1);
        EXPECT_EQ(text.verticalAlignment, 2);
        EXPECT_EQ(text.height, text.width);
        if (!text.explode) {
            ++drawn;
            return;
        }
        PushEntity(*painter.ExplodeTarget(),
                   MakeText(text.text, text.at, painter.ExplodeHead(), text.height, text.width, text.angle));
    }
};

struct EndSymbolTest : test::PainterTest {
    EndSymbolTable table;
    SymbolsAsTexts symbols;
    EndSymbolDrawer drawer{table, symbols};
    HatchDrawer hatch{&drawer};
    Drawing exploded;

    void SetUp() override {
        test::PainterTest::SetUp();
        KindRenderers renderers = KindRenderers::AllOf(placeholders);
        renderers.hatch = &hatch;
        renderers.endSymbol = &drawer;
        renderers.text = &symbols;
        painter = std::make_unique<EntityPainter>(canvas.get(), view, layers, settings, renderers);
        painter->SetExplodeTarget(&exploded, {.layer = 5}, 1);
    }

    // The pieces of the exploded polyline, oldest first: "line (a) (b) lt", "area (a) (b) (c)
    // (d) pattern lt" or "symbol c (at) degrees".
    std::vector<std::string> Explode(const EndSymbolDef& def, std::vector<Point> vertices) {
        std::string why;
        EXPECT_TRUE(table.Set(9, def, why)) << why;
        FreeEntityList(exploded, exploded.head);
        EntityRecord polyline = MakePolyline(vertices, {}, 9, 1);
        drawer.DrawEndSymbolPolyline(*painter, true, PolylineView(polyline));
        std::vector<std::string> pieces;
        ForEachEntity(exploded, exploded.head, [&](EntityHandle at) {
            const EntityRecord& record = exploded[at];
            pieces.insert(pieces.begin(), Piece(record));
        });
        return pieces;
    }

    static std::string Piece(const EntityRecord& record) {
        if (record.Kind() == EntityKind::Text) {
            TextView text(record);
            double degrees = std::fmod(text.Angle() * 180 / 3.14159265358979323846 + 720, 360);
            return "symbol " + std::string(text.Text()) + " " + PointText(text.Insertion()) + " " +
                   Number(std::fabs(degrees - 360) < 0.005 ? 0 : degrees);
        }
        PolylineView line(record);
        std::string out = line.VertexCount() == 2 ? "line" : "area";
        for (int i = 0; i < line.VertexCount(); ++i) out += " " + PointText(line.Vertex(i));
        if (line.PatternNumber() != 0) out += " p" + std::to_string(line.PatternNumber());
        return out + " lt" + std::to_string(line.LineType());
    }
};

std::string Line(Point a, Point b, int lineType = 1) {
    return "line " + PointText(a) + " " + PointText(b) + " lt" + std::to_string(lineType);
}
std::string Symbol(char c, Point at, double degrees) {
    return std::string("symbol ") + c + " " + PointText(at) + " " + Number(degrees);
}

EndSymbolDef Style(uint16_t flags, float spacing, float distance = 0, uint8_t symbol = 0, float size = 0,
                   float gap = 0, uint8_t vertexSymbol = 0) {
    return {flags, vertexSymbol, symbol, spacing, distance, size, gap};
}

TEST_F(EndSymbolTest, EveryPieceOfTheLineStylesExplodesInOrder) {
    const std::vector<Point> corner{{0, 0}, {10, 0}, {10, 10}};
    const std::vector<Point> segment{{0, 0}, {100, 0}};
    const std::vector<Point> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    struct Case {
        const char* what;
        EndSymbolDef def;
        std::vector<Point> vertices;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"parallels on both sides meet in mitres", Style(0x000C, 1, 1), corner,
         {Line({0, 0}, {10, 0}), Line({0, -1}, {11, -1}), Line({0, 1}, {9, 1}), Line({10, 0}, {10, 10}),
          Line({11, -1}, {11, 10}), Line({9, 1}, {9, 10})}},
        {"a band on both sides", Style(0x000C, 1, -1), {{0, 0}, {10, 0}},
         {"area (0,-1) (10,-1) (10,1) (0,1) p30 lt1"}},
        {"a band on the right", Style(0x0004, 1, -1), {{0, 0}, {10, 0}},
         {"area (0,-1) (10,-1) (10,0) (0,0) p30 lt1"}},
        {"an arrow at the start", Style(0, -1, 0, '>', 2), corner,
         {Line({0, 0}, {10, 0}), Symbol('>', {0, 0}, 180), Line({10, 0}, {10, 10})}},
        {"an arrow at the end", Style(0, -2, 0, '>', 2), corner,
         {Line({0, 0}, {10, 0}), Line({10, 0}, {10, 10}), Symbol('>', {10, 10}, 90)}},
        {"arrows at both ends", Style(0, -3, 0, '>', 2), corner,
         {Line({0, 0}, {10, 0}), Symbol('>', {0, 0}, 180), Line({10, 0}, {10, 10}), Symbol('>', {10, 10}, 90)}},
        {"arrows at both ends of every segment", Style(0, -7, 0, '>', 2), corner,
         {Line({0, 0}, {10, 0}), Symbol('>', {0, 0}, 180), Symbol('>', {10, 0}, 0), Line({10, 0}, {10, 10}),
          Symbol('>', {10, 0}, 270), Symbol('>', {10, 10}, 90)}},
        {"a row spread over the segment", Style(0, 30, 0, 'A', 5), segment,
         {Line({0, 0}, {100, 0}), Symbol('A', {16.67, 0}, 0), Symbol('A', {50, 0}, 0), Symbol('A', {83.33, 0}, 0)}},
        {"a row at the exact spacing, centred", Style(ef::kExactSpacing, 30, 0, 'A', 5), segment,
         {Line({0, 0}, {100, 0}), Symbol('A', {20, 0}, 0), Symbol('A', {50, 0}, 0), Symbol('A', {80, 0}, 0)}},
        {"the preferred two", Style(0x0400, 30, 0, 'A', 5), segment,
         {Line({0, 0}, {100, 0}), Symbol('A', {25, 0}, 0), Symbol('A', {75, 0}, 0)}},
        {"three preferred do not fit at 40", Style(0x0600, 40, 0, 'A', 5), segment,
         {Line({0, 0}, {100, 0}), Symbol('A', {25, 0}, 0), Symbol('A', {75, 0}, 0)}},
        {"gaps around the symbols", Style(0, 30, 0, 'A', 5, 10), segment,
         {Line({0, 0}, {11.67, 0}), Symbol('A', {16.67, 0}, 0), Line({21.67, 0}, {45, 0}), Symbol('A', {50, 0}, 0),
          Line({55, 0}, {78.33, 0}), Symbol('A', {83.33, 0}, 0), Line({88.33, 0}, {100, 0})}},
        {"a short segment gets one symbol in its middle", Style(0, 30, 0, 'A', 5), {{0, 0}, {20, 0}},
         {Line({0, 0}, {20, 0}), Symbol('A', {10, 0}, 0)}},
        {"and none at the exact spacing", Style(ef::kExactSpacing, 30, 0, 'A', 5), {{0, 0}, {20, 0}},
         {Line({0, 0}, {20, 0})}},
        {"a row on world multiples", Style(ef::kWorldAligned, 10, 0, 'A', 1), {{13, 0}, {63, 0}},
         {Line({13, 0}, {63, 0}), Symbol('A', {20, 0}, 0), Symbol('A', {30, 0}, 0), Symbol('A', {40, 0}, 0),
          Symbol('A', {50, 0}, 0)}},
        {"half a step inside the start is left out, inside the end kept", Style(ef::kWorldAligned, 10, 0, 'A', 1),
         {{-25, 0}, {25, 0}},
         {Line({-25, 0}, {25, 0}), Symbol('A', {-10, 0}, 0), Symbol('A', {0, 0}, 0), Symbol('A', {10, 0}, 0),
          Symbol('A', {20, 0}, 0)}},
        {"every other symbol reversed, on across segments", Style(ef::kAlternating, 30, 0, 'A', 5),
         {{0, 0}, {100, 0}, {100, 60}},
         {Line({0, 0}, {100, 0}), Symbol('A', {16.67, 0}, 0), Symbol('A', {50, 0}, 180), Symbol('A', {83.33, 0}, 0),
          Line({100, 0}, {100, 60}), Symbol('A', {100, 15}, 270), Symbol('A', {100, 45}, 90)}},
        {"turned, the third and fourth of four reversed", Style(ef::kTurned | ef::kAlternating, 30, 0, 'A', 5),
         {{0, 0}, {100, 0}, {100, 60}},
         {Line({0, 0}, {100, 0}), Symbol('A', {16.67, 0}, 0), Symbol('A', {50, 0}, 0), Symbol('A', {83.33, 0}, 180),
          Line({100, 0}, {100, 60}), Symbol('A', {100, 15}, 270), Symbol('A', {100, 45}, 90)}},
        {"turned symbols follow the segment", Style(ef::kTurned, 30, 0, 'A', 5), {{0, 0}, {0, 20}},
         {Line({0, 0}, {0, 20}), Symbol('A', {0, 10}, 90)}},
        {"a closed square: four vertex symbols, a mitre at the closing corner", Style(0x0004, 1, 1, 0, 1, 0, 'o'),
         square,
         {Symbol('o', {0, 0}, 0), Symbol('o', {10, 0}, 0), Symbol('o', {10, 10}, 0), Symbol('o', {0, 10}, 0),
          Line({0, 0}, {10, 0}), Line({-1, -1}, {11, -1}), Line({10, 0}, {10, 10}), Line({11, -1}, {11, 11}),
          Line({10, 10}, {0, 10}), Line({11, 11}, {-1, 11}), Line({0, 10}, {0, 0}), Line({-1, 11}, {-1, -1})}},
        {"vertex symbols only", Style(0x0001, 1, 1, 'A', 1, 0, 'o'), {{0, 0}, {10, 0}},
         {Symbol('o', {0, 0}, 0), Symbol('o', {10, 0}, 0)}},
        {"caps in the parallels' line type", Style(0x000C | 0x0020 | ef::kStartCap | ef::kEndCap, 1, 1),
         {{0, 0}, {10, 0}},
         {Line({0, 0}, {0, -1}, 2), Line({10, 0}, {10, -1}, 2), Line({0, 0}, {0, 1}, 2), Line({10, 0}, {10, 1}, 2),
          Line({0, 0}, {10, 0}), Line({0, -1}, {10, -1}, 2), Line({0, 1}, {10, 1}, 2)}},
        {"a zero-length first segment has no start symbol", Style(0, -3, 0, '>', 2), {{0, 0}, {0, 0}, {10, 0}},
         {Line({0, 0}, {10, 0}), Symbol('>', {10, 0}, 0)}},
        {"a zero-length last segment has no end symbol", Style(0, -3, 0, '>', 2), {{0, 0}, {10, 0}, {10, 0}},
         {Line({0, 0}, {10, 0}), Symbol('>', {0, 0}, 180)}},
        {"symbols in line type 1", Style(ef::kSolidSymbols, -2, 0, '>', 2), {{0, 0}, {10, 0}},
         {Line({0, 0}, {10, 0}), Symbol('>', {10, 0}, 0)}},
        {"a spacing between -1 and 0 acts as none: one symbol, no line", Style(0, -0.5f, 0, 'A', 5), segment,
         {Symbol('A', {50, 0}, 0)}},
        {"an all-zero style draws nothing", Style(0, 0), segment, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Explode(c.def, c.vertices), c.pieces) << c.what;
    }
}

}  // namespace
}  // namespace linework
