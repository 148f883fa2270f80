#include "shell/main_chrome.h"

#include "shell/shell_parts.h"

namespace lect32 {

MainChrome& Chrome() { return ShellPartsInForce().chrome; }

void ForgetChromeWindow(MainChrome& chrome, HWND MainChrome::*entry, HWND window) {
    HWND& held = chrome.*entry;
    if (held == window) held = nullptr;
}

void ForgetChromeWindow(HWND MainChrome::*entry, HWND window) { ForgetChromeWindow(Chrome(), entry, window); }

void ResetChrome() { Chrome() = MainChrome{}; }

}  // namespace lect32
