// The keyword index as the reader shows it: "SELECTINDEX" lists every term of every member of the
// linked set, sorted, with typing into its edit field selecting the first term that begins with
// the text; choosing a term makes its member the active document and leads to the term's one page,
// or through "SELECTPAGEINDEX" (its pages by title) to one of several. A term without pages leaves
// the list open.
#ifndef LECT32_NAVIGATE_KEYWORD_INDEX_DIALOG_H
#define LECT32_NAVIGATE_KEYWORD_INDEX_DIALOG_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "winplat/user.h"

namespace lect32 {

class LinkedDocumentSet;

inline constexpr const char* kKeywordIndexDialog = "SELECTINDEX";
inline constexpr const char* kKeywordPagesDialog = "SELECTPAGEINDEX";
inline constexpr int kKeywordPrefixEdit = 101;
inline constexpr int kKeywordList = 1001;

// Runs "SELECTINDEX" over the set, owned by 'owner': the chosen page, its member in 'member'; -1
// when none was chosen (also when no member has a term, without showing the dialog).
int32_t ShowKeywordIndex(HWND owner, LinkedDocumentSet& set, uint8_t& member);

// Runs "SELECTPAGEINDEX" over the pages (title, page), owned by 'owner': the chosen page, or -1.
int32_t ChooseKeywordPage(HWND owner, const std::vector<std::pair<std::string, uint16_t>>& pages);

}  // namespace lect32

#endif
