// The BANNER window: the page window's title strip. It paints the banner object lent to it; the
// object belongs to the page window and is never freed here.
#include "page/view/banner.h"
#include "page/media/window_class.h"
#include "winplat/gdi.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

constexpr char kClassName[] = "BANNER";

// Validates the window without drawing, so no further WM_PAINT is queued.
void ValidateOnly(HWND window) {
    PAINTSTRUCT ps{};
    BeginPaint(window, &ps);
    EndPaint(window, &ps);
}

}  // namespace

bool LendBannerToWindow(HWND window, Banner* banner) { return LendToWindow(window, banner); }

bool RegisterBannerWindowClass() {
    return RegisterStateWindowClass(kClassName, BannerWndProc);
}

LRESULT CALLBACK BannerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
        case WM_DESTROY:
        case WM_ERASEBKGND:
            return 0;
        case WM_PAINT: {
            const std::shared_ptr<Banner> banner = winplat::user::windowState<Banner>(window);
            if (!banner || banner->ViewerClosing()) {
                ValidateOnly(window);
            } else {
                banner->Paint(nullptr, 0, 0);
            }
            return 0;
        }
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace lect32
