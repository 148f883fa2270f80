#include "shell/frame_window.h"

#include <memory>
#include <optional>

#include "shell/black_background.h"
#include "shell/caption_bar.h"
#include "shell/chrome_drawing.h"
#include "shell/exit_splash.h"
#include "shell/main_chrome.h"
#include "shell/reader_services.h"
#include "shell/reader_shutdown.h"
#include "shell/shell_parts.h"
#include "shell/view_settings.h"
#include "winplat/draw.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

// Moves the main window to where the frame now lies, with the guard set so that the main
// window's own move does not move the frame back.
void FollowFrame(MainChrome& chrome, HWND frame) {
    if (chrome.moveGuard) return;
    chrome.moveGuard = true;
    if (chrome.blackBackground) MoveBlackBackground(chrome);
    if (chrome.main && !IsIconic(frame)) {
        const RECT r = MainRectOverFrame(chrome, frame);
        SetWindowPos(chrome.main, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    chrome.moveGuard = false;
}

void OnActivate(const MainChrome& chrome, HWND frame, bool active) {
    if (!active || IsIconic(frame)) return;
    if (HWND main = chrome.main) SetActiveWindow(main);
}

// Closing shows the exit splash first, and the frame hides while it shows; a close while the
// splash is up, or with no splash to show, destroys the frame (and the windows it owns).
LRESULT OnClose(MainChrome& chrome, HWND frame) {
    if (chrome.exitSplash) return DefWindowProcA(frame, WM_CLOSE, 0, 0);
    chrome.exitSplash = ShowExitSplash(chrome, frame);
    if (!chrome.exitSplash) return DefWindowProcA(frame, WM_CLOSE, 0, 0);
    // Moved off the screen where a window can be; here it is simply hidden.
    ShowWindow(frame, SW_HIDE);
    if (chrome.main) ShowWindow(chrome.main, SW_HIDE);
    SetActiveWindow(chrome.exitSplash);
    SetFocus(chrome.exitSplash);
    return 0;
}

void OnDestroy(MainChrome& chrome, const ReaderServices& services, const ShellParts* shell) {
    ShutdownCleanup(services, shell ? shell->cursors : nullptr, shell ? shell->mainWindow : nullptr);
    DestroyBlackBackground(chrome);
    PostQuitMessage(0);
}

void OnMinMaxInfo(const MainChrome& chrome, LPARAM lParam) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (chrome.exitSplash) {
        info->ptMinTrackSize = {0, 0};
        return;
    }
    const ViewSettings settings = ChromeSettings(chrome);
    const int border = CaptionFrameWidth(settings);
    const int caption = CaptionHeight(settings, chrome.main);
    const bool menuBar = settings.menuFlags & 0x01;
    info->ptMinTrackSize.x = 4 * caption + 2 * border;
    const int menuBarHeight = chrome.main ? CaptionMenuBarHeight(chrome.main) - caption : 0;
    info->ptMinTrackSize.y = caption + (menuBar ? menuBarHeight : 0) + 2 * border;
    if (info->ptMaxTrackSize.x < settings.width) info->ptMaxTrackSize.x = settings.width;
    if (info->ptMaxTrackSize.y < settings.height) info->ptMaxTrackSize.y = settings.height;
}

// The frame's state: the chrome set and the reader's services it was made for (its creation
// parameter).
struct FrameWindow {
    MainChrome& chrome;
    const ReaderServices& services;
    const ShellParts* shell;
};

// A frame made without a set is refused: it would have no main window to carry; without services
// it would have no reader to end.
std::shared_ptr<FrameWindow> MakeFrameWindow(HWND, const CREATESTRUCTA& create) {
    const auto* creation = static_cast<const FrameCreation*>(create.lpCreateParams);
    if (!creation || !creation->chrome || !creation->services) return nullptr;
    return std::make_shared<FrameWindow>(FrameWindow{*creation->chrome, *creation->services, creation->shell});
}

LRESULT FrameMessage(FrameWindow& state, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MainChrome& chrome = state.chrome;
    switch (message) {
        case WM_CREATE: chrome.frame = window; return 0;
        case WM_MOVE:
        case WM_SIZE: FollowFrame(chrome, window); return 0;
        case WM_ACTIVATE: OnActivate(chrome, window, LOWORD(wParam) != WA_INACTIVE); return 0;
        case WM_ACTIVATEAPP:
        case WM_NCACTIVATE:
            OnActivate(chrome, window, wParam != 0);
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_CLOSE: return OnClose(chrome, window);
        case WM_DESTROY: OnDestroy(chrome, state.services, state.shell); return 0;
        case WM_QUERYENDSESSION: return 1;
        case WM_SYSCOLORCHANGE: return 0;
        case WM_GETMINMAXINFO: OnMinMaxInfo(chrome, lParam); return 0;
        case WM_INITMENUPOPUP:
            if (chrome.main) SendMessageA(chrome.main, WM_INITMENUPOPUP, wParam, lParam);
            return 0;
        case WM_ENTERSIZEMOVE: {
            const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
            if (chrome.blackBackground) ClipCursor(nullptr);
            return result;
        }
        case WM_NCPAINT: return 0;
        default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

RECT MainRectOverFrame(const MainChrome& chrome, HWND frame) {
    RECT r{};
    GetWindowRect(frame, &r);
    if (!IsZoomed(frame)) return r;
    if (chrome.blackBackground) return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int cx = GetSystemMetrics(SM_CXFRAME);
    const int cy = GetSystemMetrics(SM_CYFRAME);
    return {r.left + cx, r.top + cy, r.right - cx, r.bottom - cy};
}

LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return winplat::user::procedureWithMadeState<FrameWindow>(
        window, message, wParam, lParam, MakeFrameWindow,
        [](HWND frame, FrameWindow& state, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
            return FrameMessage(state, frame, m, w, l);
        });
}

}  // namespace lect32
