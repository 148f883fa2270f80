// Imports of plot files (1, 4 and 10 MB of HPGL: a pen-up move and eight pen-down moves a stroke,
// a label every hundred strokes) and vector slides (100 KB and 1 MB), each beside its peer: the same lines added
// through the line adder from ready points, what the import costs at least.
//
// Every iteration starts from memory the system hands out afresh, as a program's first import
// does: the memory the last drawing freed is given back before the next one is made. Otherwise
// the allocator keeps the freed memory of a small drawing, and the small sizes were timed warm
// while the large ones (whose memory it gives back) were timed cold, which read as growth faster
// than the bytes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <optional>

#include <string>
#include <vector>

#include "drawing/entity_adders.h"
#include "drawing/layer_table.h"
#include "files/hpgl_import.h"
#include "files/slide_reader.h"

namespace {

struct Target {
    linework::Drawing drawing;
    linework::SystemVariableImage variables;
    linework::UndoRecorder undo;
    linework::AdderContext context{.drawing = drawing, .variables = variables, .undo = undo, .programFolder = "C:\\",
                                   .textLine = {}, .drawMode = 0};
    Target() { linework::ResetDrawingSettings(variables); }
};

// The last iteration's drawing freed and its memory given back to the system, untimed.
void Discard(benchmark::State& state, std::optional<Target>& target) {
    state.PauseTiming();
    target.reset();
    malloc_trim(0);
    state.ResumeTiming();
}

// About 'bytes' of plotter file and the lines it draws.
std::vector<uint8_t> PlotBytes(size_t bytes, std::vector<linework::Point>& points) {
    std::string text = "IN;SP1;";
    int i = 0;
    while (text.size() < bytes) {
        const int x = (i * 37) % 10000, y = (i * 91) % 7500;
        text += "PU" + std::to_string(x) + "," + std::to_string(y) + ";";
        points.push_back({double(x), double(y)});
        for (int k = 1; k <= 8; ++k) {
            const int px = x + 13 * k, py = y + 7 * (k % 3);
            text += "PD" + std::to_string(px) + "," + std::to_string(py) + ";";
            points.push_back({double(px), double(py)});
        }
        if (++i % 100 == 0) text += "LBLabel " + std::to_string(i) + "\x03";
    }
    return {text.begin(), text.end()};
}

void Put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(static_cast<unsigned>(v) >> 8));
}

// About 'bytes' of slide: plain vectors, each followed by three common-endpoint vectors.
std::vector<uint8_t> SlideBytes(size_t bytes, size_t& lines) {
    std::string_view signature{"AutoCAD Slide\r\n\x1a\0", 17};
    std::vector<uint8_t> out(signature.begin(), signature.end());
    out.insert(out.end(), {0x56, 2});
    Put16(out, 640);
    Put16(out, 480);
    out.insert(out.end(), {0x80, 0x96, 0x98, 0x00, 2, 0, 0x34, 0x12});
    lines = 0;
    for (int i = 0; out.size() < bytes; ++i) {
        for (int v : {i % 600, i % 400, i % 600 + 10, i % 400 + 5}) Put16(out, v);
        for (int k = 0; k < 3; ++k) out.insert(out.end(), {3, 0xFE, 2});
        lines += 4;
    }
    Put16(out, 0xFC00);
    return out;
}

void BM_ImportHpgl(benchmark::State& state) {
    std::vector<linework::Point> points;
    const std::vector<uint8_t> bytes = PlotBytes(static_cast<size_t>(state.range(0)) << 20, points);
    std::optional<Target> target;
    for (auto _ : state) {
        Discard(state, target);
        target.emplace();
        std::vector<std::string> log;
        linework::ImportHpglBytes(target->context, bytes, log);
        benchmark::DoNotOptimize(target->drawing.head);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ImportHpgl)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

// The peer: the plot's lines added from ready points.
void BM_AddPlotLinesPeer(benchmark::State& state) {
    std::vector<linework::Point> points;
    PlotBytes(static_cast<size_t>(state.range(0)) << 20, points);
    std::optional<Target> target;
    for (auto _ : state) {
        Discard(state, target);
        target.emplace();
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            if (i % 9 == 8) continue;  // a pen-up move
            linework::AddPolyline(target->context, std::span<const linework::Point>(&points[i], 2), false, true);
        }
        benchmark::DoNotOptimize(target->drawing.head);
    }
}
BENCHMARK(BM_AddPlotLinesPeer)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_LoadSlide(benchmark::State& state) {
    size_t lines = 0;
    const std::vector<uint8_t> bytes = SlideBytes(static_cast<size_t>(state.range(0)) << 10, lines);
    std::optional<Target> target;
    for (auto _ : state) {
        Discard(state, target);
        target.emplace();
        linework::DrawingMessages quiet;
        if (linework::LoadSlideBytes(target->context, quiet, bytes) != 0) state.SkipWithError("the load failed");
        benchmark::DoNotOptimize(target->drawing.head);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadSlide)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

// The peer: as many two-point lines added from ready points.
void BM_AddSlideLinesPeer(benchmark::State& state) {
    size_t lines = 0;
    SlideBytes(static_cast<size_t>(state.range(0)) << 10, lines);
    const std::array<linework::Point, 2> line{linework::Point{1, 2}, linework::Point{3, 4}};
    std::optional<Target> target;
    for (auto _ : state) {
        Discard(state, target);
        target.emplace();
        for (size_t i = 0; i < lines; ++i) linework::AddPolyline(target->context, line, false, true);
        benchmark::DoNotOptimize(target->drawing.head);
    }
}
BENCHMARK(BM_AddSlideLinesPeer)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
