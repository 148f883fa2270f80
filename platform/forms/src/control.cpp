/*
 * Control is the base of every control. It holds the bounds, visibility, enabled state, caption,
 * colour, font and parent link; each setter skips an unchanged value and calls a virtual hook. A
 * change to an aligned control asks its parent to align its children again. The event methods wrap
 * the user's handler in an EventScope. GraphicControl has no window and draws on its parent's: its
 * bounds are in the parent's client coordinates, for invalidation and hit testing alike.
 */
#include "winforms/control.h"

#include <utility>

#include "winforms/canvas.h"
#include "winforms/event_loop.h"
#include "winforms/form.h"
#include "winforms/win_control.h"

namespace winforms {

Control::Control(Component* owner) : Component(owner), color_(GetSysColor(COLOR_BTNFACE)) {}

// The control leaves its parent so the parent's child list does not keep a dangling pointer.
Control::~Control() { LeaveParent(); }

void Control::LeaveParent() {
    // parent_ is cleared before RemoveChild, so a second call does nothing.
    if (WinControl* parent = std::exchange(parent_, nullptr)) parent->RemoveChild(*this);
}

void Control::SetParent(WinControl* parent) {
    // Setting the same parent, or the control itself as its parent, does nothing.
    if (parent == parent_ || parent == this) return;
    if (parent_) parent_->RemoveChild(*this);
    WinControl* old = parent_;
    parent_ = parent;
    if (parent_) parent_->AddChild(*this);
    ParentChanged();
    // Only aligned controls make the old and new parents align their children again, the old one
    // after this control has left it.
    if (align_ != Align::None) {
        if (old) old->AlignControls();
        if (parent_) parent_->AlignControls();
    }
}

int Control::ChildIndex() const {
    if (!parent_) return -1;
    for (size_t i = 0; i < parent_->children_.size(); ++i) {
        if (parent_->children_[i] == this) return static_cast<int>(i);
    }
    return -1;
}

Form* Control::ParentForm() const {
    const Control* control = this;
    while (control) {
        // The walk starts at the control itself, so a form returns itself.
        if (auto* form = dynamic_cast<Form*>(const_cast<Control*>(control))) return form;
        control = control->parent_;
    }
    return nullptr;
}

void Control::SetBounds(int left, int top, int width, int height) {
    // Negative sizes become 0: SetBounds(10, 10, -5, 20) gives {10, 10, 10, 30}.
    const RECT next{left, top, left + std::max(0, width), top + std::max(0, height)};
    if (EqualRect(&next, &bounds_)) return;
    // A graphic control invalidates its old place here; BoundsChanged then invalidates the new
    // one.
    if (!Windowed()) Invalidate();  // the old place
    bounds_ = next;
    BoundsChanged();
    if (align_ != Align::None && parent_) parent_->AlignControls();
}

void Control::SetAlign(Align align) {
    if (align == align_) return;
    align_ = align;
    if (parent_) parent_->AlignControls();
}

void Control::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    VisibleChanged();
    if (align_ != Align::None && parent_) parent_->AlignControls();
}

bool Control::Showing() const {
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->visible_) return false;
        // Every ancestor must be visible, and the topmost one must have a window.
        if (!c->parent_ && !c->Windowed()) return false;  // a graphic control needs a parent to show on
    }
    return true;
}

void Control::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    EnabledChanged();
}

const std::string& Control::Caption() const { return caption_; }

void Control::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    CaptionChanged();
}

void Control::SetColor(COLORREF color) {
    if (color == color_) return;
    color_ = color;
    ColorChanged();
}

void Control::SetFont(const Font& font) {
    font_ = font;
    FontChanged();
}

// Does nothing in the base; GraphicControl draws through its parent.
void Control::Invalidate() {}

void Control::Repaint() {
    Invalidate();
    // A graphic control updates its parent's window.
    const WinControl* window = Windowed() ? static_cast<const WinControl*>(this) : parent_;
    if (window && window->Handle()) UpdateWindow(window->Handle());
}

POINT Control::ClientToScreen(POINT point) const {
    if (Windowed()) {
        ::ClientToScreen(static_cast<const WinControl*>(this)->Handle(), &point);
        return point;
    }
    if (!parent_) return point;
    // The point is offset by the bounds and then converted by the parent: bounds at (10, 20) turn
    // (5, 5) into (15, 25). Without a parent the point comes back unchanged.
    return parent_->ClientToScreen({point.x + bounds_.left, point.y + bounds_.top});
}

POINT Control::ScreenToClient(POINT point) const {
    const POINT origin = ClientToScreen({0, 0});
    return {point.x - origin.x, point.y - origin.y};
}

RECT Control::ClientRect() const {
    RECT r{0, 0, Width(), Height()};
    // A windowed control with a handle uses its real client area, which leaves out borders;
    // otherwise the rect comes from Width and Height.
    if (Windowed() && static_cast<const WinControl*>(this)->Handle()) GetClientRect(static_cast<const WinControl*>(this)->Handle(), &r);
    return r;
}

void Control::Click() {
    // Inside the scope, a component freed by the handler (even this control) stays valid until it
    // returns.
    EventLoop::EventScope scope;
    if (OnClick) OnClick(*this);
}

void Control::DblClick() {
    EventLoop::EventScope scope;
    if (OnDblClick) OnDblClick(*this);
}

void Control::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    EventLoop::EventScope scope;
    if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
}

void Control::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
    EventLoop::EventScope scope;
    if (OnMouseUp) OnMouseUp(*this, button, shift, x, y);
}

void Control::MouseMove(ShiftState shift, int x, int y) {
    EventLoop::EventScope scope;
    if (OnMouseMove) OnMouseMove(*this, shift, x, y);
}

GraphicControl::~GraphicControl() { LeaveParent(); }

void GraphicControl::Invalidate() {
    // Without a parent window there is nothing to invalidate.
    if (!Parent() || !Parent()->Handle()) return;
    InvalidateRect(Parent()->Handle(), &bounds_, TRUE);
}

void GraphicControl::BoundsChanged() { Invalidate(); }

// The point must be in the parent's client coordinates.
bool GraphicControl::HitTest(POINT inParent) const { return PtInRect(&bounds_, inParent) != FALSE; }

}  // namespace winforms
