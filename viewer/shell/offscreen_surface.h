// The memory device into which every self-drawn window of the chrome paints before one block
// transfer puts the picture on the screen, so that nothing flickers: the window's fills and
// frames never reach the screen one after another.
#ifndef LECT32_SHELL_OFFSCREEN_SURFACE_H
#define LECT32_SHELL_OFFSCREEN_SURFACE_H

#include <functional>

#include "winplat/gdi.h"
#include "winplat/user.h"

namespace lect32 {

class OffscreenSurface {
public:
    OffscreenSurface() = default;
    ~OffscreenSurface() { Release(); }
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    // Releases what the surface held, then makes a memory device with a bitmap compatible with
    // the target (the target's colours: a bitmap compatible with a fresh memory device would be
    // monochrome) of that size. Returns the memory device; null when either cannot be made, the
    // surface then empty.
    HDC Create(HDC target, int width, int height);
    // As Create with the window's client size.
    HDC CreateForWindow(HDC target, HWND window);
    // Puts the old bitmap back and deletes the bitmap and the memory device.
    void Release();

    HDC dc() const { return memory_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Copies the whole surface to the target with its top left at (x, y).
    void CopyToTarget(int x, int y) const;

private:
    HDC target_ = nullptr;
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// Answers WM_PAINT of a window by drawing its whole client area onto a surface and copying it
// to the screen in one transfer. The drawing gets the surface's device and the client rectangle.
void PaintThroughSurface(HWND window, const std::function<void(HDC dc, const RECT& client)>& draw);

}  // namespace lect32

#endif
