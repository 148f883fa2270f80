// Sizing a hypertext popup to its page (AutoSize) in a main window of 1024 x 768, on the headless
// host: the page is laid out at 9/10 of the main window, then narrowed while the text is more than
// four times as wide as high. The counter 'layouts' is the number of layouts one sizing takes:
//   - a short page: one line of a few words (fits at once);
//   - a wide page: one paragraph of 60 words, narrowed step by step;
//   - a long page: 200 paragraphs of about 200 bytes, taller than the trial (it scrolls).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "page/window/page_window.h"
#include "plain_page_record.h"
#include "page/layout/popup_geometry.h"
#include "support/quiet_page_tables.h"
#include "text/colour_table.h"
#include "text/style_sheet.h"
#include "winplat/host.h"
#include "winplat/user.h"
#include "reader_parts_main.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace {

constexpr SIZE kMain{1024, 768};

std::string Words(std::mt19937& random, size_t count) {
    static const char* const words[] = {"text", "odstavec", "kocka", "uloha", "priklad", "a", "v", "vecer", "dlouhy"};
    std::string text;
    for (size_t i = 0; i < count; ++i) text += std::string(i ? " " : "") + words[random() % std::size(words)];
    return text;
}

std::vector<uint8_t> PageRecord(int rows, size_t wordsPerRow) {
    std::mt19937 random(5);
    std::vector<std::string> texts;
    for (int r = 0; r < rows; ++r) texts.push_back(Words(random, wordsPerRow));
    return bench_pages::PlainPageRecord(texts);
}

struct Host final : lect32::PageWindowHost {
    lect32::PageContent page;
    bool ReadPage(int16_t, uint8_t, lect32::PageContent& out) override {
        out = page;
        return true;
    }
    lect32::PageStyle DefaultStyle(uint8_t) override { return {}; }
    uint8_t ResolveMember(uint8_t document, uint8_t) override { return document; }
    HWND MainWindow() override { return nullptr; }
};

void BM_AutoSize(benchmark::State& state, int rows, size_t wordsPerRow) {
    winplat::host::Session session;
    if (!session.ok()) return state.SkipWithError("no headless host");
    if (!lect32::RegisterPageWindowClass()) return state.SkipWithError("no page window class");
    lect32::TextParts text;  // the window's own, handed to its view and banner
    page_support::QuietTables tables;
    lect32::StyleSheet styles;
    lect32::ColourTable colours;
    Host host;
    host.page = lect32::PageContent{"Strana", lect32::PageStyle{}, PageRecord(rows, wordsPerRow), {}};
    lect32::PageWindowParams params{&host, tables.services(), lect32::ViewServices{&styles, &colours, {}, &text},
                                    lect32::BannerServices{&styles, &colours, &text}, nullptr};
    const HWND window = CreateWindowExA(0, "LCNPAGE", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, &params);
    auto* page = window ? lect32::PageWindowOf(window) : nullptr;
    if (!page || !page->ShowPage(1, 0)) return state.SkipWithError("the page does not show");
    lect32::PopupSize size;
    for (auto _ : state) {
        size = lect32::AutoSize(*page, kMain);
        benchmark::DoNotOptimize(size);
    }
    state.counters["layouts"] = size.layouts;
    state.counters["width"] = size.width;
    state.counters["height"] = size.height;
    state.counters["per_layout"] = benchmark::Counter(static_cast<double>(size.layouts),
                                                      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    DestroyWindow(window);
}
BENCHMARK_CAPTURE(BM_AutoSize, short_page, 1, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AutoSize, wide_page, 1, 60)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AutoSize, long_page, 200, 30)->Unit(benchmark::kMicrosecond);

}  // namespace

// The layers' parts this program's benchmarks run with.
struct BenchParts {
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
    lect32::PageParts page{store};
};

LECT32_BENCHMARK_MAIN_WITH(BenchParts)
