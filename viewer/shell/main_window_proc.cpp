#include "shell/main_window_proc.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "shell/caption_bar.h"
#include "shell/chrome_drawing.h"
#include "shell/chrome_window.h"
#include "shell/main_children.h"
#include "shell/main_chrome.h"
#include "shell/main_layout.h"
#include "shell/main_window.h"
#include "shell/reader_services.h"
#include "shell/shell_parts.h"
#include "shell/tool_tip.h"
#include "shell/view_settings.h"
#include "shell/window_classes.h"
#include "winplat/controls.h"
#include "winplat/draw.h"
#include "winplat/module.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: main window");

// The frame follows the main window's moves, unless the frame is maximised (the main window then
// follows the frame) or the frame is the one moving.
void MoveFrameToMain(MainChrome& chrome, HWND main) {
    if (chrome.moveGuard || !chrome.frame || IsZoomed(chrome.frame)) return;
    chrome.moveGuard = true;
    RECT r{};
    GetWindowRect(main, &r);
    SetWindowPos(chrome.frame, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    chrome.moveGuard = false;
}

void OnSize(MainChrome& chrome, HWND main) {
    MoveFrameToMain(chrome, main);
    LayoutMainWindowIn(chrome, main, CaptionClientArea(main));
}

LRESULT OnSetText(const MainChrome& chrome, HWND main, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefWindowProcA(main, WM_SETTEXT, wParam, lParam);
    if (ChromeSettings(chrome).windowFlags & ViewSettings::kCaptionShown) RepaintCaption(main);
    if (HWND frame = chrome.frame) SetWindowTextA(frame, reinterpret_cast<const char*>(lParam));
    return result;
}

LRESULT OnActivateApp(CaptionBarState& bar, HWND main, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!wParam) CloseMenuBarMenu(bar);
    RepaintCaption(main, wParam ? 1 : 2);
    return DefWindowProcA(main, message, wParam, lParam);
}

LRESULT OnCopyData(const ReaderServices& services, LPARAM lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || !data->lpData || data->cbData == 0)
        return services.documentOpen && services.documentOpen() ? 1 : 0;
    if (!services.searchRequest) return 0;
    return services.searchRequest(CopyDataQuery(*data), static_cast<DWORD>(data->dwData));
}

LRESULT OnHitTest(const MainChrome& chrome, CaptionBarState& bar, HWND main, LPARAM lParam) {
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(main, &point);
    RECT client{};
    GetClientRect(main, &client);
    const ViewSettings settings = ChromeSettings(chrome);
    MainHitGeometry geometry;
    geometry.width = client.right;
    geometry.height = client.bottom;
    geometry.border = CaptionFrameWidth(settings);
    const int caption = (settings.windowFlags & ViewSettings::kCaptionShown) ? CaptionHeight(settings, main) : 15;
    geometry.caption = std::max(caption, geometry.border);
    geometry.inCaption = InCaption(bar, point);
    int kind = 0;
    geometry.onCaptionButton = CaptionButtonAt(bar, point, &kind);
    geometry.fixed = (settings.windowFlags & ViewSettings::kFixedWindow) || (chrome.frame && IsZoomed(chrome.frame));
    return MainHitTest(point, geometry);
}

// The sizing side of a border or corner hit, 0 for any other.
WPARAM SizingSideOf(WPARAM hit) {
    switch (hit) {
        case HTLEFT: return WMSZ_LEFT;
        case HTRIGHT: return WMSZ_RIGHT;
        case HTTOP: return WMSZ_TOP;
        case HTTOPLEFT: return WMSZ_TOPLEFT;
        case HTTOPRIGHT: return WMSZ_TOPRIGHT;
        case HTBOTTOM: return WMSZ_BOTTOM;
        case HTBOTTOMLEFT: return WMSZ_BOTTOMLEFT;
        case HTBOTTOMRIGHT: return WMSZ_BOTTOMRIGHT;
        default: return 0;
    }
}

LRESULT OnNcButton(const MainChrome& chrome, HWND main, UINT message, WPARAM wParam, LPARAM lParam) {
    // The main window draws its own borders and has no sizing frame of the system's: a press on
    // a border sizes the frame, which carries the window's size limits, and the main window
    // follows it. The hit test gives no border zones to a fixed or maximised window.
    if (const WPARAM side = SizingSideOf(wParam); side && message == WM_NCLBUTTONDOWN) {
        if (HWND frame = chrome.frame) SendMessageA(frame, WM_SYSCOMMAND, SC_SIZE + side, lParam);
        return 0;
    }
    if (wParam != HTCAPTION) return DefWindowProcA(main, message, wParam, lParam);
    HWND frame = chrome.frame;
    const ViewSettings settings = ChromeSettings(chrome);
    if (message == WM_NCLBUTTONDBLCLK) {
        if (!frame || (settings.windowFlags & ViewSettings::kFixedWindow) || IsIconic(frame)) return 0;
        PostMessageA(frame, WM_SYSCOMMAND, IsZoomed(frame) ? SC_RESTORE : SC_MAXIMIZE, 0);
        return 0;
    }
    if (frame && (!(settings.windowFlags & ViewSettings::kCaptionShown) || IsZoomed(frame))) {
        SetActiveWindow(frame);
        return 0;
    }
    return DefWindowProcA(main, message, wParam, lParam);
}

void ShowFrameSystemMenu(const MainChrome& chrome, LPARAM lParam) {
    HWND frame = chrome.frame;
    if (!frame) return;
    HMENU system = GetSystemMenu(frame, FALSE);
    if (!system) return;
    TrackPopupMenu(system, TPM_LEFTALIGN | TPM_RIGHTBUTTON, static_cast<short>(LOWORD(lParam)),
                   static_cast<short>(HIWORD(lParam)), 0, frame, nullptr);
}

// Keys the menu bar does not take go to the current pane; system keys also reach the page window.
LRESULT MainKey(const MainChrome& chrome, const ReaderServices& services, HWND main, UINT message, WPARAM wParam,
                LPARAM lParam) {
    if (CaptionMenuBarKey(main, message, wParam, lParam)) return 0;
    const bool system = message == WM_SYSKEYDOWN || message == WM_SYSKEYUP || message == WM_SYSCHAR;
    if (message == WM_KEYDOWN) {
        if (HWND pane = services.currentPane ? services.currentPane() : nullptr) SendMessageA(pane, message, wParam, lParam);
        if (HWND user = chrome.userToolBar) SendMessageA(user, message, wParam, lParam);
        return 0;
    }
    if (system && chrome.pageWindow) SendMessageA(chrome.pageWindow, message, wParam, lParam);
    return DefWindowProcA(main, message, wParam, lParam);
}

LRESULT MainWheel(const MainChrome& chrome, const ReaderServices& services, WPARAM wParam, LPARAM lParam) {
    if (HWND pane = services.currentPane ? services.currentPane() : nullptr) SendMessageA(pane, WM_MOUSEWHEEL, wParam, lParam);
    if (HWND user = chrome.userToolBar) SendMessageA(user, WM_MOUSEWHEEL, wParam, lParam);
    return 0;
}

bool IsSystemCommandForFrame(WORD command) {
    switch (command & 0xFFF0) {
        case SC_SIZE:
        case SC_MOVE:
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
        case SC_CLOSE:
        case SC_RESTORE:
        case SC_TASKLIST: return true;
        default: return false;
    }
}

// The main window answers through the chrome's base: its bands (the frame band, the caption and
// the menu bar) take the paint and the left button, its children are laid out at each new size,
// and what the base has no hook for (the frame's non-client traffic, keys, commands, the
// document updates) is answered in OnMessage. Everything it reaches of the chrome is its own
// set, the one it was made for.
class MainWindow : public ChromeWindow {
public:
    static constexpr const char* kClassName = kMainClass;

    // Made by CreateMainWindows, which hands a MainWindowCreation as the creation data.
    MainWindow(HWND window, const CREATESTRUCTA& create)
        : MainWindow(window, static_cast<const MainWindowCreation*>(create.lpCreateParams)) {}

    MainChrome* OwnChrome() const { return chrome_; }

protected:
    bool MakeParts() override {
        if (!shell_) return refuse(false, "a main window is made only for a reader's shell parts");
        BindMainShell(window, *shell_);
        return CreateMainChildren(*shell_, window);
    }
    // The main window owns every dialog and message box of the reader: once it is gone nothing
    // may name it as their owner.
    void OnDestroy() override {
        if (chrome_) ForgetChromeWindow(*chrome_, &MainChrome::main, window);
        if (shell_ && shell_->mainWindow == window) SetMainWindow(*shell_, nullptr);
    }
    void OnRelayout(int, int) override {
        if (!chrome_) return;
        if (!chrome_->applyingSettings) {
            OnSize(*chrome_, window);
        } else {
            MoveFrameToMain(*chrome_, window);
        }
    }
    bool PaintsInBands() const override { return true; }
    void OnPaint(HDC screen, const RECT&) override { PaintCaptionMenuBar(window, screen); }
    // Only a caption button holds the mouse. A second press soon after the first is a press of
    // its own on a caption button, as on the system's caption; elsewhere it takes nothing.
    bool OnPress(POINT point, UINT, bool doubleClick) override {
        if (!shell_ || (doubleClick && !CaptionButtonAt(shell_->captionBar, point, nullptr))) return false;
        return CaptionMenuBarPress(window, point) && CaptionButtonHeld(shell_->captionBar);
    }
    void OnMove(POINT point, UINT) override { CaptionMenuBarMove(window, point); }
    void OnRelease(POINT point, UINT) override { CaptionMenuBarRelease(window, point); }
    void OnCaptureLost() override { CaptionButtonLost(window); }
    // The main window passes the focus on to the page window, which takes the keys.
    void OnFocus(bool gained) override {
        if (gained && chrome_ && chrome_->pageWindow) SetFocus(chrome_->pageWindow);
    }
    void OnTimer(UINT_PTR id) override {
        if (id == kToolTipTimer) ToolTipTimer(window);
    }
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    MainWindow(HWND window, const MainWindowCreation* creation)
        : ChromeWindow(window),
          shell_(creation ? creation->shell : nullptr),
          chrome_(shell_ ? &shell_->chrome : nullptr),
          services_(shell_ ? &shell_->services : nullptr) {}

    // Null only for a window made without the shell's parts, which MakeParts refuses.
    ShellParts* const shell_;
    MainChrome* const chrome_;
    const ReaderServices* const services_;
};

std::optional<LRESULT> MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!shell_) return std::nullopt;
    MainChrome& chrome = *chrome_;
    if (message >= kFirstDocumentUpdate && message <= kLastDocumentUpdate)
        return services_->documentUpdate ? services_->documentUpdate(message, wParam, lParam) : 0;
    switch (message) {
        case WM_MOVE: MoveFrameToMain(chrome, window); return 0;
        case WM_SETTEXT: return OnSetText(chrome, window, wParam, lParam);
        case WM_CLOSE:
            if (chrome.frame) PostMessageA(chrome.frame, WM_CLOSE, 0, 0);
            return 0;
        case WM_ACTIVATEAPP:
        case WM_NCACTIVATE: return OnActivateApp(shell_->captionBar, window, message, wParam, lParam);
        case WM_COPYDATA: return OnCopyData(*services_, lParam);
        case WM_NCHITTEST: return OnHitTest(chrome, shell_->captionBar, window, lParam);
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK: return OnNcButton(chrome, window, message, wParam, lParam);
        case WM_NCRBUTTONDOWN:
            if (wParam == HTCAPTION) ShowFrameSystemMenu(chrome, lParam);
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR: return MainKey(chrome, *services_, window, message, wParam, lParam);
        case WM_COMMAND: OnMainWindowCommand(chrome, *services_, window, wParam, lParam); return 0;
        case WM_SYSCOMMAND:
            if (chrome.frame) PostMessageA(chrome.frame, WM_SYSCOMMAND, wParam, lParam);
            return 0;
        case WM_INITMENUPOPUP:
            if (services_->enableMenuItems) services_->enableMenuItems(reinterpret_cast<HMENU>(wParam));
            return 0;
        case kTipSuspendMessage:
        case kTipStartMessage: return ToolTipMessage(window, message, wParam, lParam);
        case kMainQuery6A08: return 0;
        case WM_MOUSEWHEEL: return MainWheel(chrome, *services_, wParam, lParam);
        default: return std::nullopt;
    }
}

}  // namespace

std::string CopyDataQuery(const COPYDATASTRUCT& data) {
    if (!data.lpData) return {};
    const auto* bytes = static_cast<const char*>(data.lpData);
    const size_t available = data.cbData;
    const size_t length = strnlen(bytes, available);
    return std::string(bytes, std::min(length, kMaxCopyDataQuery));
}

LRESULT MainHitTest(POINT p, const MainHitGeometry& g) {
    if (g.inCaption) return g.onCaptionButton ? HTCLIENT : HTCAPTION;
    if (g.fixed) return HTCLIENT;
    const bool left = p.x < g.border;
    const bool right = p.x >= g.width - g.border;
    const bool top = p.y < g.border;
    const bool bottom = p.y >= g.height - g.border;
    if (left || right) {
        if (p.y < g.caption) return left ? HTTOPLEFT : HTTOPRIGHT;
        if (p.y >= g.height - g.caption) return left ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
        return left ? HTLEFT : HTRIGHT;
    }
    if (top || bottom) {
        if (p.x < g.caption) return top ? HTTOPLEFT : HTBOTTOMLEFT;
        if (p.x >= g.width - g.caption) return top ? HTTOPRIGHT : HTBOTTOMRIGHT;
        return top ? HTTOP : HTBOTTOM;
    }
    return HTCLIENT;
}

MainChrome* MainWindowChrome(HWND main) {
    const std::shared_ptr<MainWindow> state = StateOf<MainWindow>(main);
    return state ? state->OwnChrome() : nullptr;
}

void OnMainWindowCommand(const MainChrome& chrome, const ReaderServices& services, HWND window, WPARAM wParam,
                         LPARAM lParam) {
    const WORD command = LOWORD(wParam);
    if (command == kMenuBarCommand) {
        CaptionMenuBarCommand999(window, HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return;
    }
    if (IsSystemCommandForFrame(command)) {
        POINT cursor{};
        GetCursorPos(&cursor);
        if (HWND frame = chrome.frame) PostMessageA(frame, WM_SYSCOMMAND, command, MAKELPARAM(cursor.x, cursor.y));
        return;
    }
    if (services.onCommand) services.onCommand(command);
}

WNDCLASSA MainWindowClass(HINSTANCE instance) {
    WNDCLASSA wc = ChromeWindowClass<MainWindow>(instance, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, 0);
    wc.hbrBackground = NullBrush();
    return wc;
}

}  // namespace lect32
