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
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "page/view/document_view.h"
#include "support/quiet_page_tables.h"
#include "text/colour_table.h"
#include "text/font_cache.h"
#include "text/font_faces.h"
#include "text/style_sheet.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"

namespace {

constexpr int kRowBytes = 200;
constexpr int kPageWidth = 800;
constexpr int kScreen = 1080;
constexpr int kScrollStrip = 30;

bool RealFontsInUse() {
    const char* source = std::getenv("WINPLAT_FONTS");
    return !(source && std::string(source) == "test");
}

std::string Words(std::mt19937& random, size_t size) {
    static const char* const words[] = {"text", "\xE8\x65sk\xFD", "odstavec", "Ko\xE8ka", "\xFAloha",
                                        "p\xF8\xEDklad", "a", "v", "ve\xE8\x65r", "dlouh\xE9"};
    static const std::string codes[] = {std::string("\x02\x01\xFF\x02", 4), std::string("\x02\x00\xFF\x02", 4),
                                        std::string("\x01\xFF\x00\x7F\x06\x00\x01", 7),
                                        std::string("\x01\xFF\x00\x7F\xFF\x02\x01", 7)};
    std::string text;
    size_t sinceCode = 0;
    while (text.size() < size) {
        const std::string word = words[random() % std::size(words)];
        text += word + ' ';
        sinceCode += word.size() + 1;
        if (sinceCode >= 40) {
            text += codes[random() % std::size(codes)];
            sinceCode = 0;
        }
    }
    return text;
}

std::vector<std::string> Paragraphs(int rows) {
    std::mt19937 random(5);
    std::vector<std::string> out;
    for (int i = 0; i < rows; ++i) out.push_back(Words(random, kRowBytes));
    return out;
}

void Word(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// A page record of the paragraphs (10-point rows) and 'objects' pictures down the right side.
std::vector<uint8_t> PageRecord(const std::vector<std::string>& paragraphs, int objects, int32_t height) {
    std::vector<uint8_t> page{0, 0};
    Word(page, static_cast<int>(paragraphs.size()));
    for (const std::string& text : paragraphs) {
        const uint8_t record[] = {0, 0, 0, 0, 0, 0x02, 0x00, 0, 10, 0, 3, 0};
        Word(page, sizeof record);
        page.insert(page.end(), std::begin(record), std::end(record));
        Word(page, 0);
        Word(page, static_cast<int>(text.size()));
        page.insert(page.end(), text.begin(), text.end());
    }
    page.push_back(0);
    page.push_back(6);
    Word(page, objects);
    for (int i = 0; i < objects; ++i) {
        std::vector<uint8_t> o(36, 0);
        const int32_t y = height / std::max(objects, 1) * i;
        const int x = (i % 2) * 500;
        o[0] = 200;  // width
        o[2] = 150;  // height
        o[4] = static_cast<uint8_t>(x), o[5] = static_cast<uint8_t>(x >> 8);
        for (int b = 0; b < 4; ++b) o[6 + b] = static_cast<uint8_t>(y >> (8 * b));
        o[26] = 1;  // a picture, of no file
        o[27] = o[28] = o[31] = o[32] = o[33] = o[34] = 0xFF;
        page.insert(page.end(), o.begin(), o.end());
        Word(page, 0);
        Word(page, 0);
    }
    return page;
}

struct ViewBench {
    ViewBench() {
        auto& fonts = lect32::GetDocumentFonts();
        fonts.main.Clear();
        fonts.main.Append("Arial CE", lect32::kCharsetEastEurope);
        lect32::SetTextResolution(96);
        colours.SetAll(std::vector<lect32::Rgb>{{0, 0, 0}, {255, 255, 255}, {0, 0, 160}});
        style.widthMode = 1;
        style.width = kPageWidth;
        style.backgroundColour = 1;
        view.SetPageStyle(style);
    }
    bool Load(const std::vector<uint8_t>& record) {
        winplat::ByteReader in(record);
        return view.LoadPage(in);
    }
    void Surface(int width, int height) {
        surface.reset(CreateBitmap(width, height, 1, 32, nullptr));
        SelectObject(dc.get(), surface.get());
        view.OnSize(width, height);
    }
    page_support::QuietTables tables;
    lect32::StyleSheet styles;
    lect32::ColourTable colours;
    lect32::PageStyle style;
    lect32::DocumentView view{tables.services(), lect32::ViewServices{&styles, &colours, {}}};
    winplat::MemoryDc dc{CreateCompatibleDC(nullptr)};
    winplat::OwnedBitmap surface;
};


int RowsFor(int screens) { return screens * kScreen / 48; }  // a row takes about three 16-pixel lines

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
