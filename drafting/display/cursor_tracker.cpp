/*
 * Tracks the cursor's snapped world position and draws the overlay figures on the canvas: cross
 * hair, pick box, aperture, rubber band, snap markers, limits frame and the preview. A figure is
 * removed by drawing it again at its stored screen place, so shown_, limitsShown_ and the stored
 * pixels must match what is on the screen. HandleMouseMove is the main path: it snaps, erases the
 * old figures, moves, draws them again, updates the step's vectors and sends the readout to the
 * host. ForgetScreen drops the record of shown figures, and ReplayShown copies them onto another
 * canvas.
 */
#include "display/cursor_tracker.h"

#include <cmath>

#include "display/display_messages.h"

#include "drawing/geometry.h"

namespace linework {

namespace {

// The mode whose snap points become markers instead of moving the cursor.
constexpr int kGatherMode = 12;

bool SameEnds(const CursorTracker::Construction& c) { return c.a == c.b; }
// Circle constructions hold their centre in a and a point on the circle in b.
double RadiusOf(const CursorTracker::Construction& c) { return std::hypot(c.b.x - c.a.x, c.b.y - c.a.y); }

}  // namespace

CursorTracker::CursorTracker(const ViewState& view, TrackingHost& host) : view_(view), host_(host) {}

void CursorTracker::SetCanvas(winforms::Canvas* canvas, SIZE box) {
    canvas_ = canvas;
    box_ = box;
}

// Snaps in the order grid, object, marker, then ortho or angle from the step's reference; a true
// result tells the caller to recompute the pixel.
bool CursorTracker::SnapCursor(Point& world) {
    bool snapped = false;
    if (modes.gridSnap) {
        const ViewTransform& v = view_.GetViewTransform();
        // The grid origin is 0,0 unless the grid is relative, in which case it is the view
        // transform's origin.
        GridSnapRequest request{grid.spacingX, grid.spacingY, {0, 0}, v.scale, overlay.minimumGridPitch};
        if (grid.relative) request.origin = {v.originX, v.originY};
        switch (SnapToGrid(world, request)) {
            case GridSnap::Snapped:
                snapped = true;
                break;
            case GridSnap::TooFine:
                // Switching grid snap off keeps the message from coming again on every move.
                modes.gridSnap = false;
                host_.ShowMessage(kGridTooFineMessage);
                host_.GridSnapSwitchedOff();
                break;
            case GridSnap::Off:
                break;
        }
    }
    const bool onObject = SnapToObject(world);
    snapped = snapped || onObject;
    // SnapToNearestMarker reads and moves world_, so world_ must hold the grid or object result
    // first.
    world_ = world;
    const bool onMarker = !onObject && !markerSnapSuspended && SnapToNearestMarker();
    if (onMarker) {
        world = world_;
        snapped = true;
    }
    // Ortho and angle snap act only while a second point is awaited and no marker or object took
    // the cursor; ortho wins over angle snap.
    if (step.waitingForSecondPoint && !onMarker && !onObject) {
        if (modes.ortho) {
            world = OrthoSnap(world, step.reference);
            snapped = true;
        } else if (modes.angleSnap && modes.angleStep > 0) {
            world = AngleSnap(world, step.reference, modes.angleOrigin, modes.angleStep);
            snapped = true;
        }
    }
    return snapped;
}

// The entities under the pick box round the cursor: their snap point of the mode takes the
// cursor (modes 1..11), or their snap points become temporary markers (mode 12).
bool CursorTracker::SnapToObject(Point& world) {
    if (objectSnapMode_ <= 0 || step.viewCommand || drawing == nullptr || layers == nullptr) return false;
    // The pick box's half size in pixels times the view scale.
    const PickBox box{world, overlay.pickBoxHalf * view_.GetViewTransform().scale};
    if (objectSnapMode_ == kGatherMode) {
        // Gather mode leaves the cursor where it is and returns false.
        for (Point p : SnapPointsUnder(*drawing, *layers, box)) AddSnapMarker(kObjectPointLabel, -1, p);
        return false;
    }
    const std::optional<Point> at = ObjectSnapPoint(objectSnapMode_, *drawing, *layers, box);
    if (!at) return false;
    world = *at;
    return true;
}

void CursorTracker::SetObjectSnapMode(int mode) {
    // Leaving gather mode purges the temporary markers.
    if (objectSnapMode_ == kGatherMode && mode != kGatherMode) PurgeSnapMarkers();
    objectSnapMode_ = mode;
}

void CursorTracker::SetSketching(bool on) {
    sketching = on;
    // The first sketch segment starts at the cursor's present place.
    sketchPrevious_ = world_;
}

void CursorTracker::SetDrawingLimits(const DrawingLimits& limits) {
    const bool wasShown = limitsShown_;
    // The frame is erased at the old limits before they change; if it was hidden before, it stays
    // hidden until DrawCursor shows it.
    if (wasShown) DrawLimitsFrame();
    limits_ = limits;
    limitsShown_ = wasShown && limits_.shown;
    if (limitsShown_) DrawLimitsFrame();
}

// The frame at the place it has in the view now: drawn once shows it, twice removes it. Two
// corners that share a coordinate make a line.
void CursorTracker::DrawLimitsFrame() {
    if (!Drawable()) return;
    const POINT a{view_.WorldToScreenX(limits_.a.x), view_.WorldToScreenY(limits_.a.y)};
    const POINT b{view_.WorldToScreenX(limits_.b.x), view_.WorldToScreenY(limits_.b.y)};
    BeginOverlay(*canvas_, limits_.colour);
    canvas_->GetPen().SetStyle(winforms::PenStyle::Dot);
    if (limits_.a.x != limits_.b.x && limits_.a.y != limits_.b.y) {
        DrawBandRectangle(*canvas_, a, b);
    } else {
        DrawBandLine(*canvas_, a, b);
    }
    RestoreNormalPen(*canvas_);
}

void CursorTracker::HandleMouseMove(POINT at, bool forced) {
    Point world{view_.ScreenToWorldX(at.x), view_.ScreenToWorldY(at.y)};
    POINT pixel = at;
    // Only a snapped point moves the pixel; otherwise the mouse pixel is kept as it is.
    if (SnapCursor(world)) pixel = {view_.WorldToScreenX(world.x), view_.WorldToScreenY(world.y)};
    world_ = world;
    // world_ is already updated here, but without a pixel change nothing is redrawn and the
    // readout keeps its old text.
    if (pixel.x == pixel_.x && pixel.y == pixel_.y && !forced) return;
    // Erasing comes before pixel_ and the step's vectors change, so the old figures go from where
    // they were drawn.
    DrawCursor(false);
    DrawRubberBand(false);
    if (preview && drawing && canvas_) preview->Erase(*canvas_, *drawing, overlay.overlayColour);
    if (sketching) host_.AddSketchSegment(sketchPrevious_, world_);
    pixel_ = pixel;
    DrawCursor(true);
    if (step.waitingForSecondPoint) {
        // The host hears of the move before the band end and the vectors take the new point.
        host_.CursorMoved(world_, step);
        step.rubberBandEnd = world_;
        DrawRubberBand(true);
        step.fromFirst = {world_.x - step.first.x, world_.y - step.first.y};
        step.fromReference = {world_.x - step.reference.x, world_.y - step.reference.y};
        if (preview && drawing && canvas_) {
            preview->Draw(*canvas_, *drawing, overlay.overlayColour, step.fromFirst,
                          [this] { return host_.PreviewInterrupted(); });
        }
    } else if (preview && preview->placing && drawing && canvas_) {
        // An entity waiting for its place follows the cursor.
        preview->Draw(*canvas_, *drawing, overlay.overlayColour, {world_.x - preview->base.x, world_.y - preview->base.y},
                      [this] { return host_.PreviewInterrupted(); });
    }
    ShowReadout();
    // sketchPrevious_ follows the cursor, so each segment joins the end of the last one.
    sketchPrevious_ = world_;
    host_.PumpPending();
}

void CursorTracker::DrawCursor(bool show) {
    if (!Drawable()) return;
    // The pick box shows only during a pick selection, and the aperture only in object-snap modes
    // 1 to 11 outside view commands.
    const bool pick = show && step.pickSelection;
    const bool aperture = show && objectSnapMode_ >= 1 && objectSnapMode_ <= 11 && !step.viewCommand;
    // cursorAt_ is taken only when the cursor appears, so a later hide erases at the same pixel.
    if (show && !shown_.cursor) cursorAt_ = pixel_;
    if (shown_.cursor != show) {
        BeginOverlay(*canvas_, overlay.cursorColour);
        DrawCrossHair(*canvas_, cursorAt_, box_.cx, box_.cy);
        shown_.cursor = show;
    }
    if (shown_.pickBox != pick) {
        BeginOverlay(*canvas_, overlay.overlayColour);
        DrawSquareAround(*canvas_, cursorAt_, overlay.pickBoxHalf);
        shown_.pickBox = pick;
    }
    if (shown_.aperture != aperture) {
        BeginOverlay(*canvas_, overlay.markerColour);
        DrawSquareAround(*canvas_, cursorAt_, overlay.apertureHalf);
        shown_.aperture = aperture;
    }
    RestoreNormalPen(*canvas_);
    // The limits frame follows the cursor: it is shown with it when the limits ask for it, and
    // hidden with it.
    if (limitsShown_ != (show && limits_.shown)) {
        DrawLimitsFrame();
        limitsShown_ = !limitsShown_;
    }
    // Markers appear with the cursor but are hidden only through ShowSnapMarkers or HideAll.
    if (show) ShowSnapMarkers(true);
}

void CursorTracker::DrawRubberBand(bool show) {
    if (!Drawable() || shown_.rubberBand == show) return;
    if (show) {
        if (!step.waitingForSecondPoint) return;
        bandFrom_ = {view_.WorldToScreenX(step.reference.x), view_.WorldToScreenY(step.reference.y)};
        bandTo_ = {view_.WorldToScreenX(step.rubberBandEnd.x), view_.WorldToScreenY(step.rubberBandEnd.y)};
        // Two points that share a coordinate draw a line even in rectangle mode.
        bandRectangle_ = step.rectangle && step.reference.x != step.rubberBandEnd.x &&
                         step.reference.y != step.rubberBandEnd.y;
        bandDotted_ = step.dotted;
    }
    // A hide uses the stored ends and style, so it removes exactly what the show drew.
    BeginOverlay(*canvas_, overlay.overlayColour);
    if (bandDotted_) canvas_->GetPen().SetStyle(winforms::PenStyle::Dot);
    if (bandRectangle_) {
        DrawBandRectangle(*canvas_, bandFrom_, bandTo_);
    } else {
        DrawBandLine(*canvas_, bandFrom_, bandTo_);
    }
    RestoreNormalPen(*canvas_);
    shown_.rubberBand = show;
}

void CursorTracker::DrawOneMarker(const SnapMarker& marker) {
    BeginOverlay(*canvas_, overlay.markerColour);
    DrawMarkerFigure(*canvas_, {view_.WorldToScreenX(marker.at.x), view_.WorldToScreenY(marker.at.y)});
    RestoreNormalPen(*canvas_);
}

void CursorTracker::ShowSnapMarkers(bool show) {
    if (!Drawable() || shown_.markers == show) return;
    for (const SnapMarker& marker : markers_.Markers()) DrawOneMarker(marker);
    shown_.markers = show;
}

MarkerChange CursorTracker::AddSnapMarker(int32_t label, int32_t count, Point at, bool removal) {
    const MarkerChange change = markers_.Add(label, count, at, removal);
    // Only an added or removed marker changes the screen; drawing a removed one again erases it.
    if (Drawable() && shown_.markers && (change == MarkerChange::Added || change == MarkerChange::Removed)) {
        DrawOneMarker({count, label, at});
    }
    return change;
}

void CursorTracker::PurgeSnapMarkers() {
    // The markers leave the list whether or not they are on the screen; only shown ones are drawn
    // again to erase them.
    const std::vector<SnapMarker> purged = markers_.PurgeTemporary();
    if (!Drawable() || !shown_.markers) return;
    for (const SnapMarker& marker : purged) DrawOneMarker(marker);
}

void CursorTracker::AddSnapMarkersOfList(const std::vector<Construction>& list, const Construction& current) {
    if (!step.waitingForSecondPoint || SameEnds(current)) return;
    for (const Construction& element : list) {
        if (SameEnds(element)) continue;
        if (!element.circle && !current.circle) {
            Point at;
            // Line constructions cross only within both segments.
            if (IntersectLines(element.a, element.b, current.a, current.b, kOnFirstSegment | kOnSecondSegment, at)) {
                AddSnapMarker(kLineLineLabel, -1, at);
            }
            continue;
        }
        Crossings crossings;
        int32_t label = kLineCircleLabel;
        if (element.circle && current.circle) {
            // Both circles take their radius from a to b; each crossing point becomes a marker
            // with count -1 and the matching label.
            crossings = IntersectCircles(element.a, RadiusOf(element), current.a, RadiusOf(current));
            label = kCircleCircleLabel;
        } else {
            const Construction& line = element.circle ? current : element;
            const Construction& circle = element.circle ? element : current;
            crossings = IntersectLineCircle(line.a, line.b, circle.a, RadiusOf(circle), true);
        }
        for (int i = 0; i < crossings.count; ++i) AddSnapMarker(label, -1, crossings.points[static_cast<size_t>(i)]);
    }
}

bool CursorTracker::SnapToNearestMarker() {
    // For example, a snap aperture half of 5 pixels at scale 0.1 catches markers within 1 world
    // unit.
    const double tolerance = overlay.snapApertureHalf * view_.GetViewTransform().scale * 2.0;
    const SnapMarker* nearest = markers_.Nearest(world_, tolerance);
    if (!nearest) {
        // Without a marker in reach, the hint is cleared.
        host_.ShowMarkerHint(0, false);
        return false;
    }
    world_ = nearest->at;
    host_.ShowMarkerHint(nearest->label, true);
    return true;
}

void CursorTracker::HideAll() {
    if (preview && drawing && canvas_) preview->Erase(*canvas_, *drawing, overlay.overlayColour);
    DrawRubberBand(false);
    DrawCursor(false);
    ShowSnapMarkers(false);
}

void CursorTracker::ForgetScreen() {
    // Nothing is erased: after this, every Draw call draws its figure anew, which fits only a
    // screen that no longer shows them.
    shown_ = {};
    limitsShown_ = false;
    if (preview) preview->Forget();
}

void CursorTracker::ReplayShown(winforms::Canvas& canvas) {
    winforms::Canvas* screen = canvas_;
    const ShownMarks shown = shown_;
    canvas_ = &canvas;
    // Drawn from nothing to what is shown, each figure once.
    shown_ = {};
    if (shown.cursor || shown.pickBox || shown.aperture) {
        BeginOverlay(canvas, overlay.cursorColour);
        if (shown.cursor) DrawCrossHair(canvas, cursorAt_, box_.cx, box_.cy);
        BeginOverlay(canvas, overlay.overlayColour);
        if (shown.pickBox) DrawSquareAround(canvas, cursorAt_, overlay.pickBoxHalf);
        BeginOverlay(canvas, overlay.markerColour);
        if (shown.aperture) DrawSquareAround(canvas, cursorAt_, overlay.apertureHalf);
        RestoreNormalPen(canvas);
    }
    if (shown.rubberBand) {
        BeginOverlay(canvas, overlay.overlayColour);
        if (bandDotted_) canvas.GetPen().SetStyle(winforms::PenStyle::Dot);
        if (bandRectangle_) {
            DrawBandRectangle(canvas, bandFrom_, bandTo_);
        } else {
            DrawBandLine(canvas, bandFrom_, bandTo_);
        }
        RestoreNormalPen(canvas);
    }
    if (shown.markers) {
        for (const SnapMarker& marker : markers_.Markers()) DrawOneMarker(marker);
    }
    // The limits frame needs canvas_ to point at the copy, which is why it is swapped above.
    if (limitsShown_) DrawLimitsFrame();
    if (preview && drawing) preview->Replay(canvas, *drawing, overlay.overlayColour);
    // The screen's record and canvas come back unchanged, since nothing was drawn on the screen.
    shown_ = shown;
    canvas_ = screen;
}

std::string CursorTracker::Readout() const {
    ReadoutState state;
    state.selecting = step.selecting;
    state.selectionText = step.selectionText;
    state.scaleDrag = step.scaleDrag;
    // The scale factor is the distance from the first point: a first point at (0,0) and the cursor
    // at (3,4) give 5.
    state.scaleFactor = std::hypot(step.fromFirst.x, step.fromFirst.y);
    state.rubberBandShown = shown_.rubberBand;
    state.cursor = world_;
    state.reference = step.reference;
    state.userOrigin = userOrigin;
    return FormatReadout(state, readout);
}

void CursorTracker::ShowReadout() { host_.SetReadout(Readout()); }

}  // namespace linework
