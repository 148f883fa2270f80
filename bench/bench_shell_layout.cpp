// The reader's chrome on the headless host at 1920 x 1080: chapter bar with a three-level path,
// the tool bar with its fourteen buttons, the dock with three panes and the splitter holding it
// beside a plain page area. Per step, with every window's paint dispatched:
//   - resize: the main window dragged 100 steps narrower and lower by 4 pixels each, then back;
//   - separator: a dock separator dragged 100 steps of 2 pixels and dropped (the drop re-lays the
//     panes out).
#include <benchmark/benchmark.h>

#include "shell/chapter_bar.h"
#include "shell/main_chrome.h"
#include "shell/main_layout.h"
#include "shell/side_dock.h"
#include "shell/splitter.h"
#include "shell/tool_bar.h"
#include "page/media/window_class.h"
#include "winplat/host.h"
#include "winplat/controls.h"
#include "winplat/module.h"
#include "winplat/user.h"
#include "reader_parts_main.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "shell/shell_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSteps = 100;

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) {
        if (lect32::MainChrome* chrome = lect32::ChromeOfWindow(window)) lect32::LayoutMainWindow(*chrome, window, 0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

HWND Pane(HWND main, const char* title) {
    return CreateWindowExA(0, "BenchPane", title, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, main, nullptr, nullptr, nullptr);
}

// The chrome the reader's main window makes, laid out at full size, in the set of 'shell'. Null
// when a class is missing.
HWND MakeChrome(lect32::ShellParts& shell) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    for (const WNDCLASSA& wc : {lect32::ToolBarClass(instance), lect32::ChapterBarClass(instance),
                                lect32::SideDockClass(instance), lect32::SplitterClass(instance)}) {
        if (!lect32::RegisterClassOnce(wc)) return nullptr;
    }
    WNDCLASSA main{};
    main.lpfnWndProc = MainProc;
    main.lpszClassName = "BenchMain";
    WNDCLASSA pane{};
    pane.lpfnWndProc = DefWindowProcA;
    pane.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    pane.lpszClassName = "BenchPane";
    if (!lect32::RegisterClassOnce(main) || !lect32::RegisterClassOnce(pane)) return nullptr;
    shell.viewSettings.toolbarFlags = 0x11;  // shown, at the top
    const HWND window = CreateWindowExA(0, "BenchMain", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kWidth, kHeight,
                                        nullptr, nullptr, nullptr, nullptr);
    lect32::MainChrome& c = shell.chrome;
    c.main = window;
    lect32::BindMainShell(window, shell);
    c.chapterBar = lect32::CreateChapterBar(window);
    lect32::SetChapterPath(c.chapterBar, {"P\xF8\xEDru\xE8ka", "Instalace", "Po\x9E" "adavky", "Disk"});
    c.dock = lect32::CreateSideDock(window);
    c.textIndexPane = Pane(window, "Osnova");
    c.relationPane = Pane(window, "P\xF8\xED" "buzn\xE1 t\xE9mata");
    c.treePane = Pane(window, "Obsah");
    c.pageWindow = Pane(window, "");
    lect32::DockAddPane(c.dock, c.textIndexPane, 100);
    lect32::DockAddPane(c.dock, c.relationPane, 50);
    lect32::DockAddPane(c.dock, c.treePane, 50);
    c.splitter = lect32::CreateSplitter(window, c.dock, c.pageWindow);
    c.toolBar = lect32::CreateToolBar(window);
    lect32::AddStandardToolbarButtons(c.toolBar, shell.toolBarBitmapSource);
    for (HWND w : {c.dock, c.pageWindow, c.splitter}) ShowWindow(w, SW_SHOWNA);
    SendMessageA(window, WM_SIZE, 0, MAKELPARAM(kWidth, kHeight));
    Pump();
    return window;
}

void BM_ResizeDrag(benchmark::State& state) {
    winplat::host::Session session;
    if (!session.ok()) return state.SkipWithError("no headless host");
    lect32::ShellParts shell;  // this run's reader
    const HWND main = MakeChrome(shell);
    if (!main) return state.SkipWithError("the chrome's classes do not register");
    for (auto _ : state) {
        for (int step = 1; step <= 2 * kSteps; ++step) {
            const int inward = step <= kSteps ? step : 2 * kSteps - step;
            MoveWindow(main, 0, 0, kWidth - 4 * inward, kHeight - 4 * inward, TRUE);
            Pump();
        }
    }
    state.counters["per_step"] = benchmark::Counter(2.0 * kSteps, benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
    DestroyWindow(main);
}
BENCHMARK(BM_ResizeDrag)->Unit(benchmark::kMillisecond);

void BM_SeparatorDrag(benchmark::State& state) {
    winplat::host::Session session;
    if (!session.ok()) return state.SkipWithError("no headless host");
    lect32::ShellParts shell;  // this run's reader
    const HWND main = MakeChrome(shell);
    if (!main) return state.SkipWithError("the chrome's classes do not register");
    const HWND dock = shell.chrome.dock;
    bool down = true;
    for (auto _ : state) {
        const auto panes = lect32::DockPanes(dock);
        const int gap = (panes[0].rect.bottom + panes[1].rect.top) / 2;
        SendMessageA(dock, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, gap));
        int y = gap;
        for (int step = 0; step < kSteps; ++step) {
            y += down ? 2 : -2;
            SendMessageA(dock, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, y));
            Pump();
        }
        SendMessageA(dock, WM_LBUTTONUP, 0, MAKELPARAM(100, y));
        Pump();
        down = !down;
    }
    state.counters["per_step"] = benchmark::Counter(kSteps + 1.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
    DestroyWindow(main);
}
BENCHMARK(BM_SeparatorDrag)->Unit(benchmark::kMillisecond);

}  // namespace

// The layers' parts this program's benchmarks run with.
struct BenchParts {
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
    lect32::PageParts page{store};
    lect32::ShellParts shell;
};

LECT32_BENCHMARK_MAIN_WITH(BenchParts)
