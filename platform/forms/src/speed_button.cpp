/*
 * A windowless button, drawn here, that acts as a plain push button or, with a nonzero group
 * index, as one of a set of sticky buttons under the same parent. A group is found by scanning the
 * parent's controls for SpeedButtons with the same groupIndex_. Putting one down releases the
 * others, and allowAllUp_ decides whether the last down button may be raised. pressed_ follows the
 * held left mouse button while down_ is the sticky state, and either one paints the button sunk.
 */
#include "winforms/speed_button.h"

#include "painting.h"
#include "winforms/event_loop.h"
#include "winforms/win_control.h"
#include "winplat/draw.h"
#include "winplat/refusal.h"

namespace winforms {

namespace {
constexpr winplat::Refuser refuse("winforms: SpeedButton");
}  // namespace

SpeedButton::SpeedButton(Component* owner) : GraphicControl(owner) {
    bounds_ = {0, 0, 23, 22};
    glyph_.SetTransparent(true);
}

// Group 0 means no group, so a button leaving its group cannot stay down.
void SpeedButton::SetGroupIndex(int index) {
    groupIndex_ = index;
    if (groupIndex_ == 0 && down_) {
        down_ = false;
        Invalidate();
    }
}

// Copied to every button of the same group under the parent so that the members agree. With no
// parent, or group 0, only this button's flag changes.
void SpeedButton::SetAllowAllUp(bool allow) {
    allowAllUp_ = allow;
    if (!Parent() || groupIndex_ == 0) return;
    // The group shares the setting.
    for (size_t i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<SpeedButton*>(&Parent()->Controls(i));
        if (other && other->groupIndex_ == groupIndex_) other->allowAllUp_ = allow;
    }
}

// A button outside any group cannot go down, and raising is refused unless all-up is allowed.
// Example: with grouped buttons A (down) and B and allowAllUp_ false, SetDown(true) on B raises A,
// and a later SetDown(false) on B is refused.
void SpeedButton::SetDown(bool down) {
    if (down == down_) return;
    if (down && groupIndex_ == 0) {
        refuse.log("a button of no group cannot stay down");
        return;
    }
    if (!down && !allowAllUp_) {
        refuse.log("the group keeps one button down unless it allows all up");
        return;
    }
    down_ = down;
    if (down_) ReleaseOthers();
    Invalidate();
}

// Raises only down buttons of this group under the same parent. The fields are set directly, so
// SetDown's refusal does not apply to them.
void SpeedButton::ReleaseOthers() {
    if (!Parent()) return;
    for (size_t i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<SpeedButton*>(&Parent()->Controls(i));
        if (other && other != this && other->groupIndex_ == groupIndex_ && other->down_) {
            other->down_ = false;
            other->Invalidate();
        }
    }
}

// Only the left button sinks the drawing, but the base handler still runs for every button.
void SpeedButton::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    if (button == MouseButton::Left) {
        pressed_ = true;
        Invalidate();
    }
    GraphicControl::MouseDown(button, shift, x, y);
}

void SpeedButton::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
    // pressed_ is cleared only if it was set, which avoids a needless repaint.
    if (button == MouseButton::Left && pressed_) {
        pressed_ = false;
        Invalidate();
    }
    GraphicControl::MouseUp(button, shift, x, y);
}

// A grouped button goes down on a click, or comes back up if it is already down and all-up is
// allowed. The state changes before the base Click, so handlers see the new state.
void SpeedButton::Click() {
    EventLoop::EventScope scope;
    if (groupIndex_ != 0) {
        if (!down_) {
            down_ = true;
            ReleaseOthers();
            Invalidate();
        } else if (allowAllUp_) {
            down_ = false;
            Invalidate();
        }
    }
    GraphicControl::Click();
}

// The glyph and caption are centred together, with a 4-pixel gap when both are present, and both
// shift one pixel down and right when sunk. Example: width 23, glyph 16 wide, no caption gives x =
// (23 - 16) / 2 = 3, or 4 while down.
void SpeedButton::Paint(Canvas& canvas) {
    HDC dc = canvas.Handle();
    RECT r{0, 0, Width(), Height()};
    fillRect(dc, r, Color());
    const bool sunk = down_ || pressed_;
    DrawEdge(dc, &r, sunk ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const int shiftBy = sunk ? 1 : 0;
    const SIZE text = caption_.empty() ? SIZE{0, 0} : textExtent(dc, GetFont(), caption_);
    const int glyphWidth = glyph_.Empty() ? 0 : glyph_.Width();
    const int gap = glyphWidth && text.cx ? 4 : 0;
    const int x = (Width() - glyphWidth - gap - static_cast<int>(text.cx)) / 2 + shiftBy;
    if (glyphWidth) canvas.Draw(x, (Height() - glyph_.Height()) / 2 + shiftBy, glyph_);
    if (text.cx) {
        const int tx = x + glyphWidth + gap;
        const int ty = (Height() - static_cast<int>(text.cy)) / 2 + shiftBy;
        drawText(dc, GetFont(), caption_, {tx, ty, tx + static_cast<int>(text.cx), ty + static_cast<int>(text.cy)},
                 DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, Enabled() ? CLR_INVALID : GetSysColor(COLOR_GRAYTEXT));
    }
}

}  // namespace winforms
