// The media window's insides that the layer's tests read.
#ifndef WINPLAT_SRC_MCIWND_VIDEO_WINDOW_H
#define WINPLAT_SRC_MCIWND_VIDEO_WINDOW_H

#include <cstdint>

#include "winplat/types.h"

namespace winplat::mci {

// The play bar's height and the width of a window over a file without pictures.
constexpr int kPlayBarHeight = 26;
constexpr int kBarOnlyWidth = 240;

// Pictures the window's video decoded so far (0 for a window that shows none).
uint64_t videoWindowPictures(HWND window);

}  // namespace winplat::mci

#endif
