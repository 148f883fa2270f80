/*
 * Makes, sizes and paints the tool tip's popup window. MakeTipWindow creates it hidden and
 * topmost. ShowTipWindow stores the text as the window text, measures it with the same 90-percent
 * chrome font and word-break format the painting uses, places it, shows it without activation and
 * paints it at once. OnPaint reads the text back from the window, so the window text is the only
 * state passed from showing to painting, and destroying the window clears its slot in the main
 * chrome.
 */
#include "shell/tool_tip_window.h"

#include <string>

#include "shell/chrome_fonts.h"
#include "shell/chrome_window.h"
#include "shell/frame_lines.h"
#include "shell/main_chrome.h"
#include "shell/tool_tip.h"
#include "shell/window_classes.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

constexpr int kFontPercent = 90;
constexpr int kScreenMargin = 15;
constexpr int kTextInsetX = 5;
constexpr int kTextInsetY = 3;
constexpr COLORREF kTipColour = RGB(255, 255, 197);
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS;
constexpr int kTextRoom = 256;

std::string TextOf(HWND tip) {
    // Text read back for painting is cut to 255 characters plus the zero.
    char text[kTextRoom] = {};
    GetWindowTextA(tip, text, kTextRoom);
    return text;
}

// The text measured with word breaks from the point, half the screen wide, moved inside the
// screen's right and bottom margins.
RECT MeasuredText(HDC dc, POINT screen, const std::string& text) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The rectangle starts with no height. DT_CALCRECT wraps within half the screen's width, grows
    // the bottom and narrows the right edge to the text.
    RECT rect{screen.x, screen.y, screen.x + screenWidth / 2, screen.y};
    DrawTextA(dc, text.c_str(), -1, &rect, kTextFormat | DT_CALCRECT);
    // For example, on a 1024-wide screen, text 200 wide from x 900 ends at 1100, at or past 1009,
    // so it shifts left by 91 to 809..1009. Only the right and bottom edges are corrected.
    if (rect.right >= screenWidth - kScreenMargin) OffsetRect(&rect, screenWidth - kScreenMargin - rect.right, 0);
    if (rect.bottom >= screenHeight - kScreenMargin) OffsetRect(&rect, 0, screenHeight - kScreenMargin - rect.bottom);
    return rect;
}

// The tip on the chrome's base: it paints itself and is forgotten with its window.
class ToolTipWindow : public ChromeWindow {
public:
    static constexpr const char* kClassName = kToolTipClassName;
    explicit ToolTipWindow(HWND tip) : ChromeWindow(tip) {}

protected:
    void OnDestroy() override { ForgetChromeWindow(&MainChrome::toolTip, window); }
    void OnPaint(HDC surface, const RECT& whole) override {
        FillWithColour(surface, whole, kTipColour);
        OutlineRect(surface, whole, RGB(0, 0, 0));
        // This is the same font as in ShowTipWindow, so the text wraps as it was measured.
        const OwnedFont font = CreateDefaultChromeFont(surface, FW_NORMAL, kFontPercent);
        winplat::Selection selected(surface, font.get());
        SetBkMode(surface, TRANSPARENT);
        SetTextColor(surface, RGB(0, 0, 0));
        RECT text{kTextInsetX, kTextInsetY, whole.right - kTextInsetX, whole.bottom - kTextInsetY};
        DrawTextA(surface, TextOf(window).c_str(), -1, &text, kTextFormat);
    }
};

}  // namespace

WNDCLASSA ToolTipClass(HINSTANCE instance) {
    WNDCLASSA tipClass = ChromeWindowClass<ToolTipWindow>(
        instance, CS_GLOBALCLASS | CS_BYTEALIGNWINDOW | CS_BYTEALIGNCLIENT | CS_SAVEBITS);
    // No background brush is set, because OnPaint fills the whole client area itself.
    tipClass.hbrBackground = NullBrush();
    return tipClass;
}

HWND MakeTipWindow(HWND owner) {
    return CreateWindowExA(WS_EX_TOPMOST, kToolTipClassName, "", WS_POPUP, 0, 0, 50, 50, owner, nullptr, InstanceOf(owner),
                           nullptr);
}

void ShowTipWindow(HWND tip, POINT screen, const char* text) {
    SetWindowTextA(tip, text);
    const HDC dc = GetDC(tip);
    RECT rect{};
    {
        const OwnedFont font = CreateDefaultChromeFont(dc, FW_NORMAL, kFontPercent);
        winplat::Selection selected(dc, font.get());
        rect = MeasuredText(dc, screen, text);
    }
    ReleaseDC(tip, dc);
    // The window adds the insets on both sides, plus one pixel in width, so the painting rectangle
    // inset by 5 and 3 is at least the measured size.
    SetWindowPos(tip, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left + 2 * kTextInsetX + 1,
                 rect.bottom - rect.top + 2 * kTextInsetY, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Painting is forced at once, so a new text shows even when the window kept its size and
    // place.
    InvalidateRect(tip, nullptr, FALSE);
    UpdateWindow(tip);
}

}  // namespace lect32
