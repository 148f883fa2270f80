// The buttons a page can hold (page button links, message 7010). Buttons 1-13 are the reader's
// commands, sent to the main window as WM_COMMAND: 1 Back (1003), 2 Home (1017), 3 History
// (1019), 4 Index (1021), 5 Bookmarks (1018), 6 Notes (1004), 7 Copy (1006), 8 Search (1020),
// 9 Find next (1028), 10 nothing, 11 Print (1013), 12 Exit (1005), 13 Font size (1027). Then 14
// minimises the reader, 15 maximises it or restores it when maximised, 16-18 go to the next,
// previous and parent page, 19 flips both switches of the sound player, 20 its second (the
// background sound), 21 closes the top popup, 22 stops the sound player. Buttons 1-18 close the
// popups first. Any other number does nothing.
#ifndef LECT32_NAVIGATE_PAGE_BUTTONS_H
#define LECT32_NAVIGATE_PAGE_BUTTONS_H

#include <cstdint>

#include "winplat/user.h"

namespace lect32 {

class NavigationKernel;
class SoundPlayer;

// 1 when the button did something. The sound buttons work 'sounds', the reader's player; the
// command and window buttons act on 'main', the reader's main window (null: they refuse).
int DoButtonCommand(NavigationKernel& kernel, SoundPlayer& sounds, HWND main, int16_t button);

}  // namespace lect32

#endif
