// Objects made ready before they are painted: scrollers made of their command links, pictures in
// the loaded-picture cache, animation records, media windows (media_objects.cpp); and the
// preparation undone, a picture reloaded.
#include "page/model/page.h"
#include "page/paint/picture_loading.h"
#include "page/paint/wait_cursor.h"
#include "store/system/file_name_table.h"
#include "store/system/link_target.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: object preparation");

// Command links that turn their object into a scroller: its picture is the thumb (114), or a
// thumb stretched to the share of the text shown (115, not for buttons).
constexpr uint16_t kScrollerCommand = 114;
constexpr uint16_t kStretchedScrollerCommand = 115;
constexpr uint8_t kCommandLink = 4;
constexpr int32_t kNoPoint = 0x7FFF;

// A command link 114 (115 too unless 'buttonOnly') gives the object a fresh scroller record; the
// thumb is painted over the text, so the object leaves the pass behind it.
bool makeScroller(Page& page, uint16_t i, bool buttonOnly, PageObject& o) {
    LinkTarget link;
    if (!page.GetObjectLink(i, kNoPoint, 0, link, false) || link.kind != kCommandLink) return false;
    if (link.a != kScrollerCommand && (buttonOnly || link.a != kStretchedScrollerCommand)) return false;
    if (!page.SetScroller(i, ScrollerRecord{})) return refuse(false, "the scroller record cannot be made");
    o.scroller = link.a == kScrollerCommand ? 1 : 2;
    o.behindText = 0;
    return true;
}

}  // namespace

bool ObjectPreparation::Prepare(Page& page, uint16_t index) { return page.PrepareObject(index, false) == 1; }

bool ObjectPreparation::CreateMediaWindow(Page& page, uint16_t index, bool sizeToMedia) {
    return page.CreateMediaWindow(index, sizeToMedia) == 1;
}

void ObjectPreparation::StartMedia(Page& page) { page.StartMedia(); }

ObjectPreparation& Page::preparation() {
    static ObjectPreparation fallback;
    return paint_.preparation ? *paint_.preparation : fallback;
}

int Page::PrepareObject(uint16_t i, bool sizeToMedia) {
    if (!objects_.Contains(i)) return 0;
    if (objects_[i].Is(ObjectKind::Button)) {
        PrepareButton(i);
        return 0;
    }
    const bool scroller = makeScroller(*this, i, false, objects_[i]);
    if (objects_[i].IsMedia()) return PrepareMediaObject(i, sizeToMedia);
    LoadObjectPictures(i);
    PrepareAnimation(i);
    if (scroller) ScrollerPartAt(i, -1, -1);
    return 0;
}

void Page::PrepareButton(uint16_t i) {
    if (!objects_.Contains(i) || !objects_[i].Is(ObjectKind::Button)) return;
    const bool scroller = makeScroller(*this, i, true, objects_[i]);
    LoadObjectPictures(i);
    if (scroller) ScrollerPartAt(i, -1, -1);
}

void Page::PrepareAllObjects() {
    bool media = false;
    {
        const WaitCursor wait;
        for (uint16_t i = 0; i < GetCount(); ++i) {
            if (objects_[i].prepared) continue;
            media = media || objects_[i].IsMedia();
            PrepareObject(i, false);
        }
    }
    if (!media || mediaStarted_ || printingMedia()) return;
    preparation().StartMedia(*this);
    mediaStarted_ = true;
}

void Page::ReleaseObject(uint16_t i) {
    if (!objects_.Contains(i) || !objects_[i].prepared) return;
    PageObject& o = objects_[i];
    o.prepared = 0;
    if (!o.IsPicture() || o.cacheIndex < 0) return;
    const auto image = static_cast<uint16_t>(cache().GetImage(o.cacheIndex));
    if (!image) return;
    media().DeleteImage(image, !o.Is(ObjectKind::Picture));
    cache().SetImage(static_cast<uint16_t>(o.cacheIndex), 0);
    o.cacheIndex = cachePicture(o.picture, o.cacheIndex, o.Is(ObjectKind::Picture) ? kRasterPicture : 2);
}

}  // namespace lect32
