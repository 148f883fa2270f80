// The tool bar "Lcn4v:ToolBar": a row (or column) of bitmap buttons along one edge of the main
// window. A click on an enabled button posts WM_COMMAND with its command id to the owner; the
// command-state update enables and disables buttons by command id; the tool tip asks the bar for
// the text under the cursor. A button whose pictures are missing is drawn as a face with its short
// text, so the bar works without its bitmaps.
#ifndef LECT32_SHELL_TOOL_BAR_H
#define LECT32_SHELL_TOOL_BAR_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/tool_tip.h"
#include "winplat/user.h"

namespace lect32 {

inline constexpr char kToolBarClass[] = "Lcn4v:ToolBar";

// Messages between the bar, its parent (the main window) and the tool tip: the tip's own
// kTipSuspendMessage (a press 0, a release 1), kTipRequestMessage and kTipStartMessage (on every
// mouse move, wParam the bar), then the bar's.
inline constexpr UINT kTipTimerMessage = kTipStartMessage;
inline constexpr UINT kToolBarPlacementMessage = 0x6A05;  // answer: visible << 16 | orientation
inline constexpr UINT kToolBarPressMessage = 0x6A06;   // to the owner: wParam command, lParam 1 pressed, 2 released
// Sent once to the parent by a floating bar at its creation, wParam the bar: its length (width of
// a floating row, height of a floating column) and its place (x low, y high 16 bits, client
// coordinates of the parent).
inline constexpr UINT kToolBarFloatLengthMessage = 0x6A07;
inline constexpr UINT kToolBarFloatPlaceMessage = 0x6A08;

// Orientations.
inline constexpr int kToolBarLeft = 1;
inline constexpr int kToolBarRight = 2;
inline constexpr int kToolBarTop = 4;
inline constexpr int kToolBarBottom = 6;
inline constexpr int kToolBarFloatingRow = 8;
inline constexpr int kToolBarFloatingColumn = 11;

// Button flags.
inline constexpr uint32_t kButtonDisabled = 0x01;
inline constexpr uint32_t kButtonHidden = 0x02;       // takes no place
inline constexpr uint32_t kButtonPressed = 0x04;
inline constexpr uint32_t kButtonOwnsBitmaps = 0x08;
inline constexpr uint32_t kButtonSendsCommand = 0x10;
inline constexpr uint32_t kButtonReportsPresses = 0x20;
inline constexpr uint32_t kButtonToggledDown = 0x80;

// The reader's note indicator, shown while the page has a note.
inline constexpr UINT kNotesCommand = 1004;
inline constexpr int kNoteIndicatorBitmap = 32000;
inline constexpr int kNoteIndicatorMask = 32001;

// The class, for the start-up's registration in its order.
WNDCLASSA ToolBarClass(HINSTANCE instance);

// Where the buttons start along the bar, across it, and what follows the last one.
struct ToolBarOffsets {
    int leading = 5;
    int horizontalCross = 3;
    int trailing = 5;
    int verticalCross = 3;
};

// How a bar is made. The placement code gives the orientation and whether the bar shows at once:
// 1 and 3 a column at the left, 2 and 13 at the right, 4 and 5 a row at the top, 6 and 7 at the
// bottom, 10 and 11 a floating column, any other a floating row; codes 1, 2, 4, 6, 8 and 11 show
// it. Margins are distances from the owner's client edges (-1: the bar's edge lines lie just
// outside the client area).
struct ToolBarPlacement {
    int code = 1;
    bool relief = false;  // a raised frame around the bar
    int gapUnit = 7;      // pixels per gap unit before a button
    int buttonGap = 0;    // pixels between neighbours
    RECT margins{-1, -1, -1, -1};
    ToolBarOffsets offsets;
};
int ToolBarOrientationFor(int placementCode);
bool ToolBarShownFor(int placementCode);

// A child of the owner placed by its extents; a floating one asks its parent for its place and
// length (kToolBarFloatPlaceMessage, kToolBarFloatLengthMessage) and takes its thickness from its
// buttons. Null on failure.
HWND CreateToolBar(HWND owner, const ToolBarPlacement& placement);
// The reader's bar: placement 1 (a shown column at the left), no relief, gap unit 7, no gap
// between buttons, margins -1, offsets 5 (leading and trailing) and 3 (across).
HWND CreateToolBar(HWND main);

// The bar's extents in its owner now: the thickness from the thickest shown button (or the shown
// note indicator) and both cross offsets; the length of a docked bar the owner's client extent
// less both margins, but at least the last button's end, the trailing offset and 2; a floating
// bar as long as its buttons need. Without buttons both are the system caption height. 0 for a
// window that is no tool bar.
int GetToolBarWidth(HWND bar);
int GetToolBarHeight(HWND bar);

struct ToolBarButtonSpec {
    HBITMAP face = nullptr;          // colour picture, black where the mask lets the bar show
    HBITMAP mask = nullptr;          // monochrome: 0 where the picture is, 1 around it
    HBITMAP disabledLook = nullptr;  // monochrome, 0 where drawn; none: a disabled button is hidden
    UINT command = 0;                // command id, or the message to post without kButtonSendsCommand
    uint32_t flags = 0;
    UINT tipId = 0;                  // string id of the tooltip
    int gapUnits = 0;                // gap units before the button
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::string text;                // cp1250: the face drawn when the face or the mask is missing
};

// Appends a button. 1 on success; -4 not a tool bar; -5 face or mask missing and no text; -3 the
// mask's or the disabled look's width differs from the face's; -2 their heights differ. On a
// refusal the bitmaps are deleted when the button was to own them (kButtonOwnsBitmaps).
int AddToolBarButton(HWND bar, ToolBarButtonSpec spec);

// Where the bar's pictures come from (a reader keeps its own in its shell parts): null (the
// default) loads bitmap resources of the program; tests and tools may supply others. The source's
// bitmaps belong to the bar that asked.
using ToolBarBitmapSource = std::function<HBITMAP(int id)>;

// The fourteen buttons of the reader in their order (pictures 11000 + n, masks 12000 + n,
// disabled looks 13000 + n) from 'source', each sending its command.
void AddStandardToolbarButtons(HWND toolBar, const ToolBarBitmapSource& source);

// Enables or disables the first button with the command and repaints it; nothing for a null bar
// or an unknown command.
void EnableToolbarButton(HWND toolBar, UINT command, bool enable);

void SetToolBarOffsets(HWND bar, int leading, int horizontalCross, int trailing, int verticalCross);
void SetToolBarOrientation(HWND bar, int orientation);
// The orientation; 0 for a window that is no tool bar.
int GetToolBarOrientation(HWND bar);

// The bar's size for an orientation: a row is as long as its buttons need and as high as its
// highest button plus both cross offsets; a column the other way round. Without buttons both
// extents are the system caption height; (0, 0) for a window that is no tool bar.
SIZE ToolBarPreferredSize(HWND bar, int orientation);

// The note indicator: replaces (and deletes) the previous pictures; the bar owns the new ones.
void SetNoteIndicator(HWND bar, HBITMAP bitmap, HBITMAP mask, UINT command, bool show);
// Gives the bar the reader's indicator (pictures 32000 and 32001 from 'source', command 1004),
// hidden.
void SetStandardNoteIndicator(HWND bar, const ToolBarBitmapSource& source);
// Shows or hides the indicator; repaints only when that changed.
void ShowNoteIndicator(HWND bar, bool show);

// What the bar holds, for the command-state update and for tests.
struct ToolBarButtonInfo {
    UINT command = 0;
    int gapUnits = 0;
    UINT tipId = 0;
    uint32_t flags = 0;
    RECT rect{};             // in bar coordinates; empty while hidden
    bool drawnAsText = false;
};
std::vector<ToolBarButtonInfo> ToolBarButtons(HWND bar);
// The indicator's rectangle in bar coordinates; empty while it is not shown.
RECT NoteIndicatorRect(HWND bar);

}  // namespace lect32

#endif
