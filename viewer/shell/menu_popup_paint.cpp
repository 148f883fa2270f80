// Painting a drop-down: its border, then each item (label left, key text right) or separator,
// grey items embossed on a 3-D drop-down and in grey text otherwise.
#include "shell/caption_bar_state.h"
#include "shell/chrome_border.h"
#include "shell/chrome_colours.h"
#include "shell/chrome_drawing.h"
#include "shell/chrome_fonts.h"
#include "shell/frame_lines.h"
#include "shell/menu_popup_state.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

constexpr int kTextInset = 20;
constexpr int kSeparatorLine = 3;
constexpr int kGreyAway = 55;
constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER;

// ViewSettings::menuColours by place.
enum PopupColour : size_t { kBack, kText, kSelectedBack, kSelectedText, kBand, kFlatLine };

struct PopupColours {
    COLORREF back;
    COLORREF text;
    COLORREF selectedBack;
    COLORREF selectedText;
    COLORREF grey;
    EdgeColours edges;
    COLORREF flatLine;
};

PopupColours ColoursOf(const ViewSettings& settings) {
    const uint32_t back = settings.menuColours[kBack];
    const COLORREF backColour = ChromeColour(back, COLOR_MENU);
    return {backColour,
            ChromeColour(settings.menuColours[kText], COLOR_MENUTEXT),
            ChromeColour(settings.menuColours[kSelectedBack], COLOR_HIGHLIGHT),
            ChromeColour(settings.menuColours[kSelectedText], COLOR_HIGHLIGHTTEXT),
            back == ViewSettings::kSystemColour ? GetSysColor(COLOR_GRAYTEXT) : AdjustLuminanceAway(backColour, kGreyAway, kGreyAway),
            EdgesOf(back),
            ChromeColour(settings.menuColours[kFlatLine], COLOR_WINDOWFRAME)};
}

// A flat drop-down's band takes the menu's colour by default, a raised one the buttons'.
void PaintBorder(HDC dc, const RECT& rect, const ViewSettings& settings, const PopupColours& colours) {
    const bool raised = (settings.menuFlags & kPopupRaisedBorder) != 0;
    const uint32_t band = settings.menuColours[kBand];
    PaintChromeBorder(dc, rect,
                      {BorderLinesOf(raised, settings.menuFlags & kPopupFlatBorder), band,
                       ChromeColour(band, raised ? COLOR_BTNFACE : COLOR_MENU), colours.flatLine, settings.menuBorder});
}

// The row is cleared first, then one line is drawn at top + 3: an etched dark and light pair on a
// 3-D drop-down, a one-pixel line in the flat-line colour otherwise. Example: a separator row with
// top 23 gets its line at y 26.
void PaintSeparator(HDC dc, const RECT& rect, bool raised, const PopupColours& colours) {
    FillWithColour(dc, rect, colours.back);
    const int y = rect.top + kSeparatorLine;
    if (raised) {
        DrawEtchedEdge(dc, rect.left, y, rect.right, y, colours.edges.dark, colours.edges.light, 1);
    } else {
        FillWithColour(dc, {rect.left, y, rect.right, y + 1}, colours.flatLine);
    }
}

// Label and key text share one area, both vertically centred: the label from the left, the key
// text flush right.
void PaintText(HDC dc, const ItemText& text, RECT area, COLORREF colour) {
    SetTextColor(dc, colour);
    DrawTextA(dc, text.label.c_str(), -1, &area, DT_LEFT | kTextFormat);
    if (!text.keys.empty()) DrawTextA(dc, text.keys.c_str(), -1, &area, DT_RIGHT | kTextFormat);
}

void PaintCommand(HDC dc, HMENU menu, int item, const RECT& rect, bool selected, bool raised, const PopupColours& colours) {
    FillWithColour(dc, rect, selected ? colours.selectedBack : colours.back);
    // The text area is inset 20 pixels on each side and ends one pixel above the row's bottom.
    const RECT area{rect.left + kTextInset, rect.top, rect.right - kTextInset, rect.bottom - 1};
    const ItemText text = TextOfItem(menu, item);
    if (!IsGreyItem(menu, item)) return PaintText(dc, text, area, selected ? colours.selectedText : colours.text);
    // A grey item that is not selected, on a 3-D drop-down, is embossed: the text in the light
    // edge colour one pixel down and right, then in the dark colour in place over it. A selected
    // grey item, or any grey item on a flat drop-down, is drawn in plain grey.
    if (raised && !selected) {
        RECT shifted = area;
        OffsetRect(&shifted, 1, 1);
        PaintText(dc, text, shifted, colours.edges.light);
        return PaintText(dc, text, area, colours.edges.dark);
    }
    PaintText(dc, text, area, colours.grey);
}

}  // namespace

// Settings and font come from the owner window. The whole area is filled, then bordered, then each
// laid-out row is drawn over it with a transparent text background, so text keeps its row's fill.
// The row index is also the item's menu position.
void PaintMenuPopup(HDC surface, const RECT& whole, const MenuPopupState& state) {
    const ViewSettings settings = ViewSettingsOfWindow(state.owner);
    const PopupColours colours = ColoursOf(settings);
    const bool raised = (settings.menuFlags & kPopupRaisedBorder) != 0;
    FillWithColour(surface, whole, colours.back);
    PaintBorder(surface, whole, settings, colours);
    const OwnedFont font = CreateChromeFont(surface, ChromeFontFaces(state.owner), settings.menuFont, FW_NORMAL);
    winplat::Selection selected(surface, font.get());
    SetBkMode(surface, TRANSPARENT);
    for (size_t i = 0; i < state.items.size(); ++i) {
        const int item = static_cast<int>(i);
        if (IsSeparatorItem(state.menu, item)) {
            PaintSeparator(surface, state.items[i], raised, colours);
        } else {
            PaintCommand(surface, state.menu, item, state.items[i], state.selected == item, raised, colours);
        }
    }
}

}  // namespace lect32
