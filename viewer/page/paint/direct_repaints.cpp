// Repaints that go straight onto the owner window without a paint message: one frame of an
// animation, one state of a button, the invalidation of an object and the XOR selection mark.
#include <algorithm>

#include "page/paint/clip_scope.h"
#include "page/layout/hotspot_geometry.h"
#include "page/model/page.h"
#include "page/paint/selection_frames.h"
#include "pixmill/pixmill.h"
#include "winplat/owners.h"
#include "winplat/refusal.h"
#include "winplat/user.h"

namespace lect32 {

namespace {

// Refusals logged from this file carry this tag, the same one the other page-painting files use.
constexpr winplat::Refuser refuse("lect32: page painting");
// A disabled active animation stands still on this frame.
constexpr int16_t kDisabledFrame = 3;
// DrawSelectionFrame draws this many nested one-pixel outlines, at 1 to 4 pixels outside the
// content box, so the solid frame is 4 pixels wide.
constexpr int kSelectionFrameWidth = 4;

// A box under one pixel wide or high counts as empty, and so does an inverted one: left 10, right
// 10 gives a width of 0.
bool IsEmpty(const RECT& r) { return r.right - r.left < 1 || r.bottom - r.top < 1; }

}  // namespace

// Draws one frame onto the owner window without a paint message: it prepares the object if needed,
// builds the background image if it is missing, composes the frame and copies it out clipped to
// the content box.
void Page::PaintAnimationFrame(uint16_t i, int16_t frame) {
    if (!objects_.Contains(i)) return;
    if (!objects_[i].prepared) prepareForPaint(i);
    const winplat::BorrowedDc dc(owner_);
    if (!dc) return refuse.log("no device of the owner window to draw the frame on");
    const RECT box = ContentBox(i);
    PageObject& o = objects_[i];
    const uint16_t image = cachedImage(o.cacheIndex);
    if (IsEmpty(box) || !image) return;
    const auto id = static_cast<PxlImageId>(image);
    // Frame 3 exists only when the image has at least four frames: with four frames (indices 0 to
    // 3) a disabled active animation stops on 3, with three it keeps the requested frame.
    if (o.active && o.disabled && PXLGetImageFramesNum(id) > kDisabledFrame) frame = kDisabledFrame;
    // No brush is passed, so PrepareBackgroundImage makes one of the page's background colour; if
    // that fails it has already logged and nothing is drawn.
    if (!o.backgroundImage) PrepareBackgroundImage(i, o, dc.get(), nullptr, box);
    if (!o.backgroundImage) return;
    composeFrame(o, image, frame, false);
    // The frame's screen may be larger than the box: nothing outside the object is touched.
    ClipScope clip(dc.get());
    clip.Intersect(box);
    const int w = PXLWidthFrameScreen(id), h = PXLHeightFrameScreen(id);
    // The copy reads o.workImage, so the frame composed above must be in it before this blit.
    PXLBitBlt(dc.get(), box.left, box.top, box.left + w, box.top + h, static_cast<PxlImageId>(o.workImage), box.left,
              box.top, box.left + w, box.top + h, PXL_DRAW_WHOLE, SRCCOPY, 0);
    changed_ = true;
}

// The requested state is only a wish: paintButton replaces it when the button is disabled or
// pressed.
void Page::PaintButtonState(uint16_t i, ButtonState state, int hotspot) {
    if (!objects_.Contains(i)) return;
    const winplat::BorrowedDc dc(owner_);
    if (!dc) return refuse.log("no device of the owner window to draw the button on");
    paintButton(i, objects_[i], dc.get(), ContentBox(i), state, hotspot);
}

void Page::paintButton(uint16_t i, PageObject& o, HDC dc, const RECT& box, ButtonState state, int hotspot) {
    // Disabled wins over pressed, and pressed wins over the requested state; pressed_ holds the
    // index of the pressed object.
    if (o.disabled) state = ButtonState::Disabled;
    else if (pressed_ == static_cast<int16_t>(i)) state = ButtonState::Pressed;
    const auto s = static_cast<size_t>(state);
    // A picture index of -1 means the state has no picture, so nothing is drawn for it.
    if (GetButton(i).pictures[s] == -1) return;
    if (!o.prepared) prepareForPaint(i);
    const uint16_t image = cachedImage(GetButton(i).cache[s]);
    if (!image || IsEmpty(box)) return;
    const auto id = static_cast<PxlImageId>(image);
    // The thumb offset moves the picture down: box.top 100, thumb 20 and a 30-pixel picture give a
    // destination from 120 to 150.
    const int16_t thumb = GetScroller(i).thumb;
    const int pw = PXLWidth(id), ph = PXLHeight(id);
    // On paper there is no hot-spot clip and no transparency: the picture is stretched to the
    // scaled size and the function returns before any ClipScope exists.
    if (paint_.print.printing) {
        // On paper the picture takes the job's scale, as the button's box did.
        const int64_t w = paint_.print.scale.Of(pw), h = paint_.print.scale.Of(ph);
        const RECT scaled{box.left, box.top, static_cast<LONG>(box.left + w), static_cast<LONG>(box.top + h)};
        PXLStretchBlt(dc, scaled.left, scaled.top, scaled.right, scaled.bottom, id, scaled.left, scaled.top,
                      scaled.right, scaled.bottom, PXL_DRAW_TILED_GDI, SRCCOPY);
        return;
    }
    const RECT dest{box.left, box.top + thumb, box.left + pw, box.top + thumb + ph};
    // With no hot spot nothing narrows this scope, so its destructor leaves the clip alone.
    ClipScope clip(dc);
    if (hotspot != -1) {
        winplat::OwnedRegion region;
        int top = 0, bottom = 0;
        const RECT r = WindowRect(o);
        const std::vector<uint8_t> list = CopySlot(i, Slot::HotSpots);
        // The hot-spot region is built at the window's top-left; an unknown hot spot is logged and
        // nothing is drawn.
        if (!BuildHotspotRegion(list, static_cast<uint16_t>(hotspot), r.left, r.top, region, top, bottom)) {
            return refuse.log("the button has no such hot spot");
        }
        clip.Intersect(region.get());
    }
    if (!PXLIsImageTransparent(id)) {
        PXLBitBlt(dc, dest.left, dest.top, dest.right, dest.bottom, id, dest.left, dest.top, dest.right, dest.bottom,
                  PXL_DRAW_WHOLE, SRCCOPY, 0);
        return;
    }
    // A transparent picture is laid over a fresh copy of what lies behind it; for a button
    // ComposedSize gives the picture's own size (the box size for a scroller), so the work image
    // matches the pw by ph area drawn into.
    if (!o.backgroundImage) PrepareBackgroundImage(i, o, dc, nullptr, box);
    if (!RefreshWorkImage(o)) return;
    const auto work = static_cast<PxlImageId>(o.workImage);
    PXLStretchBltTransparent(nullptr, &PXLGetBitmapInfoHeader(work)->bmiHeader, PXLGetBits(work), 0, 0, pw, ph, id, 0,
                             0, 0, 0, 0);
    PXLBitBlt(dc, dest.left, dest.top, dest.right, dest.bottom, work, dest.left, dest.top, dest.right, dest.bottom,
              PXL_DRAW_WHOLE, SRCCOPY, 0);
    changed_ = true;
}

// A top or bottom offset limits the repaint to a band measured from the window rectangle's top
// (top 10, bottom 30, r.top 200 gives 210 to 230), which is then repainted at once through
// UpdateWindow.
void Page::InvalidateObject(uint16_t i, int top, int bottom) {
    if (!objects_.Contains(i)) return;
    const PageObject& o = objects_[i];
    if (o.window) InvalidateRect(o.Window(), nullptr, FALSE);
    RECT r = WindowRect(o);
    if (top || bottom) {
        r = {r.left, r.top + top, r.right, r.top + bottom};
        const winplat::BorrowedDc dc(owner_);
        const winplat::OwnedRegion band(CreateRectRgn(r.left, r.top, r.right, r.bottom));
        // The borrowed DC is clipped to the band only while UpdateWindow runs, and afterwards it
        // has no clipping region at all.
        if (dc) SelectClipRgn(dc.get(), band.get());
        InvalidateRect(owner_, &r, FALSE);
        UpdateWindow(owner_);
        if (dc) SelectClipRgn(dc.get(), nullptr);
    } else {
        InvalidateRect(owner_, &r, FALSE);
    }
    needsRepaint_ = true;
}

// Every mark is drawn with R2_NOTXORPEN, which inverts what lies under a black pen, so drawing the
// same mark twice removes it; SavedDc puts the raster mode back.
void Page::DrawSelectionFrame() {
    if (!objects_.Contains(current_)) return;
    const winplat::BorrowedDc dc(owner_);
    if (!dc) return refuse.log("no device of the owner window to mark the selection on");
    const winplat::SavedDc saved(dc.get());
    SetROP2(dc.get(), R2_NOTXORPEN);
    const auto i = static_cast<uint16_t>(current_);
    if (dragging_) {
        const RECT r = WindowRect(dragged_);
        DrawDottedFrame(dc.get(), r.left, r.top, r.right, r.bottom);
        return;
    }
    if (selectionMode_ == 1) {
        // Nested outlines just outside the content box make the solid frame.
        const RECT box = ContentBox(i);
        const winplat::Selection pen(dc.get(), GetStockObject(BLACK_PEN));
        const winplat::Selection brush(dc.get(), GetStockObject(NULL_BRUSH));
        for (int k = 1; k <= kSelectionFrameWidth; ++k)
            Rectangle(dc.get(), box.left - k, box.top - k, box.right + k, box.bottom + k);
        return;
    }
    const RECT r = WindowRect(objects_[i]);
    // One is taken off the right and bottom edges so the sizing frame stays inside the window
    // rectangle, whose right and bottom edges are exclusive.
    DrawSizingFrame(dc.get(), r.left, r.top, r.right - 1, r.bottom - 1);
}

}  // namespace lect32
