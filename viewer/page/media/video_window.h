// A video shown in a top-level media window of its own (with its name in the caption), playing
// as soon as it is shown.
#ifndef LECT32_PAGE_VIDEO_WINDOW_H
#define LECT32_PAGE_VIDEO_WINDOW_H

#include <cstdint>

#include "winplat/types.h"

namespace lect32 {

class Page;

// A top-level media window on 'file' owned by 'owner' (may be null), shown and playing; null,
// nothing left and the reason said, when the window cannot be made or the file does not open.
HWND OpenVideoWindow(HWND owner, const char* file);

class VideoWindow {
  public:
    // The window on 'file', playing, kept as object 'index' of 'page''s window. 0, nothing kept
    // and the reason said, when the window cannot be made or the file does not open.
    static int Create(Page& page, uint16_t index, const char* file);
};

}  // namespace lect32

#endif
