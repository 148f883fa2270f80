#include "shell/main_windows.h"

#include "shell/apply_view_settings.h"
#include "shell/frame_window.h"
#include "shell/main_chrome.h"
#include "shell/main_window_proc.h"
#include "shell/recent_documents.h"
#include "shell/shell_parts.h"
#include "shell/view_settings.h"
#include "shell/window_classes.h"
#include "winplat/module.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: main windows");
constexpr DWORD kFrameExStyle = WS_EX_TRANSPARENT;

HWND CreateFrame(HINSTANCE instance, const char* title, ShellParts& shell) {
    const ViewSettings& settings = shell.viewSettings;
    DWORD style = WS_OVERLAPPEDWINDOW;
    if (settings.windowFlags & ViewSettings::kStartMaximised) style |= WS_MAXIMIZE;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - settings.width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - settings.height) / 2;
    // The frame is made for this set and this reader's services, which it ends with.
    FrameCreation creation{&shell.chrome, &shell.services, &shell};
    HWND frame = CreateWindowExA(kFrameExStyle, kFrameClass, title, style, x, y, settings.width, settings.height,
                                 nullptr, nullptr, instance, &creation);
    // The maximised style served only the creation: from now on the view settings decide.
    if (frame) SetWindowLongA(frame, GWL_STYLE, WS_OVERLAPPEDWINDOW);
    return frame;
}

}  // namespace

bool CreateMainWindows(HINSTANCE instance, int show, ShellParts& shell) {
    char title[256] = {};
    LoadStringA(instance, 1, title, sizeof title);
    MainChrome& chrome = shell.chrome;
    chrome.frame = CreateFrame(instance, title, shell);
    if (!chrome.frame) return refuse(false, "the frame cannot be made");
    // The main window is made for these parts: its children go into their chrome set, and it
    // answers through their services.
    MainWindowCreation creation{&shell};
    HWND main = CreateWindowExA(0, kMainClass, title, WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, chrome.frame, nullptr,
                                instance, &creation);
    if (!main) return refuse(false, "the main window cannot be made");
    chrome.main = main;
    BuildRecentDocumentsMenu(shell.mainWindow);
    ApplyViewSettings(shell, 0xFFFF, false);
    // The settings may have maximised the frame already; showing it must not restore it.
    ShowWindow(chrome.frame, IsZoomed(chrome.frame) ? SW_SHOW : show);
    UpdateWindow(chrome.frame);
    return true;
}

}  // namespace lect32
