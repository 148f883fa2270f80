#include "shell/exit_splash.h"

#include <optional>

#include "shell/chrome_drawing.h"
#include "shell/chrome_window.h"
#include "shell/main_chrome.h"
#include "shell/view_settings.h"
#include "shell/window_classes.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/module.h"
#include "winplat/owners.h"

namespace lect32 {
namespace {

// The bitmap stretched over the client area; white when it cannot be loaded.
void PaintSplash(HDC dc, const RECT& client) {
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
}

// The splash's end closes the reader: the main window passes WM_CLOSE on to the frame, which
// finds the splash still named and so closes at once.
void EndSplash(HWND window) { DestroyWindow(window); }

void CloseAfterSplash(const MainChrome& chrome, HWND window) {
    KillTimer(window, kExitSplashTimer);
    if (HWND main = chrome.main) PostMessageA(main, WM_CLOSE, 0, 0);
    else if (HWND frame = chrome.frame) PostMessageA(frame, WM_CLOSE, 0, 0);
}

void OnTick(int& ticks, HWND window) {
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

// The splash on the chrome's base: its picture, its ticks, and any key or button ending it. It
// closes the reader of the chrome set it was made for (its creation parameter), and counts its
// ticks in that set; a splash made without a set counts its own.
class ExitSplash : public ChromeWindow {
public:
    static constexpr const char* kClassName = kSplashClass;
    ExitSplash(HWND window, const CREATESTRUCTA& create)
        : ChromeWindow(window), chrome_(static_cast<MainChrome*>(create.lpCreateParams)) {}

protected:
    void OnPaint(HDC surface, const RECT& client) override { PaintSplash(surface, client); }
    void OnTimer(UINT_PTR id) override {
        if (id == kExitSplashTimer) OnTick(chrome_ ? chrome_->exitSplashTicks : ownTicks_, window);
    }
    bool OnKey(UINT /*key*/) override {
        EndSplash(window);
        return true;
    }
    bool OnPress(POINT /*point*/, UINT /*keys*/, bool /*doubleClick*/) override {
        EndSplash(window);
        return false;
    }
    void OnRightPress(POINT /*point*/, UINT /*keys*/) override { EndSplash(window); }
    void OnDestroy() override {
        if (chrome_) CloseAfterSplash(*chrome_, window);
    }
    std::optional<LRESULT> OnMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) override {
        if (message != WM_SYSKEYDOWN && message != WM_MBUTTONDOWN) return std::nullopt;
        EndSplash(window);
        return 0;
    }

private:
    MainChrome* const chrome_;
    int ownTicks_ = 0;
};

}  // namespace

HWND ShowExitSplash(MainChrome& chrome, HWND frame) {
    if (ChromeSettings(chrome).switches & ViewSettings::kNoExitSplash) return nullptr;
    HWND splash = CreateWindowExA(WS_EX_TOPMOST, kSplashClass, "", WS_POPUP | WS_BORDER, 0, 0, kExitSplashWidth,
                                  kExitSplashHeight, frame, nullptr, GetModuleHandleA(nullptr), &chrome);
    if (!splash) return nullptr;
    CentreOnScreen(splash);
    ShowWindow(splash, SW_SHOW);
    UpdateWindow(splash);
    SetTimer(splash, kExitSplashTimer, kExitSplashPeriodMs, nullptr);
    return splash;
}

void ResetExitSplashTicks(MainChrome& chrome) { chrome.exitSplashTicks = 0; }

WNDCLASSA ExitSplashClass(HINSTANCE instance) {
    WNDCLASSA splashClass = ChromeWindowClass<ExitSplash>(instance, 0);
    splashClass.hbrBackground = NullBrush();
    return splashClass;
}

}  // namespace lect32
