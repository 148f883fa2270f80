#include "shell/main_chrome.h"

namespace lect32 {
namespace {
MainChrome chrome;
}  // namespace

MainChrome& Chrome() { return chrome; }

void ForgetChromeWindow(HWND MainChrome::*entry, HWND window) {
    HWND& held = chrome.*entry;
    if (held == window) held = nullptr;
}

void ResetChrome() { chrome = MainChrome{}; }

}  // namespace lect32
