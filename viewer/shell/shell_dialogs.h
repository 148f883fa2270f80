// The shell's small dialogs: the text size ("TEXTZOOM") and what the open document is
// ("DOCINFO"); and the helpers shared around them.
#ifndef LECT32_SHELL_SHELL_DIALOGS_H
#define LECT32_SHELL_SHELL_DIALOGS_H

#include <cstdint>
#include <string>

#include "winplat/user.h"

namespace lect32 {

class LanguageStringTables;
struct StoreParts;

// Each dialog below speaks the reader's interface language: its 'tables' rename its items.

inline constexpr char kTextZoomDialog[] = "TEXTZOOM";
inline constexpr char kDocumentInfoDialog[] = "DOCINFO";
inline constexpr int kZoomSmall = 101;
inline constexpr int kZoomNormal = 102;
inline constexpr int kZoomLarge = 103;
inline constexpr int kZoomOther = 104;
inline constexpr int kZoomEdit = 106;
inline constexpr int kZoomEditCompanion = 107;
inline constexpr int kMinimumTextZoom = 20;
inline constexpr int kMaximumTextZoom = 300;
inline constexpr int kInfoTitle = 1004;
inline constexpr int kInfoFile = 1005;
inline constexpr int kInfoTotalPages = 202;

int ClampTextZoom(int percent);

// Asks for the text size, starting from 'zoom'; on OK the size chosen is in 'zoom' and the answer
// is true. A typed size outside 20..300 is refused with a message (from 'store''s texts) and the
// dialog stays for another. With a fixed resolution the size cannot change: no dialog, false.
bool AskTextZoom(StoreParts& store, HWND owner, bool fixedResolution, int* zoom);

struct DocumentInfo {
    std::string title;     // cp1250
    std::string file;
    uint32_t totalPages = 0;  // over every member of the linked set
};
void ShowDocumentInfoDialog(LanguageStringTables& tables, HWND owner, const DocumentInfo& info);

inline constexpr char kAboutDialog[] = "DABOUT";
inline constexpr int kAboutVersion = 1004;
// Shows the About box with its pictures.
void ShowAboutDialog(LanguageStringTables& tables, HWND owner);

// "lnef" and the number in four digits, in the folder (a backslash put between when missing): the
// file an embedded font is written out to.
std::string BuildEmbeddedFontFileName(uint16_t number, std::string folder);

// Lets window messages through, one at a time, until 'milliseconds' have passed by the tick
// count.
void WaitPumpingMessages(DWORD milliseconds);

}  // namespace lect32

#endif
