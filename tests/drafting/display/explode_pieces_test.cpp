// The pieces of the kinds that break up as they are drawn: an arc's polyline, what a kind's
// drawing routine adds in explode mode (bounded), and nothing lost where a routine adds nothing.
#include "display/explode_pieces.h"

#include <gtest/gtest.h>

#include <array>

#include "display/entity_painter.h"
#include "drawing/entity_builders.h"
#include "drawing/layer_table.h"
#include "support/entity_builders.h"

namespace linework {
namespace {

// A fill drawn as 'rows' lines, as a solid pattern's rows a pixel apart would be.
struct RowFill : HatchRenderer {
    int rows = 0;
    void DrawHatchedPolyline(EntityPainter& painter, bool explode, const PolylineView&) override {
        for (int i = 0; i < rows; ++i) painter.DrawWorldSegment(explode, 0, i, 10, i);
    }
};

struct PiecesTest : ::testing::Test {
    Drawing drawing;
    SystemVariableImage variables;
    UndoRecorder undo;
    AdderContext context{.drawing = drawing, .variables = variables, .undo = undo, .programFolder = "C:\\", .textLine = {}};
    PlaceholderRenderers placeholders;
    RowFill fill;
    PainterPieces pieces{[] { return 1.0; }};

    void SetUp() override {
        ResetDrawingSettings(variables);
        KindRenderers renderers = KindRenderers::AllOf(placeholders);
        renderers.hatch = &fill;
        pieces.SetRenderers(renderers);
    }
    int Count() {
        int n = 0;
        ForEachEntity(drawing, drawing.head, [&](EntityHandle) { ++n; });
        return n;
    }
};

TEST_F(PiecesTest, AFillBreaksIntoItsLinesUpToTheLimit) {
    const EntityHandle hatch = PushEntity(drawing, test::Polyline({{0, 0}, {10, 0}, {10, 10}}, 0, 0, 30 << 3));
    for (int rows : {3, static_cast<int>(kMaxPiecesPerEntity) - 1, static_cast<int>(kMaxPiecesPerEntity),
                     static_cast<int>(kMaxPiecesPerEntity) + 1}) {
        SCOPED_TRACE(rows);
        fill.rows = rows;
        const int made = pieces.MakePieces(context, hatch);
        EXPECT_EQ(made, std::min(rows, static_cast<int>(kMaxPiecesPerEntity)));
        EXPECT_EQ(Count(), made + 1);
        while (drawing.head != hatch) DeleteFirstEntity(drawing);
    }
}

TEST_F(PiecesTest, AnArcBecomesOnePolylineAndATextWithoutStrokesStays) {
    const EntityHandle arc = PushEntity(drawing, test::Arc({0, 0}, {10, 0}, {0, 10}));
    EXPECT_EQ(pieces.MakePieces(context, arc), 1);
    const PolylineView polyline(drawing[drawing.head]);
    ASSERT_GE(polyline.VertexCount(), 3);
    EXPECT_EQ(polyline.Vertex(0), (Point{10, 0}));
    EXPECT_EQ(polyline.Vertex(polyline.VertexCount() - 1), (Point{0, 10}));
    // The placeholder text routine draws no strokes: the text is not broken up.
    const EntityHandle text = PushEntity(drawing, test::Text("ab"));
    EXPECT_EQ(pieces.MakePieces(context, text), -1);
    EXPECT_EQ(drawing.head, text);
}

}  // namespace
}  // namespace linework
