// The small picture shown for about a second when the reader closes: a top-most bordered popup
// owned by the frame, bitmap 17040 stretched over it. A key, a mouse button or its eleventh tick
// ends it, and its end closes the reader.
#ifndef LECT32_SHELL_EXIT_SPLASH_H
#define LECT32_SHELL_EXIT_SPLASH_H

#include "winplat/user.h"

namespace lect32 {

inline constexpr int kExitSplashWidth = 116;
inline constexpr int kExitSplashHeight = 52;
inline constexpr UINT_PTR kExitSplashTimer = 54730095;
inline constexpr UINT kExitSplashPeriodMs = 100;
inline constexpr WORD kExitSplashBitmap = 17040;
// The ticks count from 0 to 10 over the first ten: the eleventh ends the splash.
inline constexpr int kExitSplashTicks = 10;

struct MainChrome;

// Shows the splash over the frame of a chrome set unless the view settings switch it off; the
// splash window, or null when none came up. Its end closes that set's main window (or frame).
HWND ShowExitSplash(MainChrome& chrome, HWND frame);

// Starts the tick count of a chrome set's splash afresh (the count runs once per reader, over
// every splash it shows).
void ResetExitSplashTicks(MainChrome& chrome);

// The splash's window class, filled but not registered.
WNDCLASSA ExitSplashClass(HINSTANCE instance);

}  // namespace lect32

#endif
