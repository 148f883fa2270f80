// Painting the main window's frame band, caption and menu bar. The caption and the bar are each
// drawn into an offscreen surface and copied in one transfer.
#include <algorithm>

#include "shell/caption_bar.h"
#include "shell/caption_bar_state.h"
#include "shell/chrome_border.h"
#include "shell/chrome_colours.h"
#include "shell/chrome_drawing.h"
#include "shell/chrome_fonts.h"
#include "shell/frame_lines.h"
#include "shell/offscreen_surface.h"
#include "winplat/refusal.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

// Passed with every refusal log line in this file, so the messages carry the caption bar's prefix.
constexpr winplat::Refuser refuse("lect32: caption bar");
// Gap in pixels kept on both sides of the title: after the surface's left edge and before the
// leftmost button.
constexpr int kTitleInset = 3;
constexpr uint8_t kTiledPicture = 1;
// Size in chars of the title buffer; GetWindowTextA cuts a longer title to fit and zero-terminates
// it.
constexpr int kTitleRoom = 256;

// The caption colours by place in ViewSettings::captionColours.
enum CaptionColour : size_t { kBand, kFlatBorder, kActiveBack, kActiveText, kInactiveBack, kInactiveText, kButtonFace, kButtonGlyph };
// ... and in ViewSettings::menuColours.
enum MenuColour : size_t { kMenuBack, kMenuText, kHotBack, kHotText };

// The band is painted over the whole client rectangle on every call, whatever the update region.
// The raised and flat window flags together pick the border's line style.
void PaintBorder(HDC dc, const RECT& rect, const ViewSettings& settings) {
    const uint32_t band = settings.captionColours[kBand];
    PaintChromeBorder(dc, rect,
                      {BorderLinesOf(settings.windowFlags & ViewSettings::kRaisedBorder, settings.windowFlags & ViewSettings::kFlatBorder),
                       band, ChromeColour(band, COLOR_BTNFACE),
                       ChromeColour(settings.captionColours[kFlatBorder], COLOR_BTNSHADOW), settings.frameBand});
}

// An activity of 2 makes an active main window look inactive, and 1 makes any window look active.
// An open popup, or one that is opening, always looks active. Example: main active, activity 2, no
// popup gives false.
bool CaptionLooksActive(const CaptionBarState& bar) {
    return (IsMainActive(bar) && bar.activity != 2) || bar.activity == 1 || bar.popup || bar.openingPopup;
}

// A negative picture index means a plain fill. Otherwise the picture is set again on each paint
// and filled with a temporary solid brush of the caption colour, which is deleted on return.
void PaintCaptionBackground(CaptionBarState& bar, HDC dc, HWND main, const RECT& area, const ViewSettings& settings, bool active) {
    const COLORREF colour = active ? ChromeColour(settings.captionColours[kActiveBack], COLOR_ACTIVECAPTION)
                                   : ChromeColour(settings.captionColours[kInactiveBack], COLOR_INACTIVECAPTION);
    if (settings.captionPicture < 0) return FillWithColour(dc, area, colour);
    PageBackground& picture = bar.captionPicture;
    picture.SetPicture(main, settings.captionPicture, kTiledPicture, false);
    winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    picture.Fill(dc, area, brush.get());
}

// The monochrome glyph centred in the rectangle: AND its black on white, then OR its colour.
void PaintGlyph(HDC dc, HBITMAP glyph, const RECT& area, COLORREF colour) {
    // Without a bitmap, or when its size can't be read, nothing is drawn.
    BITMAP info{};
    if (!glyph || !GetObjectA(glyph, sizeof info, &info)) return;
    winplat::MemoryDc source(CreateCompatibleDC(dc));
    if (!source) return;
    winplat::Selection selected(source.get(), glyph);
    // Centring example: area 20 wide, glyph 12 wide gives x = left + 4. A glyph larger than the
    // area overhangs it on both sides.
    const int x = area.left + (area.right - area.left - info.bmWidth) / 2;
    const int y = area.top + (area.bottom - area.top - info.bmHeight) / 2;
    // In a mono-to-colour blit, 0 bits take the text colour and 1 bits the background. So this AND
    // clears the glyph's 0 pixels to black and leaves the rest untouched.
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source.get(), 0, 0, SRCAND);
    // The second pass turns 0 bits into the glyph colour and 1 bits into black, so the OR only
    // colours the cleared pixels.
    SetTextColor(dc, colour);
    SetBkColor(dc, RGB(0, 0, 0));
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source.get(), 0, 0, SRCPAINT);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

// Any kind not listed here, including unknown ones, draws the Close glyph.
CaptionGlyph GlyphOf(int kind) {
    switch (kind) {
        case kMaximiseButton: return CaptionGlyph::Maximise;
        case kMinimiseButton: return CaptionGlyph::Minimise;
        case kRestoreButton: return CaptionGlyph::Restore;
        default: return CaptionGlyph::Close;
    }
}

void PaintButton(CaptionBarState& bar, HDC dc, const RECT& rect, int kind, bool pressed, const ViewSettings& settings) {
    const uint32_t faceSetting = settings.captionColours[kButtonFace];
    const COLORREF face = ChromeColour(faceSetting, COLOR_BTNFACE);
    const COLORREF frameLine = FrameLineOf(faceSetting);
    const EdgeColours edges = EdgesOf(faceSetting);
    // The face is inset 2 pixels, leaving room for the two nested 1-pixel frames drawn below.
    FillWithColour(dc, {rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2}, face);
    RECT glyphArea{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
    // A pressed button shifts its glyph one pixel down and right. Together with the swapped frame
    // colours below, this makes it look sunken.
    if (pressed) OffsetRect(&glyphArea, 1, 1);
    PaintGlyph(dc, bar.glyphs.Get(GlyphOf(kind)), glyphArea, ChromeColour(settings.captionColours[kButtonGlyph], COLOR_BTNTEXT));
    if (pressed) {
        DrawFrame3D(dc, rect.left, rect.top, rect.right, rect.bottom, frameLine, face);
        DrawFrame3D(dc, rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1, edges.dark, edges.light);
    } else {
        DrawFrame3D(dc, rect.left, rect.top, rect.right, rect.bottom, face, frameLine);
        DrawFrame3D(dc, rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1, edges.light, edges.dark);
    }
}

// The buttons, in the surface's coordinates; returns the left edge of the leftmost one shown.
int PaintButtons(CaptionBarState& bar, HDC dc, const RECT& caption, const ViewSettings& settings) {
    // Glyphs are prepared for the button's inner height: caption height minus the 2-pixel inset at
    // top and bottom.
    bar.glyphs.UseForButton(caption.bottom - caption.top - 4);
    // Starting at the caption's right edge means that with no buttons shown the title gets the
    // whole width.
    int leftmost = caption.right;
    for (size_t i = 0; i < CaptionBarState::kButtons; ++i) {
        const CaptionButton& button = bar.buttons[i];
        if (button.kind == kNoButton) continue;
        RECT rect = button.rect;
        // Button rectangles share the caption's coordinates; shifting by the caption's origin
        // places them in the offscreen surface.
        OffsetRect(&rect, -caption.left, -caption.top);
        PaintButton(bar, dc, rect, button.kind, bar.pressedButton == static_cast<int>(i), settings);
        leftmost = std::min<int>(leftmost, button.rect.left);
    }
    // Example: caption from x 4 to 504, leftmost button at 440; the result is 436 in surface
    // coordinates.
    return leftmost - caption.left;
}

void PaintTitle(HDC dc, HWND main, const RECT& area, const ViewSettings& settings, bool active) {
    char title[kTitleRoom] = {};
    GetWindowTextA(main, title, kTitleRoom);
    // The font is rebuilt on each paint from the caption font setting, in bold, and stays selected
    // only until the function returns.
    const OwnedFont font = CreateChromeFont(dc, ChromeFontFaces(main), settings.captionFont, FW_BOLD);
    winplat::Selection selected(dc, font.get());
    SetTextColor(dc, active ? ChromeColour(settings.captionColours[kActiveText], COLOR_CAPTIONTEXT)
                            : ChromeColour(settings.captionColours[kInactiveText], COLOR_INACTIVECAPTIONTEXT));
    SetBkMode(dc, TRANSPARENT);
    RECT text = area;
    // DT_NOPREFIX keeps an ampersand in the title literal instead of underlining the next char.
    DrawTextA(dc, title, -1, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void PaintCaption(CaptionBarState& bar, HDC dc, HWND main, const RECT& caption, const ViewSettings& settings) {
    OffscreenSurface surface;
    // The surface matches the caption's size. If it can't be made, nothing in the caption is
    // painted.
    const HDC memory = surface.Create(dc, caption.right - caption.left, caption.bottom - caption.top);
    if (!memory) return;
    const bool active = CaptionLooksActive(bar);
    PaintCaptionBackground(bar, memory, main, {0, 0, surface.Width(), surface.Height()}, settings, active);
    // Buttons are laid out again before painting, so their rectangles and the returned left edge
    // match the current window state.
    LayOutCaptionButtons(bar, main, settings);
    const int buttonsLeft = PaintButtons(bar, memory, caption, settings);
    // The title runs from the inset to the inset before the buttons. Example: buttons at 436 give
    // a title area from 3 to 433.
    PaintTitle(memory, main, {kTitleInset, 0, buttonsLeft - kTitleInset, surface.Height()}, settings, active);
    surface.CopyTo(caption.left, caption.top);
}

void PaintTitleItem(HDC dc, const RECT& rect, const char* text, bool hot, const ViewSettings& settings) {
    const COLORREF back = ChromeColour(settings.menuColours[kMenuBack], COLOR_MENU);
    FillWithColour(dc, rect, back);
    // The hot highlight is inset one pixel at top and bottom, leaving a thin line of menu
    // background above and below it.
    if (hot) FillWithColour(dc, {rect.left, rect.top + 1, rect.right, rect.bottom - 1}, ChromeColour(settings.menuColours[kHotBack], COLOR_HIGHLIGHT));
    SetTextColor(dc, hot ? ChromeColour(settings.menuColours[kHotText], COLOR_HIGHLIGHTTEXT)
                         : ChromeColour(settings.menuColours[kMenuText], COLOR_MENUTEXT));
    RECT textRect = rect;
    DrawTextA(dc, text, -1, &textRect, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}

// The item at index i of the layout is read as position i of the menu, so items and menu entries
// must stay in the same order.
void PaintMenuBar(const CaptionBarState& bar, HDC dc, const RECT& barRect, const ViewSettings& settings) {
    OffscreenSurface surface;
    const HDC memory = surface.Create(dc, barRect.right - barRect.left, barRect.bottom - barRect.top);
    if (!memory) return;
    FillWithColour(memory, {0, 0, surface.Width(), surface.Height()}, ChromeColour(settings.menuColours[kMenuBack], COLOR_MENU));
    const OwnedFont font = CreateChromeFont(memory, ChromeFontFaces(bar.main), settings.menuFont, FW_NORMAL);
    winplat::Selection selected(memory, font.get());
    SetBkMode(memory, TRANSPARENT);
    for (size_t i = 0; i < bar.items.size(); ++i) {
        char text[256] = {};
        // A menu string longer than the buffer is cut to fit.
        GetMenuStringA(bar.menu.get(), static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        RECT rect = bar.items[i];
        OffsetRect(&rect, -barRect.left, -barRect.top);
        PaintTitleItem(memory, rect, text, bar.hot == static_cast<int>(i), settings);
    }
    surface.CopyTo(barRect.left, barRect.top);
}

// True only when the overlap has area; rectangles that merely touch at an edge don't meet.
bool Meets(const RECT& a, const RECT& b) {
    RECT common{};
    return IntersectRect(&common, &a, &b) != FALSE;
}

}  // namespace

void PaintCaptionMenuBar(HWND main, HDC dc) {
    CaptionBarState* found = CaptionBarOf(main);
    if (!found) return refuse.log("the window is no reader's main window; it has no bar to paint");
    CaptionBarState& bar = *found;
    const ViewSettings settings = ViewSettingsOfWindow(main);
    RECT client{};
    GetClientRect(main, &client);
    RECT update{};
    // GetClipBox returns 0 on error; the whole client is then treated as needing paint.
    if (GetClipBox(dc, &update) == 0) update = client;  // no clip box: paint everything
    PaintBorder(dc, client, settings);
    const int frame = CaptionFrameWidth(settings);
    const int saved = SaveDC(dc);
    // Clipping inside the frame band keeps the caption and bar surfaces from painting over the
    // border. SaveDC and RestoreDC hand the caller's clip back unchanged.
    IntersectClipRect(dc, client.left + frame, client.top + frame, client.right - frame, client.bottom - frame);
    const RECT caption = CaptionRect(main);
    // Only a part that exists and meets the update area is repainted, so a paint of the menu bar
    // alone skips the caption's offscreen work.
    if (!IsRectEmpty(&caption) && Meets(caption, update)) PaintCaption(bar, dc, main, caption, settings);
    const RECT barRect = MenuBarRect(bar, main);
    if (!IsRectEmpty(&barRect) && Meets(barRect, update)) PaintMenuBar(bar, dc, barRect, settings);
    RestoreDC(dc, saved);
}

void RepaintCaption(HWND main, uint8_t activity) {
    CaptionBarState* found = CaptionBarOf(main);
    if (!found) return;
    CaptionBarState& bar = *found;
    const RECT caption = CaptionRect(main);
    if (IsRectEmpty(&caption)) return;
    // The override holds only while this call runs. UpdateWindow paints synchronously, so the
    // caption is drawn with it. Restoring it before UpdateWindow would paint with the stored
    // activity instead.
    const uint8_t before = bar.activity;
    bar.activity = activity;
    InvalidateRect(main, &caption, FALSE);
    UpdateWindow(main);
    bar.activity = before;
}

}  // namespace lect32
