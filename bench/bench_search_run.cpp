// The reader's search over a document of 1,000 pages in two linked members (500 each), made by the
// document writer, in the running reader on the headless host, to the results shown: the query
// parsed, every member searched, the hits sorted by title into the results pane and the first page
// shown with the word marked (ReaderSearch::SearchFor, quiet).
// - indexed: both members have their full-text index beside them;
// - sequential: neither has, so every page is read and searched;
// - grep: `grep -c` over the same pages' text exported as plain lines, for scale.
// The word stands on every tenth page, so 100 pages are found.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "running_reader_bench.h"
#include "navigate/navigate_parts.h"
#include "navigate/program_objects.h"
#include "navigate/reader_context.h"
#include "navigate/reader_search.h"
#include "navigate/reader_wiring.h"
#include "shell/main_chrome.h"
#include "shell/reader_startup.h"
#include "winplat/cp1250.h"
#include "winplat/module.h"
#include "winplat/user.h"

namespace {

namespace fs = std::filesystem;
using running_reader_bench::Python;
using running_reader_bench::Quoted;
using running_reader_bench::Run;

constexpr int kPageCount = 1000;
constexpr int kFound = 100;

struct Documents {
    fs::path folder;
    std::string missing;
};

const Documents& TheDocuments() {
    static const Documents documents = [] {
        Documents d;
        d.folder = running_reader_bench::MakeDocumentFolder("search_bench", "the documents", d.missing);
        if (d.missing.empty() && !Run(Python() + Quoted(SEARCH_DOCUMENTS) + " " + Quoted(LCNWRITER_DIR) + " " +
                                      Quoted(d.folder.string()) + " " + std::to_string(kPageCount)))
            d.missing = "the document writer did not build the documents";
        running_reader_bench::KeepReaderStateIn(d.folder);
        return d;
    }();
    static const running_reader_bench::RemovedAtExit removed{documents.folder};
    return documents;
}

void PumpAll(lect32::ShellParts& shell) {
    MSG message{};
    for (int guard = 0; guard < 100000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++guard) {
        if (message.message == WM_QUIT) continue;
        if (lect32::PreTranslateReaderMessage(shell, message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void SearchIn(benchmark::State& state, const char* folder) {
    const Documents& d = TheDocuments();
    if (!d.missing.empty()) return state.SkipWithError(d.missing.c_str());
    lect32::ReaderContext context;
    lect32::WireReader(context.navigate, context.shell.services);
    const std::string document = (d.folder / folder / "hledani.lcn").string();
    if (!lect32::StartReader(context.shell, GetModuleHandleA(nullptr), document, SW_SHOWNORMAL))
        return state.SkipWithError("StartReader refused");
    PumpAll(context.shell);
    const std::string word = winplat::cp1250::fromUtf8("vzácný");
    int found = 0;
    for (auto _ : state) {
        found = context.navigate.search.SearchFor(word, 0);
        PumpAll(context.shell);
    }
    state.counters["pages_found"] = found;
    if (found != kFound) state.SkipWithError("the search did not find the 100 pages");
    context.navigate.search.CloseResults();
    if (const HWND frame = context.shell.chrome.frame; frame && IsWindow(frame)) DestroyWindow(frame);
    PumpAll(context.shell);
    lect32::FinishReader(context.shell);
}

void BM_SearchIndexed(benchmark::State& state) { SearchIn(state, "idx"); }
void BM_SearchSequential(benchmark::State& state) { SearchIn(state, "seq"); }

void BM_GrepCountOverExportedText(benchmark::State& state) {
    const Documents& d = TheDocuments();
    if (!d.missing.empty()) return state.SkipWithError(d.missing.c_str());
    const std::string command = "grep -c " + Quoted(winplat::cp1250::fromUtf8("vzácný")) + " " +
                                Quoted((d.folder / "pages.txt").string());
    for (auto _ : state)
        if (!Run(command)) return state.SkipWithError("grep failed");
}

}  // namespace

BENCHMARK(BM_SearchIndexed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSequential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepCountOverExportedText)->Unit(benchmark::kMillisecond);
