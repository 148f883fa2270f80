// What one drop-down keeps, shared by the files of the drop-down window (its procedure and input,
// its layout, its painting). Not for other users.
#ifndef LECT32_SHELL_MENU_POPUP_STATE_H
#define LECT32_SHELL_MENU_POPUP_STATE_H

#include <string>
#include <vector>

#include "shell/view_settings.h"
#include "winplat/user.h"

namespace lect32 {

struct MenuPopupState {
    static constexpr int kNone = -1;

    HWND owner = nullptr;
    HMENU menu = nullptr;
    bool needsLayout = true;
    int itemHeight = 0;
    int selected = kNone;
    bool closed = false;
    std::vector<RECT> items;  // client coordinates, one per menu item
};

// The drop-down's state; null for any other window or a destroyed one.
MenuPopupState* PopupStateOf(HWND popup);

// Item kinds as the drop-down treats them.
bool IsSeparatorItem(HMENU menu, int item);
bool IsGreyItem(HMENU menu, int item);
// The item's command id; 0 for a separator or an item that opens a sub-menu.
UINT CommandOfItem(HMENU menu, int item);
// The item's text split at its first tab: the label and the key text.
struct ItemText {
    std::string label;
    std::string keys;
};
ItemText TextOfItem(HMENU menu, int item);

// The width of the border: its band and the 3-D (2) or flat (1) lines.
int PopupBorderWidth(const ViewSettings& settings);

// Lays the items out and fits the window round them (on the first paint).
void LayOutMenuPopup(HWND popup, MenuPopupState& state);
// Draws the whole drop-down (client area 'whole') onto an offscreen surface.
void PaintMenuPopup(HDC surface, const RECT& whole, const MenuPopupState& state);

}  // namespace lect32

#endif
