// The windows of the reader's chrome, one set per reader (kept in its shell parts): the frame and
// the main window that lies over it, and the children the main window makes (chapter bar, side
// dock and its three panes, page window, splitter, standard and user tool bar, tool tip) plus the
// black full-screen background. Each is null while it does not exist. Start-up fills the set as it
// creates the windows; layout, the view settings and the commands read it; a window's destruction
// clears its entry.
#ifndef LECT32_SHELL_MAIN_CHROME_H
#define LECT32_SHELL_MAIN_CHROME_H

#include "winplat/user.h"

namespace lect32 {

struct ViewSettings;

struct MainChrome {
    // The view settings of the reader the set belongs to, which its windows draw and lay out with
    // (null: the defaults; shell/chrome_drawing.h). The shell's parts set it when they make the set.
    const ViewSettings* settings = nullptr;
    HWND frame = nullptr;
    HWND main = nullptr;
    HWND chapterBar = nullptr;
    HWND dock = nullptr;
    HWND textIndexPane = nullptr;  // "TextIndex", titled "Osnova"
    HWND relationPane = nullptr;   // "Relation", titled "Příbuzná témata"
    HWND treePane = nullptr;       // "Tree", titled "Obsah"
    HWND pageWindow = nullptr;     // LCNPAGE
    HWND splitter = nullptr;
    HWND toolBar = nullptr;
    HWND userToolBar = nullptr;
    HWND toolTip = nullptr;
    HWND blackBackground = nullptr;
    HWND exitSplash = nullptr;
    // The ticks the exit splash has been shown for (shell/exit_splash.h).
    int exitSplashTicks = 0;
    // Set while the frame and the main window move each other, so neither answers the other's move.
    bool moveGuard = false;
    // Set while the view settings are being applied: the main window does not lay itself out.
    bool applyingSettings = false;
};

// A reader's set is kept in its shell parts; a window of the chrome reaches the set of its own
// main window (ChromeOfWindow, MainWindowChrome) or is handed the set by whoever made it.

// Clears the entry while it still names the window: a destroyed window is forgotten, a newer
// window of the same part that took the entry since is kept.
void ForgetChromeWindow(MainChrome& chrome, HWND MainChrome::*entry, HWND window);
// The same in the set of the main window the window belongs to (ChromeOfWindow); a window of no
// bound main window is in no set, and nothing is forgotten.
void ForgetChromeWindow(HWND MainChrome::*entry, HWND window);

struct ShellParts;

// Binds a main window to the chrome set its children are kept in, for as long as the window
// lives (the binding is its state on the window-state seam). A stand-in main window of a test
// that has a chrome set and nothing else of a reader is bound by the test.
void BindMainChrome(HWND main, MainChrome& chrome);
// Binds a main window to the shell's parts of its reader, and so to their chrome set: the
// reader's main window binds itself to the parts it was made for.
void BindMainShell(HWND main, ShellParts& shell);
// The set of the main window a window belongs to: the first bound window among the window itself,
// its parents and their owners; null for none.
MainChrome* ChromeOfWindow(HWND window);
// The shell's parts of the reader the main window a window belongs to was bound to; null for a
// window of no main window, or of one bound to a chrome set alone.
ShellParts* ShellPartsOfWindow(HWND window);
// The frame of the main window a window belongs to; null for none.
HWND FrameOfWindow(HWND window);

}  // namespace lect32

#endif
