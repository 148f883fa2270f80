// The search dialog's area list and its help: button 202 shows the tick list of the linked set's
// search areas (1001, with 203 "Označit vše" and 204 "Zrušit označení") or hides it again, the
// dialog growing or shrinking to what shows; button 201 opens the help on queries.
#ifndef LECT32_NAVIGATE_SEARCH_DIALOG_H
#define LECT32_NAVIGATE_SEARCH_DIALOG_H

#include <optional>

#include "navigate/search_run.h"
#include "winplat/user.h"

namespace lect32 {

struct StoreParts;

class SearchAreaUnion;

inline constexpr int kHelpButton = 201;
inline constexpr int kAreasButton = 202;
inline constexpr int kTickAllButton = 203;
inline constexpr int kTickNoneButton = 204;
inline constexpr int kAreaList = 1001;

// At the dialog's start: the list filled from the union (rows chosen before ticked), shown when
// the settings had areas on; without areas 202 is disabled and areas are off. The areas button
// is named in the language of the reader's 'store'.
void SetUpAreaList(StoreParts& store, HWND dialog, const SearchAreaUnion& areas, SearchSettings& settings);
// The area parts of the dialog's messages; none for a message they do not take. 'store' names
// the areas button when it is pressed (null before the dialog is set up: the press is not taken).
std::optional<INT_PTR> HandleAreaListMessage(StoreParts* store, HWND dialog, UINT message, WPARAM wParam,
                                             LPARAM lParam);
// At OK: areas on while the list shows, with its ticked rows.
void TakeAreaChoice(HWND dialog, SearchSettings& settings);
bool AreaListShown(HWND dialog);

// "SEARCHHELP" over 'owner', its operator names in bold; until OK.
void ShowSearchHelp(HWND owner);

}  // namespace lect32

#endif
