#include "user/menu_bar.h"

#include <optional>
#include <string>

#include "user/caption_layout.h"
#include "user/edge_drawing.h"
#include "user/menu_layout.h"
#include "user/menu_tracking.h"
#include "user/message_pump.h"
#include "user/metrics.h"
#include "winplat/cp1250.h"
#include "winplat/text.h"

namespace winplat::user {
namespace {

constexpr int kItemPadding = 6;  // left and right of each label

// The window whose bar item is open (its drop-down shows) or only lit (the keyboard is on the
// bar), and that item, for the frame's drawing.
HWND openWindow = nullptr;
int openItem = -1;
bool openDropped = false;

std::shared_ptr<MenuObject> barOf(const WindowObject& window) {
    if (!hasMenuBar(window)) return nullptr;
    return findMenu(reinterpret_cast<HMENU>(window.id));
}

int labelWidth(HDC dc, std::string_view label) {
    if (label.empty()) return 0;
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, label.data(), static_cast<int>(label.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    return r.right - r.left;
}

void redrawBar(HWND window) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void setOpen(const WindowObject& window, int item, bool dropped = true) {
    openWindow = item >= 0 ? window.handle : nullptr;
    openItem = item;
    openDropped = dropped;
    redrawBar(window.handle);
}

// The next live item along the bar from 'at', round its ends.
int neighbour(const MenuObject& bar, int at, int by) {
    const int count = static_cast<int>(bar.items.size());
    for (int tried = 1; tried <= count; ++tried) {
        const int next = ((at + by * tried) % count + count) % count;
        if (!bar.items[static_cast<size_t>(next)].inactive()) return next;
    }
    return at;
}

// The bar item under a screen point that a drop-down may switch to: grey items are passed over.
int liveBarItemAt(const WindowObject& window, POINT screen) {
    const int at = menuBarItemAt(window, screen);
    const auto bar = barOf(window);
    if (at < 0 || !bar || at >= static_cast<int>(bar->items.size())) return -1;
    return bar->items[static_cast<size_t>(at)].inactive() ? -1 : at;
}

// Tells the program which bar item is hot (its drop-down opens or the keyboard lit it).
void announceHot(const WindowObject& window, const MenuItem& item, int at) {
    SendMessageA(window.handle, WM_MENUSELECT, MAKELONG(at, (item.flags & 0xFFFF) | MF_HILITE),
                 static_cast<LPARAM>(window.id));
}

// Opens one item: its command goes out at once, its drop-down is tracked.
PopupOutcome openItemOf(const WindowRef& window, const MenuObject& bar, int at, bool lightFirst) {
    const MenuItem item = bar.items[static_cast<size_t>(at)];
    if (item.inactive()) return {};
    if (!item.popup()) return {item.id, 0, -1};
    const std::vector<RECT> places = layOutMenuBar(*window);
    const RECT& place = places[static_cast<size_t>(at)];
    const POINT below{window->window.left + place.left, window->window.top + place.bottom};
    const WindowObject* raw = window.get();
    // The bar item is the hot item of the bar while its drop-down shows.
    announceHot(*window, item, at);
    TrackRequest request{item.subMenu, window->handle, below, TPM_LEFTALIGN | TPM_TOPALIGN,
                         withoutPrefixes(labelOf(item.text)), false,
                         [raw](POINT screen) { return liveBarItemAt(*raw, screen); }, false, at, lightFirst};
    return trackPopupOutcome(request);
}

// How tracking the drop-downs ended: the command chosen (0 for none), the bar item last open,
// and whether Esc closed its drop-down alone (the keyboard's bar then lights that item again).
struct DropDownsEnd {
    UINT chosen = 0;
    int at = -1;
    bool escaped = false;
};

// Tracks the drop-downs from bar item 'at' on: Left and Right open the neighbours' drop-downs
// with their first items lit, the pointer another bar item's with none.
DropDownsEnd trackDropDowns(const WindowRef& window, int at, bool lightFirst) {
    DropDownsEnd end{0, at, false};
    // Each turn opens one item; a bound keeps a bar of grey items from turning for ever.
    for (int turn = 0; turn < 256 && !window->gone; ++turn) {
        const auto bar = barOf(*window);
        if (!bar || at < 0 || at >= static_cast<int>(bar->items.size())) break;
        setOpen(*window, at);
        const PopupOutcome outcome = openItemOf(window, *bar, at, lightFirst);
        end = {outcome.chosen, at, false};
        if (outcome.moveBy != 0) {
            at = neighbour(*bar, at, outcome.moveBy);
            lightFirst = true;
        } else if (outcome.switchTo >= 0 && outcome.switchTo != at) {
            at = outcome.switchTo;
            lightFirst = false;
        } else {
            end.escaped = !outcome.chosen && !outcome.closeAll && !outcome.pointerLeft;
            break;
        }
    }
    return end;
}

// What the keyboard did on the bar while an item was lit without its drop-down.
struct LitEnd {
    UINT chosen = 0;     // a command an answerer chose
    int open = -1;       // the bar item whose drop-down is to open, -1 to leave the bar
    bool byKeyboard = false;
};

// The bar's mnemonic item for a character, -1 for none; grey items have none.
int mnemonicItem(const MenuObject& bar, WPARAM character) {
    const char wanted = static_cast<char>(cp1250::toLower(static_cast<uint8_t>(character)));
    for (size_t i = 0; i < bar.items.size(); ++i) {
        if (mnemonicOf(bar.items[i].text) == wanted && !bar.items[i].inactive()) return static_cast<int>(i);
    }
    return -1;
}

// A key while an item is lit: Left and Right move along the bar, Down, Up and Enter open the lit
// item's drop-down, Esc leaves, and so does the release of F10 or Alt (their presses are taken
// here, so that the release does not enter the bar again). Nullopt for a key that does nothing.
std::optional<LitEnd> litKey(const MenuObject& bar, int& lit, const MSG& msg) {
    const WPARAM key = msg.wParam;
    const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    if (!down) {
        if (key == VK_F10 || key == VK_MENU) return LitEnd{};
        return std::nullopt;
    }
    switch (key) {
        case VK_LEFT: lit = neighbour(bar, lit, -1); return std::nullopt;
        case VK_RIGHT: lit = neighbour(bar, lit, 1); return std::nullopt;
        case VK_DOWN:
        case VK_UP:
        case VK_RETURN: return LitEnd{0, lit, true};
        case VK_ESCAPE: return LitEnd{};
        default: TranslateMessage(&msg); return std::nullopt;  // its character may be a mnemonic
    }
}

// The modal loop of the bar with item 'lit' lit and no drop-down: the keyboard's way onto the
// bar (F10 or Alt alone). The answerer sees the loop under the lit item's label, as the item's
// drop-down would be seen; its answer is a command of the bar's menus, chosen.
LitEnd trackLitBar(const WindowRef& window, int lit) {
    MSG msg{};
    for (int shown = -1; !window->gone;) {
        const auto bar = barOf(*window);
        if (!bar || lit < 0 || lit >= static_cast<int>(bar->items.size())) return {};
        const MenuItem& item = bar->items[static_cast<size_t>(lit)];
        if (shown != lit) {
            setOpen(*window, lit, false);
            announceHot(*window, item, lit);
            shown = lit;
        }
        const host::ModalLoop modal{host::ModalKind::PopupMenu, withoutPrefixes(labelOf(item.text)), window->handle, 0};
        INT_PTR answered = 0;
        if (!nextModalMessage(msg, &modal, &answered)) {
            const UINT command = static_cast<UINT>(answered);
            const UINT state = command ? GetMenuState(reinterpret_cast<HMENU>(window->id), command, MF_BYCOMMAND) : 0;
            const bool live = command && state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
            return {live ? command : 0, -1, false};
        }
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && msg.message != WM_CHAR && msg.message != WM_SYSCHAR) {
            if (const std::optional<LitEnd> end = litKey(*bar, lit, msg)) return *end;
        } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            const int at = mnemonicItem(*bar, msg.wParam);
            if (at >= 0) return {0, at, true};
        } else if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) {
            const int at = liveBarItemAt(*window, msg.pt);
            if (at >= 0) return {0, at, false};
            dispatchModal(msg);  // a press elsewhere leaves the bar and still acts there
            return {};
        } else if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            const int at = liveBarItemAt(*window, msg.pt);
            if (at >= 0) lit = at;
            dispatchModal(msg);
        } else {
            dispatchModal(msg);
        }
    }
    return {};
}

// Leaves the bar: nothing open or lit, the program told, the chosen command posted (as the
// program's message loop expects menu commands).
void leaveBar(const WindowRef& window, UINT chosen) {
    if (window->gone) return;
    setOpen(*window, -1);
    if (chosen) PostMessageA(window->handle, WM_COMMAND, chosen, 0);
}

}  // namespace

RECT menuBarStrip(const WindowObject& window) {
    const int frame = frameWidth(window.style, window.exStyle);
    const int top = frame + (hasCaption(window) ? systemMetric(SM_CYCAPTION) : 0);
    return {frame, top, window.width() - frame, top + systemMetric(SM_CYMENU)};
}

std::vector<RECT> layOutMenuBar(const WindowObject& window) {
    const auto bar = barOf(window);
    if (!bar) return {};
    const RECT strip = menuBarStrip(window);
    const BorrowedDc screen(nullptr);
    const GdiObject<HFONT> font = makeMenuFont();
    const Selection selected(screen.get(), font.get());
    std::vector<RECT> places;
    int left = strip.left;
    for (const MenuItem& item : bar->items) {
        const int width = labelWidth(screen.get(), labelOf(item.text)) + 2 * kItemPadding;
        places.push_back({left, strip.top, left + width, strip.bottom});
        left += width;
    }
    return places;
}

void drawMenuBarStrip(HDC dc, const WindowObject& window) {
    const auto bar = barOf(window);
    fillWithColour(dc, menuBarStrip(window), COLOR_MENU);
    if (!bar) return;
    const std::vector<RECT> places = layOutMenuBar(window);
    const GdiObject<HFONT> font = makeMenuFont();
    const Selection selected(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < places.size() && i < bar->items.size(); ++i) {
        const MenuItem& item = bar->items[i];
        RECT r = places[i];
        const bool hot = openWindow == window.handle && openItem == static_cast<int>(i);
        const bool open = hot && openDropped;
        // Lit from the keyboard the item stands out raised; with its drop-down shown, pushed in.
        if (hot) {
            RECT edge = r;
            drawEdges(dc, edge, open ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        }
        const std::string_view label = labelOf(item.text);
        const int shift = open ? 1 : 0;
        if (item.inactive()) {
            RECT light{r.left + 1 + shift, r.top + 1 + shift, r.right + 1 + shift, r.bottom + 1 + shift};
            SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
            DrawTextA(dc, label.data(), static_cast<int>(label.size()), &light, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        RECT text{r.left + shift, r.top + shift, r.right + shift, r.bottom + shift};
        SetTextColor(dc, GetSysColor(item.inactive() ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
        DrawTextA(dc, label.data(), static_cast<int>(label.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

int menuBarItemAt(const WindowObject& window, POINT screen) {
    const POINT p{screen.x - window.window.left, screen.y - window.window.top};
    const std::vector<RECT> places = layOutMenuBar(window);
    for (size_t i = 0; i < places.size(); ++i) {
        const RECT& r = places[i];
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return static_cast<int>(i);
    }
    return -1;
}

void trackMenuBar(const WindowRef& window, int item) {
    if (item < 0 || trackingMenu() || !barOf(*window)) return;
    const HMENU handle = reinterpret_cast<HMENU>(window->id);
    SendMessageA(window->handle, WM_INITMENU, reinterpret_cast<WPARAM>(handle), 0);
    leaveBar(window, trackDropDowns(window, item, false).chosen);
}

void enterMenuBarByKey(const WindowRef& window, WPARAM character) {
    const auto bar = barOf(*window);
    if (!bar || bar->items.empty() || trackingMenu()) return;
    // F10 or Alt alone lights the first live item; Alt and a letter opens its item at once.
    int at = bar->items.front().inactive() ? neighbour(*bar, 0, 1) : 0;
    bool open = false;
    if (character != 0) {
        at = mnemonicItem(*bar, character);
        if (at < 0) return;
        open = true;
    }
    SendMessageA(window->handle, WM_INITMENU, reinterpret_cast<WPARAM>(reinterpret_cast<HMENU>(window->id)), 0);
    UINT chosen = 0;
    bool lightFirst = true;
    // Esc in a drop-down lights its item on the bar again; Esc there leaves. A bound keeps the
    // turns finite whatever an answerer does.
    for (int turn = 0; turn < 256 && !window->gone; ++turn) {
        if (!open) {
            const LitEnd lit = trackLitBar(window, at);
            chosen = lit.chosen;
            if (lit.open < 0) break;
            at = lit.open;
            lightFirst = lit.byKeyboard;
        }
        const DropDownsEnd end = trackDropDowns(window, at, lightFirst);
        chosen = end.chosen;
        if (!end.escaped) break;
        at = end.at;
        open = false;
    }
    leaveBar(window, chosen);
}

}  // namespace winplat::user
