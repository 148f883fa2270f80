/*
 * Makes and owns a converted copy of an image for writers that cannot keep its depth, and serves
 * the copy's rows as a RowSource. The constructor converts, locks the copy and builds a row reader
 * over the lock; describe() and getRow() read through them. The destructor undoes these steps in
 * reverse order.
 */
#include "formats/converted_image.h"

#include "core/rows/bitmap_math.h"

namespace pixmill {
namespace {

constexpr int16_t kPopularityPalette = 1;

}  // namespace

ConvertedImage::ConvertedImage(PxlImageId image, int bits) {
    if (image == 0) return;
    // Depths of 8 or less ask the conversion for a popularity palette; deeper targets ask for
    // none.
    const int16_t paletteMode = bits <= 8 ? kPopularityPalette : 0;
    copy_ = PXLColorConvert(image, static_cast<int16_t>(bits), 0, paletteMode, 0, nullptr, nullptr);
    if (copy_ == 0) return;
    lock_ = lockImage(copy_, Access::Read);
    if (lock_ && lock_->header) rows_.emplace(*lock_);
    // Without a row reader the lock is given up, so the object offers no rows.
    if (!rows_) lock_.release();
}

ConvertedImage::~ConvertedImage() {
    rows_.reset();
    lock_.release();
    if (copy_) PXLDeleteImage(copy_);
}

void ConvertedImage::describe(PxlCodecInfo& info) const {
    if (!ok()) return;
    const int bits = lock_->bitCount();
    info.bitsPerPixel = static_cast<int16_t>(bits);
    if (bits > 8) return;
    for (int i = 0; i < paletteSizeForBits(bits); ++i) {
        const RGBQUAD& c = lock_->colors()[i];
        info.setPaletteEntry(i, c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
}

void ConvertedImage::getRow(uint8_t* row, int indexFromTop) {
    if (rows_) rows_->getRow(row, indexFromTop);
}

RowSource* rowsToWrite(CodecCall& call, PxlCodecInfo& info, std::optional<ConvertedImage>& converted) {
    if (!needsTwentyFourBits(info.bitsPerPixel)) return call.source;
    converted.emplace(call.imageId, 24);
    if (!converted->ok()) return nullptr;
    converted->describe(info);
    return &*converted;
}

}  // namespace pixmill
