// The document view painting and hit-testing pages whose text flows around pictures, without a
// peer (the Pango benchmarks of bench_document_view need libpango1.0-dev).
//
// Paint: the page of rows of formatted text (a colour or font code about every 40 bytes) that is
// 'screens' screens (1080 pixels) tall, 30 pictures down its sides, painted a screen at a time
// at a position that moves half a screen on each pass; and the same page with no pictures.
// Hit test: a screen of that page asked, every 8 pixels down, for the line there, the positions
// at three places across it and the caret boxes of three positions of its row.
//
// Under WINPLAT_FONTS=test the view would measure boxes, so the benchmarks skip with the reason.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "flowing_page_view.h"
#include "reader_parts_main.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace {

using namespace flowing_page;

void BM_PagePaint(benchmark::State& state) {
    if (!RealFontsInUse()) return state.SkipWithError("WINPLAT_FONTS=test: the view would paint boxes");
    const int screens = static_cast<int>(state.range(0));
    const int pictures = static_cast<int>(state.range(1));
    ViewBench bench;
    bench.Surface(kPageWidth, kScreen);
    if (!bench.Load(PageRecord(Paragraphs(RowsFor(screens)), pictures, screens * kScreen))) return state.SkipWithError("page refused");
    bench.view.Layout(bench.dc.get());
    int position = 0;
    for (auto _ : state) {
        bench.view.ScrollTo(position);
        bench.view.OnPaint(bench.dc.get(), nullptr);
        position = (position + kScreen / 2) % std::max(bench.view.ContentHeight() - kScreen, 1);
    }
}
BENCHMARK(BM_PagePaint)->Args({5, 30})->Args({5, 0})->Unit(benchmark::kMillisecond);

void BM_PageHitTest(benchmark::State& state) {
    if (!RealFontsInUse()) return state.SkipWithError("WINPLAT_FONTS=test: the view would measure boxes");
    ViewBench bench;
    bench.Surface(kPageWidth, kScreen);
    if (!bench.Load(PageRecord(Paragraphs(RowsFor(5)), 30, 5 * kScreen))) return state.SkipWithError("page refused");
    bench.view.Layout(bench.dc.get());
    bench.view.ScrollTo(kScreen);
    int64_t asked = 0;
    for (auto _ : state) {
        for (int y = 0; y < kScreen; y += 8) {
            uint16_t row = 0;
            const uint16_t line = bench.view.LineFromY(y, row, true, false);
            for (const int x : {40, 300, 700}) benchmark::DoNotOptimize(bench.view.HitTest(row, line, x, y));
            lect32::LineInfo info;
            lect32::CaretBox caret;
            for (const uint16_t p : {0, 60, 150}) benchmark::DoNotOptimize(bench.view.PositionToPoint(row, p, &info, &caret));
            asked += 6;
        }
    }
    state.counters["queries/s"] = benchmark::Counter(static_cast<double>(asked), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PageHitTest)->Unit(benchmark::kMillisecond);

void BM_PageLayout(benchmark::State& state) {
    if (!RealFontsInUse()) return state.SkipWithError("WINPLAT_FONTS=test: the view would measure boxes");
    ViewBench bench;
    bench.Surface(kPageWidth, kScreen);
    if (!bench.Load(PageRecord(Paragraphs(RowsFor(25)), 30, 25 * kScreen))) return state.SkipWithError("page refused");
    for (auto _ : state) bench.view.Layout(bench.dc.get());
}
BENCHMARK(BM_PageLayout)->Unit(benchmark::kMillisecond);

}  // namespace

// The layers' parts this program's benchmarks run with.
struct BenchParts {
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
    lect32::PageParts page{store};
};

LECT32_BENCHMARK_MAIN_WITH(BenchParts)
