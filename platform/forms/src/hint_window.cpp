/*
 * Drives the hint popup with one timer from the event loop. Change hides the window and, when
 * there is text and hints are on, waits the hint pause; Tick then shows the window and waits the
 * hide pause, and the next Tick hides it. Show sizes the window to the text and places it below
 * the pointer, kept on the screen. The window procedure paints the text over the loop's hint
 * colour and lets mouse clicks and activation pass through. A file-wide pointer gives the static
 * procedure the font of the live hint window.
 */
#include "hint_window.h"

#include "window_classes.h"
#include "winforms/event_loop.h"
#include "winplat/draw.h"
#include "winplat/refusal.h"
#include "winplat/text.h"

namespace winforms {

namespace {

constexpr winplat::Refuser refuse("winforms: hint window");
constexpr int kMargin = 3;
// Below the pointer's tip, clear of the arrow.
constexpr int kBelowPointer = 20;
// The one hint window of the loop, for its window procedure.
HintWindow* instance = nullptr;

void PaintHint(HWND window, HFONT font) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (!dc) return;
    RECT box{};
    GetClientRect(window, &box);
    // Without a loop, a fixed colour is used.
    const COLORREF colour = EventLoop::Exists() ? EventLoop::Current().HintColor() : RGB(255, 255, 225);
    if (HBRUSH fill = CreateSolidBrush(colour)) {
        FillRect(dc, &box, fill);
        DeleteObject(fill);
    }
    char text[1024] = {};
    // Text longer than the buffer is cut to its first 1023 characters.
    const int length = GetWindowTextA(window, text, sizeof text);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // The text is inset by the same margin that Show added to the size.
    InflateRect(&box, -kMargin, -kMargin);
    DrawTextA(dc, text, length, &box, DT_LEFT | DT_NOPREFIX);
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(window, &paint);
}

}  // namespace

HintWindow::HintWindow(EventLoop& loop) : loop_(loop) {
    // The static window procedure reaches this object through instance, and a newer hint window
    // takes it over.
    instance = this;
    registerWindowClass(kHintClass, Procedure, 0);
    window_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kHintClass, "", WS_POPUP | WS_BORDER, 0, 0, 0, 0,
                              nullptr, nullptr, nullptr, nullptr);
    if (!window_) refuse.log("the hint window could not be made: hints are not shown");
    // The timer id comes from the loop; the timer itself is set only by Wait.
    timer_ = loop_.RegisterTimer([this] { Tick(); });
}

HintWindow::~HintWindow() {
    // The timer is killed on the utility window before its id is given back, so no later tick
    // reaches this object.
    StopWaiting();
    loop_.UnregisterTimer(timer_);
    if (window_) DestroyWindow(window_);
    UnregisterClassA(kHintClass, nullptr);
    if (instance == this) instance = nullptr;
}

void HintWindow::Change(const std::string& text) {
    Hide();
    text_ = text;
    // With hints off or no text, the window simply stays hidden.
    if (text_.empty() || !loop_.ShowHint()) return;
    Wait(loop_.HintPause());
}

// The pause has passed: a hint waiting to come up shows; one showing goes.
void HintWindow::Tick() {
    // Each tick is single-shot: the timer is killed, and set again only if there is more to do.
    StopWaiting();
    if (!window_ || text_.empty()) return;
    // A tick while the hint shows means the hide pause has ended.
    if (IsWindowVisible(window_)) {
        Hide();
        return;
    }
    Show();
    Wait(loop_.HintHidePause());
}

void HintWindow::Show() {
    SetWindowTextA(window_, text_.c_str());
    RECT size{0, 0, 0, 0};
    if (HDC dc = GetDC(window_)) {
        HGDIOBJ oldFont = SelectObject(dc, font_.Handle());
        // DT_CALCRECT only measures: it widens size to fit the text, with the same font that
        // PaintHint draws in.
        DrawTextA(dc, text_.c_str(), static_cast<int>(text_.size()), &size, DT_CALCRECT | DT_LEFT | DT_NOPREFIX);
        SelectObject(dc, oldFont);
        ReleaseDC(window_, dc);
    }
    // Text, margins and the border; kept on the screen.
    const int width = size.right - size.left + 2 * kMargin + 2;
    // Text 60 by 13 gives a window 68 by 21.
    const int height = size.bottom - size.top + 2 * kMargin + 2;
    POINT at{};
    GetCursorPos(&at);
    at.y += kBelowPointer;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (at.x + width > screenWidth) at.x = screenWidth - width;
    // Off the bottom, the hint moves above the pointer instead, and its bottom edge then sits at
    // the pointer.
    if (at.y + height > screenHeight) at.y -= height + kBelowPointer;
    if (at.x < 0) at.x = 0;
    if (at.y < 0) at.y = 0;
    // SWP_NOACTIVATE keeps the focus in the form underneath.
    SetWindowPos(window_, HWND_TOPMOST, at.x, at.y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(window_, nullptr, TRUE);
}

void HintWindow::Hide() {
    StopWaiting();
    if (window_ && IsWindowVisible(window_)) ShowWindow(window_, SW_HIDE);
}

void HintWindow::Wait(int ms) {
    // A pause of 0 or less still waits 1 ms, so the tick comes through the message queue.
    if (ms <= 0) ms = 1;
    // waiting_ records whether SetTimer succeeded, so StopWaiting kills only a timer that was set.
    waiting_ = SetTimer(loop_.UtilityWindow(), timer_, static_cast<UINT>(ms), nullptr) != 0;
}

void HintWindow::StopWaiting() {
    if (!waiting_) return;
    KillTimer(loop_.UtilityWindow(), timer_);
    waiting_ = false;
}

LRESULT CALLBACK HintWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PaintHint(window, instance ? instance->font_.Handle() : nullptr);
        return 0;
    }
    // The hint never takes the mouse from the control under it.
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    // Clicking the hint does not activate it.
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace winforms
