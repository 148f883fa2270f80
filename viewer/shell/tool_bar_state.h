// The inner state of one tool bar window, shared by its procedure, its layout and its painting.
// Only the tool bar's own files include this header.
#ifndef LECT32_SHELL_TOOL_BAR_STATE_H
#define LECT32_SHELL_TOOL_BAR_STATE_H

#include <optional>
#include <string>
#include <vector>

#include "shell/chrome_window.h"
#include "shell/tool_bar.h"
#include "winplat/owners.h"

namespace lect32 {

struct ToolBarButton {
    winplat::OwnedBitmap face;
    winplat::OwnedBitmap mask;
    winplat::OwnedBitmap disabledLook;
    std::string text;  // drawn when there is no picture
    UINT command = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    uint32_t flags = 0;
    int width = 0;
    int height = 0;
    int gapUnits = 0;
    UINT tipId = 0;
    RECT rect{};

    bool shown() const { return !(flags & kButtonHidden); }
    bool hasPicture() const { return face && mask; }
};

struct ToolBarState : ChromeWindow {
    static constexpr const char* kClassName = kToolBarClass;
    static constexpr int kNoButton = -1;

    explicit ToolBarState(HWND window);
    ~ToolBarState() override;

    // Layout (tool_bar_layout.cpp).
    void EnsureLayout();
    SIZE PreferredSize(int forOrientation);
    SIZE Extents();
    // Puts the bar where its extents and margins say in the owner; a floating bar asks its
    // parent for its place and length.
    void PlaceInOwner();
    void FitFloating();
    RECT IndicatorRect();
    int ButtonAt(POINT point);

    // Painting (tool_bar_paint.cpp).
    void Paint(HDC dc, const RECT& client);

    HWND owner = nullptr;
    RECT margins{-1, -1, -1, -1};
    ToolBarOffsets offsets;
    int orientation = kToolBarLeft;
    int gapUnit = 7;
    int buttonGap = 0;
    bool relief = false;
    bool layoutNeeded = true;
    bool indicatorShown = false;
    int pressed = kNoButton;
    bool pressedInside = false;
    std::vector<ToolBarButton> buttons;
    winplat::OwnedBitmap indicator;
    winplat::OwnedBitmap indicatorMask;
    UINT indicatorCommand = 0;
    int floatingLength = 0;  // what the parent gave a floating bar
    winplat::GdiObject<HFONT> textFont;  // for buttons drawn as text

private:
    void OnCreate() override { owner = GetParent(window); }
    void OnDestroy() override;
    void OnRelayout(int width, int height) override;
    void OnPaint(HDC dc, const RECT& client) override;
    bool OnPress(POINT point, UINT keys, bool doubleClick) override;
    void OnMove(POINT point, UINT keys) override;
    void OnRelease(POINT point, UINT keys) override;
    void OnCaptureLost() override { EndPress(); }
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void EndPress();
    void ReportPress(const ToolBarButton& button, bool drawnPressed);
    void InvalidateButton(int index);
    LRESULT AnswerTipRequest(WPARAM shownCommand, LPARAM cursor);
    LRESULT HitTest(LPARAM screenPoint);
    void LimitTracking(MINMAXINFO& info);
};

bool IsHorizontalOrientation(int orientation);

}  // namespace lect32

#endif
