// The paint walk over a page's objects and the painting of one object: its margins as background,
// its border, then its content by kind. Transparent and animated pictures are composed off screen
// (composed_images.cpp) so that only the finished picture reaches the window.
#include <algorithm>

#include "page/paint/clip_scope.h"
#include "page/model/page.h"
#include "page/model/page_background.h"
#include "page/layout/table_math.h"
#include "store/system/file_name_table.h"
#include "pixmill/pixmill.h"
#include "text/colour_table.h"
#include "vexmill/vexmill.h"
#include "winplat/mciwnd.h"
#include "winplat/owners.h"

namespace lect32 {

namespace {

constexpr int16_t kStretchTiles = PXL_DRAW_TILED_GDI;
constexpr int16_t kWholePicture = PXL_DRAW_WHOLE;

bool Crosses(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool IsEmpty(const RECT& r) { return r.right - r.left < 1 || r.bottom - r.top < 1; }

// An object shows something of its own: a picture with a picture, a media object with a file.
bool HasContent(const PageObject& o) { return !(o.IsPicture() || o.IsMedia()) || o.picture >= 0; }

// The rectangle limited to the clip's top and bottom, as the picture calls take their other rectangle.
RECT ClipVertically(const RECT& r, const RECT& clip) {
    return {r.left, std::max(r.top, clip.top), r.right, std::min(r.bottom, clip.bottom)};
}

// How a picture is placed in its content box.
struct Placing {
    RECT dest{};
    bool fitted = false;
};

}  // namespace

RECT Page::WindowRect(const PageObject& o) const {
    const int64_t printOffset = paint_.print.printing ? paint_.print.offset : 0;
    const int64_t left = int64_t{area_.leftMargin} + viewX_ + o.x - originX_;
    const int64_t top = int64_t{area_.topMargin} + viewY_ + o.y - originY_ - printOffset;
    // A damaged page can place an object near either end of the 32-bit range: its rectangle is
    // held far outside any device, as the table's cells are.
    using table_math::Coordinate;
    return RECT{Coordinate(left), Coordinate(top), Coordinate(left + o.width), Coordinate(top + o.height)};
}

void Page::fillBackground(HDC dc, const RECT& rect, HBRUSH brush) {
    if (IsEmpty(rect)) return;
    if (paint_.background) paint_.background->Fill(dc, rect, brush);
    else FillRect(dc, &rect, brush);
}

bool Page::prepareForPaint(uint16_t i) { return preparation().Prepare(*this, i); }

void Page::PaintObjects(const RECT& update, HDC dc, HBRUSH brush, PaintPass pass) {
    bool mediaPrepared = false;
    for (const uint16_t i : BuildOrder(false)) {
        const RECT r = WindowRect(objects_[i]);
        if (!Crosses(r, update)) continue;
        if (paint_.print.printing && r.top < paint_.print.bandTop) continue;
        const PageObject& o = objects_[i];
        if (!HasContent(o)) {
            fillBackground(dc, r, brush);
            continue;
        }
        if (pass == PaintPass::BehindText && !o.behindText) {
            fillBackground(dc, r, brush);
            continue;
        }
        if (pass == PaintPass::OverText && o.behindText) continue;
        if (!o.prepared && !o.Is(ObjectKind::TextFrame)) {
            const bool media = o.IsMedia();
            if (prepareForPaint(i) && media) mediaPrepared = true;
        }
        PaintObject(i, r.left, r.top, objects_[i], dc, brush, update, 0);
    }
    if (mediaPrepared && !mediaStarted_ && !printingMedia()) {
        preparation().StartMedia(*this);
        mediaStarted_ = true;
    }
}

RECT Page::paintMargins(const PageObject& o, RECT box, HDC dc, HBRUSH brush) {
    if (o.flow == 2 && !o.behindText) return box;
    if (o.spacingLeft) {
        fillBackground(dc, {box.left, box.top, box.left + o.spacingLeft, box.bottom}, brush);
        box.left += o.spacingLeft;
    }
    if (o.spacingTop) {
        fillBackground(dc, {box.left, box.top, box.right, box.top + o.spacingTop}, brush);
        box.top += o.spacingTop;
    }
    if (o.spacingRight) {
        fillBackground(dc, {box.right - o.spacingRight, box.top, box.right, box.bottom}, brush);
        box.right -= o.spacingRight;
    }
    if (o.spacingBottom) {
        fillBackground(dc, {box.left, box.bottom - o.spacingBottom, box.right, box.bottom}, brush);
        box.bottom -= o.spacingBottom;
    }
    return box;
}

RECT Page::paintBorder(const PageObject& o, RECT box, HDC dc) {
    const int b = o.borderWidth;
    if (!b) return box;
    const COLORREF colour = paint_.colours ? paint_.colours->GetColour(o.borderColour) : RGB(0, 0, 0);
    const winplat::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    const RECT strips[] = {{box.left, box.top, box.right, box.top + b},
                           {box.left, box.top, box.left + b, box.bottom},
                           {box.right - b, box.top, box.right, box.bottom},
                           {box.left, box.bottom - b, box.right, box.bottom}};
    for (const RECT& strip : strips) FillRect(dc, &strip, brush.get());
    return {box.left + b, box.top + b, box.right - b, box.bottom - b};
}

void Page::PaintObject(uint16_t i, int x, int y, PageObject& record, HDC dc, HBRUSH brush, const RECT& clip, int) {
    RECT box{x, y, x + record.width, y + record.height};
    box = paintMargins(record, box, dc, brush);
    box = paintBorder(record, box, dc);
    if (IsEmpty(box)) return;
    if (record.Is(ObjectKind::Button)) {
        paintButton(i, record, dc, box, ButtonState::Normal, -1);
    } else if (record.IsPicture()) {
        paintPicture(i, record, dc, brush, box, clip);
    } else if (record.Is(ObjectKind::TextFrame)) {
        paintTextFrame(i, dc, box);
    } else if (record.IsMedia() && paint_.print.printing) {
        printMedia(record, dc, box);
    }
}

// On screen a media object is its child window; paper gets what that window shows, drawn at the
// size it has on screen and stretched to the object's box at the job's scale.
void Page::printMedia(const PageObject& o, HDC dc, const RECT& box) {
    const HWND window = o.Window();
    if (!window || !IsWindow(window)) return;
    const int width = static_cast<int>(paint_.print.scale.Back(box.right - box.left));
    const int height = static_cast<int>(paint_.print.scale.Back(box.bottom - box.top));
    if (width < 1 || height < 1) return;
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const winplat::BorrowedDc screen(nullptr);
    const winplat::MemoryDc memory(CreateCompatibleDC(screen.get()));
    const winplat::OwnedBitmap picture(CreateCompatibleBitmap(screen.get(), width, height));
    if (!memory || !picture) return;
    const winplat::Selection selected(memory.get(), picture.get());
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT);
    StretchBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, memory.get(), 0, 0, width, height,
               SRCCOPY);
}

uint16_t Page::cachedImage(int16_t cacheIndex) {
    return cacheIndex < 0 ? uint16_t{0} : static_cast<uint16_t>(cache().GetImage(cacheIndex));
}

namespace {

// A picture of pw x ph fitted into the box: proportions kept unless they are free.
RECT FitInto(const RECT& box, int pw, int ph, bool freeProportions) {
    RECT dest = box;
    const int64_t bw = box.right - box.left, bh = box.bottom - box.top;
    if (freeProportions || pw <= 0 || ph <= 0) return dest;
    const int64_t w = int64_t{pw} * bh / ph;
    if (w < bw) dest.right = static_cast<LONG>(box.left + w);
    else if (bw < w) dest.bottom = static_cast<LONG>(box.top + int64_t{ph} * bw / pw);
    return dest;
}

}  // namespace

void Page::composeFrame(PageObject& o, uint16_t image, int16_t frame, bool fresh) {
    if ((fresh || !o.workImage) && !RefreshWorkImage(o)) return;
    PXLStretchBltFrame(static_cast<PxlImageId>(o.workImage), 0, 0, PXLWidthFrameScreen(static_cast<PxlImageId>(image)),
                       PXLHeightFrameScreen(static_cast<PxlImageId>(image)), static_cast<PxlImageId>(image), frame, 0, 0,
                       0, 0, 0, 0, 0, RGB(255, 255, 255), static_cast<PxlImageId>(o.backgroundImage));
}

// A picture being painted into an object's content box: what the object and the cached picture
// say about it, worked out once for the steps below.
struct Page::PictureDraw {
    uint16_t i;
    PageObject& o;
    HDC dc;
    HBRUSH brush;
    const RECT& box;
    const RECT& clip;
    PlacementRecord placement;
    uint16_t image;
    bool vector;
    bool printing;
    int pw = 0;
    int ph = 0;
    bool transparent = false;
    bool animated = false;
    // Transparent and animated pictures are composed off screen on screen; paper gets them plain.
    bool composed = false;

    PxlImageId Id() const { return static_cast<PxlImageId>(image); }
};

void Page::paintPicture(uint16_t i, PageObject& o, HDC dc, HBRUSH brush, const RECT& box, const RECT& clip) {
    const PlacementRecord placement = GetPlacement(i);
    const uint16_t image = cachedImage(o.cacheIndex);
    if (!image) return;
    PictureDraw draw{i, o, dc, brush, box, clip, placement, image, o.Is(ObjectKind::VectorPicture),
                     paint_.print.printing};
    measurePicture(draw);
    if (draw.composed && !o.backgroundImage) PrepareBackgroundImage(i, o, dc, brush, box);
    if (draw.composed && !o.backgroundImage) return;  // nothing lies behind a picture of no size
    if (draw.composed) changed_ = true;

    ClipScope clipScope(dc);
    const RECT dest = draw.vector || placement.mode == 1 ? paintFitted(draw) : paintPlaced(draw, clipScope);
    const RECT drawn{dest.left, dest.top, std::min(dest.right, box.right), std::min(dest.bottom, box.bottom)};
    if (o.flow != 2) paintUncovered(i, o, dc, brush, box, drawn, draw.composed);
}

void Page::measurePicture(PictureDraw& draw) {
    if (draw.vector) {
        draw.pw = VXLWidth(draw.image);
        draw.ph = VXLHeight(draw.image);
    } else {
        const PxlImageId id = draw.Id();
        draw.pw = PXLWidth(id);
        draw.ph = PXLHeight(id);
        draw.transparent = PXLIsImageTransparent(id) != 0;
        draw.animated = PXLGetImageFramesNum(id) > 1;
    }
    draw.composed = !draw.printing && (draw.transparent || draw.animated);
}

// A vector picture, or a raster picture fitted into the box (placement mode 1); an animated one
// shows its frames at their own size.
RECT Page::paintFitted(PictureDraw& draw) {
    RECT dest = FitInto(draw.box, draw.pw, draw.ph, draw.placement.freeProportions != 0);
    if (draw.animated) {
        dest.right = dest.left + PXLWidthFrameScreen(draw.Id());
        dest.bottom = dest.top + PXLHeightFrameScreen(draw.Id());
    }
    if (draw.vector) {
        // A metafile draws only its own shapes, and nothing else paints under an object: the
        // page shows through the rest of its frame as it does beside it.
        if (draw.o.flow != 2) fillBackground(draw.dc, dest, draw.brush);
        VXLStretchDraw(draw.image, draw.dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
    } else if (draw.composed && draw.animated) {
        blitFirstFrame(draw, dest);
    } else if (draw.composed) {
        blitTransparentFitted(draw, dest);
    } else {
        const RECT other = ClipVertically(dest, draw.clip);
        PXLStretchBlt(draw.dc, dest.left, dest.top, dest.right, dest.bottom, draw.Id(), other.left, other.top,
                      other.right, other.bottom, kStretchTiles, SRCCOPY);
    }
    return dest;
}

// A raster picture at its own size below the scroller's thumb, zoomed (placement mode 2) or at
// the print job's scale; on screen it is clipped to the box when it reaches outside it.
RECT Page::paintPlaced(PictureDraw& draw, ClipScope& clipScope) {
    const int16_t thumb = GetScroller(draw.i).thumb;
    const RECT dest = placedRect(draw, thumb);
    const RECT& box = draw.box;
    if (!draw.printing && (dest.right > box.right || dest.bottom > box.bottom || dest.top < box.top)) {
        clipScope.Intersect(box);
    }
    return blitPlaced(draw, dest, thumb);
}

RECT Page::placedRect(const PictureDraw& draw, int16_t thumb) const {
    const RECT& box = draw.box;
    const PlacementRecord& placement = draw.placement;
    RECT dest{box.left, box.top + thumb, box.left + draw.pw, box.top + thumb + draw.ph};
    const bool zoomed = placement.mode == 2 && placement.zoom;
    if (draw.printing || zoomed) {
        int64_t w = draw.pw, h = draw.ph;
        if (zoomed) {
            w = placement.Zoomed(draw.pw);
            h = placement.Zoomed(draw.ph);
        }
        if (draw.printing) {
            w = paint_.print.scale.Of(w);
            h = paint_.print.scale.Of(h);
        }
        dest = {box.left, box.top, static_cast<LONG>(box.left + w), static_cast<LONG>(box.top + h)};
    }
    if (draw.animated && !draw.printing && placement.mode != 2) {
        dest.right = dest.left + PXLWidthFrameScreen(draw.Id());
        dest.bottom = dest.top + PXLHeightFrameScreen(draw.Id());
    }
    return dest;
}

// The placed picture onto the device; answers where it went (a scroller's composed picture takes
// the whole box).
RECT Page::blitPlaced(PictureDraw& draw, const RECT& dest, int16_t thumb) {
    const RECT other = ClipVertically(dest, draw.clip);
    if (draw.printing || draw.placement.mode == 2) {
        PXLStretchBlt(draw.dc, dest.left, dest.top, dest.right, dest.bottom, draw.Id(), other.left, other.top,
                      other.right, other.bottom, kStretchTiles, SRCCOPY);
    } else if (!draw.composed) {
        PXLBitBlt(draw.dc, dest.left, dest.top, dest.right, dest.bottom, draw.Id(), other.left, other.top, other.right,
                  other.bottom, kWholePicture, SRCCOPY, 0);
    } else if (draw.animated) {
        blitFirstFrame(draw, dest);
    } else if (!draw.o.scroller) {
        blitOverBackground(draw, dest);
    } else {
        blitScrolled(draw, thumb);
        return draw.box;
    }
    return dest;
}

// An animated picture's first frame composed over what lies behind it, then shown.
void Page::blitFirstFrame(PictureDraw& draw, const RECT& dest) {
    composeFrame(draw.o, draw.image, 0, true);
    PXLBitBlt(draw.dc, dest.left, dest.top, dest.right, dest.bottom, static_cast<PxlImageId>(draw.o.workImage),
              dest.left, dest.top, dest.right, dest.bottom, kWholePicture, SRCCOPY, 0);
}

// A transparent picture stretched over a fresh copy of what lies behind it, then shown.
void Page::blitTransparentFitted(PictureDraw& draw, const RECT& dest) {
    RefreshWorkImage(draw.o);
    const auto work = static_cast<PxlImageId>(draw.o.workImage);
    PXLStretchBltTransparent(nullptr, &PXLGetBitmapInfoHeader(work)->bmiHeader, PXLGetBits(work), 0, 0,
                             dest.right - dest.left, dest.bottom - dest.top, draw.Id(), 0, 0, 0, 0, 0);
    PXLBitBlt(draw.dc, dest.left, dest.top, dest.right, dest.bottom, work, dest.left, dest.top, dest.right,
              dest.bottom, kWholePicture, SRCCOPY, 0);
}

// A transparent picture at its own size laid over the object's background image, then shown.
void Page::blitOverBackground(const PictureDraw& draw, const RECT& dest) {
    const auto back = static_cast<PxlImageId>(draw.o.backgroundImage);
    PXLStretchBltTransparent(nullptr, &PXLGetBitmapInfoHeader(back)->bmiHeader, PXLGetBits(back), 0, 0, draw.pw,
                             draw.ph, draw.Id(), 0, 0, 0, 0, 0);
    PXLBitBlt(draw.dc, dest.left, dest.top, dest.right, dest.bottom, back, dest.left, dest.top, dest.right,
              dest.bottom, kWholePicture, SRCCOPY, 0);
}

// A transparent scroller picture composed below its thumb over a fresh copy of what lies behind
// it; the whole box is shown.
void Page::blitScrolled(PictureDraw& draw, int16_t thumb) {
    RefreshWorkImage(draw.o);
    const auto work = static_cast<PxlImageId>(draw.o.workImage);
    PXLStretchBltTransparent(nullptr, &PXLGetBitmapInfoHeader(work)->bmiHeader, PXLGetBits(work), 0, thumb, draw.pw,
                             draw.ph + thumb, draw.Id(), 0, 0, 0, 0, 0);
    const RECT& box = draw.box;
    PXLBitBlt(draw.dc, box.left, box.top, box.right, box.bottom, work, box.left, box.top, box.right, box.bottom,
              kWholePicture, SRCCOPY, 0);
}

// The part of the content box the picture leaves: right of it (from its top down) and below it.
// Behind a composed picture the page shows through there too, as it does through the picture.
void Page::paintUncovered(uint16_t i, PageObject&, HDC dc, HBRUSH brush, const RECT& box, const RECT& drawn,
                          bool composed) {
    const RECT right{std::max(drawn.right, box.left), std::max(drawn.top, box.top), box.right, box.bottom};
    const RECT below{box.left, std::max(drawn.bottom, box.top), std::min<LONG>(std::max(drawn.right, box.left), box.right),
                     box.bottom};
    for (const RECT& part : {right, below}) {
        if (IsEmpty(part)) continue;
        if (!composed) {
            fillBackground(dc, part, brush);
            continue;
        }
        ClipScope scope(dc);
        scope.Intersect(part);
        PaintBehindObject(i, dc, brush, box, true);
    }
}

void Page::paintTextFrame(uint16_t i, HDC dc, const RECT& box) {
    const int16_t before = activeText_;
    if (before != static_cast<int16_t>(i)) ActivateTextObject(i, true, false);
    if (!frame_ || activeText_ != static_cast<int16_t>(i)) return;
    const FrameRecord record = GetFrame(i);
    const uint8_t colour = record.background == 255 ? area_.backColour : record.background;
    int16_t picture = record.picture;
    uint8_t mode = 1;
    if (picture == -1) {
        picture = record.background == 255 ? area_.backPicture : int16_t{-1};
        mode = area_.backPictureMode;
    }
    frame_->SetBackground(colour, picture, mode, originX_, originY_);
    frame_->Paint(dc, {0, 0, box.right - box.left, box.bottom - box.top});
    if (before != static_cast<int16_t>(i)) ActivateTextObject(before, true, false);
}

void Page::PaintBehindObject(uint16_t i, HDC dc, HBRUSH brush, const RECT& rect, bool whole) {
    const RECT content = ContentBox(i);
    const int32_t printOffset = paint_.print.printing ? paint_.print.offset : 0;
    const RECT own{content.left, content.top - printOffset, content.right, content.bottom - printOffset};
    if (whole) {
        fillBackground(dc, rect, brush);
    } else if (paint_.background) {
        paint_.background->FillTiledAt(dc, rect, brush, own.left + paint_.background->OriginX(),
                                       static_cast<int>(own.top + paint_.background->OriginY()));
    } else {
        FillRect(dc, &rect, brush);
    }
    // Earlier objects in owner coordinates, or shifted so the content box's corner is (0, 0).
    const int dx = whole ? 0 : -own.left, dy = whole ? 0 : -own.top;
    const RECT area{rect.left - dx, rect.top - dy, rect.right - dx, rect.bottom - dy};
    for (const uint16_t j : BuildOrder(false)) {
        if (j == i) break;
        const RECT r = WindowRect(objects_[j]);
        if (!Crosses(r, area) || !HasContent(objects_[j])) continue;
        PaintObject(j, r.left + dx, r.top + dy, objects_[j], dc, brush, rect, 1);
    }
}

}  // namespace lect32
