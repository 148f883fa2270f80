/*
 * Double buffering for self-drawn windows: a surface owns a memory DC holding a bitmap compatible
 * with a target DC, the paint draws into it, and one BitBlt copies it to the target.
 * PaintThroughSurface wraps this round BeginPaint and EndPaint at the client size.
 */
#include "shell/offscreen_surface.h"

#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: offscreen surface");

}  // namespace

HDC OffscreenSurface::Create(HDC target, int width, int height) {
    // Releasing first means a failed Create leaves the surface empty, never still holding an older
    // bitmap.
    Release();
    if (!target) return refuse(HDC{}, "no target to be compatible with");
    if (width <= 0 || height <= 0) return refuse(HDC{}, "an empty size");
    winplat::MemoryDc memory(CreateCompatibleDC(target));
    winplat::OwnedBitmap bitmap(CreateCompatibleBitmap(target, width, height));
    if (!memory || !bitmap) return refuse(HDC{}, "no memory DC or bitmap");
    // The DC's first bitmap is kept so Release can select it back before the bitmap is deleted,
    // since GDI cannot delete a bitmap still selected into a DC.
    previous_ = SelectObject(memory.get(), bitmap.get());
    target_ = target;
    memory_ = std::move(memory);
    bitmap_ = std::move(bitmap);
    width_ = width;
    height_ = height;
    return memory_.get();
}

HDC OffscreenSurface::CreateForWindow(HDC target, HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return Create(target, client.right - client.left, client.bottom - client.top);
}

void OffscreenSurface::Release() {
    if (memory_ && previous_) SelectObject(memory_.get(), previous_);
    previous_ = nullptr;
    bitmap_.reset();
    memory_.reset();
    target_ = nullptr;
    width_ = 0;
    height_ = 0;
}

void OffscreenSurface::CopyTo(int x, int y) const {
    if (memory_) BitBlt(target_, x, y, width_, height_, memory_.get(), 0, 0, SRCCOPY);
}

void PaintThroughSurface(HWND window, const std::function<void(HDC dc, const RECT& client)>& draw,
                         const std::function<void(HDC screen)>& beforeCopy) {
    PAINTSTRUCT paint{};
    const HDC screen = BeginPaint(window, &paint);
    OffscreenSurface surface;
    // When the client area is empty or GDI refuses, nothing is drawn, but EndPaint still runs.
    if (screen && surface.CreateForWindow(screen, window)) {
        const RECT client{0, 0, surface.Width(), surface.Height()};
        draw(surface.Dc(), client);
        if (beforeCopy) beforeCopy(screen);
        surface.CopyTo(0, 0);
    }
    EndPaint(window, &paint);
}

}  // namespace lect32
