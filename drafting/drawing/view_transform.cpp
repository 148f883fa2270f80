/*
 * Keeps the current view in two places, this object's copy and ten doubles of the system-variable
 * image, and maps between world and pixel coordinates with it. ReadView and WriteView move a view
 * between the image and a ViewTransform. UpdateViewTransform pulls the image's view in and
 * recomputes the derived values, while SetViewTransform pushes a view out and leaves that work to
 * the next update. RememberCurrentView and StepViewHistory keep a newest-first history of distinct
 * views, and ProjectPoint3D turns 3-D points with the cosines and sines cached by the update.
 */
#include "drawing/view_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "drawing/angles.h"
#include "winplat/refusal.h"

namespace linework {
namespace {

// Rejects zero, negatives, NaN and both infinities, since the mappings divide by the scale.
bool UsableScale(double scale) { return std::isfinite(scale) && scale > 0; }

}  // namespace

// The angles are compared exactly: a plan view needs the first two angles to be exactly 0, and a
// front or side view needs exactly -kHalfPi. Any nonzero third angle, or any near miss, gives 3.
int ViewKindOf(const ViewTransform& view) {
    if (view.angle3 != 0) return 3;
    if (view.angle1 == 0 && view.angle2 == 0) return 0;
    if (view.angle1 == -kHalfPi) {
        if (view.angle2 == 0) return 1;
        if (view.angle2 == -kHalfPi) return 2;
    }
    return 3;
}

// All 80 bytes are compared, so 0.0 and -0.0 in the same field make two different views.
bool SameView(const ViewTransform& a, const ViewTransform& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::optional<ViewTransform> ReadView(const SystemVariableImage& image, int32_t first) {
    ViewTransform view;
    std::array<double*, 10> fields{&view.scale, &view.originX, &view.originY, &view.angle1, &view.angle2,
                                   &view.angle3, &view.distance, &view.eyeX, &view.eyeY, &view.eyeZ};
    // The fields fill consecutive double variables first..first+9 in declaration order; WriteView
    // uses the same order.
    for (size_t i = 0; i < fields.size(); ++i) *fields[i] = image.Double(first + static_cast<int32_t>(i));
    if (!UsableScale(view.scale)) {
        winplat::logRefusal({"linework: view", "the scale is not a positive number", winplat::CodePlace::here()});
        return std::nullopt;
    }
    return view;
}

void WriteView(SystemVariableImage& image, int32_t first, const ViewTransform& view) {
    std::array<double, 10> fields{view.scale,  view.originX,  view.originY, view.angle1, view.angle2,
                                  view.angle3, view.distance, view.eyeX,    view.eyeY,   view.eyeZ};
    for (size_t i = 0; i < fields.size(); ++i) image.SetDouble(first + static_cast<int32_t>(i), fields[i]);
}

// Writes the default view into the image at once, so the first UpdateViewTransform finds a usable
// view there.
ViewState::ViewState(SystemVariableImage& image) : image_(image) {
    history_.fill(ViewTransform{});
    WriteView(image_, kCurrentViewDouble, view_);
}

int32_t ViewState::WorldToScreenX(double x) const { return RoundToPixel((x - view_.originX) / view_.scale); }

// Rows count downwards from bottomPixel_: with originY 0, scale 2 and bottomPixel_ 99, world y 10
// gives (0-10)/2+99 = 94.
int32_t ViewState::WorldToScreenY(double y) const {
    return RoundToPixel((view_.originY - y) / view_.scale + bottomPixel_);
}

void ViewState::UpdateViewTransform(PixelSize screen, PixelSize paintBox, LayerTable& layers,
                                    const LayerScaleRanges& ranges) {
    // A refused view in the image is overwritten with the one kept, so the image and the mappings
    // agree again.
    if (auto view = ReadView(image_, kCurrentViewDouble)) {
        view_ = *view;
    } else {
        WriteView(image_, kCurrentViewDouble, view_);
    }
    screen_ = screen;
    rightPixel_ = paintBox.width - 1;
    bottomPixel_ = paintBox.height - 1;
    // bottomPixel_ must be set before this line because ScreenToWorldY uses it.
    worldRight_ = ScreenToWorldX(rightPixel_);
    worldTop_ = ScreenToWorldY(0);
    screenYOffset_ = view_.originY / view_.scale + bottomPixel_;
    // A paint box one pixel wide (or none) leaves no width to divide by: take one pixel.
    maxScale_ = 1e19 / std::max(rightPixel_, 1) * 2;
    // The floor grows with the origin's distance from zero: originX 1000 gives 5e-16*1000 = 5e-13,
    // above 5e-15.
    minScale_ = std::max(5e-15, 5e-16 * std::max(std::fabs(view_.originX), std::fabs(view_.originY)));
    UpdateLayerScaleFlags(layers, ranges, view_.scale);
    std::array<double, 3> angles{view_.angle1, view_.angle2, view_.angle3};
    for (size_t i = 0; i < angles.size(); ++i) {
        cosSin_[2 * i] = std::cos(angles[i]);
        cosSin_[2 * i + 1] = std::sin(angles[i]);
    }
    perspective_ = view_.distance > 0;
    // ProjectPoint3D refuses depths at or beyond half the eye distance, which keeps its divisor
    // above 0.5.
    nearLimit_ = view_.distance * 0.5;
    viewKind_ = ViewKindOf(view_);
}

// Derived values and mappings keep the old view until UpdateViewTransform runs.
bool ViewState::SetViewTransform(const ViewTransform& view) {
    if (!UsableScale(view.scale)) {
        winplat::logRefusal({"linework: view", "the scale is not a positive number", winplat::CodePlace::here()});
        return false;
    }
    view_ = view;
    WriteView(image_, kCurrentViewDouble, view_);
    viewChanged = true;
    return true;
}

// A factor of exactly 1 always passes. Both bounds come from the last UpdateViewTransform.
bool ViewState::ZoomAllowed(double factor) const {
    double scale = view_.scale * factor;
    if (factor < 1 && scale < minScale_) return false;
    if (factor > 1 && scale > maxScale_) return false;
    return true;
}

// A view equal to any valid entry is not added. Otherwise every entry moves back one place, the
// last falls off, and the count stops at 63. The history starts filled with default views and a
// count of 0, so pushing the default view first does nothing.
void ViewState::PushViewHistory() {
    for (int32_t i = 0; i <= historyCount_; ++i) {
        if (SameView(history_[static_cast<size_t>(i)], view_)) return;
    }
    std::copy_backward(history_.begin(), history_.end() - 1, history_.end());
    history_[0] = view_;
    historyCount_ = std::min(historyCount_ + 1, kHistorySize - 1);
}

bool ViewState::StepViewHistory(int32_t step) {
    // Summed in 64 bits so that a large step cannot overflow.
    int64_t position = int64_t{historyPosition} + step;
    if (position < 0 || position > historyCount_) return false;
    historyPosition = static_cast<int32_t>(position);
    return SetViewTransform(history_[static_cast<size_t>(position)]);
}

void ViewState::RememberCurrentView() {
    // While suppressRemember stays set, only the first call remembers. The latch copies the flag,
    // so once the flag is cleared the next call remembers and resets the latch.
    if (suppressRemember && rememberLatch_) return;
    rememberLatch_ = suppressRemember;
    savedView = view_;
    PushViewHistory();
    historyPosition = 0;
}

bool ViewState::ProjectPoint3D(double x, double y, double z, Point& out) const {
    if (perspective_) {
        x -= view_.eyeX;
        y -= view_.eyeY;
        z -= view_.eyeZ;
    }
    // Turns the point in the xy plane by the third angle, then in the yz plane by the first, then
    // in the xz plane by the second.
    auto [c1, s1, c2, s2, c3, s3] = cosSin_;
    double t0 = x * c3 - y * s3;
    double t1 = x * s3 + y * c3;
    double t2 = t1 * s1 + z * c1;
    out = {t2 * s2 + t0 * c2, t1 * c1 - z * s1};
    if (!perspective_) return true;
    double depth = t2 * c2 - t0 * s2;
    if (depth >= nearLimit_) return false;
    // With distance 100 and depth 20 the divisor is 0.8 and the point grows by 1.25; negative
    // depths give divisors above 1 and shrink it.
    double divisor = 1 - depth / view_.distance;
    out = {out.x / divisor, out.y / divisor};
    return true;
}

}  // namespace linework
