// The history dialog "FULLHISTDLG": list box 1001 with one line per place of the full history,
// the newest at the top, OK and Cancel. The line of the page before the current one is selected
// when there is one. OK or a double click on a line ends the dialog with the line's number plus
// 1; Cancel with 0.
#ifndef LECT32_NAVIGATE_FULL_HISTORY_DIALOG_H
#define LECT32_NAVIGATE_FULL_HISTORY_DIALOG_H

#include <cstdint>
#include <string>
#include <vector>

#include "winplat/user.h"

namespace lect32 {

inline constexpr const char* kFullHistoryDialog = "FULLHISTDLG";
inline constexpr int kFullHistoryList = 1001;
inline constexpr uint16_t kFullHistoryDialogTable = 7;  // of the language file's dialog texts

// The dialog's procedure; the creation parameter points at the lines (a std::vector of cp1250
// strings, newest first), which must outlive the dialog.
INT_PTR CALLBACK FullHistoryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the program's "FULLHISTDLG" modally over 'owner', the reader's main window: the chosen
// line's number plus 1, or 0 when cancelled or when the dialog cannot be made.
int AskFullHistoryLine(HWND owner, const std::vector<std::string>& lines);

}  // namespace lect32

#endif
