// The search and the keyword index as the user meets them: the lect32 program started as a process
// on the headless host with an input script, until it ends (the headless host ends it once the
// script is played and the queue is empty). Each iteration runs the program twice, with the same
// script but for its last key, and times the difference, so the program's own start and end drop
// out:
//
// - enter_to_results: Ctrl+F, the word "vzácný" typed, then Enter (the search run, its progress
//   window, the results pane filled and the first page shown with its marks) against Escape (the
//   dialog closed). Documents of 100, 300 and 1,000 pages in two linked members
//   (search_documents.py): the word stands on every tenth page. no_index: neither member has a
//   full-text index, so every page is read and word forms cannot be chosen; word_forms: both have
//   indexes of Czech stems, and the dialog's word forms are on, so the Czech dictionary is used.
//   Goals for 300 pages: under 0.3 s without an index, under 0.5 s with word forms.
// - keyword_index_open: F4 and Escape in the sample document against no key: the "Rejstřík"
//   dialog opened with every term of the sample's keyword index, and closed. Goal: under 100 ms.
//
// Measured on the headless host, one pinned core of a shared machine (Release), Enter to results
// against Escape, before the search's fixed costs were removed (word forms asked for on documents
// without an index, the dictionary opened and closed each search) and after:
//
//                          100 pages   300 pages   1,000 pages
//   no_index    before      612 ms      800 ms      1,450 ms
//               after        20 ms       21 ms         21 ms
//   word_forms  before      770 ms      858 ms        726 ms
//               after       660 ms      753 ms        660 ms
//   keyword index opened: 4-6 ms either way.
//
// What is left of word_forms is the first search's dictionary: the Czech Hunspell dictionary takes
// about 0.6 s to read and 0.17 s to free at exit on that machine, whatever the document's size.
//
// LECT32_BENCH_PROGRAM names another build of the program to measure the same way (an older
// build, for figures before and after a change); the built one otherwise.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "running_reader_bench.h"
#include "navigate/reader_context.h"
#include "reader_parts_main.h"
#include "navigate/navigate_parts.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "shell/shell_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using running_reader_bench::Python;
using running_reader_bench::Quoted;
using running_reader_bench::Run;

struct Documents {
    fs::path folder;
    std::string missing;
};

// The search documents of 100, 300 and 1,000 pages (folders pages100, pages300 and pages1000) and the
// sample.
const Documents& TheDocuments() {
    static const Documents documents = [] {
        Documents d;
        d.folder = running_reader_bench::MakeDocumentFolder("search_program_bench", "the documents", d.missing);
        for (const int pages : {100, 300, 1000}) {
            const fs::path folder = d.folder / ("pages" + std::to_string(pages));
            fs::create_directories(folder);
            if (d.missing.empty() &&
                !Run("LCNWRITER_STEMMER=" + Quoted(LCNSTEM_PATH) + " " + Python() + Quoted(SEARCH_DOCUMENTS) + " " +
                     Quoted(LCNWRITER_DIR) + " " + Quoted(folder.string()) + " " + std::to_string(pages)))
                d.missing = "the document writer did not build the search documents";
        }
        if (d.missing.empty() &&
            !Run(Python() + Quoted(LCNWRITER_DIR) + " build " + Quoted(SAMPLE_DESCRIPTION) + " " + Quoted(d.folder.string())))
            d.missing = "the document writer did not build the sample document";
        running_reader_bench::KeepReaderStateIn(d.folder);
        return d;
    }();
    static const running_reader_bench::RemovedAtExit removed{documents.folder};
    return documents;
}

std::string ProgramPath() {
    const char* other = std::getenv("LECT32_BENCH_PROGRAM");
    return other && *other ? other : LECT32_PROGRAM;
}

// The program on the document with the script until it ends: its wall time in seconds, or a
// negative value when it did not end cleanly.
double RunProgram(const std::string& document, const fs::path& script) {
    setenv("WINPLAT_INPUT", script.c_str(), 1);
    std::string program = ProgramPath();
    std::string path = document;
    std::vector<char*> arguments = {program.data(), path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // refusal lines
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments.data(), environ) == 0;
    if (started) waitpid(pid, &status, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("WINPLAT_INPUT");
    return started && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1.0;
}

fs::path WriteScript(const std::string& name, const std::string& text) {
    const fs::path path = TheDocuments().folder / (name + ".txt");
    std::ofstream(path) << text;
    return path;
}

// Times 'measured' less 'baseline', each a run of the program on the document.
void Difference(benchmark::State& state, const std::string& document, const std::string& baseline,
                const std::string& measured) {
    const Documents& d = TheDocuments();
    if (!d.missing.empty()) return state.SkipWithError(d.missing.c_str());
    const fs::path without = WriteScript("baseline", baseline);
    const fs::path with = WriteScript("measured", measured);
    double total = 0;
    for (auto _ : state) {
        const double base = RunProgram(document, without);
        const double run = RunProgram(document, with);
        if (base < 0 || run < 0) return state.SkipWithError("lect32 did not end cleanly");
        state.SetIterationTime(std::max(run - base, 0.0));
        total += run;
    }
    state.counters["whole_run_s"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

void BM_EnterToResults(benchmark::State& state, const char* folder) {
    const std::string document = (TheDocuments().folder / ("pages" + std::to_string(state.range(0))) / folder /
                                  "hledani.lcn").string();
    const std::string dialog = "key ctrl+f\ntype vzácný\n";
    Difference(state, document, dialog + "key Escape\n", dialog + "key Return\n");
    state.SetLabel(std::to_string(state.range(0)) + " pages");
}

void BM_KeywordIndexOpen(benchmark::State& state) {
    Difference(state, (TheDocuments().folder / "ukazka.lcn").string(), "wait 10\n", "key F4\nkey Escape\n");
}

}  // namespace

BENCHMARK_CAPTURE(BM_EnterToResults, no_index, "seq")
    ->Arg(100)->Arg(300)->Arg(1000)->ArgNames({"pages"})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_EnterToResults, word_forms, "forms")
    ->Arg(100)->Arg(300)->Arg(1000)->ArgNames({"pages"})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_KeywordIndexOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

LECT32_BENCHMARK_MAIN_WITH(lect32::ReaderContext)
