// The reader's self-drawn frame next to the platform's classic one: a whole repaint of the frame
// band, caption with its buttons and menu bar of the reader's menu at 1024 x 768 and 1920 x 1080,
// against the same window size with the system's caption, borders and menu bar (non-client
// painting); and a drop-down of the bar opened, painted and closed again.
#include <benchmark/benchmark.h>

#include "shell/caption_bar.h"
#include "shell/main_chrome.h"
#include "shell/menu_popup.h"
#include "winplat/controls.h"
#include "winplat/module.h"
#include "winplat/testing.h"
#include "winplat/user.h"
#include "reader_parts_main.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "shell/shell_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace {

constexpr char kTitle[] = "Tarvo Lectern 4 - [Uk\xE1zkov\xFD dokument]";

HINSTANCE ReaderModule() { return GetModuleHandleA("lect32.exe"); }

// The main window's part of the reader's procedure that the frame's painting needs.
LRESULT CALLBACK SelfDrawnMain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            const HDC dc = BeginPaint(window, &paint);
            lect32::PaintCaptionMenuBar(window, dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            if (lect32::CaptionMenuBarMouse(window, message, wParam, lParam)) return 0;
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_COMMAND:
            if (LOWORD(wParam) == lect32::kMenuPopupNotification)
                lect32::CaptionMenuBarCommand999(window, HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

// A classic window whose client area paints nothing, as the main window's client does (its
// children cover it): only the frame is drawn.
LRESULT CALLBACK ClassicWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

void RegisterOnce() {
    static const bool registered = [] {
        winplat::testing::setScreenSize(1920, 1080);
        struct Class {
            const char* name;
            WNDPROC procedure;
        };
        for (const Class& c : {Class{"BenchFrame", DefWindowProcA}, Class{"BenchMain", SelfDrawnMain},
                               Class{"BenchClassic", ClassicWindow}}) {
            const auto& [name, procedure] = c;
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = procedure;
            windowClass.lpszClassName = name;
            RegisterClassA(&windowClass);
        }
        const WNDCLASSA popupClass = lect32::MenuPopupClass(GetModuleHandleA(nullptr));
        RegisterClassA(&popupClass);
        return true;
    }();
    (void)registered;
}

void PumpAll() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// The reader's frame (hidden, under the main window) and its self-drawn main window, active, with
// the shell's parts of their own reader.
struct SelfDrawnFrame {
    lect32::ShellParts shell;
    HWND frame;
    HWND main;
    SelfDrawnFrame(int width, int height) {
        RegisterOnce();
        frame = CreateWindowExA(0, "BenchFrame", kTitle, WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
        main = CreateWindowExA(0, "BenchMain", kTitle, WS_POPUP, 0, 0, width, height, frame, nullptr, nullptr, nullptr);
        shell.chrome.frame = frame;
        shell.chrome.main = main;
        lect32::BindMainShell(main, shell);
        lect32::SetUpCaptionMenuBar(main, 1);
        ShowWindow(main, SW_SHOW);
        SetActiveWindow(main);
        UpdateWindow(main);
        PumpAll();
    }
    ~SelfDrawnFrame() {
        lect32::ReleaseCaptionMenuBar(shell.captionBar);
        DestroyWindow(frame);
        PumpAll();
    }
};

void BM_SelfDrawnFrameRepaint(benchmark::State& state) {
    SelfDrawnFrame windows(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!lect32::MainMenuBarMenu(windows.shell.captionBar)) return state.SkipWithError("the reader's menu 1 is not in the resources");
    for (auto _ : state) {
        InvalidateRect(windows.main, nullptr, FALSE);
        UpdateWindow(windows.main);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SelfDrawnFrameRepaint)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

void BM_ClassicFrameRepaint(benchmark::State& state) {
    RegisterOnce();
    const HMENU menu = LoadMenuA(ReaderModule(), MAKEINTRESOURCEA(1));
    if (!menu) return state.SkipWithError("the reader's menu 1 is not in the resources");
    const HWND window = CreateWindowExA(0, "BenchClassic", kTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                        static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), nullptr, menu,
                                        nullptr, nullptr);
    SetActiveWindow(window);
    PumpAll();
    for (auto _ : state) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    state.SetItemsProcessed(state.iterations());
    DestroyWindow(window);
    PumpAll();
}
BENCHMARK(BM_ClassicFrameRepaint)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// "Nástroje" opened as a click opens it (made, sized, shown and painted), then menu mode left and
// the drop-down's own close taken.
void BM_DropDownOpenPaintClose(benchmark::State& state) {
    SelfDrawnFrame windows(1024, 768);
    if (!lect32::MainMenuBarMenu(windows.shell.captionBar)) return state.SkipWithError("the reader's menu 1 is not in the resources");
    const RECT title = lect32::MenuBarItemRect(windows.main, 1);
    const LPARAM at = MAKELPARAM((title.left + title.right) / 2, (title.top + title.bottom) / 2);
    for (auto _ : state) {
        SendMessageA(windows.main, WM_LBUTTONDOWN, MK_LBUTTON, at);
        if (!lect32::OpenMenuPopup(windows.shell.captionBar)) return state.SkipWithError("the drop-down did not open");
        lect32::CloseMenuBarMenu(windows.shell.captionBar);
        PumpAll();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DropDownOpenPaintClose)->Unit(benchmark::kMicrosecond);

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
