/*
 * Repaints the drawing into a canvas, optionally through an off-screen buffer, and can cache a
 * background. When the foreground cache is on, the entities after a marker insert are drawn into a
 * cache bitmap. That bitmap is reused while a digest of the view, box, colours, layers and those
 * entities stays the same. The entities before the marker are drawn over it at every regeneration.
 * Regenerate fixes the order of steps: backdrop, then the background run or the cache, then the
 * foreground run, then the finish callback, then the copy to the target.
 */
#include "display/regeneration.h"

#include <cstring>
#include <span>

#include "display/backdrop.h"
#include "display/entity_painter.h"
#include "drawing/block_definitions.h"

namespace linework {

namespace {

// FNV-1a over bytes.
class Digest {
public:
    void Add(std::span<const uint8_t> bytes) {
        // This is 64-bit FNV-1a: each byte is XORed in and then multiplied by the FNV prime,
        // starting from the FNV offset basis.
        for (uint8_t b : bytes) value_ = (value_ ^ b) * 0x100000001B3ull;
    }
    template <class T>
    void AddValue(const T& value) {
        // Hashes the value's object bytes as they are laid out in memory.
        Add(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(&value), sizeof value));
    }
    uint64_t Value() const { return value_; }

private:
    uint64_t value_ = 0xCBF29CE484222325ull;
};

bool ResizeTo(winforms::Bitmap& bitmap, SIZE box) {
    // Resizes only when the size changes; returns false when resizing fails.
    if (bitmap.Width() == box.cx && bitmap.Height() == box.cy) return true;
    return bitmap.SetSize(box.cx, box.cy);
}

}  // namespace

EntityHandle FindForegroundMark(const Drawing& drawing) {
    for (EntityHandle at = drawing.head; at != 0; at = drawing[at].Next()) {
        const EntityRecord& entity = drawing[at];
        if (entity.Kind() != EntityKind::BlockInsert || entity.Erased()) continue;
        const BlockHandle block = InsertedBlock(drawing, entity);
        // Only an insert of an existing block that has no entities and carries the marker name
        // counts, and the first such insert in list order is returned.
        if (block != 0 && drawing.Block(block).head == 0 && drawing.Block(block).name == kForegroundMarkName) return at;
    }
    return 0;
}

Regenerator::Regenerator(const ViewState& view, const LayerTable& layers, const DisplaySettings& settings,
                         KindRenderers renderers)
    : view_(view), layers_(layers), settings_(settings), renderers_(renderers) {}

size_t Regenerator::DrawRun(winforms::Canvas& canvas, const Drawing& drawing, EntityHandle from, EntityHandle stop) {
    EntityPainter painter(&canvas, view_, layers_, settings_, renderers_);
    painter.modes = modes;
    // The off-screen buffer has no clipping region: thin solid lines go straight into its pixels.
    if (&canvas == &buffer_.GetCanvas()) painter.DrawStraightInto(&buffer_);
    size_t count = 0;
    // stop is excluded, and a stop of 0 runs to the end of the list; every visited entity is
    // counted, whether or not it is shown.
    for (EntityHandle at = from; at != 0 && at != stop; at = drawing[at].Next()) {
        painter.DrawEntityIfShown(drawing[at], 0, at);
        ++count;
    }
    return count;
}

uint64_t Regenerator::BackgroundDigest(SIZE box, const Drawing& drawing, EntityHandle mark, COLORREF background) const {
    Digest digest;
    digest.AddValue(view_.GetViewTransform());
    digest.AddValue(box);
    digest.AddValue(background);
    digest.AddValue(options.backdropMode);
    for (int layer = 0; layer < kLayerCount; ++layer) digest.AddValue(layers_.Word(static_cast<uint8_t>(layer)));
    digest.AddValue(settings_.colours);
    // Only the handles and bytes of entities after the mark enter the digest, so edits to entities
    // before the mark do not invalidate the cache.
    for (EntityHandle at = drawing[mark].Next(); at != 0; at = drawing[at].Next()) {
        digest.AddValue(at);
        digest.Add(drawing[at].Bytes());
    }
    return digest.Value();
}

RegenerationResult Regenerator::Regenerate(winforms::Canvas& target, SIZE box, const Drawing& drawing,
                                           COLORREF background, const winforms::Bitmap* backdrop, bool viewChanged,
                                           const std::function<void(winforms::Canvas&)>& finish) {
    RegenerationResult result;
    // While suspended nothing is drawn, 'pending' records that a regeneration was asked for, and
    // result.drawn stays false.
    if (suspended) {
        pending = true;
        return result;
    }
    pending = false;
    result.drawn = true;
    if (box.cx <= 0 || box.cy <= 0) return result;
    winforms::Canvas* canvas = &target;
    // If the buffer cannot be resized, drawing goes straight to the target.
    if (options.doubleBuffer && ResizeTo(buffer_, box)) canvas = &buffer_.GetCanvas();
    PaintBackdrop(*canvas, box, background, backdrop, options.backdropMode);
    if (options.drawingOn) {
        const EntityHandle mark = options.foregroundCache ? FindForegroundMark(drawing) : 0;
        EntityHandle start = drawing.head;
        if (mark != 0) {
            const uint64_t digest = BackgroundDigest(box, drawing, mark, background);
            if (!viewChanged && cacheValid_ && digest == cacheDigest_) {
                // The cached image already holds the backdrop and the background run, so it
                // overwrites the backdrop just painted.
                canvas->CopyRect({0, 0, box.cx, box.cy}, cache_.GetCanvas(), {0, 0, box.cx, box.cy});
                result.fromCache = true;
            } else {
                result.entities += DrawRun(*canvas, drawing, drawing[mark].Next(), 0);
                // A failed cache resize leaves the cache invalid, so the next regeneration draws
                // the background again.
                cacheValid_ = ResizeTo(cache_, box);
                if (cacheValid_) cache_.GetCanvas().CopyRect({0, 0, box.cx, box.cy}, *canvas, {0, 0, box.cx, box.cy});
                cacheDigest_ = digest;
            }
            // The marker itself is never drawn: the background run starts after it and this run
            // stops before it.
            result.entities += DrawRun(*canvas, drawing, start, mark);
        } else {
            result.entities += DrawRun(*canvas, drawing, start, 0);
        }
    }
    // finish draws on the same canvas, so its output reaches the target together with the drawing.
    if (finish) finish(*canvas);
    if (canvas != &target) target.CopyRect({0, 0, box.cx, box.cy}, *canvas, {0, 0, box.cx, box.cy});
    return result;
}

}  // namespace linework
