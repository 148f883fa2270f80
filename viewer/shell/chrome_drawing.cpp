/*
 * Reads a chrome's view settings by value, fills the shades of a face colour, draws and measures
 * single text lines in a given font, and scales integers with rounding. DrawTextLine sets the
 * background mode and text colour it changed back to what they were before the call.
 */
#include "shell/chrome_drawing.h"

#include <algorithm>

#include "shell/main_chrome.h"
#include "shell/view_settings.h"
#include "winplat/draw.h"
#include "winplat/owners.h"
#include "winplat/text.h"

namespace lect32 {

// Returned by value; a chrome whose settings pointer is null gets a default-constructed set.
ViewSettings ChromeSettings(const MainChrome& chrome) { return chrome.settings ? *chrome.settings : ViewSettings(); }

ViewSettings ViewSettingsOfWindow(HWND window) {
    const MainChrome* chrome = ChromeOfWindow(window);
    return chrome ? ChromeSettings(*chrome) : ViewSettings();
}


// Unlike ChromeColour, a custom setting is used whole, without masking its top byte.
COLORREF ChromeColourOr(uint32_t setting, COLORREF builtIn) {
    return setting == ViewSettings::kSystemColour ? builtIn : static_cast<COLORREF>(setting);
}

ChromeShades ShadesOf(uint32_t faceSetting) {
    const EdgeColours edges = EdgesOf(faceSetting);
    return {ChromeColourOr(faceSetting, GetSysColor(COLOR_BTNFACE)), edges.light, edges.dark};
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


bool MoveWindowIfChanged(HWND window, const RECT& rect, bool repaint) {
    return MoveWindowIfChanged(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

// A zero denominator gives 0; the product is taken in long long, so two int factors cannot
// overflow before the division.
int MulDivHalfUp(int n, int numerator, int denominator) {
    if (denominator == 0) return 0;
    const long long product = static_cast<long long>(n) * numerator;
    // E.g. 11 * 80 / 100 gives (880 + 50) / 100 = 9; -11 gives (-880 - 50) / 100 = -9.
    const long long half = denominator / 2;
    // Halves away from zero, so negative heights scale like positive ones.
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace lect32
