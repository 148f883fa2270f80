// The main window "Lcn4v:Main": an owned popup lying exactly over the frame that draws its own
// frame band, caption and menu bar (caption_bar.h) in its client area, holds the chrome and the
// page window, and takes the reader's commands.
#ifndef LECT32_SHELL_MAIN_WINDOW_PROC_H
#define LECT32_SHELL_MAIN_WINDOW_PROC_H

#include <cstddef>
#include <string>

#include "winplat/user.h"

namespace lect32 {

struct ReaderServices;

inline constexpr UINT kMainQuery6A08 = 0x6A08;
inline constexpr UINT kFirstDocumentUpdate = 19990;
inline constexpr UINT kLastDocumentUpdate = 19994;
inline constexpr UINT kMenuBarCommand = 999;
inline constexpr size_t kMaxCopyDataQuery = 255;

struct MainChrome;
struct ShellParts;

// What a main window is made for: the shell's parts of its reader, which hold the chrome set its
// children go into and the services it answers through, and outlive the window.
struct MainWindowCreation {
    ShellParts* shell = nullptr;
};

// The main window's class, filled but not registered: its windows answer through the chrome's
// base (chrome_window.h), each with its object on the window-state seam. A main window is made
// for one reader's shell parts, handed as a MainWindowCreation whose address is its creation
// parameter (CreateWindowExA's last argument); one made without them is refused. It binds itself
// to them (BindMainShell), so that every window inside it finds them.
// Its children are made into that set, its layout, its frame and its keys go through it alone,
// and its panes, page window, commands, keys and menus through those services.
WNDCLASSA MainWindowClass(HINSTANCE instance);

// The chrome set the main window was made for; null for a window that is not a main window.
MainChrome* MainWindowChrome(HWND main);

// Where a point of the main window's client area lies for the system: the caption, a caption
// button (client), one of the eight sizing zones or the client area. 'border' and 'caption' are
// the widths of the sizing band and of the corner zones along an edge.
struct MainHitGeometry {
    int width = 0;
    int height = 0;
    int border = 0;
    int caption = 0;
    bool inCaption = false;
    bool onCaptionButton = false;
    bool fixed = false;  // a fixed window or a maximised frame: no sizing zones
};
LRESULT MainHitTest(POINT client, const MainHitGeometry& geometry);

// The main window's commands: the menu bar's notifications (999), the system commands passed
// on to the frame, everything else to the command dispatch of the reader's 'services'.
void OnMainWindowCommand(const MainChrome& chrome, const ReaderServices& services, HWND window, WPARAM wParam,
                         LPARAM lParam);

// The text another program's search request carries: at most its byte count, up to its first
// zero, cut at 255 characters.
std::string CopyDataQuery(const COPYDATASTRUCT& data);

}  // namespace lect32

#endif
