// Regeneration of hatched areas and of polylines in line styles on a 1280 x 1024 bitmap through
// the entity painter, each next to cairo filling or stroking the same polygons into an image
// surface of the same size: 1,000 hatched areas (45-degree lines 6 units apart, with outline) and
// 1,000 solid fills, and 10,000 polylines of three segments drawn with two parallels and caps, or
// with a row of symbols in gaps.
//
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true under taskset.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "display/end_symbols.h"
#include "display/entity_painter.h"
#include "display/hatch_drawing.h"
#include "drawing/drawing.h"
#include "drawing/entity_builders.h"
#include "drawing/layer_table.h"
#include "drawing/view_transform.h"
#include "winforms/bitmap.h"

namespace linework {
namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kAreas = 1000, kStyledLines = 10000;

// Pentagons of 20..80 units across spread over the window.
Drawing& Areas(int pattern) {
    static std::vector<std::pair<int, std::unique_ptr<Drawing>>> made;
    for (auto& [p, drawing] : made) {
        if (p == pattern) return *drawing;
    }
    auto drawing = std::make_unique<Drawing>();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, kWidth - 80), y(0, kHeight - 80), size(20, 80);
    for (int i = 0; i < kAreas; ++i) {
        double x0 = x(random), y0 = y(random), s = size(random);
        const Point outline[5] = {
            {x0, y0}, {x0 + s, y0}, {x0 + s, y0 + 0.7 * s}, {x0 + 0.5 * s, y0 + s}, {x0, y0 + 0.7 * s}};
        PushEntity(*drawing, MakePolyline(outline, {.colour = uint8_t(1 + i % 15)}, 0,
                                          static_cast<uint8_t>(pattern << 3 | 1), 6));
    }
    made.emplace_back(pattern, std::move(drawing));
    return *made.back().second;
}

// Three-segment polylines, every other one in style 1 (parallels) and style 2 (a row in gaps).
Drawing& StyledLines() {
    static Drawing drawing = [] {
        Drawing d;
        std::mt19937 random(11);
        std::uniform_real_distribution<double> x(0, kWidth - 60), y(0, kHeight - 60), step(-30, 30);
        for (int i = 0; i < kStyledLines; ++i) {
            Point p{x(random), y(random)};
            const Point line[4] = {p, {p.x + 30, p.y}, {p.x + 30 + step(random), p.y + 25}, {p.x + 55, p.y + 40}};
            PushEntity(d, MakePolyline(line, {.colour = uint8_t(1 + i % 15)}, static_cast<uint8_t>(1 + i % 2), 1));
        }
        return d;
    }();
    return drawing;
}

struct View {
    SystemVariableImage image;
    LayerTable layers{image};
    LayerScaleRanges ranges;
    ViewState state{image};
    View() {
        ResetDrawingSettings(image);
        state.SetViewTransform({});
        state.UpdateViewTransform({kWidth, kHeight}, {kWidth, kHeight}, layers, ranges);
    }
};

// Symbols as a cross of two strokes, so that the figures measure the style and not the fonts.
struct CrossSymbols final : TextRenderer {
    void DrawVectorText(EntityPainter& painter, const TextRequest& text) override {
        double h = text.height / 2;
        painter.RestartPattern();
        painter.DrawClippedSegment(text.at.x - h, text.at.y, text.at.x + h, text.at.y);
        painter.DrawClippedSegment(text.at.x, text.at.y - h, text.at.x, text.at.y + h);
    }
};

void Draw(benchmark::State& s, Drawing& drawing, int64_t entities) {
    View view;
    winforms::Bitmap bitmap(kWidth, kHeight);
    DisplaySettings settings;
    PlaceholderRenderers placeholders;
    EndSymbolTable table;
    std::string why;
    table.Set(1, {0x000C | end_symbol_flag::kStartCap | end_symbol_flag::kEndCap, 0, 0, 1, 2, 0, 0}, why);
    table.Set(2, {0, 0, 65, 8, 0, 3, 4}, why);
    CrossSymbols symbols;
    EndSymbolDrawer endSymbols(table, symbols);
    HatchDrawer hatch(&endSymbols);
    KindRenderers renderers = KindRenderers::AllOf(placeholders);
    renderers.hatch = &hatch;
    renderers.endSymbol = &endSymbols;
    renderers.text = &symbols;
    EntityPainter painter(&bitmap.GetCanvas(), view.state, view.layers, settings, renderers);
    for (auto _ : s) {
        ForEachEntity(drawing, drawing.head, [&](EntityHandle at) { painter.DrawEntityIfShown(drawing[at], 0, at); });
    }
    s.SetItemsProcessed(s.iterations() * entities);
}

void BM_HatchedAreas(benchmark::State& s) { Draw(s, Areas(9), kAreas); }  // 45 degrees, outline
void BM_SolidFills(benchmark::State& s) { Draw(s, Areas(30), kAreas); }
void BM_StyledPolylines(benchmark::State& s) { Draw(s, StyledLines(), kStyledLines); }

struct Cairo {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    ColourTable colours = DefaultColourTable(0xC0C0C0);
    Cairo() {
        cairo_set_line_width(cr, 1);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    }
    ~Cairo() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    Cairo(const Cairo&) = delete;
    Cairo& operator=(const Cairo&) = delete;
    void Colour(uint8_t colour) {
        COLORREF c = colours[colour];
        cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
    }
    void Path(const PolylineView& polyline, double dy = 0) {
        for (int i = 0; i < polyline.VertexCount(); ++i) {
            Point p = polyline.Vertex(i);
            double px = p.x + 0.5, py = kHeight - 1 - (p.y + dy) + 0.5;
            if (i == 0) {
                cairo_move_to(cr, px, py);
            } else {
                cairo_line_to(cr, px, py);
            }
        }
    }
};

// cairo filling each area's polygon and stroking its outline: the work of a solid fill, and a
// floor for a hatch, which draws more lines than the outline.
void BM_CairoFillSamePolygons(benchmark::State& s) {
    Drawing& drawing = Areas(9);
    Cairo cairo;
    for (auto _ : s) {
        ForEachEntity(drawing, drawing.head, [&](EntityHandle at) {
            PolylineView area(drawing[at]);
            cairo.Colour(area.Colour());
            cairo.Path(area);
            cairo_close_path(cairo.cr);
            cairo_fill_preserve(cairo.cr);
            cairo_stroke(cairo.cr);
        });
        cairo_surface_flush(cairo.surface);
    }
    s.SetItemsProcessed(s.iterations() * kAreas);
}

// cairo stroking each polyline and two copies moved 2 units aside: as many segments as the
// parallels draw.
void BM_CairoStrokeSamePolylines(benchmark::State& s) {
    Drawing& drawing = StyledLines();
    Cairo cairo;
    for (auto _ : s) {
        ForEachEntity(drawing, drawing.head, [&](EntityHandle at) {
            PolylineView line(drawing[at]);
            cairo.Colour(line.Colour());
            for (double d : {0.0, -2.0, 2.0}) cairo.Path(line, d);
            cairo_stroke(cairo.cr);
        });
        cairo_surface_flush(cairo.surface);
    }
    s.SetItemsProcessed(s.iterations() * kStyledLines);
}

BENCHMARK(BM_HatchedAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolidFills)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoFillSamePolygons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StyledPolylines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoStrokeSamePolylines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace linework
