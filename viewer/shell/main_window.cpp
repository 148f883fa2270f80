#include "shell/main_window.h"

#include "shell/caption_bar.h"
#include "shell/recent_documents.h"
#include "shell/shell_parts.h"
#include "store/strings/language_file.h"
#include "store/strings/language_string_tables.h"
#include "winplat/controls.h"
#include "winplat/module.h"
#include "winplat/owners.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: main window");

// Named for the reader in force (ShellParts::mainWindow).
HWND& mainWindow() { return ShellPartsInForce().mainWindow; }

// Gives the self-drawn bar the built-in menu; the bar destroys the one it replaces.
void PutBuiltInMenu(HWND main) {
    CaptionBarState* bar = CaptionBarOf(main);
    if (!bar) return refuse.log("the main window has no bar to put the menu on");
    if (!LoadMenuBarMenu(*bar, GetModuleHandleA("lect32.exe"), MAKEINTRESOURCEA(kMainMenuId))) {
        refuse.log("the program's resources hold no menu 1; the bar keeps its menu");
    }
}

HMENU BarMenuOf(HWND main) {
    const CaptionBarState* bar = CaptionBarOf(main);
    return bar ? MainMenuBarMenu(*bar) : nullptr;
}

}  // namespace

void SetMainWindow(HWND window) {
    mainWindow() = window;
    SetMainMenuRestorer(window ? MainMenuRestorer{[](HWND) { ReloadMainMenu(); }} : nullptr);
    SetMainMenuBarKeeper(window ? BarMenuOf : nullptr);
}

HWND GetMainWindow() { return mainWindow(); }

void RelayoutMainWindow() {
    if (!mainWindow()) return;
    RECT client{};
    GetClientRect(mainWindow(), &client);
    SendMessageA(mainWindow(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    InvalidateRect(mainWindow(), nullptr, TRUE);
    UpdateWindow(mainWindow());
}

void ReloadMainMenu() {
    if (!mainWindow()) return;
    PutBuiltInMenu(mainWindow());
    BuildRecentDocumentsMenu();
    RelayoutMainWindow();
}

}  // namespace lect32
