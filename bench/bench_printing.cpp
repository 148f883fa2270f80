// Printing whole documents to the "PNG" and the "PDF" printer at 300 dpi (A4: 2480 x 3508 dots a
// sheet): 20 and 200 pages of 30 rows of about 200 bytes of plain text, each page on a sheet of its own, through
// the print job as the print command runs it after the dialog: the document started, every page
// shown in the printing page window, laid out for the paper and painted, each sheet written as a
// PNG file or a page of the PDF file, the document ended; for the PDF the file's size a page is
// counted too. items_per_second is pages (= sheets) a second and should not fall
// from 20 to 200 pages. The files go to a state folder of the benchmark's own and are removed
// after each run, untimed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "page/window/page_window.h"
#include "page/printing/print_job.h"
#include "support/printer_mode.h"
#include "support/quiet_page_tables.h"
#include "text/colour_table.h"
#include "text/style_sheet.h"
#include "winplat/commdlg.h"
#include "winplat/print.h"
#include "reader_parts_main.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

// The store of the parts main makes for the benchmarks (defined with them, at the end).
lect32::StoreParts& BenchStore();

namespace {

namespace fs = std::filesystem;

constexpr int kRowBytes = 200;
constexpr int kRowsPerPage = 30;
constexpr int kDotsPerInch = 300;

std::vector<uint8_t> PageRecord(std::mt19937& random) {
    static const char* const words[] = {"text", "odstavec", "kocka", "uloha", "priklad", "a", "v", "vecer", "dlouhy"};
    std::vector<uint8_t> out;
    const auto word = [&out](size_t value) {
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    };
    word(0);
    word(kRowsPerPage);
    for (int r = 0; r < kRowsPerPage; ++r) {
        std::string text;
        while (text.size() < kRowBytes) text += std::string(words[random() % std::size(words)]) + ' ';
        word(7);
        out.insert(out.end(), 7, 0);
        word(0);
        word(text.size());
        out.insert(out.end(), text.begin(), text.end());
    }
    out.push_back(0);
    out.push_back(5);
    word(0);
    return out;
}

struct Pages final : lect32::PageWindowHost {
    std::vector<lect32::PageContent> pages;
    bool ReadPage(int16_t page, uint8_t, lect32::PageContent& out) override {
        if (page < 0 || static_cast<size_t>(page) >= pages.size()) return false;
        out = pages[static_cast<size_t>(page)];
        return true;
    }
    lect32::PageStyle DefaultStyle(uint8_t) override { return {}; }
    uint8_t ResolveMember(uint8_t document, uint8_t) override { return document; }
    HWND MainWindow() override { return nullptr; }
};

struct Printing final : lect32::PrintHost {
    lect32::PageWindow* shown = nullptr;
    int pages = 0;
    bool PrintAllowed() override { return true; }
    HWND MainWindow() override { return nullptr; }
    lect32::PageWindow* CurrentPageWindow() override { return shown; }
    std::string JobTitle() override { return "bench"; }
    // The benchmark's own store, made by its main before any run.
    lect32::StoreParts& Store() override { return BenchStore(); }
    int PageCount(uint8_t) override { return pages; }
};

HDC Printer(const char* name) {
    const DEVMODEA mode = printer_mode::At(name, kDotsPerInch);
    return CreateDCA(nullptr, name, nullptr, &mode);
}

// The bytes of the files the printer left.
uintmax_t BytesPrinted(const fs::path& folder) {
    uintmax_t bytes = 0;
    std::error_code ignored;
    for (const auto& file : fs::directory_iterator(folder, ignored)) bytes += file.file_size(ignored);
    return bytes;
}

// The printer's files go to a folder of the benchmark's own.
const fs::path& StateFolder() {
    static const fs::path folder = [] {
        const fs::path made = fs::temp_directory_path() / ("bench_printing_" + std::to_string(getpid()));
        fs::create_directories(made);
        setenv("WINPLAT_STATE", made.c_str(), 1);
        setenv("WINPLAT_HOST", "headless", 1);
        return made;
    }();
    return folder;
}

struct RemoveState {
    ~RemoveState() {
        std::error_code ignored;
        fs::remove_all(StateFolder(), ignored);
    }
} removeState;

void BM_PrintWholeDocument(benchmark::State& state, const char* printer) {
    StateFolder();
    const int count = static_cast<int>(state.range(0));
    lect32::TextParts text;  // the shown window's own, which the job prints with
    page_support::QuietTables tables;
    lect32::StyleSheet styles;
    lect32::ColourTable colours;
    Pages pages;
    std::mt19937 random(5);
    for (int p = 0; p < count; ++p) pages.pages.push_back({"Strana", lect32::PageStyle{}, PageRecord(random), {}});
    lect32::PageWindow shown(lect32::PageWindowParams{&pages, tables.services(), lect32::ViewServices{&styles, &colours, {}, &text},
                                                      lect32::BannerServices{&styles, &colours, &text}, nullptr});
    Printing host;
    host.shown = &shown;
    host.pages = count;
    lect32::ReaderPrinting printing;
    printing.options.newSheet = 1;
    int sheets = 0;
    for (auto _ : state) {
        lect32::PrintJob job(host, printing);
        if (!job.TakeDevice(Printer(printer)) || !job.Begin("bench")) {
            state.SkipWithError("the printer does not start the document");
            break;
        }
        job.PrintContents(true);
        job.End();
        sheets = job.SheetsPrinted();
        state.PauseTiming();
        state.counters["bytes_per_page"] = static_cast<double>(BytesPrinted(StateFolder() / "printer")) / count;
        std::error_code ignored;
        fs::remove_all(StateFolder() / "printer", ignored);
        state.ResumeTiming();
    }
    state.counters["sheets"] = sheets;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_CAPTURE(BM_PrintWholeDocument, png, "PNG")->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PrintWholeDocument, pdf, "PDF")->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The layers' parts this program's benchmarks run with.
struct BenchParts {
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
    lect32::PageParts page{store};
};

lect32::StoreParts& BenchStore() { return lect32_bench::PartsOfMain<BenchParts>()->store; }

LECT32_BENCHMARK_MAIN_WITH(BenchParts)
