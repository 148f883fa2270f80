// Two-stage deletion and undo on a drawing of its own, without scripts.
#include "drawing/deletion_and_undo.h"

#include <gtest/gtest.h>

#include "drawing/layer_table.h"
#include "support/entity_builders.h"

namespace linework {
namespace {

// Fixture for the deletion tests; context is declared after the drawing, variables and undo it
// names, so those three members are constructed before it.
struct DeletionTest : ::testing::Test {
    Drawing drawing;
    SystemVariableImage variables;
    UndoRecorder undo;
    AdderContext context{.drawing = drawing, .variables = variables, .undo = undo, .programFolder = "C:\\", .textLine = {}};

    // Runs before each test so the variables start from the same settings every time.
    void SetUp() override { ResetDrawingSettings(variables); }
    // Each entity is a two-point polyline whose x marks it, so Xs can tell entities apart by the
    // first double of their vertices.
    EntityHandle Push(double x) { return PushEntity(drawing, test::Polyline({{x, 0}, {x, 1}})); }
    void SetFlag(EntityHandle entity, uint8_t flag) {
        // ORs the flag into the existing byte, so the kind and any flags already set are kept.
        drawing[entity].SetByte(entity_field::kKindAndFlags, drawing[entity].KindAndFlags() | flag);
    }
    // Walks from the head, so the newest entity comes first: pushing 1, 2, 3 and freeing 2 gives
    // {3, 1}; with erasedToo false, entities marked erased are skipped.
    std::vector<double> Xs(bool erasedToo = true) {
        std::vector<double> xs;
        ForEachEntity(drawing, drawing.head, [&](EntityHandle at) {
            if (erasedToo || !drawing[at].Erased()) xs.push_back(drawing[at].Double(entity_field::kVertices));
        });
        return xs;
    }
};

TEST_F(DeletionTest, FreeingTheWalkPositionMovesItToItsSuccessor) {
    EntityHandle first = Push(1);
    EntityHandle second = Push(2);
    Push(3);
    // The walk position and current both name the entity the commit frees, so the test sees how
    // each is moved: walkPosition goes to the older entity 1 and current drops to 0.
    drawing.walkPosition = second;
    drawing.current = second;
    SetFlag(second, entity_flag::kErased);
    undo.SetUndoOperation(undo_code::kErase);
    CommitPendingDeletes(context);
    EXPECT_EQ(drawing.walkPosition, first);
    EXPECT_EQ(drawing.current, 0u);
    EXPECT_EQ(Xs(), (std::vector<double>{3, 1}));
}

TEST_F(DeletionTest, CommitFreesOnlyAfterAnErasingOperation) {
    const uint8_t codes[] = {undo_code::kLine, undo_code::kCopy, undo_code::kBlock, undo_code::kMove,
                             undo_code::kNothing};
    // None of these codes erases, so the erased entity survives the commit, yet the recorded
    // operation is still cleared to kNothing.
    for (uint8_t code : codes) {
        SCOPED_TRACE(static_cast<int>(code));
        SetFlag(Push(1), entity_flag::kErased);
        undo.SetUndoOperation(code);
        CommitPendingDeletes(context);
        EXPECT_EQ(Xs().size(), 1u);
        EXPECT_EQ(undo.LastOperation(), undo_code::kNothing);
        ClearDrawing(drawing);
    }
    // After each erasing code, only the erased x 1 is freed and the x 2 stays; the modified flag,
    // set false beforehand, is left unchanged by the commit.
    for (uint8_t code : {undo_code::kErase, undo_code::kEraseNewest, undo_code::kExplode}) {
        SCOPED_TRACE(static_cast<int>(code));
        Push(2);
        SetFlag(Push(1), entity_flag::kErased);
        undo.SetUndoOperation(code);
        undo.SetModified(false);
        CommitPendingDeletes(context);
        EXPECT_EQ(Xs(), std::vector<double>{2});
        EXPECT_FALSE(undo.Modified());
        ClearDrawing(drawing);
    }
}

TEST_F(DeletionTest, UndoOfAnExplosionFreesThePiecesAndRestoresTheWhole) {
    SetFlag(Push(1), entity_flag::kErased);  // the exploded entity
    // The mark goes on the exploded entity before its pieces are pushed, so the entities newer
    // than it count as the pieces that undo frees.
    drawing.walkPosition = drawing.head;
    Push(10);  // its pieces
    Push(11);
    undo.SetUndoOperation(undo_code::kExplode);
    EXPECT_TRUE(UndoLastOperation(context, NoSelectionEdits()));
    EXPECT_EQ(Xs(), std::vector<double>{1});
    EXPECT_FALSE(drawing[drawing.head].Erased());
    // A second undo has nothing left to revert and returns false.
    EXPECT_FALSE(UndoLastOperation(context, NoSelectionEdits()));
}

TEST_F(DeletionTest, AWalkPositionOutsideTheListErasesNothing) {
    Push(1);
    EntityHandle gone = Push(2);
    Push(3);
    // The two newest entities leave the list without being freed: the mark is no longer in it.
    drawing.head = drawing[drawing[drawing.head].Next()].Next();
    drawing.walkPosition = gone;
    undo.SetUndoOperation(undo_code::kLine);
    // With the mark unreachable from the head, undoing the line erases nothing, and the entity
    // with x 1 is still shown.
    UndoLastOperation(context, NoSelectionEdits());
    EXPECT_EQ(Xs(false), std::vector<double>{1});
}

TEST_F(DeletionTest, EraseNewestPassesOverInactiveLayersAndProtectedImages) {
    EntityHandle plain = Push(1);
    LayerTable layers(variables);
    const uint32_t flags[] = {layer_flag::kHidden, layer_flag::kLocked, layer_flag::kOutOfScaleRange};
    // For each of the three layer flags, the newest entity sits on a layer carrying that flag and
    // is passed over, so the older plain one is erased and the result is Other.
    for (uint32_t flag : flags) {
        EntityHandle entity = Push(5);
        drawing[entity].SetByte(entity_field::kLayer, 9);
        layers.SetWord(9, layers.Word(9) | flag);
        EXPECT_EQ(EraseNewestEntity(context), NewestErased::Other);
        EXPECT_TRUE(drawing[plain].Erased());
        EXPECT_FALSE(drawing[entity].Erased());
        layers.Reset();
        ClearDrawing(drawing);
        plain = Push(1);
    }
    EntityRecord image(EntityKind::RasterImage, 57);
    image.Store<uint16_t>(entity_field::kImageFlags, 0x0400);
    PushEntity(drawing, std::move(image));
    // The raster image with these flags is passed over in the same way, so the plain entity
    // beneath it is erased.
    EXPECT_EQ(EraseNewestEntity(context), NewestErased::Other);
    ClearDrawing(drawing);
    // An empty drawing gives None, and a lone erasable entity gives Head.
    EXPECT_EQ(EraseNewestEntity(context), NewestErased::None);
    Push(2);
    EXPECT_EQ(EraseNewestEntity(context), NewestErased::Head);
}

// Erase all takes what the user sees and may change: each kind of layer that hides or locks keeps
// its entity, a protected picture stays, and one undo brings back exactly what was erased.
TEST_F(DeletionTest, EraseAllVisibleLeavesHiddenLockedAndOutOfRangeLayersAndOneUndoRestores) {
    LayerTable layers(variables);
    const uint32_t flags[] = {layer_flag::kHidden, layer_flag::kLocked, layer_flag::kOutOfScaleRange};
    std::vector<EntityHandle> kept;
    uint8_t layer = 9;
    // Layers 9, 10 and 11 each carry one of the flags, so each one keeps its own entity.
    for (uint32_t flag : flags) {
        EntityHandle entity = Push(5);
        drawing[entity].SetByte(entity_field::kLayer, layer);
        layers.SetWord(layer, layers.Word(layer) | flag);
        kept.push_back(entity);
        ++layer;
    }
    EntityRecord image(EntityKind::RasterImage, 57);
    image.Store<uint16_t>(entity_field::kImageFlags, 0x0400);
    kept.push_back(PushEntity(drawing, std::move(image)));
    const EntityHandle a = Push(1), b = Push(2);
    EXPECT_EQ(EraseAllVisibleEntities(context), 2);
    EXPECT_TRUE(drawing[a].Erased());
    EXPECT_TRUE(drawing[b].Erased());
    for (EntityHandle entity : kept) EXPECT_FALSE(drawing[entity].Erased()) << entity;
    SelectionEdits& none = NoSelectionEdits();
    EXPECT_TRUE(UndoLastOperation(context, none));
    EXPECT_FALSE(drawing[a].Erased());
    EXPECT_FALSE(drawing[b].Erased());
    // All six entities are shown again: the four kept and the two restored.
    EXPECT_EQ(Xs(false).size(), 6u);
    EXPECT_EQ(EraseAllVisibleEntities(context), 2) << "erased entities are not counted again";
    // The second call finds nothing left to erase and returns 0.
    EXPECT_EQ(EraseAllVisibleEntities(context), 0);
}

TEST_F(DeletionTest, EraseAllOfNothingVisibleLeavesTheUndoAsItWas) {
    Push(1);
    undo.SetUndoOperation(undo_code::kEraseNewest);
    // Hides layer 0, and the only entity is not erased.
    LayerTable(variables).SetWord(0, layer_flag::kHidden);
    EXPECT_EQ(EraseAllVisibleEntities(context), 0);
    EXPECT_EQ(undo.LastOperation(), 0) << "the commit first makes earlier erasures final";
}

}  // namespace
}  // namespace linework
