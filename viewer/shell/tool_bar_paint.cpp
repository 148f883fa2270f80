// Painting the tool bar: the face, the note indicator and every shown button, released, pressed
// or disabled, its picture drawn through its mask (or its short text when it has no picture).
#include "shell/chrome_drawing.h"
#include "shell/tool_bar_state.h"
#include "shell/view_settings.h"
#include "winplat/draw.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

SIZE ExtentOf(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

// One monochrome pass: the source's 0 pixels become black on the target (AND with black on
// white), then take the colour (OR with the colour on black).
void DrawMonochromeIn(HDC dc, HDC source, int x, int y, SIZE size, COLORREF colour) {
    const COLORREF oldText = SetTextColor(dc, kBlack);
    const COLORREF oldBack = SetBkColor(dc, kWhite);
    BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCAND);
    SetTextColor(dc, colour);
    SetBkColor(dc, kBlack);
    BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCPAINT);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

// The picture through its mask: the mask clears where the picture goes (AND with black on
// white), the picture is ORed in.
void DrawMasked(HDC dc, int x, int y, HBITMAP picture, HBITMAP mask) {
    const SIZE size = ExtentOf(picture);
    const winplat::MemoryDc source(CreateCompatibleDC(dc));
    const COLORREF oldText = SetTextColor(dc, kBlack);
    const COLORREF oldBack = SetBkColor(dc, kWhite);
    {
        const winplat::Selection chosen(source.get(), mask);
        BitBlt(dc, x, y, size.cx, size.cy, source.get(), 0, 0, SRCAND);
    }
    {
        const winplat::Selection chosen(source.get(), picture);
        BitBlt(dc, x, y, size.cx, size.cy, source.get(), 0, 0, SRCPAINT);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

// A disabled look: in the highlight one pixel down and right, then in the shadow in place.
void DrawEmbossed(HDC dc, int x, int y, HBITMAP look, const ChromeShades& shades) {
    const winplat::MemoryDc source(CreateCompatibleDC(dc));
    const winplat::Selection chosen(source.get(), look);
    const SIZE size = ExtentOf(look);
    DrawMonochromeIn(dc, source.get(), x + 1, y + 1, size, shades.light);
    DrawMonochromeIn(dc, source.get(), x, y, size, shades.dark);
}

void DrawButtonFrame(HDC dc, const RECT& r, bool pressed, const ChromeShades& shades) {
    if (pressed) {
        FillWithColour(dc, {r.left + 2, r.top + 2, r.right - 1, r.bottom - 1}, shades.face);
        DrawFrame3D(dc, r.left, r.top, r.right, r.bottom, kBlack, shades.light);
        DrawFrame3D(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, shades.dark, shades.face);
        return;
    }
    FillWithColour(dc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, shades.face);
    DrawFrame3D(dc, r.left, r.top, r.right, r.bottom, shades.light, kBlack);
    DrawFrame3D(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, shades.face, shades.dark);
}

void DrawButtonText(HDC dc, const ToolBarButton& button, HFONT font, const RECT& inner, bool disabled,
                    const ChromeShades& shades) {
    if (disabled) {
        RECT shifted = inner;
        OffsetRect(&shifted, 1, 1);
        DrawTextLine(dc, button.text, shifted, shades.light, font, DT_CENTER);
        DrawTextLine(dc, button.text, inner, shades.dark, font, DT_CENTER);
        return;
    }
    DrawTextLine(dc, button.text, inner, GetSysColor(COLOR_BTNTEXT), font, DT_CENTER);
}

void DrawButton(HDC dc, const ToolBarButton& button, HFONT font, const ChromeShades& shades) {
    const RECT& r = button.rect;
    const bool pressed = (button.flags & (kButtonPressed | kButtonToggledDown)) != 0;
    const bool disabled = (button.flags & kButtonDisabled) != 0;
    DrawButtonFrame(dc, r, pressed, shades);
    const int shift = pressed ? 1 : 0;
    if (!button.hasPicture()) {
        DrawButtonText(dc, button, font, {r.left + 2 + shift, r.top + 1 + shift, r.right - 2 + shift, r.bottom - 2 + shift},
                       disabled, shades);
        return;
    }
    if (!disabled) return DrawMasked(dc, r.left + 1 + shift, r.top + 1 + shift, button.face.get(), button.mask.get());
    // Without a look of its own a disabled button shows the silhouette its mask gives.
    DrawEmbossed(dc, r.left + 1, r.top + 1, button.disabledLook ? button.disabledLook.get() : button.mask.get(), shades);
}

// The picture centred in the indicator's square, or a drawn note sheet while it is missing.
void DrawIndicator(HDC dc, const ToolBarState& bar, const RECT& square) {
    if (bar.indicator && bar.indicatorMask) {
        const SIZE size = ExtentOf(bar.indicator.get());
        DrawMasked(dc, square.left + (square.right - square.left - size.cx) / 2,
                   square.top + (square.bottom - square.top - size.cy) / 2, bar.indicator.get(), bar.indicatorMask.get());
        return;
    }
    constexpr int kSheetWidth = 12;
    constexpr int kSheetHeight = 14;
    const int x = square.left + (square.right - square.left - kSheetWidth) / 2;
    const int y = square.top + (square.bottom - square.top - kSheetHeight) / 2;
    FillWithColour(dc, {x, y, x + kSheetWidth, y + kSheetHeight}, kBlack);
    FillWithColour(dc, {x + 1, y + 1, x + kSheetWidth - 1, y + kSheetHeight - 1}, RGB(255, 255, 160));
    for (int line = y + 4; line < y + kSheetHeight - 2; line += 3) FillWithColour(dc, {x + 3, line, x + kSheetWidth - 3, line + 1}, kBlack);
}

}  // namespace

void ToolBarState::Paint(HDC dc, const RECT& client) {
    const ChromeShades shades = ShadesOf(ViewSettingsOfWindow(window).toolbarColour);
    FillWithColour(dc, client, shades.face);
    if (relief) DrawFrame3D(dc, client.left, client.top, client.right, client.bottom, shades.light, shades.dark);
    for (const ToolBarButton& button : buttons) {
        if (button.shown()) DrawButton(dc, button, textFont.get(), shades);
    }
    // Last, on its own face: a bar too short for both lays the indicator over its last buttons.
    if (indicatorShown) {
        const RECT square = IndicatorRect();
        FillWithColour(dc, square, shades.face);
        DrawIndicator(dc, *this, square);
    }
}

}  // namespace lect32
