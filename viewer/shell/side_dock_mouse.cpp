// The side dock's mouse: caption buttons held until their release, captions that maximise and
// restore, separators dragged with an inverted line, and panes floated out of the dock.
#include <algorithm>

#include "shell/dock_shares.h"
#include "shell/chrome_drawing.h"
#include "shell/draw_routines.h"
#include "shell/side_dock_state.h"
#include "shell/view_settings.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: side dock");
constexpr int kFrameBand = 2;

}  // namespace

// The band between pane i and the next, frame bands included; empty for the last pane, in narrow
// mode and for a pane out of range.
RECT SideDockState::GapBelow(int index) const {
    if (narrow || index < 0 || index + 1 >= static_cast<int>(panes.size())) return {};
    RECT client{};
    GetClientRect(window, &client);
    return {client.left, panes[index].rect.bottom, client.right, panes[index + 1].rect.top};
}

int SideDockState::SeparatorAt(POINT point) const {
    for (int i = 0; i + 1 < static_cast<int>(panes.size()); ++i) {
        const RECT gap = GapBelow(i);
        if (PtInRect(&gap, point)) return i;
    }
    return -1;
}

bool SideDockState::OnPress(POINT point, UINT, bool) {
    if (PressButton(point)) return true;
    if (PressSeparator(point)) return true;
    PressCaption(point);
    return false;
}

// A caption button is held (drawn pressed) until the release.
bool SideDockState::PressButton(POINT point) {
    for (size_t i = 0; i < panes.size(); ++i) {
        for (size_t b = 0; b < panes[i].buttons.size(); ++b) {
            DockButton& button = panes[i].buttons[b];
            if (button.action == DockAction::None || !PtInRect(&button.rect, point)) continue;
            mouse = Mouse::Button;
            held = static_cast<int>(i);
            heldButton = static_cast<int>(b);
            button.pressed = true;
            InvalidateRect(window, &button.rect, FALSE);
            return true;
        }
    }
    return false;
}

// On a caption, while some pane is open: a maximised pane is restored, any other maximised.
bool SideDockState::PressCaption(POINT point) {
    if (narrow) return false;
    const int caption = CaptionHeight();
    for (size_t i = 0; i < panes.size(); ++i) {
        const RECT& r = panes[i].rect;
        const RECT captionRect{r.left, r.top, r.right, std::min(r.top + caption, r.bottom)};
        if (!PtInRect(&captionRect, point)) continue;
        if (!AnyExpanded()) return false;
        RunAction(static_cast<int>(i), panes[i].share == 100 ? DockAction::Restore : DockAction::Maximise);
        return true;
    }
    return false;
}

// A separator drag needs an open pane to share; without one the press only beeps. The cursor is
// kept in the band where every pane stays at least its caption high.
bool SideDockState::PressSeparator(POINT point) {
    const int index = SeparatorAt(point);
    if (index < 0) return false;
    if (!AnyExpanded()) {
        MessageBeep(0);
        return false;
    }
    const int count = static_cast<int>(panes.size());
    const int band = frames ? kFrameBand : 0;
    const int step = CaptionHeight() + 2 * band + ViewSettingsOfWindow(window).dockGap;
    RECT client{};
    GetClientRect(window, &client);
    const int lowest = band + index * step + CaptionHeight() + band;
    const int highest = std::max(lowest, client.bottom - (count - 1 - index) * step);
    POINT corners[2] = {{client.left, lowest}, {client.right, highest + 1}};
    MapWindowPoints(window, nullptr, corners, 2);
    const RECT confine{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    ClipCursor(&confine);
    mouse = Mouse::Separator;
    held = index;
    dragStart = dragY = point.y;
    DrawDragLine(dragY);
    return true;
}

void SideDockState::OnMove(POINT point, UINT) {
    if (mouse == Mouse::Button && held >= 0 && held < static_cast<int>(panes.size())) {
        DockButton& button = panes[held].buttons[heldButton];
        const bool inside = PtInRect(&button.rect, point) != FALSE;
        if (inside == button.pressed) return;
        button.pressed = inside;
        InvalidateRect(window, &button.rect, FALSE);
    } else if (mouse == Mouse::Separator && point.y != dragY) {
        DrawDragLine(dragY);
        dragY = point.y;
        DrawDragLine(dragY);
    }
}

void SideDockState::OnRelease(POINT point, UINT) {
    if (mouse == Mouse::Separator) return EndDrag(point.y, true);
    if (mouse != Mouse::Button) return;
    mouse = Mouse::Idle;
    const int index = std::exchange(held, -1);
    if (index < 0 || index >= static_cast<int>(panes.size())) return;
    DockButton& button = panes[index].buttons[heldButton];
    button.pressed = false;
    InvalidateRect(window, &button.rect, FALSE);
    if (PtInRect(&button.rect, point)) RunAction(index, button.action);
}

void SideDockState::OnCaptureLost() {
    if (mouse == Mouse::Separator) return EndDrag(dragY, false);
    if (mouse == Mouse::Button && held >= 0 && held < static_cast<int>(panes.size())) {
        panes[held].buttons[heldButton].pressed = false;
        InvalidateRect(window, nullptr, FALSE);
    }
    mouse = Mouse::Idle;
    held = -1;
}

// The boundary moves by the dragged pixels as a share of the free height.
void SideDockState::EndDrag(int endY, bool apply) {
    DrawDragLine(dragY);
    ClipCursor(nullptr);
    mouse = Mouse::Idle;
    const int index = std::exchange(held, -1);
    if (!apply || index < 0) return;
    const int free = FreeHeight(static_cast<int>(panes.size()));
    const int amount = free > 0 ? MulDivHalfUp(endY - dragStart, 100, free) : 0;
    if (amount == 0) return;
    std::vector<int> shares = Shares();
    MoveShareBoundary(shares, index, amount);
    SetShares(shares);
    Relayout(true);
}

// The line as thick as the gap (at least 3, 4 more with frames) across the dock; drawn twice it
// is gone.
void SideDockState::DrawDragLine(int y) const {
    const winplat::BorrowedDc dc(window);
    RECT client{};
    GetClientRect(window, &client);
    const int thickness = std::max<int>(ViewSettingsOfWindow(window).dockGap, 3) + (frames ? 4 : 0);
    PatBlt(dc.get(), client.left, y - thickness / 2, client.right - client.left, thickness, DSTINVERT);
}

// A paint during a drag covers the line; it is drawn again on the new picture.
void SideDockState::DrawDragLineOn(HDC dc) const {
    RECT client{};
    GetClientRect(window, &client);
    const int thickness = std::max<int>(ViewSettingsOfWindow(window).dockGap, 3) + (frames ? 4 : 0);
    PatBlt(dc, client.left, dragY - thickness / 2, client.right - client.left, thickness, DSTINVERT);
}

bool SideDockState::OnCursor(POINT point) {
    if (narrow || SeparatorAt(point) < 0) return false;
    SetCursor(separatorCursor ? separatorCursor : LoadCursorA(nullptr, IDC_SIZENS));
    return true;
}

void SideDockState::RunAction(int index, DockAction action) {
    if (index < 0 || index >= static_cast<int>(panes.size())) return;
    std::vector<int> shares = Shares();
    switch (action) {
        case DockAction::Maximise:
            MaximiseShare(shares, index);
            break;
        case DockAction::Minimise:
            MinimiseShare(shares, index);
            break;
        case DockAction::Restore:
            RestoreShare(shares, index);
            break;
        case DockAction::Float:
            Float(index);
            return;
        case DockAction::Close: {
            const HWND pane = panes[index].window;
            DetachDockPane(window, pane, false, nullptr, true);
            if (onClosed) onClosed(pane);
            return;
        }
        case DockAction::None:
            return;
    }
    SetShares(shares);
    Relayout(true);
}

// The pane leaves the dock as a bordered popup at its place in the dock: a quarter of the screen
// wide and two fifths high, with room for both scroll bars, never below a caption, kept on the
// screen. Its record stays, so that it can come back (ReattachDockPane).
bool SideDockState::Float(int index) {
    const HWND pane = panes[index].window;
    RECT place = panes[index].rect;
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&place), 2);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const int width = std::max(GetSystemMetrics(SM_CXSCREEN) / 4 + GetSystemMetrics(SM_CXVSCROLL), caption);
    const int height = std::max(GetSystemMetrics(SM_CYSCREEN) * 2 / 5 + GetSystemMetrics(SM_CYHSCROLL), caption);
    RECT floating{place.left, place.top, place.left + width, place.top + height};
    KeepRectOnScreen(floating, true);
    const LONG style = GetWindowLongA(pane, GWL_STYLE);
    SetWindowLongA(pane, GWL_STYLE, (style & ~static_cast<LONG>(WS_CHILD)) | static_cast<LONG>(WS_POPUP | WS_BORDER));
    SetParent(pane, nullptr);
    if (GetParent(pane) == window) return refuse(false, "the pane cannot leave the dock");
    MoveWindow(pane, floating.left, floating.top, floating.right - floating.left, floating.bottom - floating.top, TRUE);
    ShowWindow(pane, SW_SHOWNA);
    PostMessageA(pane, kPaneFloatedMessage, 0, 0);
    Relayout(true);
    return true;
}

}  // namespace lect32
