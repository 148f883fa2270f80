// The main window's own caption and menu bar. The main window ("Lcn4v:Main") is a borderless
// popup over the frame; it draws, inside its client area, a frame band, a caption with the
// minimise, maximise or restore and close buttons, and a menu bar that wraps onto more rows when
// its titles do not fit. The shell's parts of each reader hold its bar's menu and state
// (CaptionBarState); a function given the main window (or a window of it) finds them through the
// main window's binding (ShellPartsOfWindow), the others are handed them. The main window's hooks
// (main_window_proc.h) call the functions below, and the drop-downs ("Lcn4v:MenuPopup") report
// back through CaptionMenuBarCommand999.
//
// The bar's menu is kept here, not by SetMenu: a popup given a menu would also get the system's
// own menu bar above its client area.
#ifndef LECT32_SHELL_CAPTION_BAR_H
#define LECT32_SHELL_CAPTION_BAR_H

#include <cstdint>

#include "shell/menu_popup.h"
#include "winplat/user.h"

namespace lect32 {

struct ViewSettings;

struct CaptionBarState;

// The caption bar of the reader whose main window a window belongs to; null for a window of no
// reader's main window (then the functions below given that window do nothing).
CaptionBarState* CaptionBarOf(HWND window);

// Caption button kinds.
enum CaptionButtonKind : int { kNoButton = 0, kMaximiseButton = 1, kMinimiseButton = 2, kRestoreButton = 3, kCloseButton = 4 };

// --- the menu
// Remembers the main window and loads menu 'menuId' of the program's resources ("lect32.exe");
// while they hold none, the bar is empty.
void SetUpCaptionMenuBar(HWND main, WORD menuId);
// Loads the named menu of the module; on success it replaces (and destroys) the bar's menu, on
// failure the bar keeps the one it has. False on failure.
bool LoadMenuBarMenu(CaptionBarState& bar, HINSTANCE instance, LPCSTR name);
// Gives the bar this menu (the bar owns it from now on; the one before is destroyed).
void SetMainMenuBarMenu(CaptionBarState& bar, HMENU menu);
// The bar's menu (owned by the bar; edit it in place), null when none is loaded.
HMENU MainMenuBarMenu(const CaptionBarState& bar);
// Leaves menu mode, closes a drop-down and frees the menu and the glyphs; the main window is
// forgotten.
void ReleaseCaptionMenuBar(CaptionBarState& bar);

// --- geometry, in main-window client coordinates
// The width of the frame band with its border lines, as the settings draw it.
int CaptionFrameWidth(const ViewSettings& settings);
// The caption's height in the chrome of the window's main window, with that reader's settings
// (its font may name a face of that reader's document); 15 when the caption is off; never less
// than CaptionFrameWidth.
int CaptionHeight(HWND window);
// The same with the settings given, for a window that may not have its main window yet.
int CaptionHeight(const ViewSettings& settings, HWND window);
// Where the client layout starts: below the frame band, the caption and the menu bar.
int CaptionMenuBarHeight(HWND main);
// The area left for the tool bars, the dock, the chapter bar and the page: below the caption and
// the bar, inset by the frame band on the left, right and bottom.
RECT CaptionClientArea(HWND main);
// The caption's rectangle (empty when the caption is off) and the menu bar's (empty when it is
// off or there is no menu).
RECT CaptionRect(HWND main);
RECT MenuBarRect(HWND main);
// The top-level item's rectangle in the bar, empty for no item.
RECT MenuBarItemRect(HWND main, int item);
// On a shown caption button: true, with its kind.
bool CaptionButtonAt(CaptionBarState& bar, POINT client, int* kind);
bool InCaption(const CaptionBarState& bar, POINT client);

// --- painting
// Border, caption and menu bar, the latter two where they meet the DC's clip box.
void PaintCaptionMenuBar(HWND main, HDC dc);
// Repaints the caption now, drawn active (1), inactive (2) or as the activation says (0).
void RepaintCaption(HWND main, uint8_t activity = 0);

// --- input
// The caption buttons and the menu bar's mouse, at a point of the main window's client area:
// true when taken. A press on a caption button holds the mouse until its release (the button is
// held); released over itself, the button sends WM_SYSCOMMAND to the frame. A press on a title
// opens its drop-down and holds nothing.
bool CaptionMenuBarPress(HWND main, POINT point);
bool CaptionMenuBarMove(HWND main, POINT point);
bool CaptionMenuBarRelease(HWND main, POINT point);
// From a press on a caption button until its release.
bool CaptionButtonHeld(const CaptionBarState& bar);
// The held button lost the mouse to another window before its release: it comes up, and its
// command is not sent.
void CaptionButtonLost(HWND main);
// The three above for a procedure that switches on the messages itself (WM_MOUSEMOVE,
// WM_LBUTTONDOWN, WM_LBUTTONUP).
bool CaptionMenuBarMouse(HWND main, UINT message, WPARAM wParam, LPARAM lParam);
// F10, Alt, Esc, Left, Right, Down and Enter, mnemonics (WM_KEYDOWN, WM_KEYUP, WM_CHAR and their
// system forms): true when taken.
bool CaptionMenuBarKey(HWND main, UINT message, WPARAM wParam, LPARAM lParam);
// A drop-down's notification (WM_COMMAND 999, the code in the high word, the drop-down in
// lParam); a null popup stands for the open one.
void CaptionMenuBarCommand999(HWND main, WORD code, HWND popup = nullptr);
// Leaves menu mode and closes the drop-down (the main window lost the activation); nothing while
// a drop-down is being opened, as opening one takes the activation.
void CloseMenuBarMenu(CaptionBarState& bar);

// --- state
// Menu mode: a title is hot (highlighted), with or without its drop-down.
bool InMenuMode(const CaptionBarState& bar);
int HotMenuItem(const CaptionBarState& bar);
HWND OpenMenuPopup(const CaptionBarState& bar);

// A mouse move that really moved: always outside menu mode (and for a window of no reader's
// main window); in it, only when the screen point differs from the one stored at the last call
// (which this call stores).
bool MouseReallyMoved(HWND window, int x, int y);

}  // namespace lect32

#endif
