#include "shell/chrome_page_window.h"

#include <array>
#include <string_view>

#include "page/page_window.h"
#include "shell/main_chrome.h"

namespace lect32 {

PageWindow* ChromePageWindow() {
    const HWND window = Chrome().pageWindow;
    std::array<char, 16> className{};
    if (!window || !GetClassNameA(window, className.data(), static_cast<int>(className.size()))) return nullptr;
    if (std::string_view(className.data()) != "LCNPAGE") return nullptr;
    return reinterpret_cast<PageWindow*>(GetWindowLongPtrA(window, PageWindow::kWindowWord));
}

}  // namespace lect32
