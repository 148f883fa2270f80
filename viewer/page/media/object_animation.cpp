// Animated pictures on a page: the animation record made when the object is prepared, and the
// frame steps of the page's animation timer.
#include <algorithm>
#include <vector>

#include "page/media/animation_record.h"
#include "page/model/page.h"
#include "pixmill/pixmill.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

// To the owner's parent: an animation is ready, run the animation timer.
constexpr UINT kAnimationPrepared = 9007;

}  // namespace

// A record is stored only for a picture that is not active, has a cached image and has at least
// two frames. Each delay is clamped to 0..65535: for example, 70000 becomes 65535 and -5 becomes
// 0.
bool Page::PrepareAnimation(uint16_t i) {
    if (!objects_.Contains(i)) return false;
    const PageObject& o = objects_[i];
    if (!o.Is(ObjectKind::Picture) || o.active) return false;
    const uint16_t image = cachedImage(o.cacheIndex);
    if (!image) return false;
    const auto id = static_cast<PxlImageId>(image);
    const int16_t frames = PXLGetImageFramesNum(id);
    if (frames <= 1) return false;
    // Delays the image library does not copy stay 0, because only the first min(copied, frames)
    // entries are taken over.
    std::vector<int32_t> delays(static_cast<size_t>(frames), 0);
    const int16_t copied = PXLGetImageFramesDelay(id, delays.data(), frames);
    AnimationRecord record;
    record.delays.resize(static_cast<size_t>(frames), 0);
    for (int16_t n = 0; n < std::min(copied, frames); ++n) {
        record.delays[static_cast<size_t>(n)] = static_cast<uint16_t>(std::clamp<int32_t>(delays[static_cast<size_t>(n)], 0, 0xFFFF));
    }
    if (!SetSlot(i, Slot::Animation, record.Bytes())) return false;
    // The owner's parent hears of the animation only after its record is in the slot, so the timer
    // it runs finds a record to step.
    if (owner_) SendMessageA(GetParent(owner_), kAnimationPrepared, 0, 0);
    return true;
}

// Each running record is parsed from its slot, stepped and written back. A picture is repainted
// only when Tick moved it to another frame. The result is true while any record runs or mediaTick
// finds a media window still going.
bool Page::AnimationTick() {
    bool running = false;
    for (uint16_t i = 0; i < GetCount(); ++i) {
        if (!objects_[i].Is(ObjectKind::Picture) || objects_[i].attribute < 0) continue;
        const std::vector<uint8_t> stored = CopySlot(i, Slot::Animation);
        if (stored.empty()) continue;
        std::optional<AnimationRecord> record = AnimationRecord::Parse(stored);
        if (!record || !record->Running()) continue;
        const bool moved = record->Tick();
        // The record goes back to its slot even when no frame changed, so whatever Tick changed in
        // it is there on the next tick.
        SetSlot(i, Slot::Animation, record->Bytes());
        if (moved) PaintAnimationFrame(i, static_cast<int16_t>(record->current));
        changed_ = true;
        running = true;
    }
    if (mediaTick()) running = true;
    return running;
}

}  // namespace lect32
