/*
 * Carries out the drawing side's view changes, point input and regeneration. Zoom, pan, extents,
 * stored views, the history and centring each build a ViewTransform and pass it through SetView,
 * which applies it, updates the transform for the screen and paint-box sizes and regenerates. A
 * click or tracked point goes to the acceptPoint hook when it is set, otherwise to the command
 * states, and a paint is asked for only when the newest entity's handle or bytes changed. The
 * regenerating_ flag keeps regeneration and mouse tracking from re-entering while a regeneration
 * runs, and every form hook is checked for being set before it is called.
 */
#include "ui/simple_drafting.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "display/backdrop.h"
#include "display/grid.h"
#include "display/tracking_settings.h"
#include "display/view_zoom.h"
#include "script/system_variables.h"
#include "ui/view_stepping.h"
#include "winplat/refusal.h"

namespace linework {

namespace {
// The world's limits: a view is never moved beyond them.
constexpr double kWorldLimit = 1e19;
// The speed button that hooks.releaseButton lets up when grid snap is switched off.
constexpr int kGridSnapButton = 30;
}  // namespace

SimpleDrafting::SimpleDrafting(winforms::PaintBox& paintBox, SystemVariableImage& image, Drawing& drawing,
                               CommandSurface& surface, const NumberGrammar& grammar, UndoRecorder& undo,
                               DrawingTables& tables)
    : paintBox_(paintBox),
      image_(image),
      drawing_(drawing),
      layers_(image),
      ranges_(tables.scaleRanges),
      view_(image),
      regenerator_(view_, layers_, settings_, Renderers()),
      tracker_(view_, static_cast<TrackingHost&>(*this)),
      adders_{drawing, image, undo, screenHook_, {}, {}, 0},
      selection_(drawing, image, surface, [this] { return view_.GetViewTransform().scale; },
                 [this](EntityHandle) { paintBox_.Invalidate(); }),
      edits_(selection_.Core(), adders_, [this] { return view_.GetViewTransform().scale; }),
      commands_(CommandPorts{surface, *this, static_cast<CursorTracking&>(*this), selection_, edits_, adders_,
                             grammar}) {
    // The tracking defaults go into the system-variable image before any tracking pass reads them
    // back through ReadTrackingSettings.
    WriteTrackingDefaults(image_);
    regenerator_.options.foregroundCache = true;
    tracker_.drawing = &drawing_;
    tracker_.layers = &layers_;
    // The selection edits' pieces draw with the same renderers as the regeneration: lettering,
    // inserts, images and references.
    edits_.Pieces().SetRenderers(Renderers());
    lettering_.endSymbolTable.Use(tables.endSymbols);
}

void SimpleDrafting::SetPanels(StatusPanelParts parts, ViewButtons buttons) {
    panelParts_ = std::move(parts);
    viewButtons_ = buttons;
    // The kept panel state is cleared together with the new parts, so nothing remembered for the
    // old parts carries over.
    panelState_ = {};
}

// A click takes the point the cursor snapped to, as the user saw it, not the raw pixel.
void SimpleDrafting::AcceptPointAt(int x, int y, winforms::MouseButton button, bool alt) {
    // Taken before the step, so any add, replace or undo the step makes shows up as a difference
    // in the comparison at the end.
    const std::vector<uint8_t> headBefore = HeadBytes();
    if (button == winforms::MouseButton::Left) {
        const Point at = TrackedPointAt(x, y);
        // A set acceptPoint hook takes the point instead of the command states.
        if (hooks.acceptPoint) {
            hooks.acceptPoint(at, alt);
        } else {
            commands_.AcceptPoint(at, alt);
        }
    } else if (button == winforms::MouseButton::Right) {
        // The right button ends the step; any other button changes nothing here.
        commands_.EndStep();
    }
    // What a step added (or took back) is drawn with the next paint; otherwise the picture stays,
    // with the point marker the click left.
    if (HeadBytes() != headBefore) paintBox_.Invalidate();
}

void SimpleDrafting::AcceptPoint(winforms::MouseButton button, bool alt) {
    // The point is the last tracked world point, not a pixel read now.
    const std::vector<uint8_t> headBefore = HeadBytes();
    if (button == winforms::MouseButton::Right) {
        commands_.EndStep();
    } else if (hooks.acceptPoint) {
        hooks.acceptPoint(tracker_.World(), alt);
    } else {
        commands_.AcceptPoint(tracker_.World(), alt);
    }
    if (HeadBytes() != headBefore) paintBox_.Invalidate();
}

// The handle and bytes of the newest entity: a step that adds, replaces or takes back an entity
// changes them.
std::vector<uint8_t> SimpleDrafting::HeadBytes() const {
    // With head 0 or a handle the drawing no longer holds, the result is the handle's bytes alone,
    // so emptying the drawing still counts as a change.
    std::span<const uint8_t> record;
    if (drawing_.head != 0 && drawing_.entities.Holds(drawing_.head)) record = drawing_[drawing_.head].Bytes();
    std::vector<uint8_t> bytes(sizeof(EntityHandle) + record.size());
    std::memcpy(bytes.data(), &drawing_.head, sizeof(EntityHandle));
    std::copy(record.begin(), record.end(), bytes.begin() + sizeof(EntityHandle));
    return bytes;
}

bool SimpleDrafting::ScaleAllowed(double scale) const {
    // The check is on the ratio to the current scale: at scale 2, asking for 4 checks
    // ZoomAllowed(2). A scale of 0 or below is refused before the division.
    return scale > 0 && view_.ZoomAllowed(scale / view_.GetViewTransform().scale);
}

void SimpleDrafting::CentreViewOn(Point at) {
    ViewTransform view = view_.GetViewTransform();
    // Half the paint box in world units is taken off the point: 800 pixels wide at scale 0.5 puts
    // originX 200 units left of at.x.
    view.originX = at.x - paintBox_.Width() * view.scale / 2;
    view.originY = at.y - paintBox_.Height() * view.scale / 2;
    SetView(view);
}

COLORREF SimpleDrafting::Background() const {
    // Only the low 24 bits, the RGB part of a COLORREF, are kept from the stored integer.
    return static_cast<COLORREF>(image_.Integer(sysvar::kBackground)) & 0xFFFFFF;
}

void SimpleDrafting::Report(int message) {
    if (hooks.showMessage) hooks.showMessage(message);
}

void SimpleDrafting::UpdateViewTransform() {
    view_.UpdateViewTransform({winforms::Screen::Width(), winforms::Screen::Height()}, PaintBoxSize(), layers_, ranges_);
}

void SimpleDrafting::SetView(const ViewTransform& view) {
    // A transform that SetViewTransform refuses leaves the transform and the picture as they were.
    if (!view_.SetViewTransform(view)) return;
    UpdateViewTransform();
    RegenerateDrawing();
}

void SimpleDrafting::ZoomByFactor(double factor) {
    const ZoomLimit limit = CheckZoomLimits(view_, factor);
    if (limit != ZoomLimit::Allowed) return Report(ZoomLimitMessage(limit));
    // While a real-time pan runs, a zoom does not remember the current view in the history.
    if (!pan_.Running()) view_.RememberCurrentView();
    SetView(ZoomedByFactor(view_.GetViewTransform(), factor, PaintBoxSize()));
}

void SimpleDrafting::PanByScreenFraction(double dx, double dy) {
    view_.RememberCurrentView();
    SetView(PannedByScreenFraction(view_.GetViewTransform(), dx, dy, PaintBoxSize()));
}

void SimpleDrafting::ZoomExtents() {
    const Box box = ComputeDrawingExtents(drawing_, drawing_.head, view_, layers_, settings_, Renderers());
    const std::optional<ViewTransform> shown =
        ExtentsView(view_.GetViewTransform(), box, PaintBoxSize(), view_.MaxScale());
    // With no extents, the view and its history stay as they were.
    if (!shown) return Report(kEmptyDrawingMessage);
    view_.RememberCurrentView();
    SetView(*shown);
    // The question comes only after the new view is shown; an answer of 2 stops later zooms to
    // extents from asking.
    if (hiddenEntityWarning && hooks.askQuestion && AnyEntityOnHiddenLayer(drawing_, drawing_.head, layers_)) {
        if (hooks.askQuestion(kHiddenEntitiesQuestion) == 2) hiddenEntityWarning = false;
    }
}

void SimpleDrafting::PreviousView() { StepViewHistory(1); }

bool SimpleDrafting::StepViewHistory(int step) {
    if (!view_.StepViewHistory(step)) return false;
    UpdateViewTransform();
    RegenerateDrawing();
    return true;
}

void SimpleDrafting::UseStoredView(int n) {
    // Each stored view is 10 places apart: view 3 is read at kCurrentViewDouble + 30. When none is
    // read, storedView_ keeps its old number.
    std::optional<ViewTransform> stored = ReadView(image_, kCurrentViewDouble + 10 * n);
    if (!stored) return;
    storedView_ = n;
    view_.RememberCurrentView();
    SetView(*stored);
}

void SimpleDrafting::CentreViewOnCursor(bool movePointer) {
    // Taken now: the regeneration tracks the pointer again, at its place in the new view.
    const Point world = tracker_.World();
    ViewTransform centred = CentredOn(view_.GetViewTransform(), world, PaintBoxSize());
    const double width = PaintBoxSize().width * centred.scale, height = PaintBoxSize().height * centred.scale;
    // The upper bound keeps the view's far edge within the limit; for a view wider than twice the
    // limit it falls to -kWorldLimit, so clamp's low bound never exceeds its high bound.
    centred.originX = std::clamp(centred.originX, -kWorldLimit, std::max(-kWorldLimit, kWorldLimit - width));
    centred.originY = std::clamp(centred.originY, -kWorldLimit, std::max(-kWorldLimit, kWorldLimit - height));
    view_.RememberCurrentView();
    SetView(centred);
    if (!movePointer) return;
    // Converted after SetView, so the pointer lands on the same world point in the new view.
    const POINT at = paintBox_.ClientToScreen({view_.WorldToScreenX(world.x), view_.WorldToScreenY(world.y)});
    SetCursorPos(at.x, at.y);
}

void SimpleDrafting::TrackMouse(int x, int y) { TrackMouseAt(x, y, true); }

void SimpleDrafting::TrackMouseAt(int x, int y, bool pump) {
    // During a pan each move shifts the view by the pixels moved since the last move, and no
    // tracking happens.
    if (pan_.Running()) {
        pan_.Move(x - panFrom_.x, y - panFrom_.y, CtrlHeld());
        panFrom_ = {x, y};
        return;
    }
    // Tracking is skipped during a regeneration and while the paint box has no area.
    if (regenerating_ || paintBox_.Width() <= 0 || paintBox_.Height() <= 0) return;
    ReadTrackingSettings(image_, hooks.angleUnit ? hooks.angleUnit() : 0, tracker_);
    SyncTrackedStep(tracker_.step);
    tracker_.SetCanvas(&paintBox_.GetCanvas(), {paintBox_.Width(), paintBox_.Height()});
    pumpAllowed_ = pump;
    tracker_.HandleMouseMove({x, y});
    pumpAllowed_ = false;
}

void SimpleDrafting::PaintBackground() {
    PaintBackdrop(paintBox_.GetCanvas(), {paintBox_.Width(), paintBox_.Height()}, Background(), &backdrop_,
                  regenerator_.options.backdropMode);
    // The backdrop paints over whatever the tracker had drawn, so the tracker drops what it knew
    // of the screen.
    tracker_.ForgetScreen();
}

// The line styles follow the drawing's table, which a load and the scripts change.
void SimpleDrafting::SyncLineStyles() {
    // Until SetDrawingFiles names a block there is nothing to read; a failed read is logged and
    // the regeneration goes on.
    if (!endSymbolBlock_) return;
    std::string why;
    if (!lettering_.endSymbolTable.Read(*endSymbolBlock_, why)) {
        winplat::logRefusal({"linework: line styles", why, winplat::CodePlace::here()});
    }
}

void SimpleDrafting::RegenerateDrawing() {
    if (regenerating_ || paintBox_.Width() <= 0 || paintBox_.Height() <= 0) return;
    // Set for the whole pass: RegenerateDrawing and TrackMouseAt return at once if anything calls
    // them meanwhile.
    regenerating_ = true;
    RefreshPanels();
    SyncLineStyles();
    winforms::Canvas& canvas = paintBox_.GetCanvas();
    const SIZE box{paintBox_.Width(), paintBox_.Height()};
    ReadTrackingSettings(image_, hooks.angleUnit ? hooks.angleUnit() : 0, tracker_);
    SyncTrackedStep(tracker_.step);
    // The grid and the overlay as it stands go into the new picture: a paint clipped to part of
    // the paint box keeps the overlay outside the clip, and it must match inside.
    const RegenerationResult result = regenerator_.Regenerate(
        canvas, box, drawing_, Background(), &backdrop_, view_.viewChanged, [this](winforms::Canvas& picture) {
            DrawGrid(picture, view_, tracker_.grid, tracker_.grid.colour, Background());
            tracker_.ReplayShown(picture);
        });
    if (result.drawn) {
        // viewChanged is cleared only when a picture was drawn, so an undrawn pass leaves it set
        // for the next regeneration.
        view_.viewChanged = false;
        tracker_.SetCanvas(&canvas, box);
        const POINT at = tracker_.Pixel();
        // A negative pixel means the tracker has no cursor place to replay.
        if (at.x >= 0 && at.y >= 0) tracker_.HandleMouseMove(at, true);
        // A paint lends its own canvas, which is gone when the paint ends: the tracker draws
        // nothing more through it (each later use takes the paint box's canvas anew).
        tracker_.SetCanvas(nullptr, box);
    }
    regenerating_ = false;
}

void SimpleDrafting::RefreshPanels() {
    RefreshStatusPanel(panelParts_, panelState_, image_, settings_.colours);
    RefreshViewButtons(viewButtons_, image_, view_.GetViewTransform());
}

void SimpleDrafting::GridSnapSwitchedOff() {
    image_.SetByte(tracking_var::kGridSnap, 0);
    if (hooks.releaseButton) hooks.releaseButton(kGridSnapButton);
}

void SimpleDrafting::ShowMarkerHint(int label, bool show) {
    paintBox_.SetShowHint(show);
    if (show && hooks.messageText) paintBox_.SetHint(hooks.messageText(label));
}

void SimpleDrafting::SetReadout(std::string_view text) {
    if (hooks.setReadout) hooks.setReadout(text);
}

bool SimpleDrafting::PreviewInterrupted() {
    // Holding Ctrl interrupts the preview; otherwise a waiting mouse move does, and it is only
    // peeked, left in the queue, and recorded in movePending_.
    if (GetAsyncKeyState(VK_CONTROL) < 0) return true;
    MSG message;
    movePending_ = PeekMessageA(&message, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE) != FALSE;
    return movePending_;
}

}  // namespace linework
