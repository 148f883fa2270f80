#include "shell/exit_splash.h"

#include "shell/main_chrome.h"
#include "shell/view_settings.h"
#include "shell/window_classes.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/module.h"
#include "winplat/owners.h"

namespace lect32 {
namespace {

int ticks = 0;

void PaintSplash(HWND window) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    winplat::OwnedBitmap picture(LoadBitmapA(GetModuleHandleA("lect32.exe"), MAKEINTRESOURCEA(kExitSplashBitmap)));
    BITMAP info{};
    if (picture && GetObjectA(picture.get(), sizeof info, &info)) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, picture.get());
        StretchBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
    } else {
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    EndPaint(window, &ps);
}

// The splash's end closes the reader: the main window passes WM_CLOSE on to the frame, which
// finds the splash still named and so closes at once.
void EndSplash(HWND window) { DestroyWindow(window); }

void OnDestroy(HWND window) {
    KillTimer(window, kExitSplashTimer);
    if (HWND main = Chrome().main) PostMessageA(main, WM_CLOSE, 0, 0);
    else if (HWND frame = Chrome().frame) PostMessageA(frame, WM_CLOSE, 0, 0);
}

void OnTick(HWND window) {
    if (ticks < kExitSplashTicks) {
        ++ticks;
        return;
    }
    EndSplash(window);
}

void CentreOnScreen(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

HWND ShowExitSplash(HWND frame) {
    ViewSettings settings;
    GetViewSettings(settings);
    if (settings.switches & ViewSettings::kNoExitSplash) return nullptr;
    HWND splash = CreateWindowExA(WS_EX_TOPMOST, kSplashClass, "", WS_POPUP | WS_BORDER, 0, 0, kExitSplashWidth,
                                  kExitSplashHeight, frame, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!splash) return nullptr;
    CentreOnScreen(splash);
    ShowWindow(splash, SW_SHOW);
    UpdateWindow(splash);
    SetTimer(splash, kExitSplashTimer, kExitSplashPeriodMs, nullptr);
    return splash;
}

void ResetExitSplashTicks() { ticks = 0; }

LRESULT CALLBACK ExitSplashWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: PaintSplash(window); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_TIMER:
            if (wParam == kExitSplashTimer) OnTick(window);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: EndSplash(window); return 0;
        case WM_DESTROY: OnDestroy(window); return 0;
        default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace lect32
