// The links of page objects: a hot spot's under the point, or the object's own; the hot spot a
// point falls in; the picture an object enlarges to.
#include <algorithm>
#include <vector>

#include "page/layout/hotspot_geometry.h"
#include "page/model/page.h"
#include "store/system/link_target.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

// No point given: the object's own link, whatever hot spots it has.
constexpr int32_t kNoPoint = 0x7FFF;
// The hot spot of an object without a hot-spot list: all of the object.
constexpr int16_t kWholeObject = 255;
constexpr size_t kMaxLinkBytes = 255;

// Page links of an object read as the document's own: the page's caller resolves them when it
// follows them.
class OwnDocument final : public LinkResolver {
public:
    uint8_t CurrentDocumentIndex() const override { return 0; }
    uint8_t ResolveLink(uint8_t source, uint8_t) const override { return source; }
};

}  // namespace

POINT Page::PagePoint(int x, int y) const {
    return POINT{x - area_.leftMargin - viewX_ + originX_, static_cast<LONG>(y - area_.topMargin - viewY_ + originY_)};
}

bool Page::GetObjectLink(uint16_t i, int32_t x, int32_t y, LinkTarget& link, bool storeRect,
                         const LinkDecoding* how) {
    if (!objects_.Contains(i)) return false;
    const PageObject& o = objects_[i];
    if (storeRect && owner_) {
        const RECT r = WindowRect(o);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        MapWindowPoints(owner_, nullptr, corners, 2);
        input_.lastLinkRect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    if (o.attribute < 0) return false;
    const OwnDocument own;
    const LinkDecoding asOwn{LinkTarget::kMainDocumentSource, true, own};
    const LinkDecoding& decoding = how ? *how : asOwn;
    const std::vector<uint8_t> hotspots = CopySlot(i, Slot::HotSpots);
    if (!o.Is(ObjectKind::TextFrame) && !hotspots.empty() && x != kNoPoint) {
        return HitTestHotspotLink(hotspots, x - o.x, static_cast<int>(y - o.y), decoding, link);
    }
    std::vector<uint8_t> stored = CopySlot(i, Slot::Link);
    if (stored.empty()) return false;
    stored.resize(std::min(stored.size(), kMaxLinkBytes));
    return link.Decode(stored, false, decoding.sourceDocument, decoding.ownerIsMainPageWindow, decoding.resolver) >= 0;
}

bool Page::HotSpotAt(uint16_t i, int32_t x, int32_t y, int16_t& id) {
    if (!objects_.Contains(i)) return false;
    const PageObject& o = objects_[i];
    const std::vector<uint8_t> hotspots = CopySlot(i, Slot::HotSpots);
    if (hotspots.empty()) {
        id = kWholeObject;
        return true;
    }
    const int found = HitTestHotspots(hotspots, x - o.x, static_cast<int>(y - o.y));
    if (found < 0) return false;
    id = static_cast<int16_t>(found);
    return true;
}

int16_t Page::GetEnlargeTarget(uint16_t i) {
    if (!objects_.Contains(i) || !objects_[i].IsPicture()) return kNone;
    const PlacementRecord placement = GetPlacement(i);
    if (placement.enlargeSource == 1) return objects_[i].picture;
    if (placement.enlargeSource == 2) return placement.enlargePicture;
    return kNone;
}

}  // namespace lect32
