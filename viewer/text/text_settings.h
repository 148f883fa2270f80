// How one reader lays out and draws text right now: the zoom the shell sets, the resolution text
// is measured at, the printer while a job prints and the default tab interval at the zoom. Kept
// in the reader's text parts (TextParts::settings), so that two readers zoom and print apart.
#ifndef LECT32_TEXT_TEXT_SETTINGS_H
#define LECT32_TEXT_TEXT_SETTINGS_H

#include <cstdint>

#include "store/system/printing_state.h"
#include "text/tab_stop_list.h"
#include "winplat/types.h"

namespace lect32 {

struct TextSettings {
    int zoom = 0;                // percent (0 or 100: none)
    int16_t resolution = 96;     // vertical dots per inch (96 when set to 0)
    HDC printDevice = nullptr;   // while a document prints, fonts are made for it only
    int16_t tabInterval = TabStopList::kBaseInterval;
};

// Whether what is drawn now goes on paper. Printing says so twice: the reader's flag is set for the
// whole job, the job's device (in the settings the pages are laid out with) while pages are laid out
// and drawn on it; either means paper. Null says neither.
inline bool OnPaper(const PrintingState* printing, const TextSettings* settings) {
    return (printing && printing->printing) || (settings && settings->printDevice);
}

}  // namespace lect32

#endif
