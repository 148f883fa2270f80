#include "shell/main_window.h"

#include "shell/caption_bar.h"
#include "shell/recent_documents.h"
#include "shell/shell_parts.h"
#include "store/system/store_parts.h"
#include "winplat/controls.h"
#include "winplat/module.h"
#include "winplat/owners.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: main window");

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

void SetMainWindow(ShellParts& shell, HWND window) {
    shell.mainWindow = window;
    StoreParts* store = shell.store;
    if (!store) return;
    // The hooks name this reader's shell; they are cleared with its main window, before the shell ends.
    store->mainMenuRestorer = window ? MainMenuRestorer{[&shell](HWND) { ReloadMainMenu(shell); }} : nullptr;
    store->mainMenuBarKeeper = window ? BarMenuOf : nullptr;
}

void RelayoutMainWindow(HWND main) {
    if (!main) return;
    RECT client{};
    GetClientRect(main, &client);
    SendMessageA(main, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    InvalidateRect(main, nullptr, TRUE);
    UpdateWindow(main);
}

void ReloadMainMenu(const ShellParts& shell) {
    const HWND main = shell.mainWindow;
    if (!main) return;
    PutBuiltInMenu(main);
    BuildRecentDocumentsMenu(main);
    RelayoutMainWindow(main);
}

}  // namespace lect32
