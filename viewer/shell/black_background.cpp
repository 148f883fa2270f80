#include "shell/black_background.h"

#include <optional>

#include "shell/chrome_drawing.h"
#include "shell/chrome_window.h"
#include "shell/frame_lines.h"
#include "shell/main_chrome.h"
#include "shell/view_settings.h"
#include "shell/window_classes.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: black background");

COLORREF BackgroundColour(const ViewSettings& settings) {
    // The setting has no system colour of its own: the default is black.
    if (settings.backgroundColour == ViewSettings::kSystemColour) return RGB(0, 0, 0);
    return static_cast<COLORREF>(settings.backgroundColour & 0x00FFFFFF);
}

// The background on the chrome's base: the settings' colour over all of it, and never the active
// window (the frame of its chrome set, its creation parameter, takes the activation instead).
class BlackBackground : public ChromeWindow {
public:
    static constexpr const char* kClassName = kBlackBackgroundClassName;
    BlackBackground(HWND window, const CREATESTRUCTA& create)
        : ChromeWindow(window), chrome_(static_cast<MainChrome*>(create.lpCreateParams)) {}

protected:
    void OnDestroy() override {
        if (chrome_) ForgetChromeWindow(*chrome_, &MainChrome::blackBackground, window);
    }
    void OnPaint(HDC surface, const RECT& client) override {
        FillWithColour(surface, client, BackgroundColour(chrome_ ? ChromeSettings(*chrome_) : ViewSettings()));
    }
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/) override {
        if (message != WM_ACTIVATE || LOWORD(wParam) == WA_INACTIVE || !chrome_ || !chrome_->frame) return std::nullopt;
        SetActiveWindow(chrome_->frame);
        return 0;
    }

private:
    MainChrome* const chrome_;
};

// Below the main window (above the frame, which owns both), at the screen's size.
void Place(const MainChrome& chrome, HWND window, UINT flags) {
    const HWND below = chrome.main ? chrome.main : HWND_TOP;
    SetWindowPos(window, below, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), SWP_NOACTIVATE | flags);
}

}  // namespace

WNDCLASSA BlackBackgroundClass(HINSTANCE instance) {
    WNDCLASSA backgroundClass = ChromeWindowClass<BlackBackground>(instance, 0);
    backgroundClass.hbrBackground = NullBrush();
    return backgroundClass;
}

void CreateBlackBackground(MainChrome& chrome) {
    if (!chrome.blackBackground) {
        chrome.blackBackground = CreateWindowExA(0, kBlackBackgroundClassName, "", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                                 GetSystemMetrics(SM_CYSCREEN), chrome.frame, nullptr, InstanceOf(chrome.frame), &chrome);
        if (!chrome.blackBackground) return refuse.log("the background window cannot be made");
    }
    Place(chrome, chrome.blackBackground, SWP_SHOWWINDOW);
}

void DestroyBlackBackground(MainChrome& chrome) {
    if (chrome.blackBackground) DestroyWindow(chrome.blackBackground);
    chrome.blackBackground = nullptr;
}

void MoveBlackBackground(const MainChrome& chrome) {
    if (chrome.blackBackground) Place(chrome, chrome.blackBackground, SWP_NOZORDER);
}

}  // namespace lect32
