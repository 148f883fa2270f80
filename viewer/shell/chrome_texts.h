// Texts of the chrome by string id: the loaded language file's text when it has one, else the
// program's own string table.
#ifndef LECT32_SHELL_CHROME_TEXTS_H
#define LECT32_SHELL_CHROME_TEXTS_H

#include <string>

#include "winplat/types.h"

namespace lect32 {

class LanguageTextList;

// cp1250; empty when neither has the id. 'texts' are the reader's language texts (null: only the
// program's own).
std::string TextById(LanguageTextList* texts, UINT id);

}  // namespace lect32

#endif
