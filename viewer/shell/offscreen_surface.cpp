#include "shell/offscreen_surface.h"

#include "winplat/draw.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: off-screen surface");

}  // namespace

HDC OffscreenSurface::Create(HDC target, int width, int height) {
    Release();
    if (!target || width <= 0 || height <= 0) return nullptr;
    memory_ = CreateCompatibleDC(target);
    bitmap_ = memory_ ? CreateCompatibleBitmap(target, width, height) : nullptr;
    if (!bitmap_) {
        refuse.log("no memory device or bitmap for the surface");
        Release();
        return nullptr;
    }
    previous_ = SelectObject(memory_, bitmap_);
    target_ = target;
    width_ = width;
    height_ = height;
    return memory_;
}

HDC OffscreenSurface::CreateForWindow(HDC target, HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return Create(target, client.right - client.left, client.bottom - client.top);
}

void OffscreenSurface::Release() {
    if (memory_ && previous_) SelectObject(memory_, previous_);
    if (bitmap_) DeleteObject(bitmap_);
    if (memory_) DeleteDC(memory_);
    target_ = nullptr;
    memory_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
    width_ = 0;
    height_ = 0;
}

void OffscreenSurface::CopyToTarget(int x, int y) const {
    if (memory_) BitBlt(target_, x, y, width_, height_, memory_, 0, 0, SRCCOPY);
}

void PaintThroughSurface(HWND window, const std::function<void(HDC dc, const RECT& client)>& draw) {
    PAINTSTRUCT paint{};
    const HDC screen = BeginPaint(window, &paint);
    OffscreenSurface surface;
    if (screen && surface.CreateForWindow(screen, window)) {
        const RECT client{0, 0, surface.width(), surface.height()};
        draw(surface.dc(), client);
        surface.CopyToTarget(0, 0);
    }
    EndPaint(window, &paint);
}

}  // namespace lect32
