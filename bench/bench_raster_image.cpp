// A scanned sheet as a raster image entity: a 4000 x 4000 one-bit PCX (grid lines, diagonals and
// scattered specks, run-length encoded as a scanner writes it) drawn on a 1024 x 768 bitmap, once
// fitted to the window (every sixth image row or so is read, each row wholly decoded) and once at
// 1:1 with the window on the sheet's top-left corner (768 rows read, 128 bytes of each decoded).
//
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true under taskset.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/entity_painter.h"
#include "display/raster_image.h"
#include "drawing/drawing.h"
#include "drawing/entity_builders.h"
#include "drawing/layer_table.h"
#include "drawing/pcx_row_index.h"
#include "drawing/view_transform.h"
#include "winforms/bitmap.h"
#include "winplat/paths.h"

namespace linework {
namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kSide = 4000;
constexpr int kBytesPerLine = kSide / 8;

bool Ink(int x, int y) {
    if (x % 100 < 2 || y % 100 < 2) return true;                           // grid lines
    if (std::abs(x - y) < 2 || std::abs(x + y - kSide) < 2) return true;  // diagonals
    return ((x * 7919 + y * 104729) % 1009) == 0;                          // specks
}

void AppendEncodedRow(std::vector<uint8_t>& out, const std::vector<uint8_t>& row) {
    for (size_t i = 0; i < row.size();) {
        size_t run = 1;
        while (i + run < row.size() && row[i + run] == row[i] && run < 63) ++run;
        if (run > 1 || row[i] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
        out.push_back(row[i]);
        i += run;
    }
}

std::string WriteSheet() {
    std::vector<uint8_t> file(128, 0);
    file[0] = 10, file[1] = 5, file[2] = 1, file[3] = 1;
    file[8] = (kSide - 1) & 0xFF, file[9] = (kSide - 1) >> 8, file[10] = file[8], file[11] = file[9];
    file[65] = 1, file[66] = kBytesPerLine & 0xFF, file[67] = kBytesPerLine >> 8, file[68] = 1;
    std::vector<uint8_t> row(kBytesPerLine);
    for (int y = 0; y < kSide; ++y) {
        for (int b = 0; b < kBytesPerLine; ++b) {
            uint8_t byte = 0;
            for (int bit = 0; bit < 8; ++bit) byte = static_cast<uint8_t>(byte << 1 | (Ink(b * 8 + bit, y) ? 1 : 0));
            row[static_cast<size_t>(b)] = byte;
        }
        AppendEncodedRow(file, row);
    }
    const std::string host = (std::filesystem::temp_directory_path() / "bench_raster_sheet.pcx").string();
    std::ofstream(host, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                               static_cast<std::streamsize>(file.size()));
    return winplat::files::toWindows(host);
}

struct Sheet {
    Drawing drawing;
    EntityHandle image = 0;
    Sheet() {
        const std::string name = WriteSheet();
        PcxImageInfo info = ReadPcxImage(name, false, 0);
        EntityRecord record = MakeRasterImage(name, {0, kSide}, info.lastColumn, info.lastRow, 1, 1, info.flags,
                                              {.colour = 7});
        if (info.rows) AttachRowTable(drawing, record, std::move(*info.rows));
        image = PushEntity(drawing, std::move(record));
    }
};

Sheet& TheSheet() {
    static Sheet sheet;
    return sheet;
}

void Draw(benchmark::State& s, double scale, double originX, double originY) {
    Sheet& sheet = TheSheet();
    SystemVariableImage variables;
    ResetDrawingSettings(variables);
    LayerTable layers{variables};
    LayerScaleRanges ranges;
    ViewState view{variables};
    ViewTransform t;
    t.scale = scale;
    t.originX = originX;
    t.originY = originY;
    view.SetViewTransform(t);
    view.UpdateViewTransform({kWidth, kHeight}, {kWidth, kHeight}, layers, ranges);
    RasterSettings settings;
    RasterImageDrawer drawer(sheet.drawing, {}, settings);
    PlaceholderRenderers placeholders;
    KindRenderers renderers = KindRenderers::AllOf(placeholders);
    renderers.image = &drawer;
    DisplaySettings display;
    winforms::Bitmap bitmap(kWidth, kHeight);
    EntityPainter painter(&bitmap.GetCanvas(), view, layers, display, renderers);
    for (auto _ : s) painter.DrawEntity(sheet.drawing[sheet.image]);
}

// The whole sheet in the window's height.
void BM_RasterFittedToTheWindow(benchmark::State& s) { Draw(s, static_cast<double>(kSide) / (kHeight - 1), 0, 0); }

// 1:1, the window on the sheet's top-left corner.
void BM_RasterOneToOneInACorner(benchmark::State& s) { Draw(s, 1, 0, kSide - (kHeight - 1)); }

BENCHMARK(BM_RasterFittedToTheWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterOneToOneInACorner)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace linework
