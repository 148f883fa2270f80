// The side dock "Lcn4v:AdvDock": the reader's panes (contents tree, outline, related topics and
// the like) stacked one above the other at the left of the main window, each under a caption
// strip with its title (the pane's window text), sharing the dock's free height by percentages
// that add up to 100. A click on a caption maximises that pane, or restores a maximised one; the
// caption buttons maximise, minimise, restore, close a pane or float it out of the dock; the gap
// between two panes is dragged to share their height anew.
#ifndef LECT32_SHELL_SIDE_DOCK_H
#define LECT32_SHELL_SIDE_DOCK_H

#include <cstdint>
#include <functional>
#include <vector>

#include "winplat/user.h"

namespace lect32 {

inline constexpr char kSideDockClass[] = "Lcn4v:AdvDock";
// Posted to a pane the dock has floated out of it (wParam and lParam 0): the pane now looks after
// its own floating state.
inline constexpr UINT kPaneFloatedMessage = 0x6A0D;
inline constexpr int kDockSeparatorCursor = 6003;

// What a caption button does.
enum class DockAction : uint8_t { None = 0, Maximise = 1, Minimise = 2, Restore = 3, Float = 4, Close = 5 };

WNDCLASSA SideDockClass(HINSTANCE instance);

// A child of the main window with 3-D frames around its panes and no panes yet. Null on failure.
HWND CreateSideDock(HWND main);

// Inserts a pane at the position (the end for the count or more, 0 for a negative one) with the
// share, rebalancing the others around it unless told not to; the pane becomes a shown child of
// the dock. 0 when the dock or the pane is no window or the pane is in the dock already.
int InsertDockPane(HWND dock, HWND pane, int share, int position, bool repaint, bool closable = false, bool keep = true,
                   bool noRebalance = false);
// Appends a pane with a share: what the main window does with its three panes.
void DockAddPane(HWND dock, HWND pane, int size);
// Hides the pane and takes it out; with giveShare its share goes to the receiving pane; the rest
// rebalance. 0 for a pane that is not in the dock.
int DetachDockPane(HWND dock, HWND pane, bool giveShare, HWND receiver, bool repaint);
// Hides and takes out every pane not kept; the sum of their shares. The rest rebalance unless
// told not to. 0 for a window that is no dock.
int RemoveLoosePanes(HWND dock, bool repaint, bool noRebalance);
// Who hears that a caption's close button took a pane out (the main window); none by default.
void SetDockCloseHandler(HWND dock, std::function<void(HWND pane)> handler);
// The pane whose caption shows the active colours; 0 for a pane not in the dock.
int SetSelectedDockPane(HWND dock, HWND pane, bool repaint);
// Makes a pane of the dock a shown child of it again.
int ReattachDockPane(HWND dock, HWND pane, bool repaint);
// Sets a pane's share and rebalances the others around it; 0 for a pane not in the dock.
int SetDockPaneShare(HWND dock, HWND pane, int share, bool repaint);

// Both caption fonts again from the view settings (dock fonts 0 and 1: index -1 the default face,
// else the document's face in points), and the layout with them.
void RebuildDockFonts(HWND dock, bool repaint);
void SetDockFrames(HWND dock, bool frames, bool repaint);
// Narrow mode: the dock is a strip, every pane's caption as high as the others and its window
// shrunk to nothing.
void SetDockNarrow(HWND dock, bool narrow, bool repaint);
// The dock's width in narrow mode; 0 for a window that is no dock.
int GetNarrowDockWidth(HWND dock);

// The height that 'paneCount' panes would share: the client height less the gaps, the captions
// and the frames; never below 0. 0 for a window that is no dock.
int DockFreeHeight(HWND dock, int paneCount);
// pixels x 100 / the free height of the dock's panes, rounded; 0 without free height.
int SharePercentFromPixels(HWND dock, int pixels);

struct DockButtonInfo {
    DockAction action = DockAction::None;
    RECT rect{};  // dock coordinates
    bool pressed = false;
};
struct DockPaneInfo {
    HWND window = nullptr;
    int share = 0;
    RECT rect{};  // the pane with its caption, dock coordinates
    std::vector<DockButtonInfo> buttons;  // right to left, only those with an action
};
std::vector<DockPaneInfo> DockPanes(HWND dock);
int DockCaptionHeight(HWND dock);
HWND SelectedDockPane(HWND dock);

}  // namespace lect32

#endif
