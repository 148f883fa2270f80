#include "shell/user_tool_bar.h"

#include <utility>

#include "shell/chrome_drawing.h"
#include "shell/chrome_window.h"
#include "shell/main_chrome.h"
#include "shell/window_classes.h"
#include "shell/shell_parts.h"
#include "winplat/module.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: user tool bar");

// The page window the host holds covers the host's client area.
void StretchPage(HWND host) {
    RECT client{};
    GetClientRect(host, &client);
    if (const HWND page = GetWindow(host, GW_CHILD)) {
        MoveWindowIfChanged(page, 0, 0, client.right, client.bottom, true);
    }
}

// The host on the chrome's base: grey where no page covers it, the page stretched over it. Gone,
// it forgets its page's width in the reader whose main window it was made in (none for a main
// window of no reader).
class UserToolBarHost : public ChromeWindow {
public:
    static constexpr const char* kClassName = kUserToolBarClass;
    explicit UserToolBarHost(HWND host) : ChromeWindow(host), parts_(ShellPartsOfWindow(host)) {}

protected:
    void OnDestroy() override {
        if (parts_) parts_->userToolBarWidth = 0;
        ForgetChromeWindow(&MainChrome::userToolBar, window);
    }
    void OnRelayout(int /*width*/, int /*height*/) override { StretchPage(window); }
    void OnPaint(HDC surface, const RECT& client) override { FillWithColour(surface, client, RGB(0xC0, 0xC0, 0xC0)); }

private:
    ShellParts* const parts_;
};

}  // namespace

WNDCLASSA UserToolBarClass(HINSTANCE instance) {
    return ChromeWindowClass<UserToolBarHost>(instance);
}

HWND CreateUserToolBar(HWND main) {
    const HWND host = CreateWindowExA(0, kUserToolBarClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                                      0, 0, main, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!host) return refuse(HWND{}, "the user tool bar host cannot be created (class not registered?)");
    return host;
}

void LoadUserToolBarPage(HWND host, uint16_t page) {
    const ShellParts* shell = ShellPartsOfWindow(host);
    if (!shell) return refuse.log("the user tool bar belongs to no reader: no page is loaded");
    if (const UserToolBarLoader& loader = shell->userToolBarLoader) loader(host, page);
}

int UserToolBarWidth(HWND host) {
    const ShellParts* shell = ShellPartsOfWindow(host);
    return shell ? shell->userToolBarWidth : 0;
}

}  // namespace lect32
