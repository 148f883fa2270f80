// Scrollers kept in step with the text frames they follow: the frame's numbers taken into the
// scroller record, the thumb moved, and a stretched thumb made once the frame has text.
#include <string>

#include "page/model/page.h"
#include "page/layout/scroller_geometry.h"
#include "page/paint/thumb_stretch.h"
#include "pixmill/pixmill.h"
#include "store/system/file_name_table.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: scrollers");

// Puts a stretched thumb in the cache under a name of its own; the entry, or -1.
int16_t registerThumb(ImageFileTable& cache, ObjectMedia& media, uint16_t image, int number) {
    std::string name = "scroller" + std::to_string(number) + ".gif";
    const uint16_t entry = cache.AddPath(name.data());
    if (entry == 0xFFFF) {
        media.DeleteImage(image, false);
        return refuse(int16_t{-1}, "the picture cache takes no stretched thumb");
    }
    const auto old = static_cast<uint16_t>(cache.GetImage(entry));
    // A thumb of an earlier showing under the same name goes when nothing else holds it.
    if (old && old != image && cache.GetUseCount(entry) == 1) media.DeleteImage(old, false);
    cache.SetImage(entry, image);
    return static_cast<int16_t>(entry);
}

// The cache entry an object gives up: its image goes with it when nothing else holds it.
void releaseEntry(ImageFileTable& cache, ObjectMedia& media, int16_t entry) {
    if (entry < 0) return;
    const auto index = static_cast<uint16_t>(entry);
    if (cache.GetUseCount(index) == 1) {
        if (const uint32_t image = cache.GetImage(entry)) media.DeleteImage(static_cast<uint16_t>(image), false);
    }
    cache.ReleasePath(index, 0);
}

}  // namespace

void Page::UpdateScrollers() {
    if (input_.updatingScrollers) return;
    input_.updatingScrollers = true;
    PrepareAllObjects();
    for (uint16_t i = 0; i < GetCount(); ++i) {
        if (objects_[i].scroller) updateScroller(i);
    }
    input_.updatingScrollers = false;
}

bool Page::updateScroller(uint16_t i) {
    TextFrameScroll now;
    if (!FindNearestTextFrame(static_cast<int16_t>(i), now)) return false;
    ScrollerRecord s = GetScroller(i);
    if (s.textHeight == now.total && s.visibleHeight == now.visible && s.scroll == now.position) return false;
    const int32_t previousTotal = s.textHeight;
    const int16_t oldThumb = s.thumb;
    if (objects_[i].prepared) {
        PrepareObject(i, false);
        s = GetScroller(i);
    }
    s.textHeight = now.total;
    s.visibleHeight = now.visible;
    s.scroll = now.position;
    if (now.total != 0) s.thumb = ThumbPosition(s);
    SetScroller(i, s);
    invalidateThumbBand(i, oldThumb, s.thumb, s.thumbLength);
    if (objects_[i].scroller == 2 && previousTotal == 0 && now.total != 0) stretchThumbs(i);
    return true;
}

void Page::stretchThumbs(uint16_t i) {
    ScrollerRecord s = GetScroller(i);
    PageObject& o = objects_[i];
    const bool button = o.Is(ObjectKind::Button);
    ButtonRecord states = button ? GetButton(i) : ButtonRecord{};
    const int pictures = button ? ButtonRecord::kStates : 1;
    int16_t length = s.thumbLength;
    for (int state = 0; state < pictures; ++state) {
        int16_t& entry = button ? states.cache[static_cast<size_t>(state)] : o.cacheIndex;
        const uint16_t picture = cachedImage(entry);
        if (!picture) continue;
        length = StretchedThumbLength(s, PXLHeight(static_cast<PxlImageId>(picture)));
        const uint16_t thumb = StretchThumbPicture(picture, length);
        if (!thumb) continue;
        const int16_t made = registerThumb(cache(), media(), thumb, i + 1000 * state);
        if (made < 0) continue;
        releaseEntry(cache(), media(), entry);
        entry = made;
    }
    if (button) SetButton(i, states);
    s.thumbLength = length;
    s.thumb = ThumbPosition(s);
    SetScroller(i, s);
    o.prepared = 1;
    InvalidateObject(i, 0, 0);
}

}  // namespace lect32
