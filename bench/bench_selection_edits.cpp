// The edits of the selection on large drawings: exploding an insert of a 10,000-member block
// (and its undo), moving 100,000 selected lines and undoing the move, and deleting the duplicates
// of 10,000 and 100,000 selected lines (half of them copies), whose time per entity should stay
// flat as the drawing grows.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "drawing/deletion_and_undo.h"
#include "drawing/drawing.h"
#include "drawing/entity_builders.h"
#include "drawing/layer_table.h"
#include "drawing/list_operations.h"
#include "drawing/selection_editor.h"

namespace {

using namespace linework;

struct Scene {
    Drawing drawing;
    SystemVariableImage variables;
    UndoRecorder undo;
    AdderContext context{.drawing = drawing, .variables = variables, .undo = undo, .programFolder = "C:\\",
                         .textLine = {}};
    SelectionEditor editor{context};
    PieceMaker noPieces;

    Scene() { ResetDrawingSettings(variables); }
    void AddLine(double x, bool selected) {
        const std::array<Point, 2> ends{{{x, 0}, {x + 1, 1}}};
        const EntityHandle at = PushEntity(drawing, MakePolyline(ends));
        drawing[at].SetSelected(selected);
    }
    void Undo() {
        struct Edits : SelectionEdits {
            SelectionEditor& editor;
            explicit Edits(SelectionEditor& e) : editor(e) {}
            void UndoEdit(uint8_t code) override { editor.Undo(code); }
        } edits(editor);
        UndoLastOperation(context, edits);
    }
};

void BM_ExplodeInsertOf10000Members(benchmark::State& state) {
    Scene scene;
    const BlockHandle block = AddBlockDef(scene.drawing, "BIG", {0, 0});
    for (int i = 0; i < 10'000; ++i) {
        const std::array<Point, 2> ends{{{double(i), 0}, {double(i), 1}}};
        AppendToBlock(scene.drawing, block, MakePolyline(ends));
    }
    EntityRecord insert = MakeInsert(block, {5, 5});
    InsertWriter(insert).SetXScale(2);
    InsertWriter(insert).SetRotation(0.5);
    const EntityHandle at = PushEntity(scene.drawing, std::move(insert));
    for (auto _ : state) {
        scene.drawing[at].SetSelected(true);
        if (scene.editor.Explode(scene.noPieces) != 1) state.SkipWithError("the insert did not explode");
        state.PauseTiming();
        scene.Undo();  // the pieces freed, the insert back
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_ExplodeInsertOf10000Members)->Unit(benchmark::kMillisecond);

void BM_MoveOf100000SelectedWithUndo(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 100'000; ++i) scene.AddLine(i, true);
    for (auto _ : state) {
        scene.editor.Move(3, 4);
        scene.Undo();  // selected again and moved back
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_MoveOf100000SelectedWithUndo)->Unit(benchmark::kMillisecond);

// Half the lines are copies of the other half; every line is selected.
void BM_DeleteDuplicates(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        for (int i = 0; i < count; ++i) scene->AddLine(i % (count / 2), true);
        state.ResumeTiming();
        if (DeleteDuplicateEntities(scene->context, {}) != count / 2) state.SkipWithError("wrong count freed");
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DeleteDuplicates)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
