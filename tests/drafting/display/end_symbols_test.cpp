// Polylines in a line style: the stored table, then the pieces an explode adds (line pieces,
// caps, band areas and symbols) for the parallels, bands, end symbols, rows, gaps, aligned rows,
// alternating symbols, closed mitres and zero-length segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "display/end_symbols.h"
#include "display/hatch_drawing.h"
#include "drawing/entity_builders.h"
#include "drawing/entity_dump.h"
#include "painter_fixture.h"
#include "piece_text.h"

namespace linework {
namespace {

namespace ef = end_symbol_flag;

using test::Number;
using test::PointText;

// Symbols "explode" as one text entity each, so that every piece of a polyline lies in the
// drawing in the order it was made; on the screen they are counted.
struct SymbolsAsTexts final : TextRenderer {
    // Counts only symbols drawn on the screen; the cap test zeroes it before each screen draw and
    // compares it with the row length.
    int drawn = 0;
    // Each request is checked for the symbol font, justification 1, vertical alignment 2 and equal
    // height and width, whether it is drawn or exploded.
    void DrawVectorText(EntityPainter& painter, const TextRequest& text) override {
        EXPECT_EQ(text.font, kSymbolFont);
        EXPECT_EQ(text.justification, 1);
        EXPECT_EQ(text.verticalAlignment, 2);
        EXPECT_EQ(text.height, text.width);
        // Without explode nothing may reach the drawing, so a screen draw only bumps the count.
        if (!text.explode) {
            ++drawn;
            return;
        }
        // The text goes into the same explode list as the line pieces at the moment the symbol is
        // made, so its place among them shows the drawing order.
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
        // Start from the placeholders and swap in only the hatch, end symbol and text routines, so
        // a styled polyline reaches the drawer and its symbols reach SymbolsAsTexts.
        KindRenderers renderers = KindRenderers::AllOf(placeholders);
        renderers.hatch = &hatch;
        renderers.endSymbol = &drawer;
        renderers.text = &symbols;
        painter = std::make_unique<EntityPainter>(canvas.get(), view, layers, settings, renderers);
        // Exploded pieces go to layer 5; the final 1 matches the lt1 the expected centre lines
        // carry and the ExplodeStyle the memory-error test expects back afterwards.
        painter->SetExplodeTarget(&exploded, {.layer = 5}, 1);
    }

    // The pieces of the exploded polyline, oldest first: "line (a) (b) lt", "area (a) (b) (c)
    // (d) pattern lt" or "symbol c (at) degrees".
    std::vector<std::string> Explode(const EndSymbolDef& def, std::vector<Point> vertices) {
        // Every case stores its style as code 9, the code the polyline below names, so a failed
        // Set is reported with its reason.
        std::string why;
        EXPECT_TRUE(table.Set(9, def, why)) << why;
        // Clearing first makes each call return only its own pieces.
        FreeEntityList(exploded, exploded.head);
        EntityRecord polyline = MakePolyline(vertices, {}, 9, 1);
        drawer.DrawEndSymbolPolyline(*painter, true, PolylineView(polyline));
        // New entities go to the head, so the walk runs newest first and the reverse below gives
        // creation order.
        std::vector<std::string> pieces;
        ForEachEntity(exploded, exploded.head, [&](EntityHandle at) {
            const EntityRecord& record = exploded[at];
            pieces.push_back(Piece(record));
        });
        std::reverse(pieces.begin(), pieces.end());
        return pieces;
    }

    // Turns one exploded entity into the short form the cases compare: texts become symbols with
    // their angle in degrees, polylines become lines or areas.
    static std::string Piece(const EntityRecord& record) {
        if (record.Kind() == EntityKind::Text) {
            TextView text(record);
            // Adding 720 before fmod folds angles down to -720 degrees into 0..360; a quarter turn
            // clockwise gives -90 + 720 = 630, and fmod leaves 270.
            double degrees = std::fmod(text.Angle() * 180 / 3.14159265358979323846 + 720, 360);
            return "symbol " + std::string(text.Text()) + " " + PointText(text.Insertion()) + " " +
                   Number(std::fabs(degrees - 360) < 0.005 ? 0 : degrees);
        }
        PolylineView line(record);
        // Two vertices are a line piece; more are an area, as a band's four corners are.
        std::string out = line.VertexCount() == 2 ? "line" : "area";
        for (int i = 0; i < line.VertexCount(); ++i) out += " " + PointText(line.Vertex(i));
        // Only band areas carry a pattern, so a zero pattern is left out of the text.
        if (line.PatternNumber() != 0) out += " p" + std::to_string(line.PatternNumber());
        return out + " lt" + std::to_string(line.LineType());
    }
};

// The default lt1 is the centre line's type; parallels and caps pass their own.
std::string Line(Point a, Point b, int lineType = 1) {
    return "line " + PointText(a) + " " + PointText(b) + " lt" + std::to_string(lineType);
}
std::string Symbol(char c, Point at, double degrees) {
    return std::string("symbol ") + c + " " + PointText(at) + " " + Number(degrees);
}

// Arguments map to the def's field order: flags, vertex symbol, symbol, spacing, distance, size,
// gap; the table test below shows the same order in the stored bytes.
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
    // Worked rows on 100 units at spacing 30: spread gives three symbols at (i + 0.5) × 100/3, so
    // 16.67, 50 and 83.33; exact spacing centres three at 30 apart, so 20, 50 and 80; a gap of 10
    // cuts 5 off the line on each side of a symbol, 11.67 to 21.67. Negative spacings pick end
    // symbols instead: -1 start, -2 end, -3 both, -7 both ends of each segment. A negative
    // distance makes a band instead of parallels.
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
    // The case text names a failure, since every case runs through the one fixture.
    for (const Case& c : cases) {
        EXPECT_EQ(Explode(c.def, c.vertices), c.pieces) << c.what;
    }
}

// Style c's 20-byte record starts at 20 × (c - 1); style 7's record goes to byte 120 and must read
// back as the def expected below.
TEST(EndSymbolTable, TheBlockHoldsStyleCAtByte20TimesCMinusOneFieldByField) {
    std::vector<uint8_t> block(kEndSymbolBlockSize, 0);
    const uint8_t record[20] = {0x0C, 0x80, 'o', '>', 0, 0, 0xC0, 0x3F, 0, 0, 0x80, 0xBF, 0, 0, 0x20, 0x40, 0, 0, 0x20, 0x41};
    std::copy(std::begin(record), std::end(record), block.begin() + 20 * (7 - 1));
    // Byte 20 × 254 opens style 255's record, so this sets the low byte of the last style's flags.
    block[20 * 254] = 0x01;  // the last style's flags
    EndSymbolTable table;
    std::string why;
    ASSERT_TRUE(table.Read(block, why)) << why;
    EXPECT_EQ(table.Of(7), (EndSymbolDef{0x800C, 'o', '>', 1.5f, -1.0f, 2.5f, 10.0f}));
    EXPECT_EQ(table.Of(6), EndSymbolDef{});
    EXPECT_EQ(table.Of(255).styleFlags, 1);
    // Codes 0 and 256 lie outside the table and read as the empty style rather than failing.
    EXPECT_EQ(table.Of(0), EndSymbolDef{});    // a plain polyline
    EXPECT_EQ(table.Of(256), EndSymbolDef{});
    auto written = table.Write();
    // Writing the table back must give the block byte for byte, so Read and Write keep the same
    // layout.
    EXPECT_TRUE(std::equal(written.begin(), written.end(), block.begin()));
}

// A refused Read must leave every style as it was, here style 3 set beforehand.
TEST(EndSymbolTable, ADamagedBlockIsRefusedWithItsReasonAndLeavesTheTable) {
    EndSymbolTable table;
    std::string why;
    ASSERT_TRUE(table.Set(3, {0x0004, 0, 0, 1, 1, 0, 0}, why));
    const EndSymbolDef kept = table.Of(3);
    // Blocks one short, one long and empty are all refused; 255 styles of 20 bytes make 5100, the
    // size the reason must name.
    for (size_t size : {kEndSymbolBlockSize - 1, kEndSymbolBlockSize + 1, size_t{0}}) {
        std::vector<uint8_t> block(size, 0);
        why.clear();
        EXPECT_FALSE(table.Read(block, why)) << size;
        EXPECT_NE(why.find("5100"), std::string::npos) << why;
        EXPECT_EQ(table.Of(3), kept);
    }
    std::vector<uint8_t> block(kEndSymbolBlockSize, 0);
    const uint32_t nan = 0x7FC00000;
    // A quiet NaN written lowest byte first into style 42's size, 12 bytes into its record at 20 ×
    // 41, spoils the whole block, and the reason names that style.
    for (int i = 0; i < 4; ++i) block[20 * 41 + 12 + i] = static_cast<uint8_t>(nan >> (8 * i));  // style 42's size
    EXPECT_FALSE(table.Read(block, why));
    EXPECT_NE(why.find("line style 42"), std::string::npos) << why;
    EXPECT_EQ(table.Of(3), kept);
    // A single record shorter than 20 bytes is refused on its own as well.
    const uint8_t shortRecord[19] = {};
    EXPECT_FALSE(ReadEndSymbolDef(shortRecord, why));
    EXPECT_NE(why.find("20 bytes"), std::string::npos) << why;
}

// Set takes codes 1 to 255 only; both ends of that range are accepted and read back unchanged.
TEST(EndSymbolTable, CodesOutside1To255AreRefused) {
    EndSymbolTable table;
    std::string why;
    const EndSymbolDef def{0x0004, 0, 0, 1, 1, 0, 0};
    EXPECT_FALSE(table.Set(0, def, why));
    EXPECT_NE(why.find("1..255"), std::string::npos);
    EXPECT_FALSE(table.Set(256, def, why));
    EXPECT_TRUE(table.Set(1, def, why));
    EXPECT_TRUE(table.Set(255, def, why));
    EXPECT_EQ(table.Of(1), def);
    EXPECT_EQ(table.Of(255), def);
    // The flags are stored low byte first, so flags 0x0004 open the record with 0x04.
    EXPECT_EQ(WriteEndSymbolDef(def)[0], 0x04);
    auto bytes = WriteEndSymbolDef(def);
    EXPECT_EQ(ReadEndSymbolDef(bytes, why), def);
}

// At spacing 1 a segment of length L asks for L symbols; within the cap the explode gives L
// symbols plus the centre line, and beyond it nothing at all, with a refusal naming 10000.
TEST_F(EndSymbolTest, RowsAreCappedOnScreenAndExplodeRefusesBeyondTheCap) {
    // Spacing 1 on a segment of length L asks for L symbols.
    for (double length : {kMaxRowSymbols - 1, kMaxRowSymbols, kMaxRowSymbols + 1}) {
        const EndSymbolDef def = Style(0, 1, 0, 'A', 0.5f);
        std::vector<std::string> pieces = Explode(def, {{0, 0}, {length, 0}});
        bool within = length <= kMaxRowSymbols;
        EXPECT_EQ(pieces.size(), within ? static_cast<size_t>(length) + 1 : 0u) << length;
        EXPECT_EQ(drawer.LastRefusal().empty(), within) << length;
        if (!within) {
            EXPECT_NE(drawer.LastRefusal().find("10000"), std::string::npos) << drawer.LastRefusal();
        }
        // The same polyline drawn on the screen must draw L symbols within the cap and none beyond
        // it.
        symbols.drawn = 0;
        EntityRecord polyline = MakePolyline(std::vector<Point>{{0, 0}, {length, 0}}, {}, 9, 1);
        drawer.DrawEndSymbolPolyline(*painter, false, PolylineView(polyline));
        EXPECT_EQ(symbols.drawn, within ? static_cast<int>(length) : 0) << length;
    }
}

// The line style applies only with hatching shown and while not dragging; otherwise the plain line
// alone is drawn.
TEST_F(EndSymbolTest, WithHatchingOffOrWhileDraggingTheStyleDoesNotApply) {
    std::string why;
    ASSERT_TRUE(table.Set(9, Style(0x000C, 1, 1, '>', 2), why));
    EntityRecord polyline = MakePolyline(std::vector<Point>{{10, 100}, {50, 100}}, {}, 9, 1);
    painter->modes.showHatching = false;
    painter->DrawEntity(polyline);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{test::Line(10, 380, 51, 380)}));
    canvas->Clear();
    painter->modes.showHatching = true;
    // Dragging draws the bare line only: one segment instead of the three drawn below.
    painter->modes.dragDrawing = true;
    painter->DrawEntity(polyline);
    EXPECT_EQ(Drawn().size(), 1u);
    canvas->Clear();
    painter->modes.dragDrawing = false;
    painter->DrawEntity(polyline);
    EXPECT_EQ(Drawn().size(), 3u);  // the line and both parallels
}

TEST_F(EndSymbolTest, CentreAndParallelsRunTheirOwnDashPatternsAcrossSegments) {
    // A dashed polyline drawn plainly is the reference for the centre line: were the three
    // patterns one, the parallels drawn between would move the centre's dashes on.
    const std::vector<Point> vertices{{10, 100}, {47, 100}, {47, 160}, {120, 160}};
    EntityRecord plain = MakePolyline(vertices, {}, 0, 2);
    painter->DrawEntity(plain);
    std::vector<std::string> reference = Drawn();
    ASSERT_GT(reference.size(), 6u);
    canvas->Clear();
    std::string why;
    // The parallel sits 30 off so that none of its screen segments can coincide with a centre
    // line's.
    ASSERT_TRUE(table.Set(9, Style(0x0008, 1, 30), why));  // a left parallel far off the centre
    EntityRecord styled = MakePolyline(vertices, {}, 9, 2);
    painter->DrawEntity(styled);
    std::vector<std::string> centre;
    // Screen lines found in the plain reference are taken to be the centre line; they must be all
    // of the reference and in the same order.
    for (const std::string& line : Drawn()) {
        if (std::find(reference.begin(), reference.end(), line) != reference.end()) centre.push_back(line);
    }
    EXPECT_EQ(centre, reference);
    // More than four extra lines shows the parallel really was drawn with its own dashes.
    EXPECT_GT(Drawn().size(), reference.size() + 4);
}

TEST_F(EndSymbolTest, ABandOnTheScreenIsFilledAtOnceAndLeavesNothingInTheDrawing) {
    std::string why;
    // A negative distance makes a band; -2 gives a band 2 wide on each side.
    ASSERT_TRUE(table.Set(9, Style(0x000C, 1, -2), why));
    EntityRecord polyline = MakePolyline(std::vector<Point>{{10, 100}, {50, 100}}, {}, 9, 1);
    painter->DrawEntity(polyline);
    ASSERT_EQ(Drawn().size(), 1u);
    // World y 100 maps to screen y 380, as the plain line above shows, so a band 2 each side spans
    // 378 to 382 in one filled polygon.
    EXPECT_EQ(Drawn()[0].rfind("Polygon 10,382 50,382 50,378 10,378 10,382 ", 0), 0u) << Drawn()[0];
    EXPECT_EQ(exploded.head, 0u);
}

TEST_F(EndSymbolTest, AMemoryErrorEndsTheExplodeAndTheLineTypesAreRestored) {
    std::string why;
    ASSERT_TRUE(table.Set(9, Style(0x000C | 0x0030, 30, 1, 'A', 5, 10), why));
    FreeEntityList(exploded, exploded.head);
    // With the drawing's memory error already set, the explode must stop without adding any piece.
    exploded.memoryError = true;
    EntityRecord polyline = MakePolyline(std::vector<Point>{{0, 0}, {100, 0}}, {}, 9, 1);
    drawer.DrawEndSymbolPolyline(*painter, true, PolylineView(polyline));
    EXPECT_EQ(exploded.head, 0u);
    // The explode line type changed for the parallels must be set back to 1 even though the
    // explode stopped.
    EXPECT_EQ(painter->ExplodeStyle(), 1);
    exploded.memoryError = false;
    // After the error clears the explode works again; flags 0x0030 give the parallel lt3 where
    // 0x0020 gave lt2 in the caps case.
    EXPECT_EQ(Explode(Style(0x0008 | 0x0030, 1, 1), {{0, 0}, {10, 0}}),
              (std::vector<std::string>{Line({0, 0}, {10, 0}), Line({0, 1}, {10, 1}, 3)}));
    EXPECT_EQ(painter->ExplodeStyle(), 1) << "the parallels' line type is taken back";
}

}  // namespace
}  // namespace linework
