// The drop-downs of the self-drawn menu bar: windows of class "Lcn4v:MenuPopup" that show one
// sub-menu in the reader's own colours and font, are worked with the mouse and the keys, and
// report to their owner (the main window) as WM_COMMAND: a chosen item as its own command id,
// posted, and every other outcome as command 999 with a code in the high word, sent.
#ifndef LECT32_SHELL_MENU_POPUP_H
#define LECT32_SHELL_MENU_POPUP_H

#include "winplat/user.h"

namespace lect32 {

inline constexpr char kMenuPopupClassName[] = "Lcn4v:MenuPopup";

// WM_COMMAND id of the notifications to the owner (the code in the high word, the drop-down in
// lParam).
inline constexpr WORD kMenuPopupNotification = 999;

// Codes of the 999 notifications.
enum MenuPopupCode : WORD {
    kPopupEscape = 1,        // Esc: the title stays hot
    kPopupMenuKey = 2,       // F10 or Alt
    kPopupChosen = 3,        // an item was chosen; its command follows
    kPopupDismissed = 4,     // lost the activation, or Enter or a mnemonic on an item without a command
    kPopupRight = 10,
    kPopupLeft = 11,
    kPopupLeftWithButton = 20,  // the mouse left the drop-down with the primary button held
    kPopupLeftNoButton = 21,    // ... with it up
};

// Opening modes: the first live item selected, so that Enter runs it (opened from the
// keyboard), or none (by the mouse).
inline constexpr int kOpenWithFirstItem = 0;
inline constexpr int kOpenWithNoItem = -1;

// The class as the start-up registers it: save-bits and byte-aligned, 20 bytes of window words,
// arrow cursor, no background brush.
WNDCLASSA MenuPopupClass(HINSTANCE instance);

// Creates the drop-down for 'menu' at the screen point, owned by 'owner'; sends the owner
// WM_INITMENUPOPUP (the menu, the item index in the low word) so it can grey and check items
// before anything shows, and selects by 'mode' among the items as the owner left them; then
// shows it (it takes the activation) and paints it. Null when the
// window cannot be made.
HWND CreateMenuPopup(HINSTANCE instance, HWND owner, HMENU menu, int x, int y, int mode, int itemIndex);

// Closes the drop-down once: the first call tells the owner the code (none for 0) and posts the
// drop-down WM_CLOSE; later calls do nothing.
void CloseMenuPopup(HWND popup, WORD code);

// The selected item (-1 for none) of a drop-down.
int MenuPopupSelection(HWND popup);
// An item's rectangle in the drop-down's client coordinates (empty before the first paint).
RECT MenuPopupItemRect(HWND popup, int item);

}  // namespace lect32

#endif
