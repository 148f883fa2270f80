// A frame and a main window on the headless desktop, wired as the reader wires them for the
// chrome: the main window (a popup owned by the frame) paints the caption and menu bar and hands
// its mouse, keys, drop-down notifications and tool-tip traffic to the shell; the frame records
// the system commands it gets. Both record what the tests look at.
#ifndef TESTS_VIEWER_SHELL_CHROME_WINDOWS_H
#define TESTS_VIEWER_SHELL_CHROME_WINDOWS_H

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "viewer/chrome_in_force.h"
#include "shell/caption_bar.h"
#include "shell/main_chrome.h"
#include "shell/menu_popup.h"
#include "shell/shell_parts.h"
#include "shell/tool_tip.h"
#include "shell/view_settings.h"
#include "winplat/controls.h"
#include "winplat/module.h"
#include "winplat_harness/harness.h"
#include "shell_parts_in_force.h"

namespace chrome_test {

inline constexpr char kFrameClass[] = "ChromeTestFrame";
inline constexpr char kMainClass[] = "ChromeTestMain";

struct InitMenu {
    HMENU menu;
    int item;
    bool popupVisible;  // whether a drop-down was already on screen when the owner heard of it
};

struct Record {
    std::vector<UINT> systemCommands;    // at the frame
    std::vector<WORD> notifications;     // 999 codes at the main window
    std::vector<WORD> commands;          // other WM_COMMAND ids at the main window
    std::vector<InitMenu> initMenus;
    std::vector<int> order;              // 999 codes and command ids in the order they came
    UINT greyOnInit = 0;                 // a command the owner greys when its drop-down opens
    std::function<void(HWND main, HMENU menu)> onInit;  // more the owner does then
};

inline Record& Recorded() {
    static Record record;
    return record;
}

inline bool PopupOnScreen() {
    const HWND popup = FindWindowA(lect32::kMenuPopupClassName, nullptr);
    return popup && IsWindowVisible(popup);
}

inline LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND) {
        Recorded().systemCommands.push_back(static_cast<UINT>(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

inline LRESULT CALLBACK MainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Record& record = Recorded();
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            const HDC dc = BeginPaint(window, &paint);
            lect32::PaintCaptionMenuBar(window, dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        case WM_NCACTIVATE:
            if (!wParam) lect32::CloseMenuBarMenu(lect32::ShellPartsInForce().captionBar);
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            if (lect32::CaptionMenuBarMouse(window, message, wParam, lParam)) return 0;
            break;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            if (lect32::CaptionMenuBarKey(window, message, wParam, lParam)) return 0;
            break;
        case WM_COMMAND:
            if (LOWORD(wParam) == lect32::kMenuPopupNotification) {
                record.notifications.push_back(HIWORD(wParam));
                record.order.push_back(-static_cast<int>(HIWORD(wParam)));
                lect32::CaptionMenuBarCommand999(window, HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            } else {
                record.commands.push_back(LOWORD(wParam));
                record.order.push_back(LOWORD(wParam));
            }
            return 0;
        case WM_INITMENUPOPUP: {
            const auto menu = reinterpret_cast<HMENU>(wParam);
            record.initMenus.push_back({menu, LOWORD(lParam), PopupOnScreen()});
            if (record.greyOnInit) EnableMenuItem(menu, record.greyOnInit, MF_BYCOMMAND | MF_GRAYED);
            if (record.onInit) record.onInit(window, menu);
            return 0;
        }
        case WM_TIMER:
            if (wParam == lect32::kToolTipTimer) {
                lect32::ToolTipTimer(window);
                return 0;
            }
            break;
        case lect32::kTipSuspendMessage:
        case lect32::kTipStartMessage: return lect32::ToolTipMessage(window, message, wParam, lParam);
        default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A harness with the frame and the main window at (left, top), width x height; the view
// settings are the defaults unless a test stores others before Create.
class ChromeWindows {
public:
    ChromeWindows() : harness_({.width = 1024, .height = 768, .goldenFolder = SHELL_GOLDEN_DIR, .diffFolder = "", .startMs = 1000}) {
        Recorded() = Record{};
        lect32_tests::ResetChrome();
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
        const HINSTANCE instance = GetModuleHandleA(nullptr);
        Register(kFrameClass, FrameProcedure);
        Register(kMainClass, MainProcedure);
        const WNDCLASSA popupClass = lect32::MenuPopupClass(instance);
        RegisterClassA(&popupClass);
        const WNDCLASSA tipClass = lect32::ToolTipClass(instance);
        RegisterClassA(&tipClass);
    }

    ~ChromeWindows() {
        lect32::ReleaseToolTip(lect32::ShellPartsInForce().toolTip);
        lect32::ReleaseCaptionMenuBar(lect32::ShellPartsInForce().captionBar);
        if (IsWindow(frame_)) DestroyWindow(frame_);
        lect32_tests::ResetChrome();
        lect32::ShellPartsInForce().viewSettings = lect32::ViewSettings();
    }

    ChromeWindows(const ChromeWindows&) = delete;
    ChromeWindows& operator=(const ChromeWindows&) = delete;

    // The frame (not shown: the main window covers it) and the main window over it, active.
    void Create(int left, int top, int width, int height, HMENU menu) {
        frame_ = CreateWindowExA(0, kFrameClass, "Lectern", WS_OVERLAPPEDWINDOW, left, top, width, height, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(frame_, nullptr);
        lect32_tests::Chrome().frame = frame_;
        ShowWindow(frame_, SW_SHOW);
        main_ = CreateWindowExA(0, kMainClass, "Tarvo Lectern", WS_POPUP, left, top, width, height, frame_, nullptr, nullptr,
                                nullptr);
        ASSERT_NE(main_, nullptr);
        lect32_tests::Chrome().main = main_;
        lect32::BindMainShell(main_, lect32::ShellPartsInForce());
        lect32::SetUpCaptionMenuBar(main_, 1);
        lect32::SetMainMenuBarMenu(lect32::ShellPartsInForce().captionBar, menu);
        ShowWindow(main_, SW_SHOW);
        UpdateWindow(main_);
        harness_.pump();
    }

    winplat::test::Harness& harness() { return harness_; }
    HWND frame() const { return frame_; }
    HWND main() const { return main_; }

    // A client point of the main window on the screen.
    POINT ScreenOf(POINT client) const {
        ClientToScreen(main_, &client);
        return client;
    }
    POINT CentreOf(const RECT& rect) const { return ScreenOf({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}); }

    void ClickAt(POINT screen) { harness_.click(screen.x, screen.y); }

private:
    static void Register(const char* name, WNDPROC procedure) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = name;
        RegisterClassA(&windowClass);
    }

    winplat::test::Harness harness_;
    HWND frame_ = nullptr;
    HWND main_ = nullptr;
};

// The reader's menu 1 in short: "&Soubor", "&Nástroje" and "&Informace".
inline HMENU ReaderLikeMenu() {
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 1002, "&Otev\xF8\xEDt...\tCtrl+O");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, 1013, "&Tisk...\tCtrl+P");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, 1005, "&Konec");
    const HMENU tools = CreatePopupMenu();
    AppendMenuA(tools, MF_STRING, 1003, "&P\xF8" "edchoz\xED str\xE1nka\tEsc");
    AppendMenuA(tools, MF_STRING, 1017, "\xDAvodn\xED str\xE1nka dok&umentu\tF2");
    AppendMenuA(tools, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(tools, MF_STRING, 1019, "&Historie...\tF7");
    const HMENU info = CreatePopupMenu();
    AppendMenuA(info, MF_STRING, 1001, "O &programu...");
    AppendMenuA(info, MF_STRING, 1026, "O &dokumentu...");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Soubor");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), "&N\xE1stroje");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(info), "&Informace");
    return bar;
}

}  // namespace chrome_test

#endif
