/*
 * Reads the untitled-document title from lect32.exe's string table; the zeroed buffer makes a
 * missing string come back empty.
 */
#include "store/strings/viewer_texts.h"

#include "resources/lect32_ids.h"
#include "winplat/module.h"

namespace lect32 {

std::string untitledDocumentText() {
    char text[150] = {};
    LoadStringA(GetModuleHandleA("lect32.exe"), res::kUntitledDocument, text, sizeof text);
    return text;
}

}  // namespace lect32
