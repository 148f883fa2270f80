/*
 * Keeps the state of each splitter window, lays out its two children from the options, and lets
 * the mouse drag the bar between them. LayOutSplitter turns the options, the client rectangle, the
 * margin and bar width from the view settings, and the dock's narrow width into two rectangles;
 * Relayout moves the children there and remembers the result in laidOut. A press on the bar starts
 * a drag that inverts a bar under the cursor on each move, and the release hands the drop point to
 * ApplyDrop, which turns it back into a side and a position. The exported functions find the state
 * through StateOf and do nothing, or return none, for a window that is not a splitter.
 */
#include "shell/splitter.h"

#include <algorithm>
#include <cmath>

#include "shell/chrome_drawing.h"
#include "shell/chrome_window.h"
#include "shell/main_chrome.h"
#include "shell/side_dock.h"
#include "shell/view_settings.h"
#include "winplat/controls.h"
#include "winplat/draw.h"
#include "winplat/module.h"
#include "winplat/owners.h"
#include "winplat/refusal.h"
#include "winplat/region.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: splitter");

// Resource ids of the splitter's own cursors; either one that the module lacks falls back to the
// system's west-east sizing cursor.
constexpr int kEdgeCursor = 6001;
constexpr int kBarCursor = 6002;
constexpr int kFrameInset = 2;       // the sunken frame around the right window
constexpr int kHiddenDropZone = 5;   // a drop this near the left margin hides the dock
// The bit of the settings' dockFlags that IsDockActive tests to see whether the dock is shown.
constexpr uint8_t kDockShown = 0x08;

// Loads the cursor from the named module's resources first; only when that yields nothing does the
// stock cursor stand in, so the result is never null while the system cursor exists.
HCURSOR LoadSplitterCursor(int id) {
    if (const HCURSOR own = LoadCursorA(GetModuleHandleA("lect32.exe"), MAKEINTRESOURCEA(id))) return own;
    return LoadCursorA(nullptr, IDC_SIZEWE);
}

// Below this left width the dock is laid out as its narrow strip.
int SwitchOverWidth(int narrowWidth) { return static_cast<int>(std::lround(narrowWidth * 2.3)); }

// Per-window state of a splitter; the ChromeWindow base turns window messages into the On... calls
// below.
struct SplitterState : ChromeWindow {
    static constexpr const char* kClassName = kSplitterClass;

    explicit SplitterState(HWND window)
        : ChromeWindow(window), barCursor(LoadSplitterCursor(kBarCursor)), edgeCursor(LoadSplitterCursor(kEdgeCursor)) {}

    // Computed afresh from the current client size and view settings on each call, so a changed
    // margin or bar width shows on the next call without a stored copy going stale.
    SplitterLayout Layout() const;
    void Relayout(bool repaint);

    HWND left = nullptr;
    HWND right = nullptr;
    SplitterOptions options;
    HCURSOR barCursor;
    HCURSOR edgeCursor;
    // dragX is the bar's centre in client coordinates while dragging is true; it is where the
    // inverted bar was last drawn, so the same x must be drawn again to erase it.
    bool dragging = false;
    int dragX = 0;
    // Compared against the new layout in Relayout, so a layout that has not moved costs no repaint
    // unless one is asked for.
    SplitterLayout laidOut;  // the layout the windows and the last paint have

private:
    // The margin round the children and the bar's width, both read from the view settings of this
    // window.
    struct Metrics {
        int margin;
        int bar;
    };
    Metrics MetricsNow() const;
    int NarrowWidth() const { return GetNarrowDockWidth(left); }
    RECT BarRect() const;
    bool InHiddenEdge(POINT point) const;
    void OnDestroy() override { ForgetChromeWindow(&MainChrome::splitter, window); }
    void OnRelayout(int, int) override { Relayout(true); }
    bool OnPress(POINT point, UINT keys, bool doubleClick) override;
    void OnMove(POINT point, UINT keys) override;
    void OnRelease(POINT point, UINT keys) override;
    void OnCaptureLost() override;
    void EndDrag();
    void DrawDragBar(int x) const;
    void ApplyDrop(int x);
    bool OnCursor(POINT point) override;
    void OnPaint(HDC dc, const RECT& client) override;
    void ExcludeFromCopy(HDC screen) override;
};

SplitterState::Metrics SplitterState::MetricsNow() const {
    const ViewSettings settings = ViewSettingsOfWindow(window);
    return {settings.splitterMargin, settings.splitterWidth};
}

SplitterLayout SplitterState::Layout() const {
    RECT client{};
    GetClientRect(window, &client);
    const Metrics m = MetricsNow();
    return LayOutSplitter(options, client, m.margin, m.bar, NarrowWidth());
}

// The bands and frames move with the windows: a changed layout repaints whatever the caller asked.
void SplitterState::Relayout(bool repaint) {
    const SplitterLayout layout = Layout();
    // Only the rectangles and the left side's visibility count as a change; narrowLeft alone does
    // not force a repaint.
    const bool changed = !EqualRect(&layout.left, &laidOut.left) || !EqualRect(&layout.right, &laidOut.right) ||
                         layout.leftShown != laidOut.leftShown;
    laidOut = layout;
    // The left window is moved and switched to its narrow or normal form only while it is shown; a
    // hidden one keeps its last rectangle and is just hidden.
    if (right) MoveWindowIfChanged(right, layout.right, true);
    if (left && layout.leftShown) {
        MoveWindowIfChanged(left, layout.left, true);
        SetDockNarrow(left, layout.narrowLeft, true);
    }
    if (left) ShowWindow(left, layout.leftShown ? SW_SHOWNA : SW_HIDE);
    // Invalidated without erasing: OnPaint fills the whole client itself.
    if (repaint || changed) InvalidateRect(window, nullptr, FALSE);
}

RECT SplitterState::BarRect() const {
    const SplitterLayout layout = Layout();
    const Metrics m = MetricsNow();
    RECT client{};
    GetClientRect(window, &client);
    // The bar runs from the left window's right edge for the bar's width, between the top and
    // bottom margins; the bottom is kept at least at the top so a very short window gives an
    // empty, not an inverted, rectangle.
    return {layout.left.right, client.top + m.margin, layout.left.right + m.bar, std::max(client.top + m.margin, client.bottom - m.margin)};
}

// With the left side hidden, the margin left of the right window brings it back.
bool SplitterState::InHiddenEdge(POINT point) const {
    // Only a hidden left side has this edge; otherwise the bar itself is the target.
    if (options.side != SplitterSide::Hidden) return false;
    const SplitterLayout layout = Layout();
    const int inset = options.frames ? kFrameInset : 0;
    // With frames on, the right window sits kFrameInset pixels inside its frame, so the edge test
    // reaches past the frame to cover it too.
    return point.x < layout.right.left - inset && point.y >= layout.right.top - inset && point.y < layout.right.bottom + inset;
}

// A press on the bar (or the hidden side's edge) starts a drag, held until the drop; a double
// click there switches the left side between normal and narrow instead.
bool SplitterState::OnPress(POINT point, UINT, bool doubleClick) {
    // A locked splitter neither drags nor switches sides on a double click.
    if (options.locked) return false;
    const RECT bar = BarRect();
    const bool onBar = options.side != SplitterSide::Hidden && PtInRect(&bar, point);
    if (!onBar && !InHiddenEdge(point)) return false;
    if (doubleClick) {
        // A hidden side is switched to normal by a double click on its edge; narrow and hidden
        // both go to normal, normal goes to narrow.
        options.side = options.side == SplitterSide::Normal ? SplitterSide::Narrow : SplitterSide::Normal;
        Relayout(true);
        return false;
    }
    RECT confine{};
    GetClientRect(window, &confine);
    // The cursor is held between the client's left edge and the right margin, mapped to screen
    // coordinates; its height is the whole screen, so only the horizontal limit matters.
    confine.right -= MetricsNow().margin;
    POINT corners[2] = {{confine.left, 0}, {confine.right, 0}};
    MapWindowPoints(window, nullptr, corners, 2);
    const RECT screenConfine{corners[0].x, 0, corners[1].x, GetSystemMetrics(SM_CYSCREEN)};
    ClipCursor(&screenConfine);
    dragging = true;
    dragX = point.x;
    DrawDragBar(dragX);
    return true;
}

void SplitterState::OnMove(POINT point, UINT) {
    // A move to the same x would erase the bar without redrawing it elsewhere, so it is skipped.
    if (!dragging || point.x == dragX) return;
    // The old bar is inverted back first, then the new one drawn, so only one bar shows at a time.
    DrawDragBar(dragX);
    dragX = point.x;
    DrawDragBar(dragX);
}

void SplitterState::OnRelease(POINT point, UINT) {
    if (!dragging) return;
    // The inverted bar is erased before the drop relays out the windows; the other way round, the
    // erase would invert freshly painted pixels.
    EndDrag();
    ApplyDrop(point.x);
}

// The mouse went elsewhere during a drag: the bar stays where it was.
void SplitterState::OnCaptureLost() {
    if (dragging) EndDrag();
}

// Takes the inverted bar away and frees the cursor.
void SplitterState::EndDrag() {
    // Drawing at the same dragX inverts the bar back out; this must come while dragX still holds
    // the drawn position.
    DrawDragBar(dragX);
    dragging = false;
    // Frees the cursor clipped in OnPress.
    ClipCursor(nullptr);
}

// The inverted bar that follows the cursor: drawn twice, it is gone. The splitter does not clip
// its children, so the bar shows over the dock and the page as well.
void SplitterState::DrawDragBar(int x) const {
    const Metrics m = MetricsNow();
    RECT client{};
    GetClientRect(window, &client);
    // With a bar of 6 pixels the dragged bar is 9 wide with frames (covering the frame as well)
    // and 5 without; it never falls below 3.
    const int width = std::max(options.frames ? m.bar + 3 : m.bar - 1, 3);
    const WORD halftone[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    // The brush and its bitmap are made for each draw; declared in this order, they are destroyed
    // in reverse, so the selection ends before the DC is given back and before the brush and the
    // bitmap go.
    const winplat::OwnedBitmap pattern(CreateBitmap(8, 8, 1, 1, halftone));
    const winplat::GdiObject<HBRUSH> brush(CreatePatternBrush(pattern.get()));
    const winplat::BorrowedDc dc(window);
    const winplat::Selection chosen(dc.get(), brush.get());
    // PATINVERT XORs the pattern into the screen, centred on x: with width 9 and x = 400 the bar
    // covers 396 to 404.
    PatBlt(dc.get(), x - width / 2, client.top + m.margin, width, std::max(client.bottom - 2 * m.margin, 0), PATINVERT);
}

// Near the left margin the dock hides, below the switch-over width it turns narrow, otherwise the
// bar's centre gives the new position.
void SplitterState::ApplyDrop(int x) {
    RECT client{};
    GetClientRect(window, &client);
    const Metrics m = MetricsNow();
    // Example with client.left 0, margin 4, bar 6 and a narrow width of 40: a drop at 8 hides the
    // side (8 < 9), one at 60 makes it narrow (60 < 92).
    const int at = x - client.left;
    const SplitterOptions before = options;
    if (at < m.margin + kHiddenDropZone) {
        options.side = SplitterSide::Hidden;
    } else if (at < SwitchOverWidth(NarrowWidth())) {
        options.side = SplitterSide::Narrow;
    } else {
        options.side = SplitterSide::Normal;
        // A drop at x = 400 puts the bar's centre there: 400 - 3 - 4 = 393 pixels of left width.
        const int pixels = at - m.bar / 2 - m.margin;
        const int free = client.right - client.left - 2 * m.margin - m.bar;
        // A window too narrow for its margins and bar has no thousandths to give: the position stays.
        if (!options.proportional) {
            options.position = pixels;
        } else if (free > 0) {
            // With a client 1000 wide the free width is 1000 - 8 - 6 = 986, so 393 pixels become
            // 393000 / 986 = 398 thousandths, the integer division rounding down.
            options.position = pixels * 1000 / free;
        }
    }
    // A drop that changes nothing leaves the windows and the paint alone.
    if (options.side != before.side || options.position != before.position) Relayout(true);
}

bool SplitterState::OnCursor(POINT point) {
    // Returning false leaves the cursor to the default handling; a locked splitter never shows the
    // sizing cursors.
    if (options.locked) return false;
    // The hidden edge is tested first; when the side is hidden the bar is never tested, matching
    // OnPress.
    if (InHiddenEdge(point)) {
        SetCursor(edgeCursor);
        return true;
    }
    const RECT bar = BarRect();
    if (options.side != SplitterSide::Hidden && PtInRect(&bar, point)) {
        SetCursor(barCursor);
        return true;
    }
    return false;
}

// The margins and the bar only: the children keep their own pixels, which a splitter that does
// not clip them would otherwise overwrite.
void SplitterState::OnPaint(HDC dc, const RECT& client) {
    const SplitterLayout layout = Layout();
    const ViewSettings settings = ViewSettingsOfWindow(window);
    const ChromeShades margin = ShadesOf(settings.splitterColour);
    // The whole client is filled with the splitter's face colour first; the bar and frames are
    // drawn over it.
    FillWithColour(dc, client, margin.face);
    const Metrics m = MetricsNow();
    if (layout.leftShown) {
        // The bar's band is painted only while the left side shows.
        FillWithColour(dc, {layout.left.right, client.top + m.margin, layout.left.right + m.bar, client.bottom - m.margin},
                  ChromeColour(settings.dockFrameColour, COLOR_BTNFACE));
    }
    if (!options.frames) return;
    const RECT& r = layout.right;
    // The two frames lie in the kFrameInset = 2 pixels that LayOutSplitter cut from the right
    // window's rectangle: the outer one at 2 pixels out, the inner one at 1.
    DrawFrame3D(dc, r.left - 2, r.top - 2, r.right + 2, r.bottom + 2, margin.dark, margin.light);
    DrawFrame3D(dc, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, GetSysColor(COLOR_WINDOWFRAME), margin.face);
}

// Takes the rectangles of the visible children out of the clip region of 'screen', so drawing
// through that DC leaves their pixels alone.
void SplitterState::ExcludeFromCopy(HDC screen) {
    const SplitterLayout layout = Layout();
    if (right && IsWindowVisible(right)) {
        ExcludeClipRect(screen, layout.right.left, layout.right.top, layout.right.right, layout.right.bottom);
    }
    if (left && layout.leftShown && IsWindowVisible(left)) {
        ExcludeClipRect(screen, layout.left.left, layout.left.top, layout.left.right, layout.left.bottom);
    }
}

}  // namespace

SplitterLayout LayOutSplitter(const SplitterOptions& options, const RECT& client, int margin, int barWidth, int narrowWidth) {
    SplitterLayout layout;
    const bool hidden = options.side == SplitterSide::Hidden;
    // Example: a client 1000 wide with margin 4 and bar 6 leaves 986 free pixels; a hidden side
    // has no bar, leaving 992. The free width never goes below zero.
    const int free = std::max(client.right - client.left - 2 * margin - (hidden ? 0 : barWidth), 0);
    const int x0 = client.left + margin;
    const int top = client.top + margin;
    const int bottom = std::max(top, client.bottom - margin);
    int leftWidth = 0;
    if (!hidden) {
        // Proportional positions are capped at 1000 thousandths; pixel positions are capped at the
        // free width instead, so the left side never pushes the right one past the client.
        const int position = std::min(options.position, 1000);
        // With 986 free pixels, a proportional position of 300 gives about 296 pixels; a pixel
        // position of 300 gives 300.
        leftWidth = options.proportional ? MulDivHalfUp(position, free, 1000) : std::min(options.position, free);
        layout.narrowLeft = options.side == SplitterSide::Narrow || leftWidth < SwitchOverWidth(narrowWidth);
        // The narrow strip replaces the computed width whenever the side is narrow or the width
        // falls below the switch-over width.
        if (layout.narrowLeft) leftWidth = narrowWidth;
    }
    // A hidden side still gets an empty left rectangle at the left margin.
    layout.leftShown = !hidden;
    layout.left = {x0, top, x0 + leftWidth, bottom};
    const int rightLeft = hidden ? x0 : x0 + leftWidth + barWidth;
    const int rightWidth = hidden ? free : free - leftWidth;
    // Worked through for 1000 wide, margin 4, bar 6 and 300 pixels: left is 4 to 304, right starts
    // at 310 and ends at 996 (the max keeps it reaching the right margin).
    layout.right = {rightLeft, top, std::max(rightLeft + rightWidth, client.right - margin), bottom};
    if (options.frames) {
        InflateRect(&layout.right, -kFrameInset, -kFrameInset);
        // Too small to hold the frame: empty, never inverted.
        layout.right.right = std::max(layout.right.right, layout.right.left);
        layout.right.bottom = std::max(layout.right.bottom, layout.right.top);
    }
    return layout;
}

WNDCLASSA SplitterClass(HINSTANCE instance) {
    // CS_DBLCLKS lets double clicks reach OnPress as doubleClick; the redraw styles repaint the
    // bands on any resize.
    return ChromeWindowClass<SplitterState>(instance, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
}

HWND CreateSplitter(HWND main, HWND first, HWND second) {
    const HWND splitter = CreateWindowExA(0, kSplitterClass, "", WS_CHILD, 0, 0, 0, 0, main, nullptr,
                                          GetModuleHandleA(nullptr), nullptr);
    // Refuses with a null window.
    if (!splitter) return refuse(HWND{}, "the splitter window cannot be created (class not registered?)");
    SetSplitterWindows(splitter, first, second, false);
    return splitter;
}

void SetSplitterWindows(HWND splitter, HWND left, HWND right, bool repaint) {
    const auto state = StateOf<SplitterState>(splitter);
    if (!state) return;
    state->left = left;
    state->right = right;
    for (HWND child : {left, right}) {
        // Children that are null are skipped, so one side may stay empty.
        if (child) SetParent(child, splitter);
    }
    state->Relayout(repaint);
}

void SetSplitterOptions(HWND splitter, uint32_t mode, int position, bool repaint) {
    const auto state = StateOf<SplitterState>(splitter);
    if (!state) return;
    SplitterOptions& o = state->options;
    // Each field changes only when its bit in the low byte is set; otherwise the high-bit value is
    // ignored and the field kept.
    if (mode & kSplitterSetProportional) o.proportional = (mode & kSplitterProportional) != 0;
    if (mode & kSplitterSetPosition) o.position = position;
    if (mode & kSplitterSetFrames) o.frames = (mode & kSplitterFrames) != 0;
    if (mode & kSplitterSetStored) o.stored = (mode & kSplitterStored) != 0;
    if (mode & kSplitterSetLocked) o.locked = (mode & kSplitterLocked) != 0;
    // Of the side bits, hidden wins over narrow and narrow over normal; a mode that sets none of
    // the three leaves the side as it was.
    if (mode & kSplitterSetSide) {
        if (mode & kSplitterHidden) {
            o.side = SplitterSide::Hidden;
        } else if (mode & kSplitterNarrow) {
            o.side = SplitterSide::Narrow;
        } else if (mode & kSplitterNormal) {
            o.side = SplitterSide::Normal;
        }
    }
    state->Relayout(repaint);
}

// Returns a copy of the options; none for a window that is not a splitter.
std::optional<SplitterOptions> GetSplitterOptions(HWND splitter) {
    const auto state = StateOf<SplitterState>(splitter);
    if (!state) return std::nullopt;
    return state->options;
}

std::optional<SplitterLayout> CurrentSplitterLayout(HWND splitter) {
    const auto state = StateOf<SplitterState>(splitter);
    if (!state) return std::nullopt;
    return state->Layout();
}

bool IsDockActive(const MainChrome& chrome) {
    // A dock that the settings do not show counts as active.
    if (!(ChromeSettings(chrome).dockFlags & kDockShown)) return true;
    const auto options = GetSplitterOptions(chrome.splitter);
    // A main chrome without a splitter state gives none here, so the answer is false.
    return options && options->side != SplitterSide::Normal;
}

}  // namespace lect32
