/*
 * Shows a small dialog-framed window with a line of text, a percentage bar and, on request, a Stop
 * button, while a long operation runs in the caller's own code. Create registers the three window
 * classes, sizes the window to the text and makes the children. SetProgressRange and then
 * SetProgress drive the bar through one InfoBarState, which the bar's painting reads. Each
 * SetProgress also dispatches a few pending messages, so the window repaints and Stop clicks
 * arrive. A click only sets a flag, which SetProgress reports and clears. Destroy removes the
 * windows, the font and the classes, and the destructor calls it.
 */
#include "shell/info_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "shell/chrome_window.h"
#include "shell/frame_lines.h"
#include "shell/message_texts.h"
#include "winplat/base.h"
#include "winplat/controls.h"
#include "winplat/module.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/text.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

// A text number looked up in the store's language for the window's title.
constexpr int kInformationTitleText = 32;  // "Informace"
// The window's width is the text width plus 40, clamped to 230..300. Its height is the text height
// plus 95, plus 30 with Stop. For example, text 150 wide and 13 high gives a window 230 wide and
// 108 high, or 138 with Stop.
constexpr int kMinimumWidth = 230;
constexpr int kMaximumWidth = 300;
constexpr int kWidthPastText = 40;
constexpr int kHeightPastText = 95;
constexpr int kStopRoom = 30;
constexpr int kTextLeft = 15;
constexpr int kTextTop = 16;
constexpr int kTextHeight = 20;
constexpr int kBarHeight = 20;
// The bar's top is the text height + 95 − 63; for text 13 high that is 45.
constexpr int kBarAboveBottom = 63;
constexpr int kStopWidth = 80;
constexpr int kStopHeight = 25;
// Stop sits 62 above the window's outer bottom: at 76 in a window 138 high.
constexpr int kStopAboveBottom = 62;
constexpr int kFontHeight = 8;
// Dispatching at most ten messages per step keeps a flood of input from stalling the operation
// between steps.
constexpr int kMessagesPerStep = 10;
constexpr int kTextRoom = 256;

// Fills a part of the bar and draws the percentage over it in the part's own text colour, kept to
// that part, so that the text changes colour where the done part ends.
void PaintBarPart(HDC dc, const InfoBarState& state, RECT part, COLORREF fill, COLORREF text) {
    // A part with no width, such as nothing done yet or everything done, draws nothing.
    if (part.right <= part.left) return;
    FillWithColour(dc, part, fill);
    SetTextColor(dc, text);
    // ETO_CLIPPED keeps the text inside the part, so the percentage switches colour exactly at the
    // done edge.
    ExtTextOutA(dc, state.textX, state.textY, ETO_CLIPPED, &part, state.text, static_cast<UINT>(std::strlen(state.text)),
                nullptr);
}

// The bar on the chrome's base, drawing what its window's owner keeps of it.
class InfoBar : public ChromeWindow {
public:
    InfoBar(HWND bar, InfoBarState& state) : ChromeWindow(bar), state_(state) {}

protected:
    void OnPaint(HDC dc, const RECT& /*client*/) override {
        ++state_.paints;
        OutlineRect(dc, {0, 0, state_.width, state_.height}, RGB(0, 0, 0));
        const HGDIOBJ oldFont = state_.font ? SelectObject(dc, state_.font) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        // Inside the one-pixel outline, the done part runs from x = 1 to 1 + doneWidth.
        const int doneEnd = 1 + state_.doneWidth;
        PaintBarPart(dc, state_, {1, 1, doneEnd, state_.height - 1}, state_.doneColour, state_.restColour);
        PaintBarPart(dc, state_, {doneEnd, 1, state_.width - 1, state_.height - 1}, state_.restColour,
                     state_.textOnRestColour);
        if (oldFont) SelectObject(dc, oldFont);
    }

private:
    InfoBarState& state_;
};

// Where the percentage text starts: centred across the bar, its measure taken in the bar's font.
void PlaceBarText(HWND bar, InfoBarState& state) {
    SIZE size{};
    const HDC dc = GetDC(bar);
    const HGDIOBJ oldFont = state.font ? SelectObject(dc, state.font) : nullptr;
    GetTextExtentPoint32A(dc, state.text, static_cast<int>(std::strlen(state.text)), &size);
    if (oldFont) SelectObject(dc, oldFont);
    ReleaseDC(bar, dc);
    // The text is centred from its measured width; for the 20-high bar, textY comes to 2.
    state.textX = state.width / 2 - size.cx / 2;
    state.textY = state.height / 2 - 8;
}

// The text before and after a change, and the strip between the old and new done edges: all that
// a step changes on the bar.
void ShowPercent(HWND bar, InfoBarState& state, int32_t percent) {
    // When the percent is unchanged, nothing is redrawn, which keeps calling SetProgress for every
    // block cheap.
    if (percent == state.percent) return;
    // The old text's rectangle runs from textX to the same distance short of the right edge.
    const RECT oldText{state.textX, 0, state.width / 2 + (state.width / 2 - state.textX), state.height};
    const int oldDone = state.doneWidth;
    state.percent = percent;
    std::snprintf(state.text, sizeof state.text, "%d%%", static_cast<int>(percent));
    PlaceBarText(bar, state);
    // The done width is a share of the bar's inner width: a bar 190 wide at 50% gives 188 × 50 /
    // 100 = 94.
    state.doneWidth = (state.width - 2) * percent / 100;
    // The strip reaches one column past the larger edge, so the column at the done edge is
    // repainted as well.
    const RECT strip{1 + std::min(oldDone, state.doneWidth), 1, 1 + std::max(oldDone, state.doneWidth) + 1,
                     state.height - 1};
    const RECT newText{state.textX, 0, state.width - state.textX, state.height};
    InvalidateRect(bar, &strip, FALSE);
    InvalidateRect(bar, &oldText, FALSE);
    InvalidateRect(bar, &newText, FALSE);
    // Paints now instead of waiting for a message loop the caller may not reach before the
    // operation ends.
    UpdateWindow(bar);
}

// The line of text on the chrome's base, in the borrowed font. Its surface starts blank: the
// window's face, which the info window's background shows round it, is drawn under the letters.
class InfoText : public ChromeWindow {
public:
    InfoText(HWND text, HFONT font) : ChromeWindow(text), font_(font) {}

protected:
    void OnPaint(HDC dc, const RECT& client) override {
        FillWithColour(dc, client, GetSysColor(COLOR_BTNFACE));
        char line[kTextRoom] = {};
        GetWindowTextA(window, line, kTextRoom);
        const HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, 0, 0, line, static_cast<int>(std::strlen(line)));
        if (oldFont) SelectObject(dc, oldFont);
    }
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_SETTEXT) return std::nullopt;
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        InvalidateRect(GetParent(window), nullptr, TRUE);  // the window's face round the line is drawn again too
        return result;
    }

private:
    HFONT font_;
};

SIZE MeasureInDefaultFont(HWND window, const char* text) {
    SIZE size{};
    const HDC dc = GetDC(window);
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    ReleaseDC(window, dc);
    return size;
}

}  // namespace

LRESULT CALLBACK InfoWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only a click from this window's own Stop button, with its id, is taken; it merely sets the
    // flag.
    const auto info = winplat::user::windowState<InfoWindow>(window);
    if (message == WM_COMMAND && info && LOWORD(wParam) == kInfoStopButtonId && HIWORD(wParam) == BN_CLICKED &&
        reinterpret_cast<HWND>(lParam) == info->stop_) {
        info->stopPressed_ = true;
        return 0;
    }
    if (message == WM_CLOSE) return 0;  // only the operation ends the window
    return DefWindowProcA(window, message, wParam, lParam);
}

int32_t InfoBarPercent(int32_t position, int32_t maximum) {
    // A maximum of zero or less shows 100%. Otherwise position 31744 of 63488 shows 50, and
    // positions out of range are held to 0..100.
    if (maximum <= 0) return 100;
    return std::clamp<int32_t>(MulDiv(position, 100, maximum), 0, 100);
}

InfoWindow::InfoWindow() : barState_(std::make_unique<InfoBarState>()) {}

InfoWindow::~InfoWindow() { Destroy(); }

bool InfoWindow::RegisterClasses(HINSTANCE instance) {
    brush_ = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    const struct {
        const char* name;
        WNDPROC procedure;
        UINT style;
        LPCSTR cursor;
        HBRUSH background;
    } classes[] = {
        {kInfoWindowClassName, InfoWindowProcedure, 0, IDC_WAIT, brush_},
        {kInfoTextClassName, BoundChromeWindowProc<InfoText>, CS_HREDRAW, IDC_ARROW, nullptr},
        {kInfoBarClassName, BoundChromeWindowProc<InfoBar>, 0, IDC_ARROW, nullptr},
    };
    for (size_t i = 0; i < std::size(classes); ++i) {
        WNDCLASSA known{};
        // A class already registered is used as it stands and not marked, so UnregisterClasses
        // leaves it alone.
        if (GetClassInfoA(instance, classes[i].name, &known)) continue;  // a window of the kind is up already
        WNDCLASSA windowClass{};
        windowClass.style = classes[i].style;
        windowClass.lpfnWndProc = classes[i].procedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorA(nullptr, classes[i].cursor);
        windowClass.hbrBackground = classes[i].background;
        windowClass.lpszClassName = classes[i].name;
        // On a failure here, Create unregisters the classes this call has marked so far.
        if (!RegisterClassA(&windowClass)) return false;
        registered_[i] = true;
    }
    return true;
}

void InfoWindow::UnregisterClasses() {
    const char* names[] = {kInfoWindowClassName, kInfoTextClassName, kInfoBarClassName};
    for (size_t i = 0; i < std::size(names); ++i) {
        if (registered_[i]) UnregisterClassA(names[i], instance_);
        registered_[i] = false;
    }
    if (brush_) DeleteObject(brush_);
    brush_ = nullptr;
}

bool InfoWindow::MakeChildren(HINSTANCE instance, const char* text, bool withStop, SIZE textSize) {
    RECT client{};
    // GetWindowRect gives the outer size that Create's MoveWindow set, so the children must be
    // made after that move.
    GetWindowRect(window_, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    font_ = CreateFontA(kFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
    text_ = CreateWindowExA(0, kInfoTextClassName, text, WS_CHILD | WS_VISIBLE, kTextLeft, kTextTop,
                            width - 2 * kTextLeft, kTextHeight, window_, nullptr, instance, nullptr);
    if (!text_) return false;
    winplat::user::attachWindowState(text_, std::make_shared<InfoText>(text_, font_));
    if (withStop) {
        stop_ = CreateWindowExA(0, "BUTTON", "Stop", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, width / 2 - kStopWidth / 2,
                                height - kStopAboveBottom, kStopWidth, kStopHeight, window_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInfoStopButtonId)), instance, nullptr);
        if (!stop_) return false;
        SendMessageA(stop_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    InfoBarState& state = *barState_;
    // Reset so nothing from an earlier Create carries over into the bar.
    state = InfoBarState{};
    state.font = font_;
    state.width = width - kWidthPastText;
    state.height = kBarHeight;
    bar_ = CreateWindowExA(0, kInfoBarClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, kTextLeft,
                           textSize.cy + kHeightPastText - kBarAboveBottom, state.width, state.height, window_, nullptr,
                           instance, nullptr);
    if (!bar_) return false;
    // The bar keeps a reference to barState_, which the InfoWindow owns from construction, so it
    // stays valid across Creates.
    winplat::user::attachWindowState(bar_, std::make_shared<InfoBar>(bar_, state));
    PlaceBarText(bar_, state);
    return true;
}

bool InfoWindow::Create(StoreParts& store, HWND parent, const char* text, bool withStop) {
    // Destroying first lets a second Create replace the window of the first.
    Destroy();
    instance_ = GetModuleHandleA(nullptr);
    if (!RegisterClasses(instance_)) {
        UnregisterClasses();
        return false;
    }
    const std::string title = LocalizedText(store, kInformationTitleText);
    // Made at the minimum size and resized once the text is measured, since measuring needs a
    // device context for this window.
    window_ = CreateWindowExA(WS_EX_DLGMODALFRAME, kInfoWindowClassName, title.c_str(), WS_OVERLAPPED | WS_CAPTION,
                              0, 0, kMinimumWidth, kHeightPastText, parent, nullptr, instance_, nullptr);
    if (!window_) {
        Destroy();
        return false;
    }
    // This lets the procedure find this object when Stop is clicked; Destroy detaches it before
    // the window goes.
    winplat::user::attachWindowState(window_, winplat::user::borrowedState(*this));
    const SIZE textSize = MeasureInDefaultFont(window_, text);
    const int width = std::clamp(static_cast<int>(textSize.cx) + kWidthPastText, kMinimumWidth, kMaximumWidth);
    const int height = textSize.cy + kHeightPastText + (withStop ? kStopRoom : 0);
    // Centred on the screen, not over the parent.
    MoveWindow(window_, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
               height, FALSE);
    if (!MakeChildren(instance_, text, withStop, textSize)) {
        Destroy();
        return false;
    }
    stopPressed_ = false;
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    return true;
}

void InfoWindow::Destroy() {
    if (window_) {
        winplat::user::detachWindowState<InfoWindow>(window_);
        DestroyWindow(window_);  // takes the text, the bar and the button with it
    }
    window_ = text_ = bar_ = stop_ = nullptr;
    if (font_) DeleteObject(font_);
    font_ = nullptr;
    // Unregistered only after the window is destroyed, since a class that still has windows cannot
    // be unregistered.
    UnregisterClasses();
}

void InfoWindow::SetProgressRange(int32_t maximum) {
    if (!bar_) return;
    barState_->maximum = maximum;
    barState_->position = 0;
    ShowPercent(bar_, *barState_, InfoBarPercent(0, maximum));
}

bool InfoWindow::SetProgress(int32_t position) {
    if (bar_) {
        barState_->position = position;
        ShowPercent(bar_, *barState_, InfoBarPercent(position, barState_->maximum));
    }
    MSG message{};
    // Up to ten pending messages for any window of the thread are dispatched, not only this
    // window's.
    for (int i = 0; i < kMessagesPerStep && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (message.message == WM_QUIT) {  // the program's loop ends; it must still see the quit
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    const bool stopped = stopPressed_;
    // The flag is cleared as it is read, so each press is reported once.
    stopPressed_ = false;
    return stopped;
}

void InfoWindow::SetText(const char* text) {
    // The text window's WM_SETTEXT handling repaints both the line and the window's face around
    // it.
    if (text_) SetWindowTextA(text_, text);
}

}  // namespace lect32
