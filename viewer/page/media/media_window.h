// The media windows of video and sound objects: their window styles, and the natural size of a
// media file measured through a window that is made for the purpose and destroyed.
#ifndef LECT32_PAGE_MEDIA_WINDOW_H
#define LECT32_PAGE_MEDIA_WINDOW_H

#include "winplat/types.h"

namespace lect32 {

// A child without menu button; without the play bar unless the object shows its controls;
// visible at once when 'visible'.
DWORD MediaWindowStyle(bool showControls, bool visible);

// The client size of a media window on 'file' (the play bar counted when 'showControls') into
// width and height, 1; 10 x 10 and 0 when the file is not there.
int MeasureMedia(HWND parent, const char* file, bool showControls, int& width, int& height);

}  // namespace lect32

#endif
