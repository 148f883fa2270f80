#include "shell/chrome_drawing.h"

#include <algorithm>

#include "shell/view_settings.h"
#include "winplat/draw.h"
#include "winplat/owners.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

// Hue, luminance and saturation on the 0..240 scale of the system's colour dialog.
struct Hls {
    int hue;
    int luminance;
    int saturation;
};

constexpr int kScale = 240;

Hls ToHls(COLORREF colour) {
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    Hls hls{160, ((high + low) * kScale + 255) / 510, 0};
    if (high == low) return hls;
    const int sum = high + low, span = high - low;
    hls.saturation = hls.luminance <= kScale / 2 ? (span * kScale + sum / 2) / sum
                                                 : (span * kScale + (510 - sum) / 2) / (510 - sum);
    const auto distance = [&](int c) { return ((high - c) * 40 + span / 2) / span; };
    if (r == high) {
        hls.hue = distance(b) - distance(g);
    } else if (g == high) {
        hls.hue = 80 + distance(r) - distance(b);
    } else {
        hls.hue = 160 + distance(g) - distance(r);
    }
    if (hls.hue < 0) hls.hue += kScale;
    if (hls.hue > kScale) hls.hue -= kScale;
    return hls;
}

int HueToComponent(int low, int high, int hue) {
    if (hue < 0) hue += kScale;
    if (hue > kScale) hue -= kScale;
    if (hue < 40) return low + ((high - low) * hue + 20) / 40;
    if (hue < 120) return high;
    if (hue < 160) return low + ((high - low) * (160 - hue) + 20) / 40;
    return low;
}

int ToByte(int v) { return (v * 255 + kScale / 2) / kScale; }

COLORREF FromHls(const Hls& hls) {
    if (hls.saturation == 0) {
        const int grey = ToByte(hls.luminance);
        return RGB(grey, grey, grey);
    }
    const int l = hls.luminance, s = hls.saturation;
    const int high = l <= kScale / 2 ? (l * (kScale + s) + kScale / 2) / kScale : l + s - (l * s + kScale / 2) / kScale;
    const int low = 2 * l - high;
    return RGB(ToByte(HueToComponent(low, high, hls.hue + 80)), ToByte(HueToComponent(low, high, hls.hue)),
               ToByte(HueToComponent(low, high, hls.hue - 80)));
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

}  // namespace

ViewSettings CurrentViewSettings() {
    ViewSettings settings;
    GetViewSettings(settings);
    return settings;
}

COLORREF ChromeColour(uint32_t setting, int systemColour) {
    return setting == ViewSettings::kSystemColour ? GetSysColor(systemColour) : static_cast<COLORREF>(setting);
}

COLORREF ChromeColourOr(uint32_t setting, COLORREF builtIn) {
    return setting == ViewSettings::kSystemColour ? builtIn : static_cast<COLORREF>(setting);
}

ChromeShades ShadesOf(uint32_t faceSetting) {
    if (faceSetting == ViewSettings::kSystemColour) {
        return {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)};
    }
    const auto face = static_cast<COLORREF>(faceSetting);
    return {face, AdjustLuminance(face, 59), AdjustLuminance(face, -61)};
}

COLORREF AdjustLuminance(COLORREF colour, int delta) {
    Hls hls = ToHls(colour);
    hls.luminance = std::clamp(hls.luminance + delta, 0, kScale);
    return FromHls(hls);
}

COLORREF AdjustLuminanceAway(COLORREF colour, int up, int down) {
    const Hls hls = ToHls(colour);
    return AdjustLuminance(colour, hls.luminance >= kScale / 2 ? -down : up);
}

void DrawFrame3D(HDC dc, int left, int top, int right, int bottom, COLORREF light, COLORREF dark) {
    {
        const winplat::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, light));
        const winplat::Selection chosen(dc, pen.get());
        Line(dc, left, top, right, top);
        Line(dc, left, top, left, bottom);
    }
    const winplat::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, dark));
    const winplat::Selection chosen(dc, pen.get());
    Line(dc, right - 1, bottom - 1, right - 1, top - 1);
    Line(dc, right - 1, bottom - 1, left - 1, bottom - 1);
}

void DrawLinePair(HDC dc, POINT from, POINT to, int dx, int dy, COLORREF first, COLORREF second) {
    {
        const winplat::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, first));
        const winplat::Selection chosen(dc, pen.get());
        Line(dc, from.x, from.y, to.x, to.y);
    }
    const winplat::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, second));
    const winplat::Selection chosen(dc, pen.get());
    Line(dc, from.x + dx, from.y + dy, to.x + dx, to.y + dy);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    const winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.get());
}

void DrawTextLine(HDC dc, std::string_view text, RECT rect, COLORREF colour, HFONT font, UINT extraFormat) {
    const winplat::Selection chosen(dc, font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, colour);
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), &rect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | extraFormat);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

int TextWidth(HDC dc, HFONT font, std::string_view text) {
    const winplat::Selection chosen(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int TextHeight(HDC dc, HFONT font, std::string_view text) {
    const winplat::Selection chosen(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cy;
}

HFONT CreateChromeFont(int weight, int percent) {
    constexpr int kEightPoints = -11;  // 8 points at 96 dots per inch
    return CreateFontA(MulDivHalfUp(kEightPoints, percent, 100), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                       EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
}

bool MoveWindowIfChanged(HWND window, int x, int y, int width, int height, bool repaint) {
    RECT now{};
    GetWindowRect(window, &now);
    POINT corners[2] = {{now.left, now.top}, {now.right, now.bottom}};
    if (const HWND parent = GetParent(window)) MapWindowPoints(nullptr, parent, corners, 2);
    if (corners[0].x == x && corners[0].y == y && corners[1].x - corners[0].x == width &&
        corners[1].y - corners[0].y == height) {
        return true;
    }
    MoveWindow(window, x, y, width, height, repaint);
    return false;
}

bool MoveWindowIfChanged(HWND window, const RECT& rect, bool repaint) {
    return MoveWindowIfChanged(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

int MulDivHalfUp(int n, int numerator, int denominator) {
    if (denominator == 0) return 0;
    const long long product = static_cast<long long>(n) * numerator;
    const long long half = denominator / 2;
    // Halves away from zero, so negative heights scale like positive ones.
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace lect32
