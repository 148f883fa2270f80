// A 32-bit top-down DIB section: the canvas the drawing benchmarks paint into and read back.
#ifndef BENCH_TOP_DOWN_SECTION_H
#define BENCH_TOP_DOWN_SECTION_H

#include "winplat/draw.h"
#include "winplat/gdi.h"

inline HBITMAP topDownSection(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

#endif
