// The smallest screen a document asks for (byte 244 of its view settings) and the question put to
// the user when the screen is smaller.
//
// The byte: bit 0 640 x 480, else bit 1 800 x 600, else 1024 x 768; bit 3 4 bits per pixel, else
// bit 4 8 bits per pixel, else 15; bit 6 makes the requirement strict (the document is refused
// instead of the user being asked).
#ifndef LECT32_SHELL_DISPLAY_REQUIREMENTS_H
#define LECT32_SHELL_DISPLAY_REQUIREMENTS_H

#include <cstdint>
#include <string>

#include "winplat/user.h"

namespace lect32 {

struct StoreParts;

struct ViewSettings;

struct DisplayMinimum {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool strict = false;
};

DisplayMinimum MinimumDisplay(uint8_t requirements);

// Whether the device's resolution (HORZRES x VERTRES) and depth (BITSPIXEL x PLANES) reach the
// minimum.
bool ScreenSuffices(HDC screen, const DisplayMinimum& minimum);

// What the user is told: texts 3333 and 3334 (with "640×480" in cp1250 and the colour count
// 2^bits in decimal), then 3335 when the requirement is strict, else the question 3336, in the
// language of the reader's 'store'.
std::string DisplayShortfallText(StoreParts& store, const DisplayMinimum& minimum);

// 1 when the screen (GetDC of no window) suffices or the user chooses to go on; the message box
// is owned by 'owner' (none before the windows exist). A strict requirement not met: the error
// box and 0. Otherwise the warning question with Yes and No: 1 for Yes.
int CheckDisplayRequirements(StoreParts& store, HWND owner, const ViewSettings& settings);
// The same against the given device instead of the screen.
int CheckDisplayRequirements(StoreParts& store, HWND owner, const ViewSettings& settings, HDC screen);

}  // namespace lect32

#endif
