#include "shell/black_background.h"

#include "shell/frame_lines.h"
#include "shell/main_chrome.h"
#include "shell/view_settings.h"
#include "shell/window_classes.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: black background");

COLORREF BackgroundColour() {
    ViewSettings settings;
    GetViewSettings(settings);
    // The setting has no system colour of its own: the default is black.
    if (settings.backgroundColour == ViewSettings::kSystemColour) return RGB(0, 0, 0);
    return static_cast<COLORREF>(settings.backgroundColour & 0x00FFFFFF);
}

void Paint(HWND window) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    FillWithColour(dc, client, BackgroundColour());
    EndPaint(window, &paint);
}

LRESULT CALLBACK BlackBackgroundProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: Paint(window); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && Chrome().frame) {
                SetActiveWindow(Chrome().frame);
                return 0;
            }
            break;
        case WM_DESTROY:
            ForgetChromeWindow(&MainChrome::blackBackground, window);
            return 0;
        default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Below the main window (above the frame, which owns both), at the screen's size.
void Place(HWND window, UINT flags) {
    const HWND below = Chrome().main ? Chrome().main : HWND_TOP;
    SetWindowPos(window, below, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), SWP_NOACTIVATE | flags);
}

}  // namespace

WNDCLASSA BlackBackgroundClass(HINSTANCE instance) {
    return ReaderWindowClass(instance, kBlackBackgroundClassName, BlackBackgroundProcedure, 0, 0, NullBrush());
}

void CreateBlackBackground() {
    MainChrome& chrome = Chrome();
    if (!chrome.blackBackground) {
        chrome.blackBackground = CreateWindowExA(0, kBlackBackgroundClassName, "", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                                 GetSystemMetrics(SM_CYSCREEN), chrome.frame, nullptr, InstanceOf(chrome.frame), nullptr);
        if (!chrome.blackBackground) return refuse.log("the background window cannot be made");
    }
    Place(chrome.blackBackground, SWP_SHOWWINDOW);
}

void DestroyBlackBackground() {
    if (Chrome().blackBackground) DestroyWindow(Chrome().blackBackground);
    Chrome().blackBackground = nullptr;
}

void MoveBlackBackground() {
    if (Chrome().blackBackground) Place(Chrome().blackBackground, SWP_NOZORDER);
}

}  // namespace lect32
