// The owner-drawn list of ticked entries that dialogs use to let the user choose several things
// (search areas, codec installers): a list box with LBS_OWNERDRAWFIXED whose item data keeps a
// 16-bit value in its low bits and the ticked state in kCheckListChecked. The dialog passes its
// WM_MEASUREITEM and WM_DRAWITEM for the list on to the functions here.
#ifndef LECT32_SHELL_CHECK_LIST_H
#define LECT32_SHELL_CHECK_LIST_H

#include <cstdint>

#include "winplat/controls.h"
#include "winplat/user.h"

namespace lect32 {

inline constexpr ULONG_PTR kCheckListChecked = 0x10000;
inline constexpr int kCheckBoxRoom = 18;  // the left part of a row that keeps the window colour

// Adds an entry with its value and state; the index of the new row, or -1 when the list refused it.
int AddCheckListItem(HWND list, const char* text, uint16_t value, bool checked);
// The index of the first row whose value is 'value'; -1 when none is.
int FindCheckListItem(HWND list, uint16_t value);
bool IsCheckListItemChecked(HWND list, int index);
// Row height: the height of the font the dialog's device context carries.
void MeasureCheckListItem(HWND dialog, int listId, MEASUREITEMSTRUCT* measure);
// Paints a row: the box at the left (ticked or not), then the text.
void DrawCheckListItem(HWND dialog, int listId, const DRAWITEMSTRUCT* draw);
// Flips the row under the mouse cursor; nothing when the cursor lies left of or above the list,
// or below its last row.
void ToggleCheckListItemAtCursor(HWND list);
void ToggleCheckListItem(HWND list, int index);
void SetCheckListItemChecked(HWND list, int index, bool checked);
// One bit per ticked row: 1 << (value & 31).
uint32_t CheckedMask(HWND list);

}  // namespace lect32

#endif
