// The edits of the selection with their undo, on a drawing of its own, without scripts.
#include "drawing/selection_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/angles.h"
#include "drawing/block_definitions.h"
#include "drawing/block_inserts.h"
#include "drawing/deletion_and_undo.h"
#include "drawing/entity_builders.h"
#include "drawing/entity_dump.h"
#include "drawing/layer_table.h"
#include "support/entity_builders.h"

namespace linework {
namespace {

// Attribute bit for a raster image that moving and erasing pass over; the editor only takes away
// its selection.
constexpr uint16_t kProtected = 0x0400;

// Each test runs on a drawing, system variables and undo recorder of its own, tied together by the
// context the editor works through; noPieces is the default piece maker handed to Explode.
struct EditorTest : ::testing::Test {
    Drawing drawing;
    SystemVariableImage variables;
    UndoRecorder undo;
    AdderContext context{.drawing = drawing, .variables = variables, .undo = undo, .programFolder = "C:\\", .textLine = {}};
    SelectionEditor editor{context};
    PieceMaker noPieces;

    void SetUp() override { ResetDrawingSettings(variables); }
    // A pushed entity is selected by default and becomes the new head of the list.
    EntityHandle Push(EntityRecord record, bool selected = true) {
        EntityHandle at = PushEntity(drawing, std::move(record));
        drawing[at].SetSelected(selected);
        return at;
    }
    Point Vertex(EntityHandle at, int i) { return PolylineView(drawing[at]).Vertex(i); }
    // The low four bits hold the selection marks: after an edit a touched entity reads
    // kPreviousSelection with its selected bit gone, and an untouched one reads 0.
    uint8_t Flags(EntityHandle at) { return drawing[at].KindAndFlags() & 0x0F; }
    std::string Dump() { return DumpDrawing(drawing); }
    // UndoLastOperation hands the code of an edit to UndoEdit, which passes it on to the editor;
    // the result tells whether anything was undone.
    bool Undo() {
        struct Edits : SelectionEdits {
            SelectionEditor& editor;
            explicit Edits(SelectionEditor& e) : editor(e) {}
            void UndoEdit(uint8_t code) override { editor.Undo(code); }
        } edits(editor);
        return UndoLastOperation(context, edits);
    }
};

TEST_F(EditorTest, AMoveIsUndoneAndUndoingAgainRepeatsIt) {
    EntityHandle moved = Push(test::Polyline({{0, 0}, {1, 0}}));
    EntityHandle still = Push(test::Polyline({{5, 5}, {6, 5}}), false);
    // The unselected line is marked as previous selection beforehand, to show that a new edit
    // takes that mark off entities it does not touch.
    drawing[still].SetByte(entity_field::kKindAndFlags, drawing[still].KindAndFlags() | entity_flag::kPreviousSelection);
    editor.Move(10, 20);
    EXPECT_EQ(Vertex(moved, 1).x, 11);
    EXPECT_EQ(Vertex(moved, 1).y, 20);
    EXPECT_EQ(Flags(moved), entity_flag::kPreviousSelection);
    EXPECT_EQ(Flags(still), 0);  // unselected: loses both bits
    EXPECT_EQ(Vertex(still, 0).x, 5);
    EXPECT_EQ(undo.LastOperation(), undo_code::kMove);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Vertex(moved, 1).x, 1);
    EXPECT_EQ(Vertex(moved, 1).y, 0);
    EXPECT_EQ(Vertex(still, 0).x, 5);
    // Undoing again swaps back, so the moved end is at 11 once more.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Vertex(moved, 1).x, 11);
}

TEST_F(EditorTest, ScaleFactorsWhoseProductIsZeroScaleByOne) {
    struct Case {
        double fx, fy, x;
    } cases[] = {{0, 5, 3}, {5, 0, 3}, {0, 0, 3}, {2, 1, 5}, {-1, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fx << " " << c.fy);
        ClearDrawing(drawing);
        EntityHandle line = Push(test::Polyline({{3, 0}, {4, 0}}));
        // Base (1, 0): x = 1 + fx (3 - 1), so 2 gives 5 and -1 gives -1; a zero on either axis
        // leaves x at 3, as a factor of 1 would, and undo still has a step to take back.
        editor.Scale(c.fx, c.fy, {1, 0});
        EXPECT_EQ(Vertex(line, 0).x, c.x);
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Vertex(line, 0).x, 3);
    }
}

// Each axis is scaled back by its own factor: the line lies off the base point on both axes, so a
// factor taken for the other axis leaves it elsewhere.
TEST_F(EditorTest, UndoingAScaleDividesEachAxisByItsOwnFactor) {
    struct Case {
        double fx, fy;
        Point scaled;
    } cases[] = {{1, 2, {3, 4}}, {4, 0.5, {12, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fx << " " << c.fy);
        ClearDrawing(drawing);
        EntityHandle line = Push(test::Polyline({{3, 2}, {5, 2}}));
        // (3, 2) scaled by (1, 2) goes to (3, 4) and by (4, 0.5) to (12, 1); dividing both axes by
        // one factor would bring neither back to (3, 2).
        editor.Scale(c.fx, c.fy, {0, 0});
        EXPECT_EQ(Vertex(line, 0).x, c.scaled.x);
        EXPECT_EQ(Vertex(line, 0).y, c.scaled.y);
        ASSERT_TRUE(Undo());
        EXPECT_EQ(Vertex(line, 0).x, 3);
        EXPECT_EQ(Vertex(line, 0).y, 2);
        EXPECT_EQ(Vertex(line, 1).x, 5);
        EXPECT_EQ(Vertex(line, 1).y, 2);
    }
}

TEST_F(EditorTest, AProtectedPictureIsOnlyUnselected) {
    EntityHandle image = Push(MakeRasterImage("A.PCX", {1, 1}, 9, 9, 1, 1, kProtected));
    EntityHandle free = Push(MakeRasterImage("B.PCX", {1, 1}, 9, 9, 1, 1, 0));
    editor.Move(5, 0);
    EXPECT_EQ(RasterImageView(drawing[image]).TopLeft().x, 1);
    // Flags 0, not kPreviousSelection: the protected picture leaves the selection altogether
    // instead of joining the previous one.
    EXPECT_EQ(Flags(image), 0);
    EXPECT_EQ(RasterImageView(drawing[free]).TopLeft().x, 6);
    drawing[image].SetSelected(true);
    // Erasing treats it the same way and leaves it with no selection marks.
    EraseSelection(context);
    EXPECT_EQ(Flags(image), 0);
}

TEST_F(EditorTest, RotationBeyondAFullTurnIsReducedFirst) {
    EntityHandle line = Push(test::Polyline({{1, 0}, {2, 0}}));
    // 2 pi + pi/2 turns (1, 0) to (0, 1) about the origin, the same as pi/2 would, and undo brings
    // it back within rounding.
    editor.Rotate(2 * kPi + kPi / 2, {0, 0});
    EXPECT_NEAR(Vertex(line, 0).x, 0, 1e-12);
    EXPECT_NEAR(Vertex(line, 0).y, 1, 1e-12);
    ASSERT_TRUE(Undo());
    EXPECT_NEAR(Vertex(line, 0).x, 1, 1e-12);
    EXPECT_NEAR(Vertex(line, 0).y, 0, 1e-12);
}

TEST_F(EditorTest, StretchMovesThePointsInTheWindowAndUndoFindsThemThere) {
    EntityHandle line = Push(test::Polyline({{0, 0}, {10, 0}}));
    // The corners come in any order; here the window spans x 8..12 and y -1..1, so only the vertex
    // (10, 0) lies in it.
    editor.SetEditWindow({12, 1}, {8, -1});
    editor.Stretch(5, 0);
    EXPECT_EQ(Vertex(line, 0).x, 0);
    EXPECT_EQ(Vertex(line, 1).x, 15);
    // The stretched vertex now sits at 15, outside the window, yet undo brings it back to 10 and
    // leaves (0, 0) alone.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Vertex(line, 0).x, 0);
    EXPECT_EQ(Vertex(line, 1).x, 10);
}

TEST_F(EditorTest, ChangeGivesTheCurrentPropertiesByMask) {
    CurrentProperties current(variables);
    current.Set(CurrentProperties::Layer, 4);
    current.Set(CurrentProperties::Colour, 9);
    current.Set(CurrentProperties::Width, 3);
    current.Set(CurrentProperties::LineType, 2);
    current.Set(CurrentProperties::Pattern, 7);
    current.Set(CurrentProperties::Font, 5);
    EntityHandle polyline = Push(test::Polyline({{0, 0}, {1, 0}, {1, 1}}, 1, 0, 0x09));
    EntityHandle line = Push(test::Polyline({{0, 0}, {1, 0}}, 1, 0, 0x01));
    EntityHandle text = Push(MakeText("a", {0, 0}, {}, 1, 1, 0, 0x12));
    EntityHandle other = Push(test::Polyline({{0, 0}, {1, 0}}, 1), false);
    // Bit 0x04, width, is the one left out of this mask; the other bits bring in layer, line type,
    // pattern and font besides colour.
    editor.Change(0x01 | 0x02 | 0x10 | 0x40 | 0x80);
    EXPECT_EQ(drawing[polyline].Layer(), 4);
    EXPECT_EQ(drawing[polyline].Colour(), 9);
    EXPECT_EQ(drawing[polyline].Width(), 0);  // width not asked for
    // Line type 2 goes in the low three bits and pattern 7 above them, replacing the polyline's
    // 0x09 whole.
    EXPECT_EQ(PolylineView(drawing[polyline]).Style(), (7 << 3) | 2);
    EXPECT_EQ(PolylineView(drawing[line]).Style(), 2);  // two vertices take no pattern
    // 0x12 becomes 0x52: font 5 replaces the upper four bits and the justification 2 below them is
    // kept.
    EXPECT_EQ(TextView(drawing[text]).JustifyAndFont(), 0x52);
    // The changed polyline ends as previous selection, while the unselected line keeps layer 1.
    EXPECT_EQ(drawing[other].Layer(), 1);
    EXPECT_EQ(Flags(polyline), entity_flag::kPreviousSelection);
}

TEST_F(EditorTest, ChangeByLayerTakesTheLayersValueWhereAValueIsZero) {
    LayerTable layers(variables);
    layers.SetWord(2, 0x00030B0Cu);  // line type 3, width 11, colour 12
    CurrentProperties current(variables);
    current.Set(CurrentProperties::Colour, 0);
    current.Set(CurrentProperties::Width, 6);
    editor.settings.changeByLayer = true;
    EntityRecord coloured = MakePolyline(std::array<Point, 2>{{{0, 0}, {1, 0}}}, {.layer = 2, .colour = 5, .width = 0});
    EntityHandle at = Push(std::move(coloured));
    editor.Change(0x02 | 0x04);
    EXPECT_EQ(drawing[at].Colour(), 12);  // current 0: the layer's
    EXPECT_EQ(drawing[at].Width(), 11);   // own 0: the layer's
    editor.settings.changeByLayer = false;
    // Change leaves the entity unselected, so it is selected again; without changeByLayer the
    // current 0 and 6 are copied as they are.
    drawing[at].SetSelected(true);
    editor.Change(0x02 | 0x04);
    EXPECT_EQ(drawing[at].Colour(), 0);
    EXPECT_EQ(drawing[at].Width(), 6);
}

TEST_F(EditorTest, ExplodeOfAPolylineMakesLinesAndUndoGivesItBack) {
    Push(test::Polyline({{0, 0}, {1, 0}, {1, 1}}, 3, 7, 0x02));
    const std::string before = Dump();
    EXPECT_EQ(editor.Explode(noPieces), 1);
    EXPECT_EQ(undo.LastOperation(), undo_code::kExplode);
    const std::string after = Dump();
    // Each segment becomes a line carrying the polyline's layer 3, end 7 and style 2, and the
    // polyline stays behind them with flags 0x08.
    EXPECT_NE(after.find("line flags=0x00 layer=3 colour=0 width=0 aux=0 end=7 style=2 vertices=2 (0,0) (1,0)\n"
                         "line flags=0x00 layer=3 colour=0 width=0 aux=0 end=7 style=2 vertices=2 (1,0) (1,1)\n"
                         "polyline flags=0x08"),
              std::string::npos)
        << after;
    ASSERT_TRUE(Undo());
    // The restored dump equals the one before except the first flags field, which now reads 0x00:
    // undo gives the polyline back without its selection.
    EXPECT_EQ(Dump(), before.substr(0, before.find("flags=")) + "flags=0x00" + before.substr(before.find("flags=") + 10));
}

TEST_F(EditorTest, TheSelectorChoosesWhatBreaksUp) {
    EntityHandle polyline = Push(test::Polyline({{0, 0}, {1, 0}, {1, 1}}));
    EntityHandle point = Push(test::Polyline({{0, 0}}));
    editor.settings.explodeSelector = explode_class::kInsert;
    // With the insert class chosen neither polyline breaks up, yet both leave the selection as
    // previous selection and nothing is added before the point at the head.
    EXPECT_EQ(editor.Explode(noPieces), 0);
    EXPECT_EQ(Flags(polyline), entity_flag::kPreviousSelection);
    EXPECT_EQ(Flags(point), entity_flag::kPreviousSelection);
    EXPECT_EQ(drawing.head, point);
    // A point has no pieces here: it stays, as the previous selection.
    drawing[polyline].SetSelected(true);
    drawing[point].SetSelected(true);
    editor.settings.explodeSelector = explode_class::kPolyline;
    // The count is 1, for the three-vertex polyline alone, which is left in the list erased.
    EXPECT_EQ(editor.Explode(noPieces), 1);
    EXPECT_TRUE(drawing[polyline].Erased());
    EXPECT_FALSE(drawing[point].Erased());
}

// IN holds a line from (0, 0) to (1, 0) with base (0, 0); OUT, with base (1, 1), holds a colour-3
// line from (1, 1) to (2, 1) and an insert of IN at (3, 1) on layer 5.
struct NestedBlocks : EditorTest {
    BlockHandle inner = 0, outer = 0;
    void SetUp() override {
        EditorTest::SetUp();
        inner = AddBlockDef(drawing, "IN", {0, 0});
        AppendToBlock(drawing, inner, test::Polyline({{0, 0}, {1, 0}}));
        outer = AddBlockDef(drawing, "OUT", {1, 1});
        AppendToBlock(drawing, outer, MakePolyline(std::array<Point, 2>{{{1, 1}, {2, 1}}}, {.layer = 0, .colour = 3}));
        AppendToBlock(drawing, outer, MakeInsert(inner, {3, 1}, {.layer = 5}));
    }
};

TEST_F(NestedBlocks, ExplodeLeavesOneNestedInsertPlacedByTheOuter) {
    EntityRecord insert = MakeInsert(outer, {10, 10}, {.layer = 2});
    InsertWriter(insert).SetXScale(2);
    Push(std::move(insert));
    // Only one level breaks up and the nested insert stays an insert: its place (3, 1) less the
    // base is (2, 0), doubled in x to (4, 0), plus (10, 10) gives (14, 10), and it takes the outer
    // scale (2, 1).
    EXPECT_EQ(editor.Explode(noPieces), 1);
    const std::string dump = Dump();
    // Members in block order at the head; (1, 1) - base (1, 1) at (10, 10) scaled 2 in x.
    EXPECT_NE(dump.find("line flags=0x00 layer=0 colour=3 width=0 aux=0 end=0 style=0 vertices=2 (10,10) (12,10)\n"
                        "insert flags=0x00 layer=5 colour=0 width=0 block=\"IN\" at=(14,10) scale=(2,1)"),
              std::string::npos)
        << dump;
    // With byte switch 55 the pieces take the insert's layer.
    ASSERT_TRUE(Undo());
    variables.SetByte(kExplodeToInsertLayerSwitch, 1);
    // The head entity is selected again before the second explode; with the switch set the first
    // two entities then carry layer 2, where before they kept 0 and 5.
    drawing[drawing.head].SetSelected(true);
    editor.Explode(noPieces);
    EXPECT_EQ(drawing[drawing.head].Layer(), 2);
    EXPECT_EQ(drawing[drawing[drawing.head].Next()].Layer(), 2);
}

TEST_F(NestedBlocks, ABlockNamedLikeOneASelectedInsertUsesIsRefused) {
    for (const char* name : {"OUT", "IN"}) {
        SCOPED_TRACE(name);
        EntityHandle insert = Push(MakeInsert(outer, {0, 0}));
        EntityHandle line = Push(test::Polyline({{0, 0}, {1, 1}}));
        std::string refusal;
        // Both names are refused, the nested IN as well as OUT, and the refusal names OUT, the
        // block the selected insert uses; the selection is dropped and nothing leaves the list.
        EXPECT_EQ(editor.DefineBlock(name, {0, 0}, &refusal), BlockOutcome::Refused);
        EXPECT_EQ(refusal, "OUT");
        EXPECT_EQ(Flags(insert), 0);
        EXPECT_EQ(Flags(line), 0);
        EXPECT_EQ(drawing.head, line);
        // Empties the list so the next name starts from the same two entities.
        FreeEntityList(drawing, drawing.head);
    }
    // A name no selected insert uses is taken.
    Push(MakeInsert(outer, {0, 0}));
    // The selected insert goes into the new block, so the drawing list is left empty.
    EXPECT_EQ(editor.DefineBlock("OTHER", {0, 0}), BlockOutcome::Made);
    EXPECT_EQ(drawing.head, 0u);
}

TEST_F(EditorTest, ANewBlockTakesAttributeDefinitionsFirstAndUndoGivesTheEntitiesBack) {
    EntityHandle first = Push(test::Polyline({{0, 0}, {1, 0}}));
    AddAttributeDefinition(context, {"TAG", "x", "?", 1}, 0, {0, 0}, 1, 1, 0);
    EntityHandle attribute = drawing.head;
    drawing[attribute].SetSelected(true);
    EntityHandle kept = Push(test::Polyline({{5, 5}, {6, 6}}), false);
    EntityHandle image = Push(MakeRasterImage("A.PCX", {1, 1}, 9, 9, 1, 1, 0));
    // Before this the list ran image, kept, attribute definition, first; the block takes the
    // attribute definition ahead of the older line.
    EXPECT_EQ(editor.DefineBlock("NEW", {2, 3}), BlockOutcome::Made);
    BlockHandle block = FindBlockDef(drawing, "NEW");
    ASSERT_NE(block, 0u);
    EXPECT_EQ(drawing.Block(block).head, attribute);
    EXPECT_EQ(drawing[attribute].Next(), first);
    EXPECT_EQ(drawing.head, image);  // pictures stay, unselected
    EXPECT_EQ(Flags(image), 0);
    EXPECT_EQ(drawing[image].Next(), kept);
    EXPECT_EQ(drawing[kept].Next(), 0u);
    // Undo puts the two entities back at the head in block order, before the picture and the
    // unselected line.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(FindBlockDef(drawing, "NEW"), 0u);
    std::vector<EntityHandle> order;
    ForEachEntity(drawing, drawing.head, [&](EntityHandle at) { order.push_back(at); });
    EXPECT_EQ(order, (std::vector<EntityHandle>{attribute, first, image, kept}));
}

TEST_F(NestedBlocks, ARedefinitionIsUndoneWithItsFormerEntitiesAndBase) {
    const EntityHandle formerHead = drawing.Block(inner).head;
    EntityHandle line = Push(test::Polyline({{7, 7}, {8, 8}}));
    // Redefining an existing name reports Redefined, puts the selected line in as the whole block
    // and moves the base to (4, 4).
    EXPECT_EQ(editor.DefineBlock("IN", {4, 4}), BlockOutcome::Redefined);
    EXPECT_EQ(drawing.Block(inner).head, line);
    EXPECT_EQ(drawing.Block(inner).base.x, 4);
    // Undo restores the former members and base and returns the line to the drawing list.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(drawing.Block(inner).head, formerHead);
    EXPECT_EQ(drawing.Block(inner).base.x, 0);
    EXPECT_EQ(drawing.head, line);
    // Redefined again and committed: the former entities are freed with the undo data.
    drawing[line].SetSelected(true);
    editor.DefineBlock("IN", {4, 4});
    CommitPendingDeletes(context);
    EXPECT_FALSE(drawing.entities.Holds(formerHead));
    EXPECT_EQ(drawing.blockUndo.block, 0u);
    // With the block undo data gone, Undo reports nothing undone.
    EXPECT_FALSE(Undo());
}

TEST_F(EditorTest, CommittingClearsEveryReferenceToAFreedRecord) {
    EntityHandle erased = Push(test::Polyline({{0, 0}, {1, 0}}));
    EntityHandle kept = Push(test::Polyline({{5, 5}, {6, 5}}), false);
    drawing.selectionCursor = erased;
    drawing.current = erased;
    drawing.picked = erased;
    // The erased line is freed at the commit, which zeroes the selection cursor, the current and
    // the picked handle that pointed at it; a handle to a kept record is left as it is.
    EraseSelection(context);
    CommitPendingDeletes(context);
    EXPECT_FALSE(drawing.entities.Holds(erased));
    EXPECT_EQ(drawing.selectionCursor, 0u);
    EXPECT_EQ(drawing.current, 0u);
    EXPECT_EQ(drawing.picked, 0u);
    drawing.selectionCursor = kept;
    CommitPendingDeletes(context);
    EXPECT_EQ(drawing.selectionCursor, kept);
}

TEST_F(NestedBlocks, AnEmptySelectionNeitherMakesNorEmptiesABlock) {
    const EntityHandle innerHead = drawing.Block(inner).head;
    EntityHandle image = Push(MakeRasterImage("A.PCX", {1, 1}, 9, 9, 1, 1, 0));
    EntityHandle line = Push(test::Polyline({{7, 7}, {8, 8}}), false);
    for (const char* name : {"IN", "NEW"}) {
        SCOPED_TRACE(name);
        drawing[image].SetSelected(true);
        // The selected picture cannot go into a block, so nothing does: IN keeps its members, NEW
        // is not made, and the picture is unselected.
        EXPECT_EQ(editor.DefineBlock(name, {4, 4}), BlockOutcome::Cleared);
        EXPECT_EQ(drawing.Block(inner).head, innerHead);
        EXPECT_EQ(FindBlockDef(drawing, "NEW"), 0u);
        EXPECT_EQ(Flags(image), 0);
    }
    // One entity it can hold is enough.
    drawing[line].SetSelected(true);
    EXPECT_EQ(editor.DefineBlock("NEW", {4, 4}), BlockOutcome::Made);
    EXPECT_EQ(drawing.Block(FindBlockDef(drawing, "NEW")).head, line);
}

TEST_F(NestedBlocks, FreeingTheBlockOfTheUndoDataGivesThemUp) {
    Push(test::Polyline({{7, 7}, {8, 8}}));
    // The redefinition keeps IN's former members as undo data; freeing IN zeroes the record of
    // them.
    editor.DefineBlock("IN", {4, 4});
    EXPECT_EQ(drawing.blockUndo.block, inner);
    FreeBlockDef(drawing, inner);
    EXPECT_EQ(drawing.blockUndo.block, 0u);
    EXPECT_EQ(drawing.blockUndo.formerHead, 0u);
    EXPECT_TRUE(Undo());  // the code is still block: nothing to give back, nothing breaks
    // The line had gone into IN and was freed with it, so the drawing list stays empty.
    EXPECT_EQ(drawing.head, 0u);
}

}  // namespace
}  // namespace linework
