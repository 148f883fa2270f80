/*
 * Turns a document's display-requirements byte into a minimum resolution and colour depth and
 * compares it with a device's capabilities. When the device falls short, it builds the localized
 * text and shows it in a box. The overload without a device takes the screen's DC, runs the other
 * overload and releases the DC after it. A strict minimum only tells the user and refuses the
 * document; a loose one lets the user choose.
 */
#include "shell/display_requirements.h"

#include "shell/message_texts.h"
#include "shell/view_settings.h"
#include "winplat/dialogs.h"
#include "winplat/gdi.h"

namespace lect32 {
namespace {

// Bits 2, 5 and 7 of the byte are not read.
constexpr uint8_t kSmallScreen = 0x01;
constexpr uint8_t kMediumScreen = 0x02;
constexpr uint8_t kSixteenColours = 0x08;
constexpr uint8_t kPaletteColours = 0x10;
constexpr uint8_t kStrict = 0x40;

// The multiplication sign of code page 1250 between the two sizes.
std::string ResolutionText(const DisplayMinimum& minimum) {
    return std::to_string(minimum.width) + "\xD7" + std::to_string(minimum.height);
}

}  // namespace

DisplayMinimum MinimumDisplay(uint8_t requirements) {
    DisplayMinimum minimum;
    // The small-screen bit wins when both size bits are set; with neither, 1024 x 768. Example:
    // 0x03 gives 640 x 480.
    if (requirements & kSmallScreen) {
        minimum.width = 640;
        minimum.height = 480;
    } else if (requirements & kMediumScreen) {
        minimum.width = 800;
        minimum.height = 600;
    } else {
        minimum.width = 1024;
        minimum.height = 768;
    }
    // The 16-colour bit wins over the palette bit; with neither, 15 bits. Example: 0x50 gives 8
    // bits and a strict requirement.
    minimum.bitsPerPixel = (requirements & kSixteenColours) ? 4 : (requirements & kPaletteColours) ? 8 : 15;
    minimum.strict = (requirements & kStrict) != 0;
    return minimum;
}

bool ScreenSuffices(HDC screen, const DisplayMinimum& minimum) {
    // Depth is bits per pixel times planes, so a device of 4 planes of 1 bit counts as 4 bits.
    const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    return GetDeviceCaps(screen, HORZRES) >= minimum.width && GetDeviceCaps(screen, VERTRES) >= minimum.height &&
           depth >= minimum.bitsPerPixel;
}

std::string DisplayShortfallText(StoreParts& store, const DisplayMinimum& minimum) {
    // The colour count shown is 2 to the bits: 16, 256 or 32768.
    const std::string colours = std::to_string(1L << minimum.bitsPerPixel);
    return LocalizedText(store, kDisplayTooWeakText) +
           FillTextPlaces(LocalizedText(store, kDisplayNeedsText), {ResolutionText(minimum), colours}) +
           LocalizedText(store, minimum.strict ? kDisplayChangeText : kContinueAnywayText);
}

int CheckDisplayRequirements(StoreParts& store, HWND owner, const ViewSettings& settings) {
    const HDC screen = GetDC(nullptr);
    const int answer = CheckDisplayRequirements(store, owner, settings, screen);
    ReleaseDC(nullptr, screen);
    return answer;
}

int CheckDisplayRequirements(StoreParts& store, HWND owner, const ViewSettings& settings, HDC screen) {
    const DisplayMinimum minimum = MinimumDisplay(settings.displayRequirements);
    // A sufficient device returns 1 without any text or box.
    if (ScreenSuffices(screen, minimum)) return 1;
    const std::string text = DisplayShortfallText(store, minimum);
    if (minimum.strict) {
        ShowTextBox(store, owner, text, kErrorCaptionText, MB_OK | MB_ICONERROR);
        return 0;
    }
    // Any answer but Yes gives 0.
    return ShowTextBox(store, owner, text, kWarningCaptionText, MB_YESNO | MB_ICONWARNING) == IDYES;
}

}  // namespace lect32
