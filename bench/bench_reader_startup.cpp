// The reader's start-up on the headless host, side by side for no document, the sample document
// and documents of 100 and 1,000 pages made by the document writer:
//
// - start_call: StartReader alone (classes, windows, the first document opened and its start page
//   shown), the queue not yet served: with against without a document gives the open's share;
// - first_page_painted: StartReader and the reader's loop until the page's view has painted its
//   rows. The signal is the page layer's own: after a WM_PAINT that drew rows, the LCNDOCUMENT view
//   sends PageWindow::kPaintedMessage (9016) to its LCNPAGE parent; a spy procedure put in place of
//   the LCNPAGE class's own (through the start-up's class registrar) sees it before passing it on;
// - idle_loop: StartReader and the loop until the queue is empty (nothing posted, nothing to paint,
//   no timer due): the reader waits for its user;
// - process: the lect32 program started as a process on the headless host until it ends, which it
//   does once its queue is empty for good (the headless host ends a program that would wait for
//   ever): the truly cold start, with the process's own start and end.
//
// In-process runs end each iteration (untimed) by destroying the frame, draining the queue,
// FinishReader and closing the document, so every start opens afresh; what the process keeps
// between runs (fonts found, faces opened, classes) makes them warm starts. The documents go to a
// temporary folder, and the reader's settings to a state folder of its own (WINPLAT_STATE). Pages
// are the same size in both big documents, so a cost that grows from 100 to 1,000 pages while one
// page is shown is a cost of the open, not of the page.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "running_reader_bench.h"
#include "navigate/navigate_parts.h"
#include "navigate/program_objects.h"
#include "navigate/reader_wiring.h"
#include "page/window/page_window.h"
#include "shell/main_chrome.h"
#include "shell/reader_services.h"
#include "shell/shell_parts.h"
#include "shell/reader_startup.h"
#include "shell/window_classes.h"
#include "winplat/host.h"
#include "winplat/module.h"
#include "winplat/user.h"
#include "navigate/reader_context.h"
#include "reader_parts_main.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using running_reader_bench::pagePainted;
using running_reader_bench::Python;
using running_reader_bench::Quoted;
using running_reader_bench::RegisterWithSpy;
using running_reader_bench::Run;

enum class Doc { None, Sample, Pages100, Pages1000 };
constexpr std::array<const char*, 4> kDocumentFiles = {"", "ukazka.lcn", "pages100.lcn", "pages1000.lcn"};
constexpr std::array<int, 4> kPageCounts = {0, 6, 100, 1000};

// The documents, made once; 'missing' says why there are none.
struct Documents {
    fs::path folder;
    std::string missing;
    std::string PathOf(Doc doc) const {
        return doc == Doc::None ? std::string() : (folder / kDocumentFiles[static_cast<size_t>(doc)]).string();
    }
};

Documents MakeDocuments() {
    Documents d;
    d.folder = running_reader_bench::MakeDocumentFolder("reader_startup_bench", "the documents", d.missing);
    if (!d.missing.empty()) return d;
    if (!Run(Python() + Quoted(LCNWRITER_DIR) + " build " + Quoted(SAMPLE_DESCRIPTION) + " " + Quoted(d.folder.string())))
        d.missing = "the document writer did not build the sample document";
    else if (!Run(Python() + Quoted(READER_STARTUP_DOCUMENTS) + " " + Quoted(LCNWRITER_DIR) + " " +
                  Quoted(SAMPLE_DESCRIPTION) + " " + Quoted(d.folder.string()) + " 100 1000"))
        d.missing = "the document writer did not build the 100- and 1,000-page documents";
    return d;
}

const Documents& TheDocuments() {
    static const Documents documents = [] {
        Documents d = MakeDocuments();
        running_reader_bench::KeepReaderStateIn(d.folder);
        return d;
    }();
    return documents;
}

// --- One start and its end ---------------------------------------------------------------------------

enum class Pumped { Done, Idle, Quit, Busy };

// More messages than a start-up dispatches by far: a window that never validates its update
// region would otherwise keep the loop busy for ever.
constexpr int kMessageLimit = 100000;

// Serves the queue as the reader's loop does until 'done' holds or nothing is left to do.
Pumped Pump(lect32::ShellParts& shell, const std::function<bool()>& done) {
    MSG message{};
    for (int served = 0; !done(); ++served) {
        if (served == kMessageLimit) return Pumped::Busy;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return Pumped::Idle;
        if (message.message == WM_QUIT) return Pumped::Quit;
        if (lect32::PreTranslateReaderMessage(shell, message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return Pumped::Done;
}

bool Start(lect32::ShellParts& shell, const std::string& commandLine) {
    pagePainted = false;
    lect32::ReaderStartOptions options;
    options.registrar = RegisterWithSpy;
    return lect32::StartReader(shell, GetModuleHandleA(nullptr), commandLine, SW_SHOWNORMAL, options);
}

// The reader ended as a run of the program ends it, and its document closed, so the next start
// opens afresh.
void End(lect32::NavigateParts& reader) {
    if (const HWND frame = reader.shell.chrome.frame; frame && IsWindow(frame)) DestroyWindow(frame);
    MSG message{};
    for (int guard = 0; guard < kMessageLimit && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++guard) {
        if (message.message == WM_QUIT) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    lect32::FinishReader(reader.shell);
    reader.program.linkedDocuments.CloseMember();
    reader.program.openDocument.Close();
}

enum class Until { StartCall, FirstPagePainted, IdleLoop };

// Why the run cannot be measured, or empty.
std::string Measured(lect32::NavigateParts& reader, Until until, Doc doc) {
    if (!Start(reader.shell, TheDocuments().PathOf(doc))) return "StartReader refused";
    if (until == Until::StartCall) return {};
    if (doc != Doc::None && !reader.program.openDocument.IsOpen()) return "the document did not open";
    const Pumped pumped = Pump(reader.shell, [until] { return until == Until::FirstPagePainted && pagePainted; });
    if (pumped == Pumped::Quit) return "the reader quit before it was idle";
    if (pumped == Pumped::Busy) return "the queue never emptied";
    // A document's start page is painted before the reader waits for its user.
    if (doc != Doc::None && !pagePainted) return "the queue emptied with no page painted";
    return {};
}

void SetLabel(benchmark::State& state, Doc doc) {
    const std::string path = TheDocuments().PathOf(doc);
    if (doc == Doc::None) return state.SetLabel("no document");
    std::error_code error;
    const auto bytes = fs::file_size(path, error);
    state.SetLabel(std::to_string(kPageCounts[static_cast<size_t>(doc)]) + " pages, " +
                   std::to_string(error ? 0 : bytes / 1024) + " KB");
}

void BM_Reader(benchmark::State& state, Until until, Doc doc) {
    // Made after the documents, so that it goes before them at exit.
    (void)TheDocuments();
    static running_reader_bench::RemovedAtExit removeAtExit{TheDocuments().folder};
    if (!TheDocuments().missing.empty()) return state.SkipWithError(TheDocuments().missing.c_str());
    winplat::host::Session host;
    if (!host.ok()) return state.SkipWithError("no headless host");
    // The reader's own context, ended before the host it drew on.
    lect32::ReaderContext context;
    lect32::WireReader(context.navigate, context.shell.services);
    int paintedInStart = 0;
    for (auto _ : state) {
        const std::string why = Measured(context.navigate, until, doc);
        state.PauseTiming();
        if (until == Until::StartCall) paintedInStart += pagePainted ? 1 : 0;
        End(context.navigate);
        state.ResumeTiming();
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    if (until == Until::StartCall && doc != Doc::None)
        state.counters["painted_in_start"] = benchmark::Counter(paintedInStart, benchmark::Counter::kAvgIterations);
    SetLabel(state, doc);
}

// --- The program as a process --------------------------------------------------------------------------

void BM_Process(benchmark::State& state, Doc doc) {
    (void)TheDocuments();
    static running_reader_bench::RemovedAtExit removeAtExit{TheDocuments().folder};
    if (!TheDocuments().missing.empty()) return state.SkipWithError(TheDocuments().missing.c_str());
    std::string program = LECT32_PROGRAM;
    std::string path = TheDocuments().PathOf(doc);
    std::vector<char*> arguments = {program.data()};
    if (doc != Doc::None) arguments.push_back(path.data());
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // refusal lines
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments.data(), environ) != 0) {
            state.SkipWithError("lect32 cannot be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("lect32 did not end cleanly");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    SetLabel(state, doc);
}

#define READER_BENCHMARK(until, name, doc) \
    BENCHMARK_CAPTURE(BM_Reader, name, Until::until, Doc::doc)->Unit(benchmark::kMillisecond)->UseRealTime()

READER_BENCHMARK(StartCall, start_call/no_document, None);
READER_BENCHMARK(StartCall, start_call/sample, Sample);
READER_BENCHMARK(StartCall, start_call/pages100, Pages100);
READER_BENCHMARK(StartCall, start_call/pages1000, Pages1000);
READER_BENCHMARK(FirstPagePainted, first_page_painted/sample, Sample);
READER_BENCHMARK(FirstPagePainted, first_page_painted/pages100, Pages100);
READER_BENCHMARK(FirstPagePainted, first_page_painted/pages1000, Pages1000);
READER_BENCHMARK(IdleLoop, idle_loop/no_document, None);
READER_BENCHMARK(IdleLoop, idle_loop/sample, Sample);
READER_BENCHMARK(IdleLoop, idle_loop/pages100, Pages100);
READER_BENCHMARK(IdleLoop, idle_loop/pages1000, Pages1000);

#define PROCESS_BENCHMARK(name, doc) \
    BENCHMARK_CAPTURE(BM_Process, name, Doc::doc)->Unit(benchmark::kMillisecond)->UseRealTime()

PROCESS_BENCHMARK(process/no_document, None);
PROCESS_BENCHMARK(process/sample, Sample);
PROCESS_BENCHMARK(process/pages100, Pages100);
PROCESS_BENCHMARK(process/pages1000, Pages1000);

}  // namespace

LECT32_BENCHMARK_MAIN_WITH(lect32::ReaderContext)
