// Where the tool bar's buttons and its note indicator stand, and how large the bar wants to be.
#include <algorithm>

#include "shell/chrome_drawing.h"
#include "shell/tool_bar_state.h"
#include "winplat/controls.h"

namespace lect32 {
namespace {

struct ButtonPlaces {
    std::vector<RECT> rects;  // one per button, empty for a hidden one
    int lastEnd = 0;          // right (row) or bottom (column) of the last shown button
    int thickest = 0;         // the widest (column) or highest (row) shown button
    bool any = false;
};

// A running position starts at the leading offset and grows by the gap units before each button,
// the button gap between neighbours and each button's length.
ButtonPlaces PlaceButtons(const ToolBarState& bar, int orientation) {
    const bool row = IsHorizontalOrientation(orientation);
    // Faces drawn as text differ in width; down a column they line up as wide as the widest.
    int textColumnWidth = 0;
    for (const ToolBarButton& button : bar.buttons) {
        if (button.shown() && !button.hasPicture()) textColumnWidth = std::max(textColumnWidth, button.width);
    }
    ButtonPlaces places;
    int position = bar.offsets.leading;
    for (const ToolBarButton& button : bar.buttons) {
        if (!button.shown()) {
            places.rects.push_back({});
            continue;
        }
        position += bar.gapUnit * button.gapUnits + (places.any ? bar.buttonGap : 0);
        if (row) {
            const int top = bar.offsets.horizontalCross;
            places.rects.push_back({position, top, position + button.width, top + button.height});
            position += button.width;
            places.thickest = std::max(places.thickest, button.height);
        } else {
            const int left = bar.offsets.verticalCross;
            const int width = button.hasPicture() ? button.width : textColumnWidth;
            places.rects.push_back({left, position, left + width, position + button.height});
            position += button.height;
            places.thickest = std::max(places.thickest, width);
        }
        places.lastEnd = position;
        places.any = true;
    }
    return places;
}

SIZE IndicatorSize(const ToolBarState& bar) {
    constexpr SIZE kDrawnMark{22, 21};  // the picture's size, kept when the picture is missing
    BITMAP info{};
    if (bar.indicator && GetObjectA(bar.indicator.get(), sizeof info, &info)) return {info.bmWidth, info.bmHeight};
    return kDrawnMark;
}

}  // namespace

void ToolBarState::EnsureLayout() {
    if (!layoutNeeded) return;
    const ButtonPlaces places = PlaceButtons(*this, orientation);
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i].rect = places.rects[i];
    layoutNeeded = false;
}

SIZE ToolBarState::PreferredSize(int forOrientation) {
    const ButtonPlaces places = PlaceButtons(*this, forOrientation);
    if (!places.any) {
        const int caption = GetSystemMetrics(SM_CYCAPTION);
        return {caption, caption};
    }
    const bool row = IsHorizontalOrientation(forOrientation);
    int thickest = places.thickest;
    int length = places.lastEnd + offsets.trailing + 2;
    if (indicatorShown) {
        const SIZE mark = IndicatorSize(*this);
        thickest = std::max(thickest, row ? mark.cy : mark.cx);
        length += (row ? mark.cx : mark.cy) + 5;
    }
    if (row) return {length, thickest + 2 * offsets.horizontalCross};
    return {thickest + 2 * offsets.verticalCross, length};
}

SIZE ToolBarState::Extents() {
    const SIZE least = PreferredSize(orientation);
    const ButtonPlaces places = PlaceButtons(*this, orientation);
    const bool row = IsHorizontalOrientation(orientation);
    int length = 0;
    if (orientation == kToolBarFloatingRow || orientation == kToolBarFloatingColumn) {
        // The length its parent gave it, even before its buttons come.
        length = std::max(floatingLength, row ? least.cx : least.cy);
    } else if (!places.any) {
        return least;
    } else {
        RECT c{};
        GetClientRect(owner, &c);
        const int available = row ? c.right - c.left - margins.left - margins.right : c.bottom - c.top - margins.top - margins.bottom;
        // The note indicator shares the available length; only the buttons may push past it.
        length = std::max(available, places.lastEnd + offsets.trailing + 2);
    }
    return row ? SIZE{length, least.cy} : SIZE{least.cx, length};
}

void ToolBarState::PlaceInOwner() {
    RECT c{};
    GetClientRect(owner, &c);
    const HWND parent = GetParent(window);
    const bool floating = orientation == kToolBarFloatingRow || orientation == kToolBarFloatingColumn;
    POINT at{};
    if (floating) {
        const LRESULT place = SendMessageA(parent, kToolBarFloatPlaceMessage, reinterpret_cast<WPARAM>(window), 0);
        at = {GET_X_LPARAM(place), GET_Y_LPARAM(place)};
        floatingLength = static_cast<int>(SendMessageA(parent, kToolBarFloatLengthMessage, reinterpret_cast<WPARAM>(window), 0));
    }
    const SIZE size = Extents();
    if (!floating) {
        at.x = orientation == kToolBarRight ? c.right - size.cx - margins.right : c.left + margins.left;
        at.y = orientation == kToolBarBottom ? c.bottom - size.cy - margins.bottom : c.top + margins.top;
    }
    MoveWindowIfChanged(window, {at.x, at.y, at.x + size.cx, at.y + size.cy}, true);
}

// A floating bar keeps its place and length and grows as thick as its buttons.
void ToolBarState::FitFloating() {
    if (orientation != kToolBarFloatingRow && orientation != kToolBarFloatingColumn) return;
    RECT r{};
    GetWindowRect(window, &r);
    POINT at{r.left, r.top};
    ScreenToClient(GetParent(window), &at);
    const SIZE size = Extents();
    MoveWindowIfChanged(window, {at.x, at.y, at.x + size.cx, at.y + size.cy}, true);
}

// A square as thick as the bar at its far end, never nearer than one gap unit after the last
// button, and never past the bar's end: a bar too short for both covers its last buttons with it.
RECT ToolBarState::IndicatorRect() {
    EnsureLayout();
    RECT client{};
    GetClientRect(window, &client);
    const ButtonPlaces places = PlaceButtons(*this, orientation);
    if (IsHorizontalOrientation(orientation)) {
        const int side = client.bottom;
        const int left = std::min(std::max(client.right - side, places.lastEnd + gapUnit), client.right - side);
        return {left, 0, left + side, side};
    }
    const int side = client.right;
    const int top = std::min(std::max(client.bottom - side, places.lastEnd + gapUnit), client.bottom - side);
    return {0, top, side, top + side};
}

// The shown note indicator lies over any button it covers.
int ToolBarState::ButtonAt(POINT point) {
    EnsureLayout();
    if (indicatorShown) {
        const RECT square = IndicatorRect();
        if (PtInRect(&square, point)) return kNoButton;
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].shown() && PtInRect(&buttons[i].rect, point)) return static_cast<int>(i);
    }
    return kNoButton;
}

}  // namespace lect32
