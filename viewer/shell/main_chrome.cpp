#include "shell/main_chrome.h"

#include "shell/shell_parts.h"

namespace lect32 {

MainChrome& Chrome() { return ShellPartsInForce().chrome; }

void ForgetChromeWindow(HWND MainChrome::*entry, HWND window) {
    HWND& held = Chrome().*entry;
    if (held == window) held = nullptr;
}

void ResetChrome() { Chrome() = MainChrome{}; }

}  // namespace lect32
