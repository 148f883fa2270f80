// The texts of the shell's message boxes: numbered user-interface texts (a loaded language file's,
// else the program's own) and the "%s" places some of them hold.
#ifndef LECT32_SHELL_MESSAGE_TEXTS_H
#define LECT32_SHELL_MESSAGE_TEXTS_H

#include <initializer_list>
#include <string>
#include <string_view>

#include "winplat/user.h"

namespace lect32 {

struct StoreParts;

// Numbers of the texts, as 3300 + n.
inline constexpr int kErrorCaptionText = 3;       // "Chyba"
inline constexpr int kWarningCaptionText = 6;     // "Upozornění"
inline constexpr int kFileNotFoundText = 27;      // "Soubor %s nebyl nalezen"
inline constexpr int kDisplayTooWeakText = 33;
inline constexpr int kDisplayNeedsText = 34;      // resolution and colours as two "%s"
inline constexpr int kDisplayChangeText = 35;
inline constexpr int kContinueAnywayText = 36;
inline constexpr int kNewerVersionText = 37;
inline constexpr int kWrongPasswordText = 44;
inline constexpr int kTextZoomRangeText = 68;     // the least and the largest text size as two "%s"

// Text 3300 + n of the reader's 'store' as a string of its own (the text loader's slots are
// reused by its next calls).
std::string LocalizedText(StoreParts& store, int n);

// The pattern with each "%s" replaced by the next value, in order; a "%s" past the values
// becomes empty, and every other '%' stays as it is. A language file supplies the patterns, so
// nothing in them is taken as a format of the C library.
std::string FillTextPlaces(std::string_view pattern, std::initializer_list<std::string_view> values);

// MessageBoxA with text 3300 + textN (or a text of the caller's) and caption 3300 + captionN.
int ShowTextBox(StoreParts& store, HWND owner, const std::string& text, int captionN, UINT type);

}  // namespace lect32

#endif
