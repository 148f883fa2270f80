/*
 * Loads a background picture into a device bitmap and paints it behind page content, either placed
 * once or tiled, with plain brush fills where there is no picture. SetPicture looks up the
 * picture's path or store tag in a picture table, optionally with another document made active for
 * that lookup only, then LoadForDevice loads it through pixmill and falls back to a 32 x 32 white
 * resource. SetScrollOrigin reduces the scroll position to an offset within the picture's size.
 * The fill methods decide between brush and picture in fillFrom, which draws through DrawPictureAt
 * and tile; the store's printing state can turn every fill white.
 */
#include "page/model/page_background.h"

#include <algorithm>
#include <utility>

#include "page/model/picture_store.h"
#include "pixmill/pixmill.h"
#include "pixmill/pixmill_draw.h"
#include "store/system/document_paths.h"
#include "store/system/file_name_table.h"
#include "store/system/printing_state.h"
#include "store/system/store_parts.h"
#include "text/text_settings.h"
#include "winplat/module.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: page background");
constexpr int kWhiteSize = 32;

// The remainder that is never negative: where x lies within a period that starts at 0.
int64_t wrap(int64_t value, int64_t period) { return ((value % period) + period) % period; }

HBRUSH whiteBrush() { return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)); }

void fillWith(HDC device, const RECT& rect, HBRUSH brush) {
    if (rect.right > rect.left && rect.bottom > rect.top) FillRect(device, &rect, brush);
}

}  // namespace

bool PageBackground::printing() const { return OnPaper(store_ ? &store_->printing : nullptr, text_); }

const char* PageBackground::documentPath() const { return store_ ? store_->documentPath.c_str() : ""; }

bool PageBackground::backgroundsLeftOut() const { return store_ && store_->printing.ignoreBackgrounds; }

void PageBackground::SetPicture(HWND window, int16_t index, uint8_t mode, bool switchDocument) {
    if (index == -1) {
        mode_ = kNoPicture;
        return;
    }
    // useWhitePicture sets mode 255, so after a failed load the same index and mode reload the
    // picture instead of returning here.
    if (index == index_ && mode == mode_) return;
    mode_ = mode;
    char path[FileNameTable::kPathBuffer] = "";
    uint16_t number = 0;
    {
        std::function<void()> restore;
        // The hook's restore runs once the table lookup is done, before Load, so only the lookup
        // sees the switched document.
        if (switchDocument && documentSwitch_ && *documentSwitch_) restore = (*documentSwitch_)(window);
        FileNameTable* table = pictures_ ? pictures_ : store_ ? &store_->documentFileNames : nullptr;
        if (table) table->GetPath(index, path);
        // Only when the path does not resolve against the document's path is the table's tag used
        // as a store number. A tag of 0xFFFF becomes 0, which LoadForDevice takes as no store
        // picture.
        if (table && !ResolveDocumentFile(path, documentPath())) {
            const uint16_t tag = table->GetTag(static_cast<uint16_t>(index));
            number = tag == 0xFFFF ? 0 : tag;
        }
        if (restore) restore();
    }
    Load(window, path, number);
    // Comes after Load so the origins are wrapped by the new picture's size.
    SetScrollOrigin(0, 0);
    index_ = index;
}

void PageBackground::Load(HWND window, const char* path, uint16_t storeNumber) {
    const winplat::BorrowedDc display(window);
    LoadForDevice(display.get(), path, storeNumber);
}

void PageBackground::LoadForDevice(HDC reference, const char* path, uint16_t storeNumber) {
    // The old bitmap and size are dropped first, so a failed load never leaves the previous
    // picture behind.
    bitmap_.reset();
    width_ = height_ = 0;
    PxlImageId id = path && *path ? PXLLoadImage(0, path, nullptr) : 0;
    if (id <= 0 && storeNumber != 0) {
        char storePath[kDocumentPathBuffer];
        uint32_t length = 0;
        const uint32_t offset = OpenPictureStore(documentPath(), storeNumber, &length, storePath);
        // The offset is passed as int32_t, so values above 0x7FFFFFFF are not tried and the load
        // counts as failed.
        if (offset && offset <= 0x7FFFFFFFu) id = PXLLoadImageOffset(0, storePath, static_cast<int32_t>(offset), nullptr);
    }
    if (id <= 0) {
        refuse.log("the background picture cannot be loaded: plain fills");
        useWhitePicture();
        return;
    }
    width_ = PXLWidth(id);
    height_ = PXLHeight(id);
    if (reference && GetDeviceCaps(reference, BITSPIXEL) <= 8) {
        // A palette device draws a copy made for it once, not the picture's own colours each time.
        winplat::OwnedBitmap copy(CreateCompatibleBitmap(reference, width_, height_));
        const winplat::MemoryDc target(CreateCompatibleDC(reference));
        if (copy && target) {
            const winplat::Selection chosen(target.get(), copy.get());
            PXLBitBlt(target.get(), 0, 0, width_, height_, id, 0, 0, width_, height_, PXL_DRAW_TILED_GDI, SRCCOPY, 0);
        }
        // The image is deleted in this branch whether or not the copy succeeded. A null copy
        // leaves bitmap_ empty, which the check below turns into the white picture.
        PXLDeleteImage(id);
        bitmap_ = std::move(copy);
    } else {
        // The image's own bitmap is kept; the image goes without it.
        bitmap_.reset(PXLDeleteImageDetach(id));
    }
    if (!bitmap_) {
        refuse.log("the background picture has no bitmap: plain fills");
        useWhitePicture();
    }
}

void PageBackground::useWhitePicture() {
    mode_ = kNoPicture;
    bitmap_.reset(LoadBitmapA(GetModuleHandleA("lect32.exe"), "WHITERECT"));
    // Without the resource the size stays 0, and DrawPictureAt then draws nothing.
    width_ = height_ = bitmap_ ? kWhiteSize : 0;
}

void PageBackground::SetScrollOrigin(int16_t x, int32_t y) {
    rawX_ = x;
    rawY_ = y;
    // A zero size would mean a modulo by zero in wrap, so the origins fall back to 0.
    if (width_ <= 0 || height_ <= 0) {
        originX_ = 0;
        originY_ = 0;
        return;
    }
    originX_ = static_cast<int16_t>(wrap(x, width_));
    originY_ = static_cast<int32_t>(wrap(y, height_));
}

void PageBackground::DrawPicture(HDC device, int left, int top, int right, int bottom) {
    DrawPictureAt(device, left, top, right, bottom, originX_, originY_);
}

void PageBackground::DrawPictureAt(HDC device, int left, int top, int right, int bottom, int originX, int originY) {
    const RECT area{left, top, right, bottom};
    // While printing, the area is filled white even when a picture is loaded.
    if (printing()) {
        fillWith(device, area, whiteBrush());
        return;
    }
    if (!bitmap_ || width_ <= 0 || height_ <= 0) return;
    tile(device, area, originX, originY);
}

void PageBackground::tile(HDC device, const RECT& area, int64_t originX, int64_t originY) {
    if (area.right <= area.left || area.bottom <= area.top) return;
    const winplat::MemoryDc source(CreateCompatibleDC(device));
    if (!source) return;
    const winplat::Selection chosen(source.get(), bitmap_.get());
    if (!chosen) return;
    // The tiles lie at -origin + k * size; start with the one that holds the area's top left.
    const int64_t firstX = area.left - wrap(area.left + originX, width_);
    const int64_t firstY = area.top - wrap(area.top + originY, height_);
    // Each tile is clipped to the area, so only the first and last row or column copy part of the
    // picture. StretchBlt copies the same size on both sides, so nothing is scaled.
    for (int64_t y = firstY; y < area.bottom; y += height_) {
        const int top = static_cast<int>(std::max<int64_t>(y, area.top));
        const int bottom = static_cast<int>(std::min<int64_t>(y + height_, area.bottom));
        for (int64_t x = firstX; x < area.right; x += width_) {
            const int left = static_cast<int>(std::max<int64_t>(x, area.left));
            const int right = static_cast<int>(std::min<int64_t>(x + width_, area.right));
            StretchBlt(device, left, top, right - left, bottom - top, source.get(), static_cast<int>(left - x),
                       static_cast<int>(top - y), right - left, bottom - top, SRCCOPY);
        }
    }
}

// Leaving backgrounds out wins over both the shown flag and the picture.
void PageBackground::FillIfShown(HDC device, const RECT& rect, HBRUSH brush) {
    if (backgroundsLeftOut()) fillWith(device, rect, whiteBrush());
    else if (!shown_) fillWith(device, rect, brush);
    else fillFrom(device, rect, brush, originX_, originY_, width_ - originX_, height_ - originY_);
}

void PageBackground::Fill(HDC device, const RECT& rect, HBRUSH brush) {
    if (backgroundsLeftOut()) fillWith(device, rect, whiteBrush());
    else fillFrom(device, rect, brush, originX_, originY_, width_ - originX_, height_ - originY_);
}

void PageBackground::FillTiledAt(HDC device, const RECT& rect, HBRUSH brush, int x, int y) {
    if (backgroundsLeftOut()) {
        fillWith(device, rect, whiteBrush());
        return;
    }
    // The tiling position is wrapped into the picture here. The picture's right and bottom edges
    // are passed as its full size, so a picture placed once is measured from the rectangle's
    // coordinate origin.
    const int originX = width_ > 0 ? static_cast<int>(wrap(x, width_)) : 0;
    const int originY = height_ > 0 ? static_cast<int>(wrap(y, height_)) : 0;
    fillFrom(device, rect, brush, originX, originY, width_, height_);
}

void PageBackground::fillFrom(HDC device, const RECT& rect, HBRUSH brush, int originX, int originY, int pictureRight,
                              int pictureBottom) {
    // Example: width 100 and origin 30 give a right edge of 70. A rectangle starting at x 80 lies
    // wholly right of a picture placed once, so it gets only the brush.
    const bool startsInside = rect.left < pictureRight && rect.top < pictureBottom;
    if (mode_ == kNoPicture || (mode_ == kOnce && !startsInside)) {
        fillWith(device, rect, brush);
        return;
    }
    RECT picture = rect;
    // Brush strips are cut off the right side, then off the bottom of what remains, so the picture
    // is drawn only in the top-left part.
    if (mode_ == kOnce) {
        if (pictureRight < picture.right) {
            fillWith(device, {pictureRight, picture.top, picture.right, picture.bottom}, brush);
            picture.right = pictureRight;
        }
        if (pictureBottom < picture.bottom) {
            fillWith(device, {picture.left, pictureBottom, picture.right, picture.bottom}, brush);
            picture.bottom = pictureBottom;
        }
    }
    DrawPictureAt(device, picture.left, picture.top, picture.right, picture.bottom, originX, originY);
}

}  // namespace lect32
