// The inner state of the side dock window, shared by its layout and painting (side_dock.cpp) and
// its mouse and floating panes (side_dock_mouse.cpp). Only the dock's own files include this.
#ifndef LECT32_SHELL_SIDE_DOCK_STATE_H
#define LECT32_SHELL_SIDE_DOCK_STATE_H

#include <array>
#include <functional>
#include <vector>

#include "shell/caption_glyphs.h"
#include "shell/chrome_window.h"
#include "shell/side_dock.h"
#include "winplat/owners.h"

namespace lect32 {

struct ViewSettings;

// What a caption button shows: the caption bar's four glyphs and the float glyph.
enum class DockGlyph : uint8_t { Minimise = 0, Maximise = 1, Restore = 2, Close = 3, Float = 4 };

struct DockButton {
    DockGlyph glyph = DockGlyph::Minimise;
    DockAction action = DockAction::None;
    RECT rect{};
    bool pressed = false;
};

struct DockPane {
    std::array<DockButton, 4> buttons{};
    HWND window = nullptr;
    int share = 0;
    RECT rect{};
    bool closable = false;
    bool keep = true;
};

struct SideDockState : ChromeWindow {
    static constexpr const char* kClassName = kSideDockClass;
    enum class Mouse : uint8_t { Idle, Button, Separator };

    explicit SideDockState(HWND window);

    void RebuildFonts();
    int CaptionHeight() const;
    int FreeHeight(int count) const;
    int IndexOf(HWND pane) const;
    std::vector<int> Shares() const;
    void SetShares(const std::vector<int>& shares);
    void Relayout(bool repaint);
    bool AnyExpanded() const;
    // The gap below pane i (not the last) in normal mode: the separator a drag moves.
    RECT GapBelow(int index) const;
    int SeparatorAt(POINT point) const;
    // Share operations on pane i, then the layout again.
    void RunAction(int index, DockAction action);
    bool Float(int index);

    bool narrow = false;
    bool frames = true;
    std::vector<DockPane> panes;
    HWND selected = nullptr;
    winplat::GdiObject<HFONT> captionFont;
    winplat::GdiObject<HFONT> verticalFont;
    HCURSOR separatorCursor = nullptr;
    CaptionGlyphs glyphs;
    Mouse mouse = Mouse::Idle;
    int held = -1;        // pane whose button or separator is held
    int heldButton = 0;
    int dragStart = 0;    // y where the separator drag began
    int dragY = 0;        // y of the inverted line now
    std::function<void(HWND)> onClosed;

private:
    void LayoutNormal(const RECT& client);
    void LayoutNarrow(const RECT& client);
    void LayoutButtons(DockPane& pane, int caption);
    void PlacePaneWindows();
    void OnDestroy() override;
    void OnRelayout(int, int) override { Relayout(true); }
    bool OnPress(POINT point, UINT keys, bool doubleClick) override;
    void OnMove(POINT point, UINT keys) override;
    void OnRelease(POINT point, UINT keys) override;
    void OnCaptureLost() override;
    bool OnCursor(POINT point) override;
    bool PressButton(POINT point);
    bool PressCaption(POINT point);
    bool PressSeparator(POINT point);
    void DrawDragLine(int y) const;
    void EndDrag(int endY, bool apply);
    void OnPaint(HDC dc, const RECT& client) override;
    void PaintCaption(HDC dc, const DockPane& pane, const ViewSettings& settings);
    void PaintButtons(HDC dc, const DockPane& pane, const ViewSettings& settings);
    void PaintDockGlyph(HDC dc, DockGlyph glyph, const RECT& area, COLORREF colour);
    void PaintVerticalTitle(HDC dc, const DockPane& pane, COLORREF back, COLORREF colour);
    void DrawDragLineOn(HDC dc) const;
};

}  // namespace lect32

#endif
