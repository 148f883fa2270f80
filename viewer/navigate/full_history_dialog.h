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

class LanguageStringTables;

// What the dialog is made with: the lines (cp1250, newest first) and the language tables of the
// reader that renames its items (null: none); both must outlive the dialog.
struct FullHistoryQuestion {
    const std::vector<std::string>* lines = nullptr;
    LanguageStringTables* tables = nullptr;
};

// The dialog's procedure; the creation parameter points at a FullHistoryQuestion.
INT_PTR CALLBACK FullHistoryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the program's "FULLHISTDLG" modally over 'owner', the reader's main window, in the language
// of the reader's 'tables': the chosen line's number plus 1, or 0 when cancelled or when the dialog
// cannot be made.
int AskFullHistoryLine(LanguageStringTables& tables, HWND owner, const std::vector<std::string>& lines);

}  // namespace lect32

#endif
