// The drop-down's items and their places: one row per item, as wide as the widest text with its
// key text, separators thin; the window is sized round them and kept on the screen.
#include <algorithm>

#include "shell/caption_bar_state.h"
#include "shell/chrome_drawing.h"
#include "shell/chrome_fonts.h"
#include "shell/menu_popup_state.h"
#include "shell/window_placement.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

// Width added to an item's text when it holds a tab, width added to every row beyond the widest
// text, height added to a command row, and the heights of a separator row on a raised or a flat
// drop-down.
constexpr int kTabExtra = 20;
constexpr int kItemExtraWidth = 40;
constexpr int kItemExtraHeight = 4;
constexpr int kRaisedSeparator = 8;
constexpr int kFlatSeparator = 7;

// Reads by position into a zeroed 256-byte buffer, so longer text is cut and a failed read gives
// an empty string.
std::string MenuText(HMENU menu, int item) {
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(item), text, sizeof text, MF_BYPOSITION);
    return text;
}

// DT_CALCRECT measures without drawing: from a zero rectangle, the right edge grows to the
// single-line extent in the DC's selected font.
int TextWidth(HDC dc, const std::string& text) {
    RECT measured{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT);
    return measured.right - measured.left;
}

// The item's text as it is measured: its first tab a space and 20 pixels more.
int ItemWidth(HDC dc, HMENU menu, int item) {
    std::string text = MenuText(menu, item);
    // Only the first tab changes; e.g. "Open\tCtrl+O" is measured as "Open Ctrl+O" plus 20 pixels.
    const size_t tab = text.find('\t');
    if (tab == std::string::npos) return TextWidth(dc, text);
    text[tab] = ' ';
    return TextWidth(dc, text) + kTabExtra;
}

}  // namespace

// A missing item (state -1) is not a separator. An item with command id 0 counts as one even
// without MF_SEPARATOR; an item that opens a sub-menu has id -1, so it does not.
bool IsSeparatorItem(HMENU menu, int item) {
    const UINT state = GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION);
    return state != static_cast<UINT>(-1) && ((state & MF_SEPARATOR) || GetMenuItemID(menu, item) == 0);
}

// A missing item (state -1) counts as grey, so it is painted as unavailable.
bool IsGreyItem(HMENU menu, int item) {
    const UINT state = GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION);
    return state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

// GetMenuItemID gives -1 for an item that opens a sub-menu; it becomes 0, so callers test one
// no-command value.
UINT CommandOfItem(HMENU menu, int item) {
    const UINT id = GetMenuItemID(menu, item);
    return id == static_cast<UINT>(-1) ? 0 : id;
}

ItemText TextOfItem(HMENU menu, int item) {
    const std::string text = MenuText(menu, item);
    const size_t tab = text.find('\t');
    if (tab == std::string::npos) return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

int PopupBorderWidth(const ViewSettings& settings) {
    // The raised flag is tested first and wins when both flags are set; e.g. menuBorder 3 gives 5
    // raised, 4 flat, 3 with neither flag.
    if (settings.menuFlags & kPopupRaisedBorder) return settings.menuBorder + 2;
    if (settings.menuFlags & kPopupFlatBorder) return settings.menuBorder + 1;
    return settings.menuBorder;
}

void LayOutMenuPopup(HWND popup, MenuPopupState& state) {
    const ViewSettings settings = ViewSettingsOfWindow(popup);
    const HDC dc = GetDC(popup);
    const OwnedFont font = CreateChromeFont(dc, ChromeFontFaces(popup), settings.menuFont, FW_NORMAL);
    state.itemHeight = SampleTextHeight(dc, font.get());
    int widest = 0;
    // GetMenuItemCount gives -1 on failure; clamping to 0 lays out no rows for it.
    const int count = std::max(GetMenuItemCount(state.menu), 0);
    {
        // The braces end the font's selection before the DC goes back to the window.
        winplat::Selection selected(dc, font.get());
        for (int item = 0; item < count; ++item) widest = std::max(widest, ItemWidth(dc, state.menu, item));
    }
    ReleaseDC(popup, dc);

    const int border = PopupBorderWidth(settings);
    const int separator = (settings.menuFlags & kPopupRaisedBorder) ? kRaisedSeparator : kFlatSeparator;
    state.items.clear();
    int y = border;
    // Rows stack from the top border and share one right edge. Example: border 3, widest 100, item
    // height 16: a command row is {3, 3, 143, 23}, and a raised separator under it is {3, 23, 143,
    // 31}.
    for (int item = 0; item < count; ++item) {
        const int height = IsSeparatorItem(state.menu, item) ? separator : state.itemHeight + kItemExtraHeight;
        state.items.push_back({border, y, widest + border + kItemExtraWidth, y + height});
        y += height;
    }
    state.needsLayout = false;

    RECT window{};
    GetWindowRect(popup, &window);
    // The window keeps its top-left corner; its width is the row width plus a border on each side,
    // and its height is y (which already holds the top border) plus the bottom border.
    window.right = window.left + border + widest + border + kItemExtraWidth;
    window.bottom = window.top + border + y;
    KeepRectOnScreen(window, true);
    MoveWindowIfChanged(popup, window.left, window.top, window.right - window.left, window.bottom - window.top, false);
    // Invalidated without erasing: the class has no background brush, and the paint fills the
    // whole client area itself.
    InvalidateRect(popup, nullptr, FALSE);
}

}  // namespace lect32
