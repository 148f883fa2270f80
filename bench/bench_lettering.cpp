// Regeneration of 20,000 texts in the stroke font 0 on a 1280 x 1024 bitmap through the entity
// painter: at a zoom where they are read (8 pixels high) and zoomed out until every one is greeked
// (a line each), next to the same strings exploded once into polylines and drawn through the
// same canvas. The fonts are the build's (linework_fonts); without them the benchmarks say so.
//
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true under taskset.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "display/entity_painter.h"
#include "display/lettering.h"
#include "drawing/drawing.h"
#include "drawing/entity_builders.h"
#include "drawing/layer_table.h"
#include "drawing/view_transform.h"
#include "winforms/bitmap.h"
#include "winplat/paths.h"

namespace linework {
namespace {

constexpr int kWidth = 1280, kHeight = 1024, kTexts = 20000;
constexpr double kHeightUnits = 8;  // 8 pixels at scale 1

std::string FontFolder() { return winplat::files::toWindows(LINEWORK_FONTS_DIR) + "\\"; }

struct View {
    SystemVariableImage image;
    LayerTable layers{image};
    LayerScaleRanges ranges;
    ViewState state{image};
    explicit View(double scale) {
        ResetDrawingSettings(image);
        ViewTransform t;
        t.scale = scale;
        state.SetViewTransform(t);
        state.UpdateViewTransform({kWidth, kHeight}, {kWidth, kHeight}, layers, ranges);
    }
};

// Room labels spread over the window's world area at scale 1, and the same exploded.
struct Scene {
    Drawing texts;
    Drawing polylines;
    bool fontsThere = false;
};

Scene& TheScene() {
    static std::unique_ptr<Scene> scene;
    if (scene) return *scene;
    scene = std::make_unique<Scene>();
    std::mt19937 random(75);
    std::uniform_real_distribution<double> x(0, kWidth - 80), y(0, kHeight - 10);
    for (int i = 0; i < kTexts; ++i) {
        std::string label = "M\xEDstnost " + std::to_string(i % 1000 / 10) + "." + std::to_string(i % 10);
        PushEntity(scene->texts, MakeText(label, {x(random), y(random)}, {.colour = uint8_t(1 + i % 15)},
                                          kHeightUnits, 0.8 * kHeightUnits));
    }
    Lettering lettering(FontFolder());
    scene->fontsThere = lettering.fonts.Font(0) != nullptr;
    View view(1);
    DisplaySettings settings;
    PlaceholderRenderers placeholders;
    EntityPainter painter(nullptr, view.state, view.layers, settings, lettering.With(placeholders));
    ForEachEntity(scene->texts, scene->texts.head, [&](EntityHandle at) {
        const EntityRecord& text = scene->texts[at];
        painter.SetExplodeTarget(&scene->polylines, {.colour = text.Colour()}, 0);
        painter.ExplodeToLines(text);
    });
    return *scene;
}

void Regenerate(benchmark::State& s, const Drawing& drawing, double scale) {
    if (!TheScene().fontsThere) return s.SkipWithError("no stroke fonts: build linework_fonts (hershey-fonts-data)");
    View view(scale);
    winforms::Bitmap bitmap(kWidth, kHeight);
    DisplaySettings settings;
    PlaceholderRenderers placeholders;
    Lettering lettering(FontFolder());
    EntityPainter painter(&bitmap.GetCanvas(), view.state, view.layers, settings, lettering.With(placeholders));
    painter.modes.showInsertionMarks = false;
    painter.DrawStraightInto(&bitmap);  // as the regeneration draws into its own buffer
    size_t count = 0;
    for (auto _ : s) {
        count = 0;
        ForEachEntity(drawing, drawing.head, [&](EntityHandle at) {
            painter.DrawEntityIfShown(drawing[at], 0, at);
            ++count;
        });
    }
    s.counters["entities"] = static_cast<double>(count);
    s.SetItemsProcessed(s.iterations() * static_cast<int64_t>(count));
}

void BM_TextsNormalZoom(benchmark::State& s) { Regenerate(s, TheScene().texts, 1); }
// Scale 10: the texts are 0.8 pixels high, each a greeked line of about 7 pixels.
void BM_TextsGreeked(benchmark::State& s) { Regenerate(s, TheScene().texts, 10); }
void BM_SameStringsAsPolylines(benchmark::State& s) { Regenerate(s, TheScene().polylines, 1); }

BENCHMARK(BM_TextsNormalZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextsGreeked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameStringsAsPolylines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace linework
