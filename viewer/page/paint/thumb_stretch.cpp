#include "page/paint/thumb_stretch.h"

#include <cstring>

#include "page/layout/scroller_geometry.h"
#include "pixmill/pixmill.h"
#include "winplat/owners.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: scroller thumb");

// An image of the library held for a scope.
class HeldImage {
public:
    explicit HeldImage(PxlImageId id) : id_(id > 0 ? id : 0) {}
    ~HeldImage() {
        if (id_) PXLDeleteImage(id_);
    }
    HeldImage(const HeldImage&) = delete;
    HeldImage& operator=(const HeldImage&) = delete;
    PxlImageId get() const { return id_; }
    PxlImageId release() {
        const PxlImageId id = id_;
        id_ = 0;
        return id;
    }
    explicit operator bool() const { return id_ != 0; }

private:
    PxlImageId id_;
};

// Row 'row' (from the top) of a bottom-up image.
uint8_t* rowOf(PxlImageId id, int row) {
    const int scan = PXLGetScanBytes(id);
    return PXLGetBits(id) + static_cast<ptrdiff_t>(PXLHeight(id) - 1 - row) * scan;
}

// Which row of the picture row 'row' of the stretched thumb shows.
int sourceRow(const ThumbStretch& plan, int height, int row) {
    if (row < plan.top) return row;
    if (row < plan.top + plan.middle) return plan.top;
    return height - plan.bottom + (row - plan.top - plan.middle);
}

// Fills 'to' (the picture's width and depth, 'length' rows) with the stretched rows of 'from'.
void copyRows(PxlImageId from, PxlImageId to, const ThumbStretch& plan) {
    const auto scan = static_cast<size_t>(PXLGetScanBytes(from));
    const int height = PXLHeight(from);
    for (int row = 0; row < PXLHeight(to); ++row) std::memcpy(rowOf(to, row), rowOf(from, sourceRow(plan, height, row)), scan);
}

// The picture drawn into a 24-bit image of its size: the rows the thumb is made of.
PxlImageId truecolour(PxlImageId picture, int width, int height) {
    HeldImage made(PXLCreateImage(width, height, 24));
    const winplat::MemoryDc dc(CreateCompatibleDC(nullptr));
    if (!made || !dc) return 0;
    const winplat::Selection into(dc.get(), PXLGetBitmap(made.get()));
    if (!PXLBitBlt(dc.get(), 0, 0, width, height, picture, 0, 0, width, height, PXL_DRAW_WHOLE, SRCCOPY, 0)) return 0;
    return made.release();
}

// The picture's transparency stretched as its rows are, attached to 'thumb'.
bool stretchTransparency(PxlImageId picture, PxlImageId thumb, const ThumbStretch& plan, int length) {
    const HeldImage mask(PXLGetImageTransparentImage(picture));
    if (!mask) return refuse(false, "the picture's transparency cannot be had");
    const int depth = PXLbpp(mask.get());
    HeldImage stretched(PXLCreateImage(PXLWidth(mask.get()), length, depth));
    if (!stretched) return refuse(false, "no image for the stretched transparency");
    copyRows(mask.get(), stretched.get(), plan);
    const int16_t attached = depth == 1 ? PXLSetImageTransparentMask(thumb, stretched.get())
                                        : PXLSetImageTransparentEx(thumb, stretched.get());
    if (!attached) return refuse(false, "the stretched transparency cannot be attached");
    stretched.release();
    return true;
}

}  // namespace

uint16_t StretchThumbPicture(uint16_t picture, int length) {
    const auto id = static_cast<PxlImageId>(picture);
    const int width = PXLWidth(id), height = PXLHeight(id);
    if (width <= 0 || height <= 0 || length <= 0) return refuse(uint16_t{0}, "no picture or no length to stretch");
    const ThumbStretch plan = PlanThumbStretch(height, length);
    const HeldImage rows(truecolour(id, width, height));
    HeldImage thumb(PXLCreateImage(width, length, 24));
    if (!rows || !thumb) return refuse(uint16_t{0}, "no image for the stretched thumb");
    copyRows(rows.get(), thumb.get(), plan);
    if (PXLIsImageTransparent(id) && !stretchTransparency(id, thumb.get(), plan, length)) return 0;
    return static_cast<uint16_t>(thumb.release());
}

}  // namespace lect32
