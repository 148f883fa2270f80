// The drop-down window: its class, its life from creation to its own WM_CLOSE, and the mouse and
// keys that select and choose its items.
#include <memory>
#include <optional>

#include "shell/caption_bar.h"
#include "shell/chrome_window.h"
#include "shell/menu_popup.h"
#include "shell/menu_popup_state.h"
#include "shell/window_classes.h"
#include "winplat/base.h"
#include "winplat/controls.h"
#include "winplat/refusal.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: drop-down menu");
constexpr int kWindowBytes = 20;
constexpr int kStartSize = 5;

void Notify(HWND popup, const MenuPopupState& state, WORD code) {
    SendMessageA(state.owner, WM_COMMAND, MAKEWPARAM(kMenuPopupNotification, code), reinterpret_cast<LPARAM>(popup));
}

void EnsureLayout(HWND popup, MenuPopupState& state) {
    if (state.needsLayout) LayOutMenuPopup(popup, state);
}

void Select(HWND popup, MenuPopupState& state, int item) {
    if (state.selected == item) return;
    state.selected = item;
    InvalidateRect(popup, nullptr, FALSE);
    UpdateWindow(popup);
}

int ItemAt(const MenuPopupState& state, POINT point) {
    for (size_t i = 0; i < state.items.size(); ++i) {
        if (PtInRect(&state.items[i], point)) return static_cast<int>(i);
    }
    return MenuPopupState::kNone;
}

// Up and Down: from no selection the first or the last item, wrapping, over separators.
void MoveSelection(HWND popup, MenuPopupState& state, bool down) {
    const int count = static_cast<int>(state.items.size());
    int item = state.selected;
    for (int step = 0; step < count; ++step) {
        if (item == MenuPopupState::kNone) {
            item = down ? 0 : count - 1;
        } else {
            item = (item + (down ? 1 : count - 1)) % count;
        }
        if (!IsSeparatorItem(state.menu, item)) return Select(popup, state, item);
    }
}

// Enter, a mnemonic or a release: a live command closes the drop-down and goes to the owner; a
// grey item does nothing; an item without a command closes it from the keyboard only.
void Choose(HWND popup, MenuPopupState& state, bool byKeyboard) {
    const int item = state.selected;
    if (item == MenuPopupState::kNone || IsSeparatorItem(state.menu, item)) return;
    const UINT command = CommandOfItem(state.menu, item);
    if (command == 0) {
        if (byKeyboard) CloseMenuPopup(popup, kPopupDismissed);
        return;
    }
    if (IsGreyItem(state.menu, item)) return;
    const HWND owner = state.owner;
    CloseMenuPopup(popup, kPopupChosen);
    PostMessageA(owner, WM_COMMAND, MAKEWPARAM(command, 0), reinterpret_cast<LPARAM>(popup));
}

char UpperOf(char character) {
    char text[2] = {character, 0};
    CharUpperBuffA(text, 1);
    return text[0];
}

bool HasMnemonic(const std::string& label, char wanted) {
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&') continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return UpperOf(label[i + 1]) == wanted;
    }
    return false;
}

void ChooseByMnemonic(HWND popup, MenuPopupState& state, char character) {
    const char wanted = UpperOf(character);
    for (size_t i = 0; i < state.items.size(); ++i) {
        const int item = static_cast<int>(i);
        if (IsSeparatorItem(state.menu, item) || !HasMnemonic(TextOfItem(state.menu, item).label, wanted)) continue;
        Select(popup, state, item);
        return Choose(popup, state, true);
    }
}

bool PrimaryButtonHeld() {
    const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetKeyState(button) & 0x8000) != 0;
}

void OnMouseMove(HWND popup, MenuPopupState& state, POINT point) {
    if (!MouseReallyMoved(popup, point.x, point.y)) return;
    const int item = ItemAt(state, point);
    if (item != MenuPopupState::kNone && !IsSeparatorItem(state.menu, item)) {
        Select(popup, state, item);
        if (GetCapture() != popup) SetCapture(popup);
        return;
    }
    Select(popup, state, MenuPopupState::kNone);
    RECT client{};
    GetClientRect(popup, &client);
    if (PtInRect(&client, point)) return;
    if (GetCapture() == popup) ReleaseCapture();
    Notify(popup, state, PrimaryButtonHeld() ? kPopupLeftWithButton : kPopupLeftNoButton);
}

// Only over the selected item: the release of the click that opened the drop-down may land on
// an item that the mouse never moved onto (the drop-down moved up to stay on the screen).
void ReleaseOver(HWND popup, MenuPopupState& state, POINT point) {
    const int item = ItemAt(state, point);
    if (item != MenuPopupState::kNone && item == state.selected) Choose(popup, state, false);
}

bool KeyOverItems(HWND popup, MenuPopupState& state, WPARAM key) {
    switch (key) {
        case VK_UP: MoveSelection(popup, state, false); return true;
        case VK_DOWN: MoveSelection(popup, state, true); return true;
        case VK_RETURN: Choose(popup, state, true); return true;
        case VK_ESCAPE: CloseMenuPopup(popup, kPopupEscape); return true;
        case VK_RIGHT: Notify(popup, state, kPopupRight); return true;
        case VK_LEFT: Notify(popup, state, kPopupLeft); return true;
        default: return false;
    }
}

// The first item Enter would run: neither a separator nor grey; kNone when there is none.
int FirstLiveItem(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int item = 0; item < count; ++item) {
        if (!IsSeparatorItem(menu, item) && !IsGreyItem(menu, item)) return item;
    }
    return MenuPopupState::kNone;
}

// What CreateMenuPopup hands the window it makes: the state's first values.
struct MenuPopupSetup {
    HWND owner = nullptr;
    HMENU menu = nullptr;
    int selected = MenuPopupState::kNone;
};

// The drop-down on the chrome's base. It takes no press: it holds the mouse from the moment the
// mouse comes over an item (OnMouseMove), since the press that opened it fell on the menu bar,
// and it lays itself out before anything that reads its items.
class MenuPopupWindow : public ChromeWindow {
public:
    MenuPopupWindow(HWND popup, const MenuPopupSetup& setup) : ChromeWindow(popup) {
        state.owner = setup.owner;
        state.menu = setup.menu;
        state.selected = setup.selected;
    }

    MenuPopupState state;

protected:
    void OnDestroy() override {
        if (GetCapture() == window) ReleaseCapture();
    }
    // The layout resizes the window and invalidates all of it: before the paint begins.
    bool ReadyToPaint() override {
        EnsureLayout(window, state);
        return true;
    }
    void OnPaint(HDC surface, const RECT& client) override { PaintMenuPopup(surface, client, state); }
    void OnMove(POINT point, UINT /*keys*/) override {
        EnsureLayout(window, state);
        OnMouseMove(window, state, point);
    }
    void OnRelease(POINT point, UINT /*keys*/) override {
        EnsureLayout(window, state);
        ReleaseOver(window, state, point);
    }
    bool OnKey(UINT key) override {
        EnsureLayout(window, state);
        return KeyOverItems(window, state, key);
    }
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

std::optional<LRESULT> MenuPopupWindow::OnMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_CLOSE: DestroyWindow(window); return 0;
        case WM_CHAR: EnsureLayout(window, state); ChooseByMnemonic(window, state, static_cast<char>(wParam)); return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F10 || wParam == VK_MENU) {
                CloseMenuPopup(window, kPopupMenuKey);
                return 0;
            }
            return std::nullopt;
        case WM_SYSKEYUP:
        case WM_SYSCHAR: return 0;  // the drop-down has no menu of its own for Alt to open
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) CloseMenuPopup(window, kPopupDismissed);
            return std::nullopt;
        default: return std::nullopt;
    }
}

// A drop-down made by anything but CreateMenuPopup is refused.
std::shared_ptr<MenuPopupWindow> MakePopupWindow(HWND popup, const CREATESTRUCTA& create) {
    const auto* setup = static_cast<const MenuPopupSetup*>(create.lpCreateParams);
    if (!setup) return nullptr;
    return std::make_shared<MenuPopupWindow>(popup, *setup);
}

LRESULT CALLBACK MenuPopupProcedure(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
    return winplat::user::procedureWithMadeState<MenuPopupWindow>(
        popup, message, wParam, lParam, MakePopupWindow,
        [](HWND, MenuPopupWindow& window, UINT m, WPARAM w, LPARAM l) { return window.Handle(m, w, l); });
}

}  // namespace

MenuPopupState* PopupStateOf(HWND popup) {
    const std::shared_ptr<MenuPopupWindow> window = winplat::user::windowState<MenuPopupWindow>(popup);
    return window ? &window->state : nullptr;
}

WNDCLASSA MenuPopupClass(HINSTANCE instance) {
    return ReaderWindowClass(instance, kMenuPopupClassName, MenuPopupProcedure,
                             CS_SAVEBITS | CS_BYTEALIGNWINDOW | CS_BYTEALIGNCLIENT, kWindowBytes, NullBrush());
}

HWND CreateMenuPopup(HINSTANCE instance, HWND owner, HMENU menu, int x, int y, int mode, int itemIndex) {
    if (!owner || !IsMenu(menu)) return refuse(HWND{}, "no owner or no menu to show");
    MenuPopupSetup setup{owner, menu, MenuPopupState::kNone};
    const HWND popup = CreateWindowExA(WS_EX_TOPMOST, kMenuPopupClassName, "", WS_POPUP, x, y, kStartSize, kStartSize, owner,
                                       nullptr, instance, &setup);
    if (!popup) return refuse(HWND{}, "the drop-down window cannot be made");
    SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(itemIndex, 0));
    if (!IsWindow(popup)) return nullptr;
    // Which items are live is known once the owner has set them.
    if (mode == kOpenWithFirstItem) PopupStateOf(popup)->selected = FirstLiveItem(menu);
    // Sized to the items (as the owner left them) before it shows.
    EnsureLayout(popup, *PopupStateOf(popup));
    ShowWindow(popup, SW_SHOW);
    UpdateWindow(popup);
    return popup;
}

void CloseMenuPopup(HWND popup, WORD code) {
    MenuPopupState* state = PopupStateOf(popup);
    if (!state || state->closed) return;
    state->closed = true;
    if (code != 0) Notify(popup, *state, code);
    PostMessageA(popup, WM_CLOSE, 0, 0);
}

int MenuPopupSelection(HWND popup) {
    const MenuPopupState* state = PopupStateOf(popup);
    return state ? state->selected : MenuPopupState::kNone;
}

RECT MenuPopupItemRect(HWND popup, int item) {
    const MenuPopupState* state = PopupStateOf(popup);
    if (!state || item < 0 || static_cast<size_t>(item) >= state->items.size()) return {};
    return state->items[static_cast<size_t>(item)];
}

}  // namespace lect32
