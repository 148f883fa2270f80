// Fonts of the self-drawn chrome. From a font choice of the view settings: index -1 is the
// default "MS Sans Serif" at a share of the height of the DC's current font; any other index
// names a face of the document's font table, sized in points. The bars and the dock draw in the
// default face at a fixed size instead.
#ifndef LECT32_SHELL_CHROME_FONTS_H
#define LECT32_SHELL_CHROME_FONTS_H

#include "shell/view_settings.h"
#include "text/font_faces.h"
#include "winplat/owners.h"

namespace lect32 {

using OwnedFont = winplat::GdiObject<HFONT>;

// The default face at 'percent' of the cell height of the DC's current font, of the weight given.
OwnedFont CreateDefaultChromeFont(HDC dc, int weight, int percent);

// The default face at 'percent' of 8 points (at 96 dots per inch), of the weight given, in the
// East European character set: whatever DC it is drawn in.
OwnedFont CreateFixedChromeFont(int weight, int percent = 100);

// A font choice's face: n 0-254 names entry n of the document's main font list, n 256-510 entry
// n - 256 of its list of marker and symbol faces. False, with 'out' untouched, for any other n
// and for an entry the list does not hold.
inline constexpr int kMarkerFaceBase = 256;
bool GetFaceNameOfList(const DocumentFonts& fonts, int n, FontFace* out);

// The document's fonts of the reader whose chrome the window is part of (ShellParts::documentFonts
// of its main window's binding); null for a window of no reader's main window.
const DocumentFonts* ChromeFontFaces(HWND window);

// The choice's font, its face from 'fonts'; with index -1 (or a face the table does not have, or
// no table) the default one of 'defaultWeight' at 80 % of the DC's font. Sizes count in points at
// the screen's dots per inch when the choice says so, else at 96.
OwnedFont CreateChromeFont(HDC dc, const DocumentFonts* fonts, const ViewFont& font, int defaultWeight);

// The height of the sample "Čy" in the font: what sizes the caption, the bar's rows and the
// drop-down items.
int SampleTextHeight(HDC dc, HFONT font);

}  // namespace lect32

#endif
