/*
 * Tries the language list, only for ids that fit 16 bits, then the string table of the program's
 * module, both into one 256-byte buffer.
 */
#include "shell/chrome_texts.h"

#include "store/strings/language_text_list.h"
#include "winplat/module.h"
#include "winplat/user.h"

namespace lect32 {

std::string TextById(LanguageTextList* texts, UINT id) {
    char text[256] = {};
    if (texts && id <= 0xFFFF && texts->FindById(static_cast<uint16_t>(id), text, sizeof text)) return text;
    LoadStringA(GetModuleHandleA("lect32.exe"), id, text, sizeof text);
    return text;
}

}  // namespace lect32
