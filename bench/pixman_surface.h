// A top-down 32-bit DIB section in a memory DC with pixman's view of the same pixels: what the
// painting benchmarks draw into with the layer's GDI and with pixman, the peer they are set beside.
#ifndef BENCH_PIXMAN_SURFACE_H
#define BENCH_PIXMAN_SURFACE_H

#include <pixman.h>

#include <cstdint>
#include <memory>

#include "top_down_section.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/owners.h"

namespace pixman_bench {

struct PixmanUnref {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using Pixman = std::unique_ptr<pixman_image_t, PixmanUnref>;

// A top-down 32-bit DIB section in a memory DC, and pixman's view of its pixels.
class Surface {
public:
    Surface(int width, int height) : width_(width), height_(height) {
        bitmap_.reset(topDownSection(width, height, &bits_));
        dc_.reset(CreateCompatibleDC(nullptr));
        selected_ = SelectObject(dc_.get(), bitmap_.get());
        image_.reset(pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, static_cast<uint32_t*>(bits_), width * 4));
    }
    ~Surface() { SelectObject(dc_.get(), selected_); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    HDC dc() const { return dc_.get(); }
    pixman_image_t* image() const { return image_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t pixel(int x, int y) const { return static_cast<const uint32_t*>(bits_)[y * width_ + x] & 0xFFFFFF; }

private:
    int width_, height_;
    void* bits_ = nullptr;
    winplat::OwnedBitmap bitmap_;
    winplat::MemoryDc dc_;
    HGDIOBJ selected_ = nullptr;
    Pixman image_;
};

}  // namespace pixman_bench

#endif
