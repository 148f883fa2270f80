/*
 * Selects and deselects the drawing's entities by walking its entity list with the method, filters
 * and mode held in 'state'. SelectEntities flips each eligible entity that passes the method and
 * every set filter and counts the pass. It ends early for the single-hit methods and for the
 * newest-count method. PointAt instead walks for an entity to snap to. The drawing's picked entity
 * is where the next walk starts, and with replacePick it is the one flipped back when another is
 * picked. Redraws, button states, descriptions and the count readout all go through
 * SelectionOutput.
 */
#include "display/selection_engine.h"

#include <cmath>
#include <cstdlib>

#include "drawing/entity_views.h"

namespace linework {
namespace {

bool IsSelected(const EntityRecord& entity) { return entity.Selected(); }
bool IsPrevious(const EntityRecord& entity) { return entity.PreviousSelection(); }

// Pick and Last end a pass at the first entity that passes.
bool EndsAtFirstHit(int method) { return method == select_method::kPick || method == select_method::kLast; }

// Pick and every non-geometric method fall back to the crossing rule.
PickRule RuleOf(int method) {
    switch (method) {
        case select_method::kWindow: return PickRule::Window;
        case select_method::kFence: return PickRule::Fence;
        default: return PickRule::Crossing;
    }
}

// The sub-kind of a polyline, as the kind filter names them.
uint8_t PolylineSubKind(const EntityRecord& entity) {
    PolylineView view(entity);
    const bool symbol = view.EndSymbol() != 0;
    // Example: a three-vertex polyline of style 2 with an end symbol gives 5, and the same
    // polyline with style 8 gives 7.
    if (view.IsPoint()) return 1;
    if (view.Style() >= 8) return symbol ? 7 : 6;
    if (view.VertexCount() == 2) return symbol ? 3 : 2;
    return symbol ? 5 : 4;
}

}  // namespace

// Example: remove mode, passCount -2 and count 5.4 give "-2=5"; the sign comes from the mode, not
// from passCount.
std::string SelectionReadout(bool add, int passCount, double count) {
    return std::string(add ? "+" : "-") + std::to_string(std::abs(passCount)) + "=" +
           std::to_string(std::llround(count));
}

SelectionEngineCore::SelectionEngineCore(Drawing& drawing, const LayerTable& layers, SelectionOutput& output)
    : drawing_(drawing), layers_(layers), output_(output), tester_(drawing, layers, pick) {}

Box SelectionEngineCore::OrderedBox() const {
    Box box{state.cornerA.x, state.cornerA.y, state.cornerB.x, state.cornerB.y};
    NormalizeBox(box);
    return box;
}

// Example: pickBoxSize 3 at scale 0.5 gives a square reaching from at - 1.5 to at + 1.5 on each
// axis.
void SelectionEngineCore::SetPickBox(Point at, double scale) {
    double half = state.pickBoxSize * scale;
    state.cornerA = {at.x - half, at.y - half};
    state.cornerB = {at.x + half, at.y + half};
}

void SelectionEngineCore::SetSelectionBox(Point a, Point b) {
    state.cornerA = a;
    state.cornerB = b;
}

bool SelectionEngineCore::KindPasses(const EntityRecord& entity) const {
    // The kind is the high four bits of KindAndFlags; a sub-kind of 0 matches every sub-kind, and
    // kinds other than polylines and arcs pass any sub-kind.
    if ((entity.KindAndFlags() >> 4) != state.kind) return false;
    if (state.subKind == 0) return true;
    switch (entity.Kind()) {
        case EntityKind::Polyline: return PolylineSubKind(entity) == state.subKind;
        case EntityKind::Arc: return (IsCircle(entity) ? 1 : 2) == state.subKind;
        default: return true;
    }
}

bool SelectionEngineCore::ColourPasses(const EntityRecord& entity) const {
    uint8_t colour = entity.Colour();
    // Colour 0 on an entity that is not a block insert is replaced by the layer's word cast to a
    // byte, except when the current colour is 0, in which case 0 matches directly.
    if (colour == 0 && current.colour != 0 && entity.Kind() != EntityKind::BlockInsert)
        colour = static_cast<uint8_t>(layers_.Word(entity.Layer()));
    return colour == current.colour;
}

bool SelectionEngineCore::MethodPasses(const EntityRecord& entity, const PickRegion& region) {
    switch (state.method) {
        case select_method::kWindow:
        case select_method::kPick:
        case select_method::kCrossing:
        case select_method::kFence: return tester_.Passes(entity, region);
        // Both z bounds are inclusive.
        case select_method::kZRange: return entity.Level() >= state.zLower && entity.Level() <= state.zUpper;
        case select_method::kKind: return KindPasses(entity);
        case select_method::kLayer: return entity.Layer() == current.layer;
        case select_method::kColour: return ColourPasses(entity);
        case select_method::kLayerColour: return entity.Layer() == current.layer && ColourPasses(entity);
        case select_method::kPrevious: return IsPrevious(entity);
        // Any other method, such as newest, passes every eligible entity.
        default: return true;
    }
}

bool SelectionEngineCore::FiltersPass(const EntityRecord& entity) const {
    const auto& f = state.filters;
    using namespace select_filter;
    // Filters are combined with AND; the same-layer-colour filter requires both the layer and the
    // colour to match.
    if (f[kZRange] && !(entity.Level() >= state.zLower && entity.Level() <= state.zUpper)) return false;
    if (f[kKind] && !KindPasses(entity)) return false;
    if ((f[kSameLayer] || f[kSameLayerColour]) && entity.Layer() != current.layer) return false;
    if ((f[kSameColour] || f[kSameLayerColour]) && !ColourPasses(entity)) return false;
    if (f[kPrevious] && !IsPrevious(entity)) return false;
    return true;
}

bool SelectionEngineCore::Eligible(const EntityRecord& entity) const {
    if (entity.Erased()) return false;
    // Add mode takes only unselected entities and remove mode takes only selected ones.
    if (IsSelected(entity) == state.addMode) return false;
    // Inactive layers are skipped unless pick.allLayers is set.
    return pick.allLayers || !layers_.Has(entity.Layer(), layer_flag::kInactive);
}

void SelectionEngineCore::Flip(EntityHandle entity) {
    EntityRecord& record = drawing_[entity];
    record.SetSelected(!record.Selected());
    output_.RedrawEntity(entity);
}

void SelectionEngineCore::UndoReplacedPick(EntityHandle entity, int& passCount) {
    // The previous pick is flipped back only if it still exists, is not erased and is a different
    // entity; passCount then moves against the mode to take back its count.
    EntityHandle previous = drawing_.picked;
    if (previous != 0 && previous != entity && drawing_.entities.Holds(previous) && !drawing_[previous].Erased()) {
        Flip(previous);
        passCount += state.addMode ? -1 : 1;
    }
    drawing_.picked = entity;
    output_.DescribeEntity(entity);
}

int SelectionEngineCore::SelectEntities() {
    PickRegion region{RuleOf(state.method), OrderedBox(), state.cornerA, state.cornerB, false};
    output_.HideCursor();
    if (EndsAtFirstHit(state.method)) {
        // Single-hit methods clear the selection cursor, which is set again to the entity that
        // ends the pass.
        drawing_.selectionCursor = 0;
    } else if (state.replacePick) {
        // With replacePick the earlier pick is forgotten, so UndoReplacedPick can flip back only
        // entities picked during this pass.
        drawing_.picked = 0;
        output_.SetButtonDown(select_button::kPick, true);
    }
    const bool filtered = AnyFilterSet();
    int passCount = 0;
    // Returns true when the pass ends at this entity.
    auto visit = [&](EntityHandle handle) {
        const EntityRecord& entity = drawing_[handle];
        if (!Eligible(entity) || !MethodPasses(entity, region)) return false;
        if (filtered && !FiltersPass(entity)) return false;
        if (state.replacePick) UndoReplacedPick(handle, passCount);
        Flip(handle);
        passCount += state.addMode ? 1 : -1;
        // Newest ends once the pass's net count reaches countLimit in absolute value.
        if (state.method == select_method::kNewest) return std::abs(passCount) == state.countLimit;
        if (EndsAtFirstHit(state.method)) {
            drawing_.selectionCursor = handle;
            return true;
        }
        return false;
    };
    // From the picked entity on, then from the head up to it: a repeated pick finds the entities
    // behind the last one first.
    EntityHandle start = drawing_.entities.Holds(drawing_.picked) ? drawing_.picked : drawing_.head;
    bool ended = false;
    // The second loop stops before 'start', so each entity is visited at most once per pass.
    for (EntityHandle at = start; at != 0 && !ended; at = drawing_[at].Next()) ended = visit(at);
    if (start != drawing_.head)
        for (EntityHandle at = drawing_.head; at != 0 && at != start && !ended; at = drawing_[at].Next())
            ended = visit(at);
    // count accumulates over passes; passCount is negative in remove mode.
    state.count += passCount;
    output_.ShowReadout(SelectionReadout(state.addMode, passCount, state.count));
    output_.ShowCursor();
    return passCount;
}

EntityHandle SelectionEngineCore::PointAt(bool underCursorSearch) {
    PickRegion region{RuleOf(state.method), OrderedBox(), state.cornerA, state.cornerB, true};
    for (EntityHandle at = drawing_.head; at != 0; at = drawing_[at].Next()) {
        const EntityRecord& entity = drawing_[at];
        // Locked layers are still found: a snap to them is allowed.
        if (entity.Erased() || layers_.Has(entity.Layer(), layer_flag::kNotDrawn)) continue;
        if (!MethodPasses(entity, region)) continue;
        // Snap points are offered for each passing entity; only a snapped entity under Pick or
        // Last ends the search, so other methods offer snap points for every passing entity and
        // return 0.
        bool snapped = output_.OfferSnapPoints(at);
        if (!snapped || !EndsAtFirstHit(state.method)) continue;
        // underCursor is set only when it is empty, and only for a search asked to set it.
        if (underCursorSearch && drawing_.underCursor == 0) {
            drawing_.underCursor = at;
            output_.DescribeEntity(at);
        }
        return at;
    }
    return 0;
}

void SelectionEngineCore::SelectPickMethod() {
    state.method = select_method::kPick;
    output_.SetButtonDown(select_button::kPick, true);
    // With replacePick the pick button is pressed and then released at once.
    if (state.replacePick) output_.SetButtonDown(select_button::kPick, false);
}

void SelectionEngineCore::ToggleFilter(int n) {
    using namespace select_filter;
    if (n < 0 || n >= kCount) return;
    auto& f = state.filters;
    f[static_cast<size_t>(n)] = !f[static_cast<size_t>(n)];
    FilterButton(n);
    // Toggling same layer or same colour sets the combined filter to true only when both are on;
    // toggling the combined filter sets both to its new value. Example: turning same layer on
    // while same colour is on turns the combined filter on.
    if (n == kSameLayer || n == kSameColour) {
        f[kSameLayerColour] = f[kSameLayer] && f[kSameColour];
        FilterButton(kSameLayerColour);
    } else if (n == kSameLayerColour) {
        f[kSameLayer] = f[kSameColour] = f[kSameLayerColour];
        FilterButton(kSameLayer);
        FilterButton(kSameColour);
    }
}

void SelectionEngineCore::ClearFilters() {
    for (int n = 0; n < select_filter::kCount; ++n) {
        state.filters[static_cast<size_t>(n)] = false;
        FilterButton(n);
    }
    // Clearing the filters also returns to add mode, which forgets the picked entity.
    SetAddMode(true);
}

void SelectionEngineCore::SetAddMode(bool add) {
    // Forgetting the pick means the next replacePick pass flips no earlier entity back.
    drawing_.picked = 0;
    state.addMode = add;
    output_.SetButtonDown(add ? select_button::kAdd : select_button::kRemove, true);
    output_.SetButtonDown(add ? select_button::kRemove : select_button::kAdd, false);
}

bool SelectionEngineCore::AnyFilterSet() const {
    for (bool on : state.filters)
        if (on) return true;
    return false;
}

void SelectionEngineCore::ClearSelection(bool keepAsPrevious) {
    for (EntityHandle at = drawing_.head; at != 0; at = drawing_[at].Next()) {
        EntityRecord& entity = drawing_[at];
        if (IsSelected(entity)) {
            entity.SetSelected(false);
            // With keepAsPrevious the current selection becomes the previous selection and every
            // other entity loses that mark; without it, previous marks stay as they were. Only
            // deselected entities are redrawn.
            if (keepAsPrevious) entity.SetPreviousSelection(true);
            output_.RedrawEntity(at);
        } else if (keepAsPrevious) {
            entity.SetPreviousSelection(false);
        }
    }
    state.count = 0;
    output_.ShowCursor();
}

// Returns the first selected entity in list order, or 0 when none is selected.
EntityHandle SelectionEngineCore::FirstSelected() const {
    for (EntityHandle at = drawing_.head; at != 0; at = drawing_[at].Next())
        if (IsSelected(drawing_[at])) return at;
    return 0;
}

void SelectionEngineCore::ShowSelectionCount() {
    output_.ShowReadout("=" + std::to_string(std::llround(state.count)));
}

}  // namespace linework
