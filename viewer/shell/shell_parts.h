// What the shell keeps for one reader: the main windows' chrome and its caption bar, tool tip and
// button states, the services and hooks the layers above fill in for it, the page window shown and
// the view settings in force. The reader's context owns one
// (store/parts_in_force.h).
#ifndef LECT32_SHELL_SHELL_PARTS_H
#define LECT32_SHELL_SHELL_PARTS_H

#include <map>
#include <memory>
#include <string>

#include "page/view/popup_stack.h"
#include "page/view/cursor_set.h"
#include "page/window/page_window.h"
#include "shell/apply_view_settings.h"
#include "shell/caption_bar_state.h"
#include "shell/main_caption.h"
#include "shell/main_chrome.h"
#include "shell/navigation_window.h"
#include "shell/pane_focus_ring.h"
#include "shell/reader_services.h"
#include "shell/shell_progress.h"
#include "shell/shown_page_window.h"
#include "shell/splash_screen.h"
#include "shell/tool_bar.h"
#include "shell/tool_tip.h"
#include "shell/user_tool_bar.h"
#include "shell/view_settings.h"
#include "shell/window_classes.h"
#include "store/system/parts_in_force.h"

namespace lect32 {

struct DocumentFonts;
struct StoreParts;

// What the reader's start-up loads and keeps for its run (shell/reader_startup.cpp).
struct ReaderStartupState {
    HINSTANCE instance = nullptr;
    HACCEL accelerators = nullptr;
    HBITMAP sharedBitmap = nullptr;
    HWND modelessDialog = nullptr;
    bool arialExists = false;
};

struct ShellParts {
    PartsInForce<ShellParts> inForce{*this};
    // What the layers above hand the shell when the reader is wired; they outlive the rest.
    const CaptionDocument* captionDocument = nullptr;
    NavigationSink* navigationSink = nullptr;
    WindowClassProcedures windowClassProcedures;
    BlackBackgroundHooks blackBackground;
    ToolBarBitmapSource toolBarBitmapSource;
    UserToolBarLoader userToolBarLoader;
    // The width the page loaded into the user tool bar asks for; 0 while the bar holds none.
    int userToolBarWidth = 0;
    ViewSettings viewSettings;
    ReaderServices services;
    MainChrome chrome{.settings = &viewSettings};
    CaptionBarState captionBar;
    ToolTipState toolTip;
    PageButtonStates keptPageButtonStates = kAllPageButtonsEnabled;
    PaneFocusRing paneRing;
    SplashScreen splash;
    // The store of the same reader: its open document's path, its interface language's texts and
    // the slots they are loaded into, and the hooks the main window sets (shell/main_window.h)
    // (null: a shell without a store, as some tests make, sets no hooks).
    StoreParts* store = nullptr;
    // The progress windows of the layers below, handed to them by the reader's context.
    ShellProgressWindows progress{chrome, store};
    // The page layer's cursors of the same reader, which the shell loads when the main window is
    // made and a document opens and destroys at the end (null: a shell without pages loads none).
    CursorSet* cursors = nullptr;
    // The popup stack of the same reader's pages, closed with the page shown when a document goes
    // (null: none).
    PopupStack* popups = nullptr;
    // The text layer's document fonts of the same reader, whose faces the chrome's font choices
    // name (null: a shell without text parts draws in the default face).
    const DocumentFonts* documentFonts = nullptr;
    // The document reopened without asking its password again while it is reopened.
    std::string documentReopened;
    // Ends before the chrome: it only points at a page window the chrome's windows hold. The
    // document shown (the adapter above, or a test's own) is asked through currentPageWindow.
    std::unique_ptr<ShownPageWindow> shownPageWindow;
    const ShownDocument* currentPageWindow = nullptr;
    ReaderStartupState startup;
    // The main window SetMainWindow named (shell/main_window.h); null while there is none.
    HWND mainWindow = nullptr;
    // Whether Back past the first page ends the reader (the command line's $E).
    bool exitOnBack = false;
    // A word of the program's arguments that the code page cannot hold, as the platform names it
    // (empty: none); the first document's open tells it instead of looking for a file.
    std::string unheldArgument;
};

}  // namespace lect32

#endif
