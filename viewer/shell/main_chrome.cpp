#include "shell/main_chrome.h"

#include <memory>

#include "shell/shell_parts.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

// A main window's binding to its chrome set and, for a reader's main window, to the shell's
// parts that hold the set.
struct MainChromeBinding {
    MainChrome* chrome = nullptr;
    ShellParts* shell = nullptr;
};

// How far up a window's parents and owners the search for a bound main window goes: the
// deepest chrome window (a tip of a pane of the dock) is a few levels below it.
constexpr int kMaxChromeDepth = 8;

}  // namespace

void ForgetChromeWindow(MainChrome& chrome, HWND MainChrome::*entry, HWND window) {
    HWND& held = chrome.*entry;
    if (held == window) held = nullptr;
}

void ForgetChromeWindow(HWND MainChrome::*entry, HWND window) {
    if (MainChrome* chrome = ChromeOfWindow(window)) ForgetChromeWindow(*chrome, entry, window);
}

void BindMainChrome(HWND main, MainChrome& chrome) {
    winplat::user::attachWindowState(main, std::make_shared<MainChromeBinding>(MainChromeBinding{&chrome}));
}

void BindMainShell(HWND main, ShellParts& shell) {
    winplat::user::attachWindowState(main, std::make_shared<MainChromeBinding>(MainChromeBinding{&shell.chrome, &shell}));
}

namespace {

std::shared_ptr<MainChromeBinding> BindingOfWindow(HWND window) {
    for (int depth = 0; window && depth < kMaxChromeDepth; ++depth) {
        if (auto binding = winplat::user::windowState<MainChromeBinding>(window)) return binding;
        const HWND parent = GetParent(window);
        window = parent ? parent : GetWindow(window, GW_OWNER);
    }
    return nullptr;
}

}  // namespace

MainChrome* ChromeOfWindow(HWND window) {
    const auto binding = BindingOfWindow(window);
    return binding ? binding->chrome : nullptr;
}

ShellParts* ShellPartsOfWindow(HWND window) {
    const auto binding = BindingOfWindow(window);
    return binding ? binding->shell : nullptr;
}

HWND FrameOfWindow(HWND window) {
    const MainChrome* chrome = ChromeOfWindow(window);
    return chrome ? chrome->frame : nullptr;
}

}  // namespace lect32
