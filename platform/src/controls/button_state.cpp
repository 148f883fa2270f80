/*
 * Sorts BUTTON styles into kinds by their BS_TYPEMASK bits, and reads or writes the ButtonData
 * kept with each button window through user::windowState. Each getter answers 0 or null, and the
 * setter does nothing, when the window holds no ButtonData.
 */
#include "controls/button_state.h"

#include <memory>

#include "winplat/window_state.h"

namespace winplat::controls {

ButtonKind buttonKind(DWORD style) {
    switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return ButtonKind::Check;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return ButtonKind::Radio;
        case BS_GROUPBOX: return ButtonKind::GroupBox;
        case BS_OWNERDRAW: return ButtonKind::OwnerDraw;
        // BS_PUSHBUTTON, BS_DEFPUSHBUTTON and any type value not listed above all count as Push.
        default: return ButtonKind::Push;
    }
}

bool isDefaultPush(DWORD style) { return (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }

bool isAutoRadio(DWORD style) { return (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON; }

UINT buttonState(HWND button) {
    const auto data = user::windowState<ButtonData>(button);
    return data ? data->state : 0;
}

void setButtonState(HWND button, UINT state) {
    if (const auto data = user::windowState<ButtonData>(button)) data->state = state;
}

HFONT buttonFont(HWND button) {
    const auto data = user::windowState<ButtonData>(button);
    return data ? data->font : nullptr;
}

HANDLE buttonImage(HWND button) {
    const auto data = user::windowState<ButtonData>(button);
    return data ? data->image : nullptr;
}

}  // namespace winplat::controls
