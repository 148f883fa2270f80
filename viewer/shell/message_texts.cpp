/*
 * Gives the shell's message boxes their words: numbered texts as strings of their own, "%s" places
 * filled in order, and a message box captioned with a numbered text.
 */
#include "shell/message_texts.h"

#include "store/strings/text_slots.h"
#include "winplat/dialogs.h"

namespace lect32 {

std::string LocalizedText(StoreParts& store, int n) { return LoadLocalizedText(store, n); }

std::string FillTextPlaces(std::string_view pattern, std::initializer_list<std::string_view> values) {
    constexpr std::string_view kPlace = "%s";
    std::string out;
    const std::string_view* next = values.begin();
    size_t at = 0;
    // The search always resumes after the last "%s", so a value that itself holds "%s" is never
    // filled again. Example: "Soubor %s nebyl nalezen" with {"a.txt"} gives "Soubor a.txt nebyl
    // nalezen"; with no values it gives "Soubor  nebyl nalezen".
    for (size_t place = pattern.find(kPlace); place != std::string_view::npos; place = pattern.find(kPlace, at)) {
        out.append(pattern.substr(at, place - at));
        if (next != values.end()) out.append(*next++);
        at = place + kPlace.size();
    }
    out.append(pattern.substr(at));
    return out;
}

int ShowTextBox(StoreParts& store, HWND owner, const std::string& text, int captionN, UINT type) {
    // Only the caption is looked up by number; the text is shown as the caller passes it.
    const std::string caption = LocalizedText(store, captionN);
    return MessageBoxA(owner, text.c_str(), caption.c_str(), type);
}

}  // namespace lect32
