// The SCROLLBAR control: one bar filling the control's client area, laid out, drawn and tracked
// by the same code as a window's scroll bars, telling its parent with WM_HSCROLL/WM_VSCROLL and
// itself as lParam. Focused, the arrows, Page Up/Down, Home and End scroll it as a press would.
#include <string>

#include "base/call_refusal.h"
#include "controls/control_support.h"
#include "user/builtin_classes.h"
#include "user/scroll_tracking.h"
#include "winplat/window_state.h"

namespace winplat::controls {
namespace {

using user::ScrollBarLayout;
using user::ScrollBarState;
using user::ScrollPart;

// The state procedureWithState keeps for each SCROLLBAR window: bar holds the numbers and the drag
// state the tracking loop writes, and held is the part drawn pressed, set only through
// ControlBar::showPressed.
struct ScrollControl {
    ScrollBarState bar = emptyRange();
    ScrollPart held = ScrollPart::None;

    // A control's range starts empty, unlike a window's bars.
    static ScrollBarState emptyRange() {
        ScrollBarState state;
        // Only max is set here; every other field keeps ScrollBarState's own default.
        state.max = 0;
        return state;
    }
};

// Bars aligned to an edge of the given rectangle and size boxes are not built: no program asks.
constexpr LONG kUnbuiltStyles = SBS_TOPALIGN | SBS_BOTTOMALIGN | SBS_SIZEBOX | SBS_SIZEGRIP;

// The style is read on each call, so a bar's orientation follows its current SBS_VERT bit.
bool vertical(HWND window) { return (styleOf(window) & SBS_VERT) != 0; }

// While a drag is tracked the thumb is laid out at trackPos rather than pos, so it follows the
// pointer before the position itself changes. The arrows are laid out as disabled when the window
// is disabled or when SBM_ENABLE_ARROWS turned both off.
ScrollBarLayout layoutOf(HWND window, const ScrollControl& control) {
    RECT client{};
    GetClientRect(window, &client);
    ScrollBarState shown = control.bar;
    if (shown.tracking) shown.pos = shown.trackPos;
    const bool enabled = IsWindowEnabled(window) && control.bar.disabledArrows != ESB_DISABLE_BOTH;
    return user::layoutScrollBar(client, vertical(window), shown, enabled);
}

// The control as the tracking loop sees it: client coordinates, drawn by painting.
class ControlBar final : public user::TrackedScrollBar {
  public:
    // Holds a reference to the window's state, so it is built on the stack only for the length of
    // one trackScrollPress call.
    ControlBar(HWND handle, ScrollControl& control) : handle_(handle), control_(control) {}

    HWND window() const override { return handle_; }
    // The tracking loop works in screen coordinates and the layout in client ones; this converts
    // each pointer position it reads.
    POINT fromScreen(POINT screen) const override {
        ScreenToClient(handle_, &screen);
        return screen;
    }
    ScrollBarLayout layout() override { return layoutOf(handle_, control_); }
    ScrollBarState& state() override { return control_.bar; }
    // Storing the part in held is what makes paint draw it pressed; the repaint is immediate so
    // the press shows while the tracking loop is still running.
    void showPressed(ScrollPart part) override {
        control_.held = part;
        redraw();
    }
    void redraw() override { repaintNow(handle_); }
    void notify(WORD code, int pos) override { tellParentScroll(handle_, vertical(handle_), code, pos); }

  private:
    HWND handle_;
    ScrollControl& control_;
};

// The track brush is whatever the parent answers to WM_CTLCOLORSCROLLBAR. A disabled window is
// drawn with both arrows off, but only in the copy, so the stored disabledArrows comes back
// unchanged once it is enabled again.
void paint(HWND window, const ScrollControl& control) {
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(window, &ps);
    const HBRUSH track = parentColours(window, dc, WM_CTLCOLORSCROLLBAR);
    ScrollBarState shown = control.bar;
    if (!IsWindowEnabled(window)) shown.disabledArrows = ESB_DISABLE_BOTH;  // engraved arrows
    user::drawScrollBarParts(dc, layoutOf(window, control), shown, control.held, track);
    EndPaint(window, &ps);
}

// The code a key scrolls by, or -1.
int codeOfKey(WPARAM key) {
    // Left and Up share a code, as do Right and Down, because a bar scrolls along one axis
    // whichever key is used.
    switch (key) {
        case VK_UP:
        case VK_LEFT:
            return SB_LINEUP;
        case VK_DOWN:
        case VK_RIGHT:
            return SB_LINEDOWN;
        case VK_PRIOR:
            return SB_PAGEUP;
        case VK_NEXT:
            return SB_PAGEDOWN;
        case VK_HOME:
            return SB_TOP;
        case VK_END:
            return SB_BOTTOM;
        default:
            return -1;
    }
}

// The bar never moves itself here: the parent gets the code and then SB_ENDSCROLL, both with
// position 0, and has to set the new position with SBM_SETPOS or SBM_SETSCROLLINFO. Keys without a
// code are dropped before anything is sent.
void onKey(HWND window, WPARAM key) {
    const int code = codeOfKey(key);
    if (code < 0) return;
    tellParentScroll(window, vertical(window), static_cast<WORD>(code), 0);
    tellParentScroll(window, vertical(window), SB_ENDSCROLL, 0);
}

// Applies new numbers; the position as it now stands.
int setNumbers(HWND window, ScrollControl& control, const SCROLLINFO& info, bool redraw) {
    // applyScrollInfo picks the fields to take from info's fMask.
    user::applyScrollInfo(control.bar, info);
    if (redraw) repaintNow(window);
    return control.bar.pos;
}

// wParam is the redraw flag. The answer is the position after the change, or 0 when the call is
// refused.
LRESULT setScrollInfo(HWND window, ScrollControl& control, WPARAM redraw, LPARAM lParam) {
    static constexpr CallRefuser refuse("winplat: SBM_SETSCROLLINFO");
    const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
    if (!info) return refuse(0, "no SCROLLINFO");
    if (info->cbSize != sizeof(SCROLLINFO)) return refuse(0, "cbSize is not sizeof(SCROLLINFO)");
    return setNumbers(window, control, *info, redraw != 0);
}

// At least one SIF_ALL bit must be asked for; readScrollInfo then fills the fields, and the answer
// is TRUE.
LRESULT getScrollInfo(const ScrollControl& control, LPARAM lParam) {
    static constexpr CallRefuser refuse("winplat: SBM_GETSCROLLINFO");
    auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
    if (!info) return refuse(FALSE, "no SCROLLINFO");
    if (info->cbSize != sizeof(SCROLLINFO)) return refuse(FALSE, "cbSize is not sizeof(SCROLLINFO)");
    if (!(info->fMask & SIF_ALL)) return refuse(FALSE, "fMask asks for nothing");
    user::readScrollInfo(control.bar, *info);
    return TRUE;
}

// Answers the position from before the change, not after it.
LRESULT setRange(HWND window, ScrollControl& control, WPARAM low, LPARAM high, bool redraw) {
    const int previous = control.bar.pos;
    // The fields go in order cbSize, fMask, nMin, nMax, nPage, nPos, nTrackPos, so wParam 0 and
    // lParam 100 ask for the range 0 to 100 under SIF_RANGE alone.
    const SCROLLINFO info{
        sizeof(SCROLLINFO), SIF_RANGE, static_cast<int>(low), static_cast<int>(high), 0, 0, 0};
    setNumbers(window, control, info, redraw);
    return previous;
}

// Either pointer may be null, and that bound is then skipped; the answer is always 0.
LRESULT getRange(const ScrollControl& control, WPARAM low, LPARAM high) {
    if (auto* min = reinterpret_cast<int*>(low)) *min = control.bar.min;
    if (auto* max = reinterpret_cast<int*>(high)) *max = control.bar.max;
    return 0;
}

// Only bits inside ESB_DISABLE_BOTH are accepted, and 0 turns both arrows back on. The bar is
// repainted every time, but the answer is TRUE only when the value changed: asking for 3 when 3 is
// already stored answers FALSE.
LRESULT enableArrows(HWND window, ScrollControl& control, WPARAM arrows) {
    if (arrows & ~static_cast<WPARAM>(ESB_DISABLE_BOTH)) {
        static constexpr CallRefuser refuse("winplat: SBM_ENABLE_ARROWS");
        return refuse(FALSE, "arrows " + std::to_string(arrows));
    }
    const bool changed = control.bar.disabledArrows != arrows;
    control.bar.disabledArrows = static_cast<UINT>(arrows);
    repaintNow(window);
    return changed ? TRUE : FALSE;
}

// A -1 answer to WM_CREATE makes the window's creation fail, so these styles get no window at all.
LRESULT onCreate(HWND window) {
    if (styleOf(window) & kUnbuiltStyles) {
        static constexpr CallRefuser refuse("winplat: SCROLLBAR");
        return refuse.unsupported(LRESULT{-1}, "size box and aligned scroll bar styles");
    }
    return 0;
}

// Every case answers, so the optional always holds a value, and unhandled messages are answered by
// DefWindowProcA.
std::optional<LRESULT> scrollBarMessage(HWND window, ScrollControl& control, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return onCreate(window);
        case WM_PAINT:
            paint(window, control);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the bar covers every pixel
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // Only a bar with WS_TABSTOP takes the focus when clicked, and with it the keys
            // handled by onKey.
            if (styleOf(window) & WS_TABSTOP) SetFocus(window);
            POINT at = clientPoint(lParam);
            // Converted to screen coordinates because trackScrollPress takes a screen point;
            // ControlBar::fromScreen converts every later point back.
            ClientToScreen(window, &at);
            ControlBar bar(window, control);
            user::trackScrollPress(bar, at);
            return 0;
        }
        case WM_KEYDOWN:
            onKey(window, wParam);
            return 0;
        case WM_GETDLGCODE:
            // Dialog navigation then leaves the arrow keys for onKey.
            return DLGC_WANTARROWS;
        case WM_ENABLE:
            repaintNow(window);
            return 0;
        // lParam is the redraw flag, and the answer is the position from before the change.
        case SBM_SETPOS: {
            const int previous = control.bar.pos;
            const SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
            setNumbers(window, control, info, lParam != 0);
            return previous;
        }
        case SBM_GETPOS:
            return control.bar.pos;
        case SBM_SETRANGE:
            // The two range messages differ only in whether the bar is repainted.
            return setRange(window, control, wParam, lParam, false);
        case SBM_SETRANGEREDRAW:
            return setRange(window, control, wParam, lParam, true);
        case SBM_GETRANGE:
            return getRange(control, wParam, lParam);
        case SBM_ENABLE_ARROWS:
            return enableArrows(window, control, wParam);
        case SBM_SETSCROLLINFO:
            return setScrollInfo(window, control, wParam, lParam);
        case SBM_GETSCROLLINFO:
            return getScrollInfo(control, lParam);
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK scrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return user::procedureWithState<ScrollControl>(window, message, wParam, lParam, scrollBarMessage);
}

void registerScrollBar() {
    // The layout fills the whole client area, so a resize in either direction has to repaint it
    // all.
    registerControlClass("SCROLLBAR", scrollBarProcedure, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace
}  // namespace winplat::controls

WINPLAT_BUILTIN_CLASS(scrollBar, "SCROLLBAR", winplat::controls::registerScrollBar);
