// The full-screen background ("Lcn4v:BlackBkgnd") that can lie behind the reader's windows while
// it runs: a popup owned by the frame, directly below the main window in the z-order, covering
// the whole screen in the view settings' background colour (offset 510). Activating it
// activates the frame instead, so it never holds the keyboard.
#ifndef LECT32_SHELL_BLACK_BACKGROUND_H
#define LECT32_SHELL_BLACK_BACKGROUND_H

#include "winplat/user.h"

namespace lect32 {

struct MainChrome;

inline constexpr char kBlackBackgroundClassName[] = "Lcn4v:BlackBkgnd";

// The class as the start-up registers it: arrow cursor, no background brush.
WNDCLASSA BlackBackgroundClass(HINSTANCE instance);

// Creates the background of a chrome set once (kept in its blackBackground, owned by its frame),
// places it below the set's main window and shows it over the whole screen without taking the
// activation; a second call only fits it again. The background answers through that set alone.
void CreateBlackBackground(MainChrome& chrome);
// Destroys the set's background, when there is one.
void DestroyBlackBackground(MainChrome& chrome);
// Sizes it to the whole screen again (after a change of the screen).
void MoveBlackBackground(const MainChrome& chrome);

}  // namespace lect32

#endif
