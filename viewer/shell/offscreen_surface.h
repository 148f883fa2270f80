// A memory DC with a bitmap compatible with a target, into which a self-drawn window paints a
// whole part before one block transfer puts it on the screen: the chrome never shows half-drawn
// states, so nothing flickers.
#ifndef LECT32_SHELL_OFFSCREEN_SURFACE_H
#define LECT32_SHELL_OFFSCREEN_SURFACE_H

#include <functional>

#include "winplat/owners.h"
#include "winplat/user.h"

namespace lect32 {

class OffscreenSurface {
public:
    OffscreenSurface() = default;
    ~OffscreenSurface() { Release(); }
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    // Drops what the surface held, then makes a width x height bitmap compatible with the target
    // (never the memory DC: that one holds a monochrome bitmap) and selects it. The memory DC, or
    // null when the target is null, the size is empty or GDI refuses.
    HDC Create(HDC target, int width, int height);
    // The same at the window's client size.
    HDC CreateForWindow(HDC target, HWND window);
    // Selects the first bitmap back and deletes the bitmap and the DC; the surface is empty.
    void Release();

    HDC Dc() const { return memory_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Copies the whole surface to the target with its top left corner at (x, y).
    void CopyTo(int x, int y) const;

private:
    HDC target_ = nullptr;
    winplat::MemoryDc memory_;
    winplat::OwnedBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// Answers WM_PAINT of a window by drawing its whole client area onto a surface and copying it
// to the screen in one transfer. The drawing gets the surface's device and the client rectangle;
// 'beforeCopy', when given, gets the screen's device just before the transfer (to clip it).
void PaintThroughSurface(HWND window, const std::function<void(HDC dc, const RECT& client)>& draw,
                         const std::function<void(HDC screen)>& beforeCopy = {});

}  // namespace lect32

#endif
