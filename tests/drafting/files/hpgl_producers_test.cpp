// Plot files written by independent plot programs (gnuplot's and plotutils' HPGL drivers),
// imported whole: every label and every outlined polygon they wrote is there, and the drawing lies
// within the plot's frame. A program that is not installed skips its test with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "drawing/layer_table.h"
#include "files/hpgl_import.h"
#include "support/temp_folder.h"

namespace linework {
namespace {

using namespace entity_field;

bool Installed(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How many times 'what' starts an instruction (the file's start or after ';' or a line end).
size_t CountInstructions(const std::vector<uint8_t>& bytes, std::string_view what) {
    size_t count = 0;
    for (size_t i = 0; i + what.size() <= bytes.size(); ++i) {
        const bool starts = i == 0 || bytes[i - 1] == ';' || bytes[i - 1] == '\n';  // NOLINT
        if (starts && std::equal(what.begin(), what.end(), bytes.begin() + static_cast<long>(i))) ++count;
    }
    return count;
}

struct Extents {
    double left = std::numeric_limits<double>::max(), bottom = left;
    double right = -left, top = -left;
    void Add(double x, double y) {
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
    }
};

class HpglProducers : public ::testing::Test {
protected:
    void SetUp() override { ResetDrawingSettings(variables_); }

    void Import(const std::string& path) {
        bytes_ = ReadBytes(path);
        ASSERT_FALSE(bytes_.empty()) << path;
        std::vector<std::string> log;
        ImportHpglBytes(context_, bytes_, log);
    }
    size_t Count(EntityKind kind, bool closedOnly = false) {
        size_t count = 0;
        for (EntityHandle at = drawing_.head; at != 0; at = drawing_[at].Next()) {
            const EntityRecord& r = drawing_[at];
            if (r.Kind() != kind) continue;
            if (!closedOnly) {
                ++count;
                continue;
            }
            const size_t last = kVertices + 16 * r.Byte(kLastVertex);
            const bool closed = r.Byte(kLastVertex) >= 2 && r.Double(kVertices) == r.Double(last) &&
                                r.Double(kVertices + 8) == r.Double(last + 8);
            if (closed) ++count;
        }
        return count;
    }
    Extents PolylineExtents() {
        Extents e;
        for (EntityHandle at = drawing_.head; at != 0; at = drawing_[at].Next()) {
            const EntityRecord& r = drawing_[at];
            if (r.Kind() != EntityKind::Polyline) continue;
            for (int i = 0; i <= r.Byte(kLastVertex); ++i) {
                const size_t v = kVertices + 16 * static_cast<size_t>(i);
                e.Add(r.Double(v), r.Double(v + 8));
            }
        }
        return e;
    }

    test::TempFolder folder_{"linework_plots"};
    std::vector<uint8_t> bytes_;
    Drawing drawing_;
    SystemVariableImage variables_;
    UndoRecorder undo_;
    AdderContext context_{.drawing = drawing_, .variables = variables_, .undo = undo_, .programFolder = "C:\\LK\\",
                          .textLine = {}, .drawMode = 0};
};

TEST_F(HpglProducers, GnuplotsLabelsAndCurvesLieInItsPage) {
    if (!Installed("gnuplot")) GTEST_SKIP() << "gnuplot is not installed (Debian gnuplot-nox)";
    const std::string plot = folder_.path() + "/sin.plt";
    const std::string command = "cd '" + folder_.path() +
                                "' && gnuplot -e \"set terminal hpgl; set output 'sin.plt'; set samples 200; "
                                "plot sin(x) title 'sin', cos(x) with points title 'cos'\" < /dev/null 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Import(plot);
    // Each label the driver wrote is a text; gnuplot writes no empty ones.
    EXPECT_EQ(Count(EntityKind::Text), CountInstructions(bytes_, "LB"));
    // 200 samples of the curve alone are 199 segments; axes, ticks and the points come on top.
    EXPECT_GT(Count(EntityKind::Polyline), 199u);
    // The page is 0..10000 x 0..7500; the frame runs from the tick marks' x 195 to 9909.
    Extents e = PolylineExtents();
    EXPECT_GE(e.left, 0);
    EXPECT_LE(e.right, 10000);
    EXPECT_GE(e.bottom, 0);
    EXPECT_LE(e.top, 7500);
    EXPECT_LE(e.left, 195);
    EXPECT_GE(e.right, 9909);
}

TEST_F(HpglProducers, PlotutilsOutlinedPolygonsAreAllDrawn) {
    if (!Installed("graph")) GTEST_SKIP() << "plotutils' graph is not installed (Debian plotutils)";
    const std::string plot = folder_.path() + "/squares.plt";
    const std::string command = "cd '" + folder_.path() +
                                "' && printf '0 0\\n1 1\\n2 4\\n3 9\\n4 16\\n' | graph -T hpgl -m 1 -S 4 > squares.plt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Import(plot);
    // plotutils draws its labels' strokes and its markers as outlined polygons: every EP is an
    // outline, closed where the pen was down as its polygon ended.
    const size_t outlines = CountInstructions(bytes_, "EP");
    ASSERT_GT(outlines, 10u);
    EXPECT_GE(Count(EntityKind::Polyline), outlines);
    const size_t closed = CountInstructions(bytes_, "PM2;PU;EP");
    ASSERT_GT(closed, 0u);
    EXPECT_GE(Count(EntityKind::Polyline, true), closed);
    Extents e = PolylineExtents();
    EXPECT_GE(e.left, 0);
    EXPECT_LE(e.right, 10000);
    EXPECT_GE(e.bottom, 0);
    EXPECT_LE(e.top, 10000);
    EXPECT_GT(e.right - e.left, 5000) << "the plot spans most of the page";
}

}  // namespace
}  // namespace linework
