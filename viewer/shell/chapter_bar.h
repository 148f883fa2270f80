// The chapter bar "Lcn4v:ChapterBar": a one-line strip under the menu bar showing where the page
// lies, the document name first and the current contents item last, as slanted segments. A click
// on a segment asks the navigation window to go there; the tool tip asks for a segment's text.
#ifndef LECT32_SHELL_CHAPTER_BAR_H
#define LECT32_SHELL_CHAPTER_BAR_H

#include <string>
#include <vector>

#include "winplat/user.h"

namespace lect32 {

inline constexpr char kChapterBarClass[] = "Lcn4v:ChapterBar";

// To the bar, sent: wParam the number of texts (1 or more), lParam a movable block holding them
// zero-terminated one after another, which the bar then owns. Replaces the path and repaints.
inline constexpr UINT kChapterPathMessage = 0x6A0B;
// From the bar to the navigation window on a click: wParam the index of the segment.
inline constexpr UINT kChapterGoMessage = 0x6A0C;
// The tip key of segment i is 1472 + i.
inline constexpr int kChapterTipKeyBase = 1472;

WNDCLASSA ChapterBarClass(HINSTANCE instance);

// A child of the main window, shown when the view settings show the chapter bar; its path is
// empty until the first kChapterPathMessage. Null on failure.
HWND CreateChapterBar(HWND main);

// The larger height of "Čy" in the bar's two fonts, plus 6; 0 for a window that is no chapter bar.
int ChapterBarPreferredHeight(HWND bar);

// Builds the fonts again after the view settings changed, and repaints.
void RebuildChapterBarFonts(HWND bar);

// Hands the bar a path (cp1250 texts) through kChapterPathMessage. False when the block cannot be
// made or the bar refuses it.
bool SetChapterPath(HWND bar, const std::vector<std::string>& texts);

// The texts and the segments' rectangles as the last paint laid them out (bar coordinates).
std::vector<std::string> ChapterPath(HWND bar);
std::vector<RECT> ChapterSegments(HWND bar);
// The segment under a point of the bar; -1 for none.
int ChapterSegmentAt(HWND bar, POINT point);

}  // namespace lect32

#endif
