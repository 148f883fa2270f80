#include "page/popups/popup_window.h"

#include "page/view/popup_stack.h"
#include "page/window/page_window.h"
#include "page/paint/shadow.h"
#include "text/colour_table.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

uint32_t FrameWordOf(HWND window) { return static_cast<uint32_t>(GetWindowLongA(window, 0)); }

void FillBand(HDC device, HBRUSH brush, LONG left, LONG top, LONG right, LONG bottom) {
    const RECT band{left, top, right, bottom};
    FillRect(device, &band, brush);
}

void OnPaint(HWND window, const PopupStack& popups) {
    PAINTSTRUCT paint{};
    const HDC device = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    PaintPopupFrame(device, {client.right, client.bottom}, FrameWordOf(window), popups.Colours());
    EndPaint(window, &paint);
}

// The input a popup takes goes to the page shown on top of its stack, whose view acts on it.
LRESULT ForwardToTopPage(const PopupStack& popups, UINT message, WPARAM wParam, LPARAM lParam) {
    if (PageWindow* page = popups.GetTopPageWindow(); page && page->ViewWindow())
        SendMessageA(page->ViewWindow(), message, wParam, lParam);
    return 0;
}

bool IsForwarded(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_CHAR:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_RBUTTONDOWN:
        case WM_MOUSEWHEEL: return true;
        default: return false;
    }
}

}  // namespace

void PaintPopupFrame(HDC device, SIZE size, uint32_t frameWord, const ColourTable& colours) {
    const PopupFrame frame = PopupFrame::Unpack(frameWord);
    const LONG s = frame.ShadowBand();
    const LONG w = size.cx - s, h = size.cy - s, t = frame.width;
    if (t > 0) {
        const winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(colours.GetColour(frame.colour)));
        FillBand(device, brush.get(), 0, 0, w, t);
        FillBand(device, brush.get(), 0, t, t, h - t);
        FillBand(device, brush.get(), w - t, t, w, h - t);
        FillBand(device, brush.get(), 0, h - t, w, h);
    }
    if (!frame.shadow) return;
    const LONG band = PopupFrame::kShadowWidth;
    DrawShadow(device, {size.cx - band, band, size.cx - 1, size.cy - 1}, 0, 0);
    DrawShadow(device, {band, size.cy - band, size.cx - 1, size.cy - 1}, 0, 0);
}

namespace {

// The stack a popup is made by (the creation data) keeps it; a popup made without one is refused.
std::shared_ptr<PopupStack> StackOf(HWND, const CREATESTRUCTA& create) {
    auto* stack = static_cast<PopupStack*>(create.lpCreateParams);
    return stack ? winplat::user::borrowedState(*stack) : nullptr;
}

std::optional<LRESULT> OnPopupMessage(HWND window, PopupStack& popups, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsForwarded(message)) return ForwardToTopPage(popups, message, wParam, lParam);
    switch (message) {
        case WM_KILLFOCUS:
            // The focus staying within the popups (a popup opened on top, the page inside) keeps them;
            // leaving them from any level closes them all, so none stays over the window now in use.
            if (!popups.Switching() && !popups.Holds(reinterpret_cast<HWND>(wParam))) popups.CloseAll(nullptr);
            return 0;
        case WM_ERASEBKGND: return 0;
        case WM_PAINT: OnPaint(window, popups); return 0;
        case WM_SYSKEYDOWN:
            popups.CloseAll(nullptr);
            if (IsWindow(window)) DefWindowProcA(window, message, wParam, lParam);
            return 0;
        default: return std::nullopt;
    }
}

}  // namespace

LRESULT CALLBACK PopupWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return winplat::user::procedureWithMadeState<PopupStack>(window, message, wParam, lParam, StackOf, OnPopupMessage);
}

int PumpPopupMessages(int count) {
    int dispatched = 0;
    MSG message{};
    while (dispatched < count && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        ++dispatched;
    }
    return dispatched;
}

}  // namespace lect32
