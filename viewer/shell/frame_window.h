// The frame "Lcn4v:Frame": an ordinary overlapped window that carries the task-bar entry and the
// system menu. The main window lies over it; each follows the other's moves, and closing the
// frame shows the exit splash first.
#ifndef LECT32_SHELL_FRAME_WINDOW_H
#define LECT32_SHELL_FRAME_WINDOW_H

#include "winplat/user.h"

namespace lect32 {

struct MainChrome;
struct ReaderServices;
struct ShellParts;

// A frame is made for one chrome set and one reader's services, handed as a FrameCreation whose
// address is its creation parameter; one made without either is refused. It moves, activates and
// closes the main window of that set alone, and its end ends that reader, destroying the cursors
// of the reader's shell parts when it has them.
struct FrameCreation {
    MainChrome* chrome = nullptr;
    const ReaderServices* services = nullptr;
    const ShellParts* shell = nullptr;
};

LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The rectangle the main window takes over the frame: the frame's own, less the sizing borders
// when it is maximised, or the whole screen when maximised over the black background.
RECT MainRectOverFrame(const MainChrome& chrome, HWND frame);

}  // namespace lect32

#endif
