// Block inserts drawn through the painter: where the members land, which pen they take, which
// attribute texts show, and that nesting (also a block inserting itself) ends. The painter draws a
// line's last pixel, so a line of 10 units at scale 1 covers 11 pixels.
#include "display/block_insert_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "display/painter_fixture.h"
#include "drawing/entity_adders.h"
#include "drawing/entity_builders.h"
#include "support/entity_builders.h"

namespace linework {
namespace {

// Records each text request instead of drawing it, so tests can read the text, justification,
// anchor and angle an insert produced.
struct RecordingText : TextRenderer {
    struct Shown {
        std::string text;
        int justification;
        Point at;
        double angle;
    };
    std::vector<Shown> shown;
    void DrawVectorText(EntityPainter&, const TextRequest& request) override {
        shown.push_back({std::string(request.text), request.justification, request.at, request.angle});
    }
};

// SetUp rebuilds the painter so inserts go through the renderer under test and texts into the
// recorder, with placeholders for every other kind; the renderer reads blocks from this fixture's
// drawing.
struct InsertDrawingTest : test::PainterTest {
    Drawing drawing;
    BlockInsertRenderer inserts{drawing};
    RecordingText texts;

    void SetUp() override {
        PainterTest::SetUp();
        KindRenderers renderers = KindRenderers::AllOf(placeholders);
        renderers.insert = &inserts;
        renderers.text = &texts;
        painter = std::make_unique<EntityPainter>(canvas.get(), view, layers, settings, renderers);
    }
    // The colour table entry for the index as eight hex digits, the form a recorded line names its
    // pen in.
    std::string Pen(int colour) const {
        char text[16];
        std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(settings.colours[static_cast<size_t>(colour)]));
        return text;
    }
    // Members are moved into the block, so the records passed in are left moved-from.
    BlockHandle Block(const char* name, Point base, std::initializer_list<EntityRecord*> members) {
        BlockHandle block = AddBlockDef(drawing, name, base);
        for (EntityRecord* member : members) AppendToBlock(drawing, block, std::move(*member));
        return block;
    }
    void Draw(const EntityRecord& insert) { painter->DrawEntityIfShown(insert); }
};

EntityRecord Line(Point a, Point b, HeadFields head = {}) { return MakePolyline(std::array<Point, 2>{{a, b}}, head); }

TEST_F(InsertDrawingTest, MembersOnLayerZeroTakeTheInsertsLayerAndItsColourOverrides) {
    EntityRecord onZero = Line({0, 0}, {10, 0});
    EntityRecord onFive = Line({0, 10}, {10, 10}, {.layer = 5});
    BlockHandle block = Block("B", {0, 0}, {&onZero, &onFive});
    Draw(MakeInsert(block, {100, 100}, {.layer = 3}));
    ASSERT_EQ(Drawn().size(), 2u);
    // Insert at (100,100): drawing y 0 lands on screen row 380 and y 10 on row 370, as rows grow
    // downward. The layer 0 member takes layer 3's pen, while the layer 5 member keeps its own.
    EXPECT_EQ(Drawn()[0], test::Line(100, 380, 111, 380, 1, Pen(3).c_str()));
    EXPECT_EQ(Drawn()[1], test::Line(100, 370, 111, 370, 1, Pen(5).c_str()));
    canvas->Clear();
    // With colour 9 on the insert, both members, the one on layer 5 too, take pen 9.
    Draw(MakeInsert(block, {100, 100}, {.layer = 3, .colour = 9}));
    ASSERT_EQ(Drawn().size(), 2u);
    EXPECT_EQ(Drawn()[0], test::Line(100, 380, 111, 380, 1, Pen(9).c_str()));
    EXPECT_EQ(Drawn()[1], test::Line(100, 370, 111, 370, 1, Pen(9).c_str()));
}

TEST_F(InsertDrawingTest, TwoLevelsOfNestingDrawBoth) {
    EntityRecord innerLine = Line({0, 0}, {5, 0});
    BlockHandle inner = Block("IN", {0, 0}, {&innerLine});
    EntityRecord outerLine = Line({0, 0}, {0, 5});
    EntityRecord nested = MakeInsert(inner, {10, 0});
    BlockHandle outer = Block("OUT", {0, 0}, {&outerLine, &nested});
    EntityRecord insert = MakeInsert(outer, {100, 100});
    // An x scale of 2 leaves the vertical outer line at x 100, rows 380 to 374. It moves the
    // nested insert's base from 10 to 20, so its 5-unit line spans 10 units, pixels 120 to 131.
    InsertWriter(insert).SetXScale(2);
    Draw(insert);
    ASSERT_EQ(Drawn().size(), 2u);
    EXPECT_EQ(Drawn()[0], test::Line(100, 380, 100, 374));
    EXPECT_EQ(Drawn()[1], test::Line(120, 380, 131, 380));  // the nested insert scaled with the outer
}

TEST_F(InsertDrawingTest, ABlockThatInsertsItselfIsDrawnOnce) {
    BlockHandle self = AddBlockDef(drawing, "SELF", {0, 0});
    AppendToBlock(drawing, self, Line({0, 0}, {5, 0}));
    AppendToBlock(drawing, self, MakeInsert(self, {1, 1}));
    Draw(MakeInsert(self, {100, 100}));
    // The line shows once, and the block's insert of itself adds nothing, so the drawing ends.
    EXPECT_EQ(Drawn().size(), 1u);
}

TEST_F(InsertDrawingTest, AMirroredTextReadsLeftToRightRightJustified) {
    EntityRecord text = MakeText("AB", {10, 0}, {}, 2, 2, 0, 0);
    BlockHandle block = Block("T", {0, 0}, {&text});
    EntityRecord insert = MakeInsert(block, {100, 100});
    // Mirrored by x scale -1, text at x 10 is anchored at 100 - 10 = 90 with angle 0 and
    // justification 2.
    InsertWriter(insert).SetXScale(-1);
    Draw(insert);
    ASSERT_EQ(texts.shown.size(), 1u);
    EXPECT_EQ(texts.shown[0].justification, 2);
    EXPECT_EQ(texts.shown[0].at.x, 90);
    EXPECT_EQ(texts.shown[0].angle, 0);
}

TEST_F(InsertDrawingTest, AttributesShowTheInsertsValuesUpToTheBlocksDefinitions) {
    UndoRecorder undo;
    // Attribute values come from the textLine callback as v followed by the number it is handed.
    AdderContext adders{.drawing = drawing, .variables = image, .undo = undo, .programFolder = "C:\\",
                        .textLine = [](int32_t n) { return "v" + std::to_string(n); }};
    // Three definitions give the insert three positions and values; the block it then shows has two.
    BlockHandle three = AddBlockDef(drawing, "THREE", {0, 0});
    BlockHandle two = AddBlockDef(drawing, "TWO", {0, 0});
    for (BlockHandle block : {three, two}) {
        const int count = block == three ? 3 : 2;
        for (int i = 0; i < count; ++i) {
            AddAttributeDefinition(adders, {"T" + std::to_string(i), "d" + std::to_string(i), "?", 1}, 0,
                                   {0, double(i)}, 1, 1, 0);
            // Each new definition is moved from the drawing's head into the block being filled.
            MoveEntityToBlock(drawing, drawing.head, 0, block);
        }
    }
    const EntityHandle insert = AddBlockInsert(adders, three, 1, 1, 0, {100, 100});
    ASSERT_NE(insert, 0u);
    ASSERT_EQ(InsertView(drawing[insert]).AttributeCount(), 3);
    // Changing the block after the insert got three values leaves it with more values than the new
    // block defines.
    InsertWriter(drawing[insert]).SetBlock(two);
    Draw(drawing[insert]);
    ASSERT_EQ(texts.shown.size(), 2u);
    EXPECT_EQ(texts.shown[0].text, "v1");
    EXPECT_EQ(texts.shown[1].text, "v2");
    // The second attribute sits at definition y 1 plus the insert's y 100.
    EXPECT_EQ(texts.shown[1].at.y, 101);
    // The other way round: two values, three definitions: the third definition shows nothing.
    texts.shown.clear();
    const EntityHandle fewer = AddBlockInsert(adders, two, 1, 1, 0, {100, 100});
    ASSERT_EQ(InsertView(drawing[fewer]).AttributeCount(), 2);
    InsertWriter(drawing[fewer]).SetBlock(three);
    Draw(drawing[fewer]);
    ASSERT_EQ(texts.shown.size(), 2u);
    EXPECT_EQ(texts.shown[1].text, "v2");
}

TEST_F(InsertDrawingTest, DisplayBitsHideOrInvertTheInsertUnlessItIsHighlighted) {
    EntityRecord member = Line({0, 0}, {10, 0});
    BlockHandle block = Block("B", {0, 0}, {&member});
    EntityRecord insert = MakeInsert(block, {100, 100});
    // Display 1 hides the insert while it is not selected; once selected, it is drawn in the
    // highlight pen.
    InsertWriter(insert).SetDisplay(1);
    Draw(insert);
    EXPECT_TRUE(Drawn().empty());
    insert.SetSelected(true);
    Draw(insert);
    ASSERT_EQ(Drawn().size(), 1u);
    EXPECT_EQ(Drawn()[0], test::Line(100, 380, 111, 380, 1, "000000ff"));  // the highlight colour
    canvas->Clear();
    insert.SetSelected(false);
    InsertWriter(insert).SetDisplay(2);
    Draw(insert);
    ASSERT_EQ(Drawn().size(), 1u);
    // Display 2 draws with a notxor pen, and the canvas pen mode is back to copy afterwards.
    EXPECT_NE(Drawn()[0].find(" notxor"), std::string::npos) << Drawn()[0];
    EXPECT_EQ(canvas->GetPen().Mode(), winforms::PenMode::Copy);
}

}  // namespace
}  // namespace linework
