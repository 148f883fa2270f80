// A page jump in the running reader, on the headless host, in a document of 1,000 pages made by the
// document writer (the start-up benchmark's document script): what the page load costs alone and
// what the same jump costs through navigation, side by side, so that navigation's own share shows
// as the difference.
//
// Three routes to a page:
// - load: PageWindow::ShowPage on the reader's page window: the record read and taken apart, the
//   view made and loaded, the styles merged, the banner measured, the caption set;
// - kernel: the navigation parts' kernel, GoToPage(n, kShownMember, true): the load above and, around it,
//   the checks (a document open, a page window, the page in the member), the scroll position kept
//   in the entry left, the Back history entry with the Back/Home command states that follow it,
//   and the full-history record;
// - message: the navigation window's request 7001 (SendGoToPage), as a link of a page sends it:
//   the kernel route and the message's dispatch, decoding and the closing of popups.
//
// Each route ends in one of two ways:
// - laid_out: the call, then the view's layout at the window's width (DocumentView::GetScrollState
//   lays the rows out when the width changed, as the first paint would); nothing is drawn;
// - painted: the call, then the reader's own loop until its queue is empty, which paints what the
//   jump invalidated (the view's rows, the banner, the frame's caption, and the tool bar when the
//   Back/Home update invalidated its buttons). The page layer's signal that rows were drawn (PageWindow::kPaintedMessage, seen by a
//   spy in front of LCNPAGE's procedure) must come, or the run fails.
//
// Pages alternate (each jump goes to another page than the one shown), so every jump loads. The
// histories are held at one size while a run lasts, restored before each jump outside the timing:
// - empty: no Back entry and no full-history record before the jump (the Back command stays
//   disabled through it, so no tool bar changes state);
// - history255_full3000: 255 Back entries (the jump makes 256, the capacity) and 3,000 to 3,099
//   full-history records (refilled when a run has grown it by a hundred);
// - history255_full_limit: 255 Back entries and a full history that holds all it can, so the
//   record of each jump is refused.
// Each benchmark pairs the load with one navigation route, the two jumps of a pair in turns first,
// under the same history size (the load does not touch the histories), so that a machine growing
// busier or quieter weighs on both alike. Only the jumps are timed: the restoring of the histories
// and the draining of the queue before each are left out. The benchmark's time is the navigation
// route's jump (mean); the counters load_us, jump_us and overhead_us are medians over the run of
// the load, the route's jump and the pairs' differences. Run with repetitions and read medians.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "running_reader_bench.h"
#include "navigate/navigate_parts.h"
#include "navigate/navigation_kernel.h"
#include "navigate/page_window_list.h"
#include "navigate/program_objects.h"
#include "navigate/reader_wiring.h"
#include "page/window/page_window.h"
#include "shell/main_chrome.h"
#include "shell/reader_services.h"
#include "shell/shell_parts.h"
#include "shell/reader_startup.h"
#include "shell/window_classes.h"
#include "store/containers/block_pool.h"
#include "store/system/navigation_requests.h"
#include "winplat/host.h"
#include "winplat/module.h"
#include "winplat/user.h"
#include "navigate/reader_context.h"
#include "reader_parts_main.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace {

namespace fs = std::filesystem;
using running_reader_bench::pagePainted;
using running_reader_bench::Python;
using running_reader_bench::Quoted;
using running_reader_bench::RegisterWithSpy;
using running_reader_bench::Run;

constexpr int16_t kPageCount = 1000;
// A step that shares no factor with the page count: consecutive jumps never land on the same page,
// and they spread over the whole document rather than walking its records in order.
constexpr int kPageStride = 389;

// --- The document, made once ---------------------------------------------------------------------

struct Document {
    fs::path folder;
    std::string path;
    std::string missing;  // why there is none
};

Document MakeDocument() {
    Document d;
    d.folder = running_reader_bench::MakeDocumentFolder("navigation_bench", "the document", d.missing);
    if (!d.missing.empty()) return d;
    if (!Run(Python() + Quoted(READER_STARTUP_DOCUMENTS) + " " + Quoted(LCNWRITER_DIR) + " " +
             Quoted(SAMPLE_DESCRIPTION) + " " + Quoted(d.folder.string()) + " " + std::to_string(kPageCount))) {
        d.missing = "the document writer did not build the 1,000-page document";
        return d;
    }
    d.path = (d.folder / ("pages" + std::to_string(kPageCount) + ".lcn")).string();
    return d;
}

const Document& TheDocument() {
    static const Document document = [] {
        Document d = MakeDocument();
        running_reader_bench::KeepReaderStateIn(d.folder);
        return d;
    }();
    return document;
}

// --- The reader's loop ---------------------------------------------------------------------------

enum class Pumped { Idle, Quit, Busy };

// Far more messages than a jump dispatches: a window that never validates its update region would
// otherwise keep the loop busy for ever.
constexpr int kMessageLimit = 100000;

// Serves the queue as the reader's loop does until nothing is left to do.
Pumped PumpUntilIdle(lect32::ShellParts& shell) {
    MSG message{};
    for (int served = 0; served < kMessageLimit; ++served) {
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return Pumped::Idle;
        if (message.message == WM_QUIT) return Pumped::Quit;
        if (lect32::PreTranslateReaderMessage(shell, message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return Pumped::Busy;
}

const char* WhyNotIdle(Pumped pumped) {
    return pumped == Pumped::Quit ? "the reader quit" : pumped == Pumped::Busy ? "the queue never emptied" : nullptr;
}

// The reader started on the document and idle, ended (frame destroyed, queue drained, document
// closed) when the run is over, so the next run starts afresh. It owns the reader's context, made
// inside the run's host and ended before it.
class RunningReader {
public:
    RunningReader() {
        lect32::WireReader(context_.navigate, context_.shell.services);
        lect32::ReaderStartOptions options;
        options.registrar = RegisterWithSpy;
        if (!lect32::StartReader(context_.shell, GetModuleHandleA(nullptr), TheDocument().path, SW_SHOWNORMAL, options)) {
            why_ = "StartReader refused";
            return;
        }
        started_ = true;
        if (!Parts().program.openDocument.IsOpen()) why_ = "the document did not open";
        else if (const char* why = WhyNotIdle(PumpUntilIdle(context_.shell))) why_ = why;
        else if (!Window()) why_ = "the reader has no page window";
        else if (Window()->CurrentPage() < 0) why_ = "the start page is not shown";
    }
    ~RunningReader() {
        if (!started_) return;
        if (const HWND frame = context_.shell.chrome.frame; frame && IsWindow(frame)) DestroyWindow(frame);
        MSG message{};
        for (int guard = 0; guard < kMessageLimit && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++guard) {
            if (message.message == WM_QUIT) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        lect32::FinishReader(context_.shell);
        Parts().program.linkedDocuments.CloseMember();
        Parts().program.openDocument.Close();
    }
    RunningReader(const RunningReader&) = delete;
    RunningReader& operator=(const RunningReader&) = delete;

    // Empty when the reader is idle on the document's start page.
    const std::string& Why() const { return why_; }
    lect32::PageWindow* Window() { return lect32::PageWindowList::PageWindowOf(Parts().pageWindows.GetCurrent()); }
    lect32::NavigateParts& Parts() { return context_.navigate; }
    lect32::NavigationKernel& Kernel() { return context_.navigate.navigation; }

private:
    lect32::ReaderContext context_;
    bool started_ = false;
    std::string why_;
};

// --- The histories held at one size ---------------------------------------------------------------

enum class Histories { Empty, Long, FullLimit };

constexpr int16_t kLongHistory = 255;
constexpr uint16_t kFullRecords = 3000;
constexpr uint16_t kFullDrift = 100;
// What the full history's block of under 64 KB holds.
constexpr uint16_t kFullLimitRecords = lect32::kMaxBlockBytes / lect32::FullHistory::kRecordSize;

int16_t PageAt(int k) { return static_cast<int16_t>((k * kPageStride) % kPageCount); }

void FillFull(lect32::FullHistory& full, uint32_t records, uint8_t visited) {
    for (uint32_t k = 0; k < records; ++k)
        if (!full.Add({PageAt(static_cast<int>(k)), lect32::HistoryKind::Page, 0, visited})) return;
}

// Brings the histories to the size of 'wanted' as they stand before a jump.
void HoldHistories(lect32::NavigationKernel& kernel, Histories wanted) {
    lect32::NavigationHistory& history = kernel.History();
    lect32::FullHistory& full = kernel.Full();
    const auto visited = static_cast<uint8_t>(kernel.CurrentVisited());
    if (wanted == Histories::Empty) {
        history.Clear();
        full.Clear();
        return;
    }
    while (history.GetCount() > kLongHistory) history.Pop();
    // Consecutive entries differ, or Add would fold them into one.
    for (int k = history.GetCount(); history.GetCount() < kLongHistory; ++k)
        history.Add({lect32::HistoryKind::Page, PageAt(k), 0, visited, 0});
    const uint16_t records = full.GetCount();
    if (wanted == Histories::FullLimit) {
        FillFull(full, UINT32_MAX, visited);  // until it is refused
    } else if (records < kFullRecords || records >= kFullRecords + kFullDrift) {
        full.Clear();
        FillFull(full, kFullRecords, visited);
    }
}

// Why the histories are not at the size of 'wanted', or null.
const char* NotHeld(lect32::NavigationKernel& kernel, Histories wanted) {
    const int16_t entries = kernel.History().GetCount();
    const uint16_t records = kernel.Full().GetCount();
    switch (wanted) {
        case Histories::Empty:
            return entries == 0 && records == 0 ? nullptr : "the histories are not empty";
        case Histories::Long:
            return entries == kLongHistory && records >= kFullRecords && records < kFullRecords + kFullDrift
                       ? nullptr
                       : "the histories are not at 255 entries and 3,000 records";
        case Histories::FullLimit:
            return entries == kLongHistory && records == kFullLimitRecords
                       ? nullptr
                       : "the histories are not at 255 entries and a full history at its limit";
    }
    return "no such history size";
}

// --- One jump --------------------------------------------------------------------------------------

enum class Route { Load, Kernel, Message };
enum class Until { LaidOut, Painted };

// Why the jump did not show the page, or null.
const char* Jump(RunningReader& reader, Route route, int16_t page) {
    lect32::PageWindow* window = reader.Window();
    switch (route) {
        case Route::Load:
            if (!window->ShowPage(page, 0)) return "ShowPage refused the page";
            break;
        case Route::Kernel:
            if (reader.Kernel().GoToPage(page, lect32::NavigationKernel::kShownMember, true) != 1)
                return "GoToPage refused the page";
            break;
        case Route::Message:
            lect32::SendGoToPage(reader.Parts().store.navigationRequests, page, false);  // the navigation window answers every request 0
            break;
    }
    window = reader.Window();
    return window && window->CurrentPage() == page ? nullptr : "the page window does not show the page";
}

const char* Finish(RunningReader& reader, Until until) {
    if (until == Until::LaidOut) {
        reader.Window()->View().GetScrollState();  // lays the rows out at the window's width
        return nullptr;
    }
    if (const char* why = WhyNotIdle(PumpUntilIdle(reader.Parts().shell))) return why;
    return pagePainted ? nullptr : "the queue emptied with no rows painted";
}

using Clock = std::chrono::steady_clock;

// One jump, timed after the histories are restored and the queue drained, with the sizes of the
// histories it found; 'why' is null when it showed the page.
struct TimedJump {
    double seconds = 0;
    int history = 0;
    int fullHistory = 0;
    const char* why = nullptr;
};

TimedJump JumpOnce(RunningReader& reader, Route route, Until until, Histories histories, int16_t page) {
    TimedJump timed;
    HoldHistories(reader.Kernel(), histories);
    timed.why = WhyNotIdle(PumpUntilIdle(reader.Parts().shell));
    if (!timed.why) timed.why = NotHeld(reader.Kernel(), histories);
    if (timed.why) return timed;
    timed.history = reader.Kernel().History().GetCount();
    timed.fullHistory = reader.Kernel().Full().GetCount();
    pagePainted = false;
    const Clock::time_point start = Clock::now();
    timed.why = Jump(reader, route, page);
    if (!timed.why) timed.why = Finish(reader, until);
    timed.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return timed;
}

double MedianMicroseconds(std::vector<double> seconds) {
    if (seconds.empty()) return 0;
    const auto middle = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    std::nth_element(seconds.begin(), middle, seconds.end());
    return *middle * 1e6;
}

// Each iteration is a pair of jumps to two other pages: one by the page window's load, one by
// 'route'.
void BM_Jump(benchmark::State& state, Route route, Until until, Histories histories) {
    const Document& document = TheDocument();
    // Made after the document, so that it goes before it at exit.
    static running_reader_bench::RemovedAtExit removeAtExit{TheDocument().folder};
    if (!document.missing.empty()) return state.SkipWithError(document.missing.c_str());
    winplat::host::Session host;
    if (!host.ok()) return state.SkipWithError("no headless host");
    RunningReader reader;
    if (!reader.Why().empty()) return state.SkipWithError(reader.Why().c_str());
    std::vector<double> loads, jumps, overheads;
    int k = 1;
    double historyEntries = 0;
    double fullRecords = 0;
    for (auto _ : state) {
        TimedJump load, jump;
        if (k % 2 == 1) {
            load = JumpOnce(reader, Route::Load, until, histories, PageAt(k));
            if (!load.why) jump = JumpOnce(reader, route, until, histories, PageAt(k + 1));
        } else {
            jump = JumpOnce(reader, route, until, histories, PageAt(k));
            if (!jump.why) load = JumpOnce(reader, Route::Load, until, histories, PageAt(k + 1));
        }
        k += 2;
        if (const char* why = load.why ? load.why : jump.why) {
            state.SkipWithError(why);
            break;
        }
        historyEntries += jump.history;
        fullRecords += jump.fullHistory;
        loads.push_back(load.seconds);
        jumps.push_back(jump.seconds);
        overheads.push_back(jump.seconds - load.seconds);
        state.SetIterationTime(jump.seconds);
    }
    state.counters["load_us"] = MedianMicroseconds(loads);
    state.counters["jump_us"] = MedianMicroseconds(jumps);
    state.counters["overhead_us"] = MedianMicroseconds(overheads);
    state.counters["history"] = benchmark::Counter(historyEntries, benchmark::Counter::kAvgIterations);
    state.counters["full_history"] = benchmark::Counter(fullRecords, benchmark::Counter::kAvgIterations);
}

constexpr int kPairs = 400;

#define JUMP_BENCHMARK(route, until, histories, name)                                      \
    BENCHMARK_CAPTURE(BM_Jump, name, Route::route, Until::until, Histories::histories) \
        ->UseManualTime()                                                                  \
        ->Iterations(kPairs)                                                               \
        ->Unit(benchmark::kMicrosecond)

#define JUMP_ROUTES(until, histories, suffix)                \
    JUMP_BENCHMARK(Kernel, until, histories, kernel/suffix); \
    JUMP_BENCHMARK(Message, until, histories, message/suffix)

JUMP_ROUTES(LaidOut, Empty, laid_out/empty);
JUMP_ROUTES(LaidOut, Long, laid_out/history255_full3000);
JUMP_ROUTES(LaidOut, FullLimit, laid_out/history255_full_limit);
JUMP_ROUTES(Painted, Empty, painted/empty);
JUMP_ROUTES(Painted, Long, painted/history255_full3000);
JUMP_ROUTES(Painted, FullLimit, painted/history255_full_limit);

}  // namespace

LECT32_BENCHMARK_MAIN_WITH(lect32::ReaderContext)
