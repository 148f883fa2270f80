// Small drawing and geometry routines shared by the self-drawn windows of the chrome: the
// colours of the view settings with their system defaults, the lighter and darker shades of a
// custom colour, one-line texts and window moves that happen only when something changed. The line work and solid fills come with frame_lines.h.
#ifndef LECT32_SHELL_CHROME_DRAWING_H
#define LECT32_SHELL_CHROME_DRAWING_H

#include <cstdint>
#include <string_view>

#include "shell/chrome_colours.h"
#include "shell/frame_lines.h"
#include "shell/window_placement.h"
#include "winplat/gdi.h"
#include "winplat/user.h"

namespace lect32 {

struct MainChrome;
struct ViewSettings;

// A copy of the view settings whose colours, fonts and flags a chrome set draws with: its
// reader's (MainChrome::settings), or the defaults for a set of no reader.
ViewSettings ChromeSettings(const MainChrome& chrome);
// The same for the chrome set of the main window a window belongs to (ChromeOfWindow); the
// defaults for a window of no main window.
ViewSettings ViewSettingsOfWindow(HWND window);

// The same where the default is a fixed colour of the chrome instead of a system one.
COLORREF ChromeColourOr(uint32_t setting, COLORREF builtIn);

// A face colour with the highlight and shadow drawn around it: the system's button colours for
// the system face, the face with its edge colours (EdgesOf) for a custom one.
struct ChromeShades {
    COLORREF face;
    COLORREF light;
    COLORREF dark;
};
ChromeShades ShadesOf(uint32_t faceSetting);

// One line of text, left aligned and vertically centred in the rectangle and clipped to it.
void DrawTextLine(HDC dc, std::string_view text, RECT rect, COLORREF colour, HFONT font, UINT extraFormat = 0);
int TextWidth(HDC dc, HFONT font, std::string_view text);

// MoveWindowIfChanged with the place and size as one rectangle.
bool MoveWindowIfChanged(HWND window, const RECT& rect, bool repaint);

// Halves rounded up: n * numerator / denominator with a remainder of half or more rounding up.
int MulDivHalfUp(int n, int numerator, int denominator);

}  // namespace lect32

#endif
