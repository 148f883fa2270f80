// The BUTTON class: its window procedure, mouse and keyboard handling and the BM_ messages.
#include <optional>
#include <utility>

#include "base/call_refusal.h"
#include "controls/button_drawing.h"
#include "controls/button_group.h"
#include "controls/button_state.h"
#include "controls/control_support.h"
#include "user/builtin_classes.h"
#include "winplat/window_state.h"

namespace winplat::controls {
namespace {

// BM_GETCHECK reports these two bits and BM_SETCHECK sets them; BST_PUSHED and BST_FOCUS share the
// same state word but lie outside this mask.
constexpr UINT kCheckBits = BST_CHECKED | BST_INDETERMINATE;

// Decides whether a double click becomes BN_DBLCLK: BS_NOTIFY, owner-drawn and plain (non-auto)
// radio buttons qualify; for the others onButtonDown treats the double click as another press.
bool notifies(HWND button) {
    const DWORD style = styleOf(button);
    return (style & BS_NOTIFY) || buttonKind(style) == ButtonKind::OwnerDraw ||
           (style & BS_TYPEMASK) == BS_RADIOBUTTON;
}

void redraw(HWND button) {
    // Invalidates the whole client area without erasing it; paintButton draws it again on the next
    // WM_PAINT.
    InvalidateRect(button, nullptr, FALSE);
}

// Pressed look on or off; an owner-drawn button is asked to draw the change.
void setPushed(HWND button, bool pushed) {
    const UINT state = buttonState(button);
    // Returns early when the look already matches, so repeated mouse moves inside the button
    // neither redraw it nor send BN_HILITE again.
    if (((state & BST_PUSHED) != 0) == pushed) return;
    setButtonState(button, pushed ? (state | BST_PUSHED) : (state & ~static_cast<UINT>(BST_PUSHED)));
    if (buttonKind(styleOf(button)) == ButtonKind::OwnerDraw) {
        const BorrowedDc dc(button);
        drawOwnerButton(button, dc.get(), ODA_SELECT);
    } else {
        redraw(button);
    }
    if (styleOf(button) & BS_NOTIFY) notifyParent(button, pushed ? BN_HILITE : BN_UNHILITE);
}

// What a completed press does: the auto kinds change their check, then the parent hears of it.
void click(HWND button) {
    const DWORD style = styleOf(button);
    // These are the check bits before the change. For BS_AUTO3STATE the cycle runs unchecked,
    // checked, indeterminate, then unchecked again.
    const UINT check = buttonState(button) & kCheckBits;
    switch (style & BS_TYPEMASK) {
        // Going through BM_SETCHECK sends the change through the window procedure, so setCheck's
        // masking, redraw and tab-stop update apply.
        case BS_AUTOCHECKBOX: SendMessageA(button, BM_SETCHECK, check ? BST_UNCHECKED : BST_CHECKED, 0); break;
        case BS_AUTO3STATE:
            SendMessageA(button, BM_SETCHECK,
                         check == BST_UNCHECKED ? BST_CHECKED : check == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED,
                         0);
            break;
        case BS_AUTORADIOBUTTON: checkInGroup(button); break;
        default: break;
    }
    // Every pressable kind sends BN_CLICKED, push buttons included. It comes after the check has
    // changed, so a parent that asks BM_GETCHECK sees the new value.
    notifyParent(button, BN_CLICKED);
}

bool pressable(HWND button) { return buttonKind(styleOf(button)) != ButtonKind::GroupBox; }

LRESULT setCheck(HWND button, WPARAM check) {
    const DWORD style = styleOf(button);
    const ButtonKind kind = buttonKind(style);
    if (kind != ButtonKind::Check && kind != ButtonKind::Radio) return 0;
    UINT value = static_cast<UINT>(check) & kCheckBits;
    const UINT type = style & BS_TYPEMASK;
    // The indeterminate state exists only for three-state styles; sending BST_INDETERMINATE to a
    // two-state check box checks it.
    if (value == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) value = BST_CHECKED;
    const UINT state = buttonState(button);
    if ((state & kCheckBits) != value) {
        setButtonState(button, (state & ~kCheckBits) | value);
        redraw(button);
    }
    // A checked radio button is where Tab enters its group; the others are passed over.
    if (kind == ButtonKind::Radio) {
        // Unchecking a radio button removes its WS_TABSTOP, and checking one adds it.
        const DWORD tab = value ? (style | WS_TABSTOP) : (style & ~static_cast<DWORD>(WS_TABSTOP));
        if (tab != style) SetWindowLongA(button, GWL_STYLE, static_cast<LONG>(tab));
    }
    return 0;
}

LRESULT setStyle(HWND button, WPARAM style, LPARAM repaint) {
    const DWORD old = styleOf(button);
    // Only the type bits are replaced. For example, switching BS_PUSHBUTTON to BS_DEFPUSHBUTTON
    // keeps WS_TABSTOP and every other style bit.
    const DWORD changed = (old & ~static_cast<DWORD>(BS_TYPEMASK)) | (static_cast<DWORD>(style) & BS_TYPEMASK);
    if (changed != old) SetWindowLongA(button, GWL_STYLE, static_cast<LONG>(changed));
    // lParam is the repaint flag; with 0 the new style shows only on the next paint.
    if (repaint) redraw(button);
    return 0;
}

void setFocusBit(HWND button, bool focused) {
    const UINT state = buttonState(button);
    // Unlike setPushed, this always rewrites BST_FOCUS and draws, even when the bit is unchanged.
    setButtonState(button, focused ? (state | BST_FOCUS) : (state & ~static_cast<UINT>(BST_FOCUS)));
    if (buttonKind(styleOf(button)) == ButtonKind::OwnerDraw) {
        const BorrowedDc dc(button);
        drawOwnerButton(button, dc.get(), ODA_FOCUS);
    } else {
        redraw(button);
    }
    if (styleOf(button) & BS_NOTIFY) notifyParent(button, focused ? BN_SETFOCUS : BN_KILLFOCUS);
}

LRESULT onButtonDown(HWND button, UINT message) {
    if (!pressable(button)) return 0;
    // A notifying button only reports the double click and is not pressed. Other buttons fall
    // through, so a fast second click still presses and clicks.
    if (message == WM_LBUTTONDBLCLK && notifies(button)) {
        notifyParent(button, BN_DBLCLK);
        return 0;
    }
    SetFocus(button);
    // Capture routes moves and the release to this button even outside it; onMouseMove and
    // onButtonUp act only while it is held.
    SetCapture(button);
    setPushed(button, true);
    return 0;
}

LRESULT onMouseMove(HWND button, LPARAM lParam) {
    if (GetCapture() != button) return 0;
    RECT client{};
    GetClientRect(button, &client);
    // Dragging out of the client area lifts the button and dragging back presses it again, so a
    // release outside gives no click.
    setPushed(button, contains(client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
    return 0;
}

LRESULT onButtonUp(HWND button) {
    if (GetCapture() != button) return 0;
    // This is read before ReleaseCapture, because the WM_CAPTURECHANGED that ReleaseCapture causes
    // clears BST_PUSHED.
    const bool pushed = (buttonState(button) & BST_PUSHED) != 0;
    ReleaseCapture();  // WM_CAPTURECHANGED takes the pressed look away
    if (pushed) click(button);
    return 0;
}

LRESULT onKey(HWND button, UINT message, WPARAM key) {
    // Only the space bar presses. Losing the focus between key down and key up clears BST_PUSHED,
    // so the key up then does not click.
    if (key != VK_SPACE || !pressable(button)) return 0;
    if (message == WM_KEYDOWN) {
        setPushed(button, true);
    } else if (buttonState(button) & BST_PUSHED) {
        setPushed(button, false);
        click(button);
    }
    return 0;
}

LRESULT dialogCode(HWND button) {
    const DWORD style = styleOf(button);
    switch (buttonKind(style)) {
        // A group box answers as static; push buttons also tell the dialog whether they are the
        // default one.
        case ButtonKind::GroupBox: return DLGC_STATIC;
        case ButtonKind::Radio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case ButtonKind::Push:
            return DLGC_BUTTON | (isDefaultPush(style) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        default: return DLGC_BUTTON;
    }
}

// Messages not listed return none and are left to procedureWithState.
std::optional<LRESULT> buttonMessage(HWND button, ButtonData& data, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: return paintControl(button, paintButton);
        case WM_ERASEBKGND: return 1;  // the painting covers what it must; a group box shows its parent
        case WM_GETDLGCODE: return dialogCode(button);
        case WM_NCHITTEST:
            // A group box only frames: the mouse goes through it to the controls it holds.
            if (buttonKind(styleOf(button)) == ButtonKind::GroupBox) return HTTRANSPARENT;
            return DefWindowProcA(button, message, wParam, lParam);
        case WM_SETFONT: return keepFont(button, data.font, wParam, lParam);
        case WM_GETFONT: return reinterpret_cast<LRESULT>(data.font);
        case WM_SETTEXT: return setTextAndRedraw(button, wParam, lParam);
        case WM_ENABLE: redraw(button); return 0;
        case WM_SETFOCUS: setFocusBit(button, true); return 0;
        case WM_KILLFOCUS:
            // Losing the focus cancels a press in progress before the focus bit goes.
            setPushed(button, false);
            setFocusBit(button, false);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: return onButtonDown(button, message);
        case WM_MOUSEMOVE: return onMouseMove(button, lParam);
        case WM_LBUTTONUP: return onButtonUp(button);
        // Capture lost for any reason, including onButtonUp's own release, lifts the pressed look.
        case WM_CAPTURECHANGED: setPushed(button, false); return 0;
        case WM_KEYDOWN:
        case WM_KEYUP: return onKey(button, message, wParam);
        case BM_GETCHECK: return static_cast<LRESULT>(buttonState(button) & kCheckBits);
        case BM_SETCHECK: return setCheck(button, wParam);
        case BM_GETSTATE: return static_cast<LRESULT>(buttonState(button));
        // BM_SETSTATE touches only the pressed look; the check and focus bits stay.
        case BM_SETSTATE: setPushed(button, wParam != 0); return 0;
        case BM_SETSTYLE: return setStyle(button, wParam, lParam);
        case BM_CLICK:
            // Disabled buttons and group boxes ignore BM_CLICK; otherwise it clicks without
            // showing the pressed look.
            if (IsWindowEnabled(button) && pressable(button)) click(button);
            return 0;
        case BM_GETIMAGE: return reinterpret_cast<LRESULT>(data.image);
        case BM_SETIMAGE: {
            // The previous image is handed back to the caller and is not destroyed here.
            const HANDLE old = std::exchange(data.image, reinterpret_cast<HANDLE>(lParam));
            redraw(button);
            return reinterpret_cast<LRESULT>(old);
        }
        default: return std::nullopt;
    }
}

LRESULT CALLBACK buttonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    return user::procedureWithState<ButtonData>(button, message, wParam, lParam, buttonMessage);
}

void registerButtonClass() {
    // CS_DBLCLKS is what lets WM_LBUTTONDBLCLK arrive; without it a double click comes as two
    // WM_LBUTTONDOWN messages.
    registerControlClass("BUTTON", buttonProcedure, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace
}  // namespace winplat::controls

WINPLAT_BUILTIN_CLASS(button, "BUTTON", winplat::controls::registerButtonClass);
