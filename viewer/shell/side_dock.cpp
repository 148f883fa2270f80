/*
 * Lays out, paints and manages the side dock's panes, each kept as a DockPane in SideDockState
 * with its window, percentage share, rectangle and caption buttons. The free functions at the end
 * find the state of a dock window and change its pane list, shares, selection, fonts, frames or
 * narrow mode, and most of them finish with Relayout. Relayout computes the pane rectangles, then
 * places each pane's buttons, then moves the pane windows, and repaints when asked or when a
 * rectangle moved. OnPaint draws from that same state: the frames, then each caption with its
 * title and buttons.
 */
#include "shell/side_dock.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "shell/chrome_drawing.h"
#include "shell/chrome_fonts.h"
#include "shell/chrome_window.h"
#include "shell/main_chrome.h"
#include "shell/dock_shares.h"
#include "shell/draw_routines.h"
#include "shell/side_dock_state.h"
#include "shell/view_settings.h"
#include "winplat/controls.h"
#include "winplat/module.h"
#include "winplat/owners.h"
#include "winplat/refusal.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

// Logs why a dock call was refused and yields the value it is handed, so a failing call can return
// its result in one line.
constexpr winplat::Refuser refuse("lect32: side dock");

// Two pixels because OnPaint draws two one-pixel 3-D rings outside each pane rectangle, which fill
// the band exactly.
constexpr int kFrameBand = 2;        // around each pane while the dock draws frames
constexpr int kTitleIndent = 3;
constexpr size_t kCaptionFontSlot = 0;   // of the view settings' dock fonts
constexpr size_t kVerticalFontSlot = 1;
// Longer window titles are cut to this many characters.
constexpr size_t kTitleLimit = 255;

// Colours of the dock (0x40000000: the default named beside each).
enum DockColour : size_t {
    // Slots 1, 6 and 7 of the view settings' dock colours are not read in this file.
    kBackground = 0,         // button face
    kSelectedCaption = 2,    // active caption
    kSelectedTitle = 3,      // caption text
    kOtherCaption = 4,       // green
    kOtherTitle = 5,         // white
    kButtonFace = 8,         // button face
};

// The buffer starts zeroed, so a pane whose text cannot be read gets an empty title, and a longer
// title is cut to fit.
std::string TitleOf(HWND pane) {
    char title[kTitleLimit + 1] = {};
    GetWindowTextA(pane, title, sizeof title);
    return title;
}

}  // namespace

// Starts with the fixed caption fonts and loads the drag cursor from this module's resources;
// RebuildFonts later replaces the fonts from the view settings.
SideDockState::SideDockState(HWND window)
    : ChromeWindow(window),
      captionFont(CreateFixedChromeFont(FW_BOLD, 80)),
      verticalFont(CreateFixedChromeFont(FW_BOLD, 90)),
      separatorCursor(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kDockSeparatorCursor))) {}

// A caption font the view settings choose: the default face at its fixed size for index -1, else
// the document's face at its size in points (the vertical one is drawn level and turned).
void SideDockState::RebuildFonts() {
    // The view settings are read again on each call, so a change to them takes effect at the next
    // rebuild.
    const ViewSettings settings = ViewSettingsOfWindow(window);
    const winplat::BorrowedDc dc(window);
    const ViewFont& caption = settings.dockFonts[kCaptionFontSlot];
    const ViewFont& vertical = settings.dockFonts[kVerticalFontSlot];
    captionFont = caption.index < 0 ? CreateFixedChromeFont(FW_BOLD, 80) : CreateChromeFont(dc.get(), ChromeFontFaces(window), caption, FW_BOLD);
    verticalFont = vertical.index < 0 ? CreateFixedChromeFont(FW_BOLD, 90) : CreateChromeFont(dc.get(), ChromeFontFaces(window), vertical, FW_BOLD);
}

// Drops the cached caption glyphs and unregisters the dock from the main chrome, so nothing
// reaches this window after it is gone.
void SideDockState::OnDestroy() {
    glyphs.Release();
    ForgetChromeWindow(&MainChrome::dock, window);
}

// One line of the caption font plus two pixels; the layout, the button size, the expanded test and
// the placement of pane windows all depend on it.
int SideDockState::CaptionHeight() const {
    const winplat::BorrowedDc dc(window);
    return SampleTextHeight(dc.get(), captionFont.get()) + 2;
}

// Example: client bottom 400, gap 4, three panes, caption 16, frames on: 400 - 8 - 48 - 12 = 332
// pixels to share. A count of zero or less gives 0.
int SideDockState::FreeHeight(int count) const {
    if (count <= 0) return 0;
    RECT client{};
    GetClientRect(window, &client);
    const int gap = ViewSettingsOfWindow(window).dockGap;
    // Each pane's frame costs a band above and a band below.
    const int free = client.bottom - gap * (count - 1) - count * CaptionHeight() - (frames ? 2 * kFrameBand * count : 0);
    return std::max(free, 0);
}

// Linear search; -1 means the window is not one of the dock's panes.
int SideDockState::IndexOf(HWND pane) const {
    for (size_t i = 0; i < panes.size(); ++i) {
        if (panes[i].window == pane) return static_cast<int>(i);
    }
    return -1;
}

std::vector<int> SideDockState::Shares() const {
    std::vector<int> shares;
    for (const DockPane& pane : panes) shares.push_back(pane.share);
    return shares;
}

// Copies only as many shares as both vectors hold, so a shorter vector leaves the remaining panes
// unchanged.
void SideDockState::SetShares(const std::vector<int>& shares) {
    for (size_t i = 0; i < panes.size() && i < shares.size(); ++i) panes[i].share = shares[i];
}

// Frames and captions move with the panes: a changed layout repaints whatever the caller asked.
void SideDockState::Relayout(bool repaint) {
    // The old rectangles are kept so the repaint can be skipped when neither the caller asks for
    // one nor the layout moved anything.
    RECT client{};
    GetClientRect(window, &client);
    std::vector<RECT> before;
    for (const DockPane& pane : panes) before.push_back(pane.rect);
    if (narrow) {
        LayoutNarrow(client);
    } else {
        LayoutNormal(client);
    }
    const int caption = CaptionHeight();
    // Buttons are placed after the pane rectangles, which they depend on, and before the windows
    // are moved.
    for (DockPane& pane : panes) LayoutButtons(pane, caption);
    PlacePaneWindows();
    bool changed = false;
    // The layout functions neither add nor remove panes, so 'before' has one entry for each pane.
    for (size_t i = 0; i < panes.size(); ++i) changed = changed || !EqualRect(&before[i], &panes[i].rect);
    if (repaint || changed) InvalidateRect(window, nullptr, FALSE);
}

// Each pane is its caption plus its share of the free height (rounded half up), framed by a band
// on each side; a difference to the client bottom is taken from (or given to) the panes from the
// last upwards, none lower than its caption.
void SideDockState::LayoutNormal(const RECT& client) {
    // With no panes, nothing is laid out and Relayout finds no change.
    const int count = static_cast<int>(panes.size());
    if (count == 0) return;
    const int band = frames ? kFrameBand : 0;
    const int gap = ViewSettingsOfWindow(window).dockGap;
    const int caption = CaptionHeight();
    const int free = FreeHeight(count);
    std::vector<int> heights;
    int used = 0;
    for (const DockPane& pane : panes) {
        // Example with free 332 and shares 50, 30, 20: heights 16+166, 16+100 (99.6 rounded),
        // 16+66 (66.4 rounded). Those sum with bands 12 and gaps 8 to 400, so the difference is 0.
        heights.push_back(caption + MulDivHalfUp(pane.share, free, 100));
        used += heights.back() + 2 * band;
    }
    used += gap * (count - 1);
    int difference = client.bottom - used;
    // A surplus goes to the last pane whole; a shortage is taken from the last pane down to its
    // caption height, then from the one above it, and any remainder beyond every pane's caption
    // stays unplaced.
    for (int i = count - 1; i >= 0 && difference != 0; --i) {
        const int change = difference > 0 ? difference : std::max(difference, caption - heights[i]);
        heights[i] += change;
        difference -= change;
    }
    int y = 0;
    for (int i = 0; i < count; ++i) {
        y += band;
        panes[i].rect = {client.left + band, y, client.right - band, y + heights[i]};
        y += heights[i] + band + gap;
    }
}

// Every pane as high as the others; the last takes what the rounding leaves.
void SideDockState::LayoutNarrow(const RECT& client) {
    // An empty dock keeps its state untouched.
    const int count = static_cast<int>(panes.size());
    if (count == 0) return;
    const int band = frames ? kFrameBand : 0;
    const int gap = ViewSettingsOfWindow(window).dockGap;
    const int space = client.bottom - gap * (count - 1) - 2 * band * count;
    // space / count rounded half up; e.g. 300 across 4 panes gives 75 each.
    const int each = MulDivHalfUp(space, 1, count);
    int y = 0;
    for (int i = 0; i < count; ++i) {
        y += band;
        // The last pane reaches the client bottom less its band, whatever the rounding left or
        // took, but not below zero height.
        const int height = i == count - 1 ? std::max(client.bottom - band - y, 0) : each;
        panes[i].rect = {client.left + band, y, client.right - band, y + height};
        y += height + band + gap;
    }
}

// Square buttons 2 pixels below the caption's top, right to left from 2 pixels inside the pane
// with 1 pixel between them. An expanded pane offers [close,] restore or maximise, minimise; a
// collapsed one float, [close,] maximise, restore. In narrow mode only float, at the top left.
void SideDockState::LayoutButtons(DockPane& pane, int caption) {
    // Every slot is reset first, so unused ones keep DockAction::None, which painting, title
    // clipping and DockPanes all skip.
    for (DockButton& button : pane.buttons) button = DockButton{};
    const RECT& r = pane.rect;
    if (narrow) {
        RECT client{};
        GetClientRect(window, &client);
        // The float button is a square the width of the dock less two pixels each side.
        const int side = std::max(client.right - 4, 0);
        pane.buttons[0] = {DockGlyph::Float, DockAction::Float, {r.left + 2, r.top + 2, r.left + 2 + side, r.top + 2 + side}, false};
        return;
    }
    std::vector<std::pair<DockGlyph, DockAction>> roles;
    // A pane exactly as high as its caption counts as collapsed.
    const bool expanded = r.bottom - r.top > caption;
    if (!expanded) roles.emplace_back(DockGlyph::Float, DockAction::Float);
    if (pane.closable) roles.emplace_back(DockGlyph::Close, DockAction::Close);
    if (expanded) {
        // A share of 100 marks the pane as maximised, so its button restores instead.
        roles.emplace_back(pane.share == 100 ? DockGlyph::Restore : DockGlyph::Maximise,
                           pane.share == 100 ? DockAction::Restore : DockAction::Maximise);
        roles.emplace_back(DockGlyph::Minimise, DockAction::Minimise);
    } else {
        roles.emplace_back(DockGlyph::Maximise, DockAction::Maximise);
        roles.emplace_back(DockGlyph::Restore, DockAction::Restore);
    }
    // Example: caption 16 makes 13-pixel buttons; the first spans r.right-15 to r.right-2 and the
    // next ends at r.right-16.
    const int side = std::max(caption - 3, 0);
    int right = r.right - 2;
    // Roles beyond the pane's button slots are dropped.
    for (size_t i = 0; i < roles.size() && i < pane.buttons.size(); ++i) {
        pane.buttons[i] = {roles[i].first, roles[i].second, {right - side, r.top + 2, right, r.top + 2 + side}, false};
        right -= side + 1;
    }
}

// True when at least one pane is higher than its caption.
bool SideDockState::AnyExpanded() const {
    const int caption = CaptionHeight();
    return std::any_of(panes.begin(), panes.end(), [caption](const DockPane& p) { return p.rect.bottom - p.rect.top > caption; });
}

// A pane's window lies below its caption; in narrow mode it shrinks to nothing.
void SideDockState::PlacePaneWindows() {
    const int caption = CaptionHeight();
    for (const DockPane& pane : panes) {
        // A pane whose parent is no longer the dock (one floated out) is left where it is.
        if (GetParent(pane.window) != window) continue;
        if (narrow) {
            MoveWindowIfChanged(pane.window, 0, 0, 0, 0, true);
            continue;
        }
        const RECT& r = pane.rect;
        // Clamped so a pane no higher than its caption gets a window of zero height, not a
        // negative one.
        const int top = std::min(r.top + caption, r.bottom);
        MoveWindowIfChanged(pane.window, r.left, top, r.right - r.left, r.bottom - top, true);
    }
}

void SideDockState::OnPaint(HDC dc, const RECT& client) {
    const ViewSettings settings = ViewSettingsOfWindow(window);
    FillWithColour(dc, client, ChromeColour(settings.dockColours[kBackground], COLOR_BTNFACE));
    // The frames take the colour the splitter's margins have, with its highlight and shadow.
    const ChromeShades frame = ShadesOf(settings.splitterColour);
    for (const DockPane& pane : panes) {
        const RECT& r = pane.rect;
        if (frames) {
            DrawFrame3D(dc, r.left - 2, r.top - 2, r.right + 2, r.bottom + 2, frame.dark, frame.light);
            DrawFrame3D(dc, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, GetSysColor(COLOR_WINDOWFRAME), frame.face);
        }
        PaintCaption(dc, pane, settings);
        PaintButtons(dc, pane, settings);
    }
    // The separator drag line is drawn last so it lies over the captions it crosses.
    if (mouse == Mouse::Separator) DrawDragLineOn(dc);
}

void SideDockState::PaintCaption(HDC dc, const DockPane& pane, const ViewSettings& settings) {
    // Only the selected pane gets the active caption colours; the others get the second pair, with
    // fixed fallbacks.
    const bool isSelected = pane.window == selected;
    const COLORREF back = isSelected ? ChromeColour(settings.dockColours[kSelectedCaption], COLOR_ACTIVECAPTION)
                                     : ChromeColourOr(settings.dockColours[kOtherCaption], RGB(0, 0x80, 0));
    const COLORREF text = isSelected ? ChromeColour(settings.dockColours[kSelectedTitle], COLOR_CAPTIONTEXT)
                                     : ChromeColourOr(settings.dockColours[kOtherTitle], RGB(255, 255, 255));
    const RECT& r = pane.rect;
    // In narrow mode the caption is the whole strip, its title running upwards.
    const int bottom = narrow ? r.bottom : std::min(r.top + CaptionHeight(), r.bottom);
    FillWithColour(dc, {r.left, r.top, r.right, bottom}, back);
    if (narrow) return PaintVerticalTitle(dc, pane, back, text);
    // The title ends left of the leftmost button.
    int end = r.right - 2;
    for (const DockButton& button : pane.buttons) {
        // Only buttons with an action count; empty slots keep a zeroed rectangle that would pull
        // the end to the left edge.
        if (button.action != DockAction::None) end = std::min<int>(end, button.rect.left - 1);
    }
    // The saved DC restores the clip region when this scope ends, so the clip does not leak into
    // the next pane's painting.
    const winplat::SavedDc saved(dc);
    IntersectClipRect(dc, r.left, r.top, end, bottom);
    DrawTextLine(dc, TitleOf(pane.window), {r.left + kTitleIndent, r.top, end, bottom}, text, captionFont.get());
}

// The title in the vertical font from the strip's bottom upwards, centred across it and cut below
// the float button. The text is drawn level on a surface of its own and turned a quarter left
// pixel by pixel, so no font needs to draw turned.
void SideDockState::PaintVerticalTitle(HDC dc, const DockPane& pane, COLORREF back, COLORREF colour) {
    const std::string title = TitleOf(pane.window);
    // Nothing to draw for an empty title; an empty surface would also be invalid.
    if (title.empty()) return;
    const RECT& r = pane.rect;
    const int length = TextWidth(dc, verticalFont.get(), title);
    const winplat::BorrowedDc screen(window);
    const int thickness = SampleTextHeight(screen.get(), verticalFont.get());
    // Both sizes become bitmap dimensions, so a zero or negative one stops here.
    if (length <= 0 || thickness <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = length;
    info.bmiHeader.biHeight = -thickness;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const winplat::OwnedBitmap level(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const winplat::MemoryDc memory(CreateCompatibleDC(dc));
    // A missing surface or memory DC leaves the strip without a title, and the failure is logged.
    if (!level || !bits || !memory) return refuse.log("no surface for a vertical title");
    {
        // The bitmap stays selected only inside this block; GdiFlush makes sure the drawing is in
        // 'bits' before they are read below.
        const winplat::Selection chosen(memory.get(), level.get());
        FillWithColour(memory.get(), {0, 0, length, thickness}, back);
        DrawTextLine(memory.get(), title, {0, 0, length, thickness}, colour, verticalFont.get());
        GdiFlush();
    }
    // Level pixel (x, y) goes to (y, length - 1 - x): the text's start at the bottom.
    const auto* from = static_cast<const uint32_t*>(bits);
    std::vector<uint32_t> turned(static_cast<size_t>(length) * static_cast<size_t>(thickness));
    for (int y = 0; y < thickness; ++y) {
        for (int x = 0; x < length; ++x) {
            // Example: length 50, thickness 12: level pixel (0, 0), the start of the text, lands
            // in row 49, column 0, the bottom left of a 12-wide, 50-high image.
            turned[static_cast<size_t>(length - 1 - x) * static_cast<size_t>(thickness) + static_cast<size_t>(y)] =
                from[static_cast<size_t>(y) * static_cast<size_t>(length) + static_cast<size_t>(x)];
        }
    }
    // The same 32-bit top-down format with width and height swapped describes the turned pixels.
    BITMAPINFO upright = info;
    upright.bmiHeader.biWidth = thickness;
    upright.bmiHeader.biHeight = -length;
    int below = r.top + 2;
    for (const DockButton& button : pane.buttons) {
        // The title may not rise above two pixels below the lowest button, here the float button.
        if (button.action != DockAction::None) below = std::max<int>(below, button.rect.bottom + 2);
    }
    const int x = r.left + (r.right - r.left - thickness) / 2;
    // The title sits two pixels above the strip's bottom; a title longer than the strip is cut off
    // by the clip at its top end.
    const int y = r.bottom - 2 - length;
    const winplat::SavedDc saved(dc);
    IntersectClipRect(dc, r.left, below, r.right, r.bottom);
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(thickness), static_cast<DWORD>(length), 0, 0, 0,
                      static_cast<UINT>(length), turned.data(), &upright, DIB_RGB_COLORS);
}

// Each button as a caption button of the main window: face, raised or pressed frame, the glyph
// shifted one pixel while pressed.
void SideDockState::PaintButtons(HDC dc, const DockPane& pane, const ViewSettings& settings) {
    // Face, highlight and shadow are derived from the one button colour, with the window frame
    // colour as the outermost dark edge.
    const ChromeShades shades = ShadesOf(settings.dockColours[kButtonFace]);
    for (const DockButton& button : pane.buttons) {
        if (button.action == DockAction::None) continue;
        const RECT& b = button.rect;
        // Buttons under four pixels a side are skipped, leaving no room for two frames and a
        // glyph.
        if (b.right - b.left < 4 || b.bottom - b.top < 4) continue;
        FillWithColour(dc, b, shades.face);
        if (button.pressed) {
            DrawFrame3D(dc, b.left, b.top, b.right, b.bottom, GetSysColor(COLOR_WINDOWFRAME), shades.light);
            DrawFrame3D(dc, b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, shades.dark, shades.face);
        } else {
            DrawFrame3D(dc, b.left, b.top, b.right, b.bottom, shades.light, GetSysColor(COLOR_WINDOWFRAME));
            DrawFrame3D(dc, b.left + 1, b.top + 1, b.right - 1, b.bottom - 1, shades.face, shades.dark);
        }
        // The glyph area lies inside both frames; pressing moves it down-right by a pixel to look
        // pushed in.
        RECT inner{b.left + 2, b.top + 2, b.right - 2, b.bottom - 2};
        if (button.pressed) OffsetRect(&inner, 1, 1);
        PaintDockGlyph(dc, button.glyph, inner, GetSysColor(COLOR_BTNTEXT));
    }
}

// The caption bar's glyphs at the set that suits the button; the float glyph, which the caption
// bar does not have, as a small window frame with an arrow out of its corner.
void SideDockState::PaintDockGlyph(HDC dc, DockGlyph glyph, const RECT& area, COLORREF colour) {
    const int size = std::min(area.right - area.left, area.bottom - area.top);
    if (glyph != DockGlyph::Float) {
        // The area lost two pixels on each side to the frames, so the glyph set is chosen for the
        // full button size again.
        glyphs.UseForButton(size + 4);
        // The DockGlyph value is cast to the CaptionGlyph of the same number; SRCAND lets only the
        // glyph's dark pixels darken the face.
        BlitBitmap(nullptr, dc, area.left, area.top, 0, 0, kBlitAtX | kBlitAtY | kBlitCentreX | kBlitCentreY,
                   glyphs.Get(static_cast<CaptionGlyph>(glyph)), nullptr, SRCAND, area.right, area.bottom);
        return;
    }
    // Example: size 9 gives a 6-pixel frame at the bottom left of the 9-pixel square, its top two
    // rows filled like a title bar.
    const int box = std::max(size * 2 / 3, 3);
    const int x = area.left + (area.right - area.left - size) / 2;
    const int y = area.top + (area.bottom - area.top - size) / 2 + size - box;
    OutlineRect(dc, {x, y, x + box, y + box}, colour);
    FillWithColour(dc, {x, y, x + box, y + 2}, colour);
    // Size - box + 2 steps of a 2x1 block, each one right and one up, draw the arrow out of the
    // frame's top right corner.
    for (int i = 0; i < size - box + 2; ++i) FillWithColour(dc, {x + box - 2 + i, y + 1 - i, x + box + i, y + 2 - i}, colour);
}


// The class is built by ChromeWindowClass for SideDockState, which ties each dock window to its
// state.
WNDCLASSA SideDockClass(HINSTANCE instance) { return ChromeWindowClass<SideDockState>(instance); }

HWND CreateSideDock(HWND main) {
    // Created with zero size and hidden; the main window sizes and shows it.
    const HWND dock = CreateWindowExA(0, kSideDockClass, "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                      main, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!dock) return refuse(HWND{}, "the side dock window cannot be created (class not registered?)");
    return dock;
}

int InsertDockPane(HWND dock, HWND pane, int share, int position, bool repaint, bool closable, bool keep, bool noRebalance) {
    // Each dock function first looks up the window's state, and a window without one is refused or
    // ignored.
    const auto state = StateOf<SideDockState>(dock);
    if (!state || !IsWindow(pane)) return refuse(0, "no dock or no pane window");
    if (state->IndexOf(pane) >= 0) return refuse(0, "the pane is in the dock already");
    // Position and share are clamped, so -3 inserts at the front and a share of 150 becomes 100.
    const int at = std::clamp(position, 0, static_cast<int>(state->panes.size()));
    state->panes.insert(state->panes.begin() + at, DockPane{{}, pane, std::clamp(share, 0, 100), {}, closable, keep});
    if (!noRebalance) {
        std::vector<int> shares = state->Shares();
        // The new pane's index is passed to RebalanceShares, which adjusts the others around it.
        RebalanceShares(shares, at);
        state->SetShares(shares);
    }
    // Reparenting before Relayout lets PlacePaneWindows, which skips panes with another parent,
    // move the new window.
    SetParent(pane, dock);
    ShowWindow(pane, SW_SHOWNA);
    state->Relayout(repaint);
    return 1;
}

void DockAddPane(HWND dock, HWND pane, int size) {
    const auto state = StateOf<SideDockState>(dock);
    if (!state) return;
    // Appends at the end with repaint on, closable off, keep on and rebalancing done.
    InsertDockPane(dock, pane, size, static_cast<int>(state->panes.size()), true);
}

int DetachDockPane(HWND dock, HWND pane, bool giveShare, HWND receiver, bool repaint) {
    const auto state = StateOf<SideDockState>(dock);
    const int index = state ? state->IndexOf(pane) : -1;
    if (index < 0) return 0;
    // The pane is hidden but stays a child of the dock; only the dock's list forgets it.
    ShowWindow(pane, SW_HIDE);
    const int share = state->panes[index].share;
    state->panes.erase(state->panes.begin() + index);
    // A removed pane cannot stay selected.
    if (state->selected == pane) state->selected = nullptr;
    // The receiver is looked up after the erase, so indexes are those of the remaining panes; an
    // unknown receiver just gets nothing.
    if (const int to = state->IndexOf(receiver); giveShare && to >= 0) state->panes[to].share += share;
    std::vector<int> shares = state->Shares();
    RebalanceShares(shares, kNoProtectedPane);
    state->SetShares(shares);
    state->Relayout(repaint);
    return 1;
}

int RemoveLoosePanes(HWND dock, bool repaint, bool noRebalance) {
    const auto state = StateOf<SideDockState>(dock);
    if (!state) return 0;
    int total = 0;
    std::vector<DockPane> kept;
    // Panes marked keep are copied in their order; the others are hidden, their shares summed and
    // any selection of them cleared.
    for (DockPane& pane : state->panes) {
        if (pane.keep) {
            kept.push_back(pane);
            continue;
        }
        ShowWindow(pane.window, SW_HIDE);
        total += pane.share;
        if (state->selected == pane.window) state->selected = nullptr;
    }
    state->panes = std::move(kept);
    if (!noRebalance) {
        std::vector<int> shares = state->Shares();
        RebalanceShares(shares, kNoProtectedPane);
        state->SetShares(shares);
    }
    state->Relayout(repaint);
    return total;
}

void SetDockCloseHandler(HWND dock, std::function<void(HWND pane)> handler) {
    if (const auto state = StateOf<SideDockState>(dock)) state->onClosed = std::move(handler);
}

// A null pane is accepted and clears the selection; a pane not in the dock is refused.
int SetSelectedDockPane(HWND dock, HWND pane, bool repaint) {
    const auto state = StateOf<SideDockState>(dock);
    if (!state || (pane && state->IndexOf(pane) < 0)) return 0;
    state->selected = pane;
    if (repaint) InvalidateRect(dock, nullptr, FALSE);
    return 1;
}

int ReattachDockPane(HWND dock, HWND pane, bool repaint) {
    const auto state = StateOf<SideDockState>(dock);
    // Only a pane still in the dock's list can be reattached.
    if (!state || state->IndexOf(pane) < 0) return 0;
    // A floated pane is a bordered popup: it becomes a plain child again.
    const LONG style = GetWindowLongA(pane, GWL_STYLE);
    // The popup and border styles are removed and the child style set before SetParent, so the
    // window is reparented as a child.
    SetWindowLongA(pane, GWL_STYLE, (style & ~static_cast<LONG>(WS_POPUP | WS_BORDER)) | static_cast<LONG>(WS_CHILD));
    SetParent(pane, dock);
    ShowWindow(pane, SW_SHOWNA);
    state->Relayout(repaint);
    return 1;
}

int SetDockPaneShare(HWND dock, HWND pane, int share, bool repaint) {
    const auto state = StateOf<SideDockState>(dock);
    const int index = state ? state->IndexOf(pane) : -1;
    if (index < 0) return 0;
    std::vector<int> shares = state->Shares();
    // Only the given pane's share is set; RebalanceShares then changes the others, with this index
    // protected.
    shares[index] = std::clamp(share, 0, 100);
    RebalanceShares(shares, index);
    state->SetShares(shares);
    state->Relayout(repaint);
    return 1;
}

void RebuildDockFonts(HWND dock, bool repaint) {
    const auto state = StateOf<SideDockState>(dock);
    if (!state) return;
    // New fonts change the caption height, so the layout is done again.
    state->RebuildFonts();
    state->Relayout(repaint);
}

void SetDockFrames(HWND dock, bool frames, bool repaint) {
    const auto state = StateOf<SideDockState>(dock);
    if (!state) return;
    state->frames = frames;
    state->Relayout(repaint);
}

void SetDockNarrow(HWND dock, bool narrow, bool repaint) {
    const auto state = StateOf<SideDockState>(dock);
    // Nothing happens when the mode is unchanged, so no relayout or repaint.
    if (!state || state->narrow == narrow) return;
    state->narrow = narrow;
    state->Relayout(repaint);
}

int GetNarrowDockWidth(HWND dock) {
    const auto state = StateOf<SideDockState>(dock);
    if (!state) return 0;
    const winplat::BorrowedDc dc(dock);
    // One line of the vertical font, the thickness of the turned title, plus both frame bands and
    // two pixels.
    return SampleTextHeight(dc.get(), state->verticalFont.get()) + (state->frames ? 2 * kFrameBand : 0) + 2;
}

int DockFreeHeight(HWND dock, int paneCount) {
    const auto state = StateOf<SideDockState>(dock);
    return state ? state->FreeHeight(paneCount) : 0;
}

int SharePercentFromPixels(HWND dock, int pixels) {
    const auto state = StateOf<SideDockState>(dock);
    if (!state) return 0;
    // Uses the current pane count; example: free 332 and 83 pixels give 25.
    const int free = state->FreeHeight(static_cast<int>(state->panes.size()));
    return free > 0 ? MulDivHalfUp(pixels, 100, free) : 0;
}

std::vector<DockPaneInfo> DockPanes(HWND dock) {
    std::vector<DockPaneInfo> infos;
    if (const auto state = StateOf<SideDockState>(dock)) {
        for (const DockPane& pane : state->panes) {
            // The copy holds only buttons with an action, in slot order, which is right to left.
            DockPaneInfo info{pane.window, pane.share, pane.rect, {}};
            for (const DockButton& b : pane.buttons) {
                if (b.action != DockAction::None) info.buttons.push_back({b.action, b.rect, b.pressed});
            }
            infos.push_back(std::move(info));
        }
    }
    return infos;
}

int DockCaptionHeight(HWND dock) {
    const auto state = StateOf<SideDockState>(dock);
    return state ? state->CaptionHeight() : 0;
}

HWND SelectedDockPane(HWND dock) {
    const auto state = StateOf<SideDockState>(dock);
    return state ? state->selected : nullptr;
}

}  // namespace lect32
