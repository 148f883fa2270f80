// What the DXF import shows: a floor plan written by an independent writer (ezdxf: walls, doors
// as blocks with attributes, texts, arcs, circles, fills and a polyline) imported and drawn with
// the program's fonts, kept as a golden a person has looked at beside the writer's own rendering.
// Skipped without ezdxf or the fonts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "display/block_insert_renderer.h"
#include "display/lettering.h"
#include "display/regeneration.h"
#include "display/view_zoom.h"
#include "files/dxf_import.h"
#include "support/dxf_store_lines.h"
#include "lettered_golden_fixture.h"
#include "support/canvas_image.h"
#include "support/stroke_fonts.h"
#include "support/temp_folder.h"
#include "winplat_harness/harness.h"

namespace linework {
namespace {

struct ImportedPlanTest : test::LetteredGoldenTest {
    void SetUp() override {
        test::LetteredGoldenTest::SetUp();
        if (IsSkipped()) return;
        if (std::system("/usr/bin/python3 -c 'import ezdxf' > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (Debian python3-ezdxf)";
    }
};

TEST_F(ImportedPlanTest, AFloorPlanFromAnotherWriterShowsWhole) {
    test::TempFolder folder("linework_plan");
    const std::string script = std::string(LINEWORK_TOOLS_DIR) + "/dxf_conformance/ezdxf_fixtures.py";
    ASSERT_EQ(std::system(("/usr/bin/python3 -B '" + script + "' '" + folder.path() + "'").c_str()), 0);
    std::ifstream dxf(folder.path() + "/PLAN2K.DXF", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(dxf), std::istreambuf_iterator<char>()};
    Drawing drawing;
    UndoRecorder undo;
    image.SetInteger(kDxfImportOptions, 0x0C);
    AdderContext context{.drawing = drawing, .variables = image, .undo = undo, .programFolder = "C:\\",
                         .textLine = {}, .drawMode = 0};
    test::DxfStoreLines services;
    ASSERT_EQ(ImportDxfBytes(context, services, bytes, "PLAN2K.DXF"), "") << "every entity of the plan is taken";

    constexpr int kWidth = 640, kHeight = 480;
    canvas = std::make_unique<winforms::RecordingCanvas>(kWidth, kHeight);
    BlockInsertRenderer inserts(drawing);
    KindRenderers renderers = lettering.With(placeholders);
    renderers.insert = &inserts;
    std::optional<ViewTransform> shown = ExtentsView({}, Box{-1, -1, 15, 11}, {kWidth, kHeight});
    ASSERT_TRUE(shown);
    Show(*shown, {kWidth, kHeight});
    Regenerator regenerator(view, layers, settings, renderers);
    regenerator.Regenerate(*canvas, {kWidth, kHeight}, drawing, RGB(0, 0, 0), nullptr, true);
    EXPECT_TRUE(harness.expectImage(test::CanvasImage(*canvas, kWidth, kHeight), "imported_plan"));
}

}  // namespace
}  // namespace linework
