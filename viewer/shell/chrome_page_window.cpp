/*
 * Turns the chrome's page window handle into its PageWindow object; a null handle gives null
 * without a lookup.
 */
#include "shell/chrome_page_window.h"

#include "page/window/page_window.h"
#include "shell/main_chrome.h"

namespace lect32 {

PageWindow* ChromePageWindow(const MainChrome& chrome) {
    const HWND window = chrome.pageWindow;
    return window ? PageWindowOf(window) : nullptr;
}


}  // namespace lect32
