// The LCNPAGE window procedure: unpacks the messages for the window's PageWindow, made with the
// window from its creation parameters and kept as its window state.
#include <memory>
#include <optional>

#include "page/window/page_window.h"
#include "page/media/window_class.h"
#include "winplat/user.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

constexpr char kClassName[] = "LCNPAGE";
constexpr UINT kPageMessagesFirst = 9000;
constexpr UINT kPageMessagesLast = 9099;
// Sent by an MDI frame; a page window takes no part in MDI activation.
constexpr UINT kMdiActivate = 0x0222;

// A window made without parameters is refused.
std::shared_ptr<PageWindow> MakePageWindow(HWND, const CREATESTRUCTA& create) {
    const auto* params = static_cast<const PageWindowParams*>(create.lpCreateParams);
    return params ? std::make_shared<PageWindow>(*params) : nullptr;
}

// Children that cannot be made fail the window; the object, taken from it first, goes once this
// message returns, and the host never hears of it.
LRESULT OnCreate(HWND window, PageWindow& page) {
    if (!page.Create(window)) {
        winplat::user::detachWindowState<PageWindow>(window);
        return -1;
    }
    if (PageWindowHost* host = page.Host()) host->PageWindowCreated(page);
    return 0;
}

// The object is taken from the window before the host hears of its end, and is freed (its
// children destroyed) once nothing running holds it.
void OnDestroy(HWND window, PageWindow& page) {
    winplat::user::detachWindowState<PageWindow>(window);
    if (PageWindowHost* host = page.Host()) host->PageWindowDestroyed(page);
}

bool IsInput(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_MOUSEWHEEL;
}

std::optional<LRESULT> OnPageWindowMessage(HWND window, PageWindow& page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= kPageMessagesFirst && message <= kPageMessagesLast) return page.OnPageMessage(message, wParam, lParam);
    if (IsInput(message)) {
        // The user tool bar's page keeps its keys: they belong to the page being read.
        if (!page.UserToolBar() && page.ViewWindow()) SendMessageA(page.ViewWindow(), message, wParam, lParam);
        return 0;
    }
    switch (message) {
        case WM_CREATE: return OnCreate(window, page);
        case WM_DESTROY: OnDestroy(window, page); return 0;
        case WM_SIZE: page.OnSize(LOWORD(lParam), HIWORD(lParam)); return 0;
        case WM_TIMER: page.OnTimer(static_cast<UINT>(wParam)); return 0;
        case WM_COMMAND: page.OnCommand(LOWORD(wParam)); return 0;
        case WM_SETFOCUS: page.OnFocus(true); return 0;
        case WM_KILLFOCUS: page.OnFocus(false); return 0;
        case WM_ERASEBKGND:
        case kMdiActivate: return 0;
        default: return std::nullopt;
    }
}

}  // namespace

PageWindow* PageWindowOf(HWND window) { return winplat::user::windowState<PageWindow>(window).get(); }

bool RegisterPageWindowClass() {
    return RegisterStateWindowClass(kClassName, PageWndProc);
}

LRESULT CALLBACK PageWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return winplat::user::procedureWithMadeState<PageWindow>(window, message, wParam, lParam, MakePageWindow,
                                                             OnPageWindowMessage);
}

}  // namespace lect32
