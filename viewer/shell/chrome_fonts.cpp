/*
 * Builds the chrome's fonts through one LOGFONT helper: the default face at a fixed size, the
 * default face scaled from the DC's current font, or a face picked from the document's font table
 * by a view font choice. A choice that names no usable face of the main list falls back to the
 * default at 80 percent; the table's character set is kept only for the four sets listed in
 * UsableCharset.
 */
#include "shell/chrome_fonts.h"

#include <string>

#include "shell/chrome_drawing.h"
#include "shell/main_chrome.h"
#include "shell/shell_parts.h"
#include "text/font_faces.h"
#include "winplat/text.h"

namespace lect32 {
namespace {

constexpr char kDefaultFace[] = "MS Sans Serif";
constexpr int kDefaultPercent = 80;
constexpr int kDesignDotsPerInch = 96;
constexpr char kSample[] = "\xC8y";  // "Čy": a tall capital with a caron and a descender

// The character sets fonts are made in; a face of the table in another set takes the default.
BYTE UsableCharset(uint8_t charset) {
    switch (charset) {
        case kCharsetAnsi:
        case kCharsetSymbol:
        case kCharsetCyrillic:
        case kCharsetEastEurope: return charset;
        default: return DEFAULT_CHARSET;
    }
}

// The zeroed LOGFONT keeps the face name terminated, since at most LF_FACESIZE - 1 characters are
// copied.
OwnedFont FontOf(int height, int weight, bool italic, BYTE charset, const std::string& face, BYTE pitchAndFamily = 0) {
    LOGFONTA logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfItalic = italic ? 1 : 0;
    logFont.lfCharSet = charset;
    logFont.lfPitchAndFamily = pitchAndFamily;
    face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    return OwnedFont(CreateFontIndirectA(&logFont));
}

}  // namespace

OwnedFont CreateFixedChromeFont(int weight, int percent) {
    // A negative height asks for the character height; at 80 percent MulDivHalfUp(-11, 80, 100)
    // gives -9.
    constexpr int kEightPoints = -11;  // 8 points at 96 dots per inch
    return FontOf(MulDivHalfUp(kEightPoints, percent, 100), weight, false, EASTEUROPE_CHARSET, kDefaultFace,
                  DEFAULT_PITCH | FF_SWISS);
}

OwnedFont CreateDefaultChromeFont(HDC dc, int weight, int percent) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // A positive height, the cell height, truncated: a 16-pixel font at 80 percent gives 12.
    return FontOf(metrics.tmHeight * percent / 100, weight, false, DEFAULT_CHARSET, kDefaultFace);
}

bool GetFaceNameOfList(const DocumentFonts& fonts, int n, FontFace* out) {
    const bool marker = n >= kMarkerFaceBase;
    const int index = marker ? n - kMarkerFaceBase : n;
    if (index < 0 || index >= FontFaceList::kNoFace) return false;
    const FontFace face = (marker ? fonts.markers : fonts.main).GetFace(static_cast<uint8_t>(index));
    // An entry with an empty name counts as absent.
    if (face.name.empty()) return false;
    *out = face;
    return true;
}

const DocumentFonts* ChromeFontFaces(HWND window) {
    const ShellParts* parts = ShellPartsOfWindow(window);
    return parts ? parts->documentFonts : nullptr;
}

OwnedFont CreateChromeFont(HDC dc, const DocumentFonts* fonts, const ViewFont& font, int defaultWeight) {
    FontFace face;
    // The chrome's choices name faces of the main list.
    if (!fonts || font.index >= kMarkerFaceBase || !GetFaceNameOfList(*fonts, font.index, &face)) return CreateDefaultChromeFont(dc, defaultWeight, kDefaultPercent);
    const int dotsPerInch = (font.flags & ViewFont::kScaleByScreen) ? GetDeviceCaps(dc, LOGPIXELSY) : kDesignDotsPerInch;
    // Points become pixels, truncated: size 10 at 96 dots per inch gives -(960 / 72) = -13.
    return FontOf(-(font.size * dotsPerInch / 72), font.weight, (font.flags & ViewFont::kItalic) != 0, UsableCharset(face.charset), face.name);
}

int SampleTextHeight(HDC dc, HFONT font) {
    winplat::Selection selected(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, kSample, 2, &size);
    return size.cy;
}

}  // namespace lect32
