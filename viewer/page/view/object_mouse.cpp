// The mouse over a page's objects: presses, releases and moves that show states, run scroll
// commands, drag scroller thumbs and reach text frames; the cursor an object asks for; and the
// hover timer's tick that ends states and repeats a held scroll command.
#include "page/view/cursor_set.h"
#include "page/model/page.h"
#include "store/system/link_target.h"
#include "winplat/module.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

// A link of this kind carries an object command number in link.a. Any number from kLineUp through
// kToBottom, inclusive, counts as a scroll command.
constexpr uint8_t kCommandLink = 4;
constexpr uint16_t kLineUp = 108;
constexpr uint16_t kPageUp = 110;
constexpr uint16_t kPageDown = 111;
constexpr uint16_t kToBottom = 113;
// A held scroll command runs again on every hover tick from this one on.
constexpr uint8_t kRepeatTick = 4;

// Only command links in that closed range qualify. Such a command runs at once in pressLink, and
// while held down it repeats from the hover timer.
bool isScrollCommand(const LinkTarget& link) {
    return link.kind == kCommandLink && link.a >= kLineUp && link.a <= kToBottom;
}

// None without a set: the page then leaves the cursor as it is.
HCURSOR cursor(CursorSet* set, size_t slot) {
    // Without a set the result is null, and show then leaves the cursor alone.
    if (!set) return nullptr;
    // The set is filled lazily. If its normal cursor is missing, Init loads the set from the
    // program's module before any slot is read.
    if (!set->Get(CursorSet::kNormalCursor)) set->Init(GetModuleHandleA("lect32.exe"), nullptr);
    return set->Get(slot);
}

void show(HCURSOR shown) {
    // The cursor is changed only when the shape differs, so repeated mouse moves over one object
    // do not keep setting it.
    if (shown && GetCursor() != shown) SetCursor(shown);
}

}  // namespace

// Returns 1 when the press is consumed, otherwise 0 so the caller handles the link. A scroller
// object always consumes it, whatever part is hit. Part 1 pages up, part 3 pages down and part 2
// starts a thumb drag. The point is made relative to the object's window rect before
// ScrollerPartAt, which also removes the content box offset.
int Page::pressLink(uint16_t i, const LinkTarget& link, int x, int y) {
    if (objects_[i].scroller) {
        const RECT whole = WindowRect(objects_[i]);
        switch (ScrollerPartAt(i, x - whole.left, y - whole.top)) {
            case 1: RunObjectCommand(static_cast<int16_t>(i), kPageUp); break;
            case 3: RunObjectCommand(static_cast<int16_t>(i), kPageDown); break;
            case 2:
                // The capture keeps moves arriving outside the window. pressed_ names the
                // scroller, and input_.last is the point whose y difference OnMouseMove passes to
                // DragScrollerThumb.
                if (owner_) SetCapture(owner_);
                input_.thumbCapture = true;
                pressed_ = static_cast<int16_t>(i);
                input_.last = POINT{x, y};
                break;
            default: break;
        }
        return 1;
    }
    // For an object that is not a scroller, only scroll commands run at the press. Any other link
    // is left for the release.
    if (!isScrollCommand(link)) return 0;
    RunObjectCommand(static_cast<int16_t>(i), link.a);
    return 1;
}

// A text frame takes the mouse at the point relative to its content box.
void Page::passToFrame(uint16_t i, int x, int y, WPARAM keys, bool press) {
    // If ActivateTextObject does not leave this frame as the active text, the event is dropped.
    // Each passed event is committed straight away.
    if (press) SetCurrentObject(static_cast<int16_t>(i));
    ActivateTextObject(i, true, false);
    if (!frame_ || activeText_ != static_cast<int16_t>(i)) return;
    const RECT box = ContentBox(i);
    // For example, a press at x 120 with box.left 100 reaches the frame at x 20.
    const POINT at{x - box.left, y - box.top};
    if (press) frame_->LeftButtonDown(at);
    else frame_->MouseMove(at, keys);
    CommitTextObject();
}

int Page::OnLeftButtonDown(int x, int y, WPARAM keys) {
    // Hit testing uses page coordinates. input_.last and pressLink keep window coordinates,
    // because WindowRect is compared with them.
    const POINT p = PagePoint(x, y);
    int part = 0;
    const int16_t hit = HitTestObject(p.x, p.y, part);
    if (hit == kNone) return 0;
    const auto i = static_cast<uint16_t>(hit);
    input_.last = POINT{x, y};
    LinkTarget link;
    // An inactive object takes the press only if it is a text frame, or a scroller with a link.
    // GetObjectLink also records the link's screen rect here.
    if (!objects_[i].active) {
        if (objects_[i].Is(ObjectKind::TextFrame)) {
            passToFrame(i, x, y, keys, true);
            return 0;
        }
        return objects_[i].scroller && GetObjectLink(i, p.x, p.y, link, true) ? pressLink(i, link, x, y) : 0;
    }
    int16_t hotspot = -1;
    // A button with hot spots is pressed only within the hot spot under the point. A button
    // without them gets kWholeObject from HotSpotAt.
    if (objects_[i].Is(ObjectKind::Button) && !HotSpotAt(i, p.x, p.y, hotspot)) hotspot = -1;
    SetObjectState(hit, ObjectState::Pressed, hotspot);
    // An active object with no link still counts as taken, because its pressed state has been
    // shown.
    if (!GetObjectLink(i, p.x, p.y, link, true)) return 1;
    pressLink(i, link, x, y);
    // The rest of an active object's link runs when the press is completed (OnLeftButtonUp).
    return 1;
}

int Page::OnLeftButtonUp(int x, int y) {
    // The drag ends before any hit test. Capture is released only if this window holds it. The
    // repaint request is guarded, since pressed_ may be kNone.
    if (input_.thumbCapture) {
        if (owner_ && GetCapture() == owner_) ReleaseCapture();
        input_.thumbCapture = false;
        const int16_t thumb = pressed_;
        pressed_ = kNone;
        if (objects_.Contains(thumb)) InvalidateObject(static_cast<uint16_t>(thumb), 0, 0);
    }
    const POINT p = PagePoint(x, y);
    int part = 0;
    const int16_t hit = HitTestObject(p.x, p.y, part);
    if (hit == kNone || !objects_[static_cast<uint16_t>(hit)].active) return 0;
    const auto i = static_cast<uint16_t>(hit);
    // The press completes only if it began on this object and was never cleared by moving off it.
    // SetObjectState keeps input_.pressed only while the same object stays hovered.
    const bool completed = input_.pressed && input_.hovered == hit;
    int16_t hotspot = -1;
    if (objects_[i].Is(ObjectKind::Button) && !HotSpotAt(i, p.x, p.y, hotspot)) hotspot = -1;
    SetObjectState(hit, ObjectState::Hover, hotspot);
    return completed ? 1 : 0;
}

int Page::OnMouseMove(int x, int y, WPARAM keys) {
    if (input_.thumbCapture) {
        // The delta is taken from the previous move, not from the press, so moves at y 50 then 57
        // pass dy 7. Hit testing is skipped for the whole drag.
        if (objects_.Contains(pressed_)) DragScrollerThumb(static_cast<uint16_t>(pressed_), y - input_.last.y);
        input_.last = POINT{x, y};
        return 1;
    }
    input_.last = POINT{x, y};
    const POINT p = PagePoint(x, y);
    int part = 0;
    const int16_t hit = HitTestObject(p.x, p.y, part);
    if (hit == kNone) {
        ClearObjectState(true);
        return 0;
    }
    const auto i = static_cast<uint16_t>(hit);
    const PageObject& o = objects_[i];
    if (!o.active) {
        ClearObjectState(true);
        // Dragging with the left button held is passed to the text frame. The move still returns
        // 1.
        if (o.Is(ObjectKind::TextFrame) && (keys & MK_LBUTTON)) passToFrame(i, x, y, keys, false);
        return 1;
    }
    int16_t hotspot = -1;
    if (o.Is(ObjectKind::Button) && !HotSpotAt(i, p.x, p.y, hotspot)) {
        // A button with hot spots reacts only over them.
        ClearObjectState(true);
        return 1;
    }
    // SetObjectState returns early when the object, state and hot spot are unchanged, so steady
    // moves do not repaint.
    SetObjectState(hit, (keys & MK_LBUTTON) ? ObjectState::Pressed : ObjectState::Hover, hotspot);
    return 1;
}

// Cursors are chosen in this order: link, zoom, the text frame's own, then normal. The result is
// false only when no object lies under the point, which leaves the caller to choose.
bool Page::SetCursorAt(int x, int y) {
    CursorSet* set = services_.cursors;
    const POINT p = PagePoint(x, y);
    int part = 0;
    const int16_t hit = HitTestObject(p.x, p.y, part);
    if (hit == kNone) return false;
    const auto i = static_cast<uint16_t>(hit);
    const PageObject& o = objects_[i];
    LinkTarget link;
    // storeRect is false so that a cursor update never overwrites the last link rect.
    if (GetObjectLink(i, p.x, p.y, link, false)) {
        const bool disabledButton = o.Is(ObjectKind::Button) && o.disabled;
        show(cursor(set, disabledButton ? CursorSet::kNormalCursor : CursorSet::kLinkCursor));
        return true;
    }
    if (o.IsPicture() && GetEnlargeTarget(i) != kNone) {
        show(cursor(set, CursorSet::kZoomCursor));
        return true;
    }
    if (o.Is(ObjectKind::TextFrame)) {
        // The frame is activated on hover so it can set its own cursor. When it declines, the
        // normal cursor is shown.
        ActivateTextObject(i, true, false);
        const RECT box = ContentBox(i);
        if (frame_ && activeText_ == hit && frame_->SetCursorAt(POINT{x - box.left, y - box.top})) return true;
    }
    show(cursor(set, CursorSet::kNormalCursor));
    return true;
}

void Page::OnHoverTimer() {
    const int16_t hovered = input_.hovered;
    // The timer has no mouse message, so the pointer is read and mapped into the page directly.
    // Leaving the object, or moving to another hot spot of a button, clears the state.
    if (hovered == kNone || !owner_) return;
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(owner_, &at);
    const POINT p = PagePoint(at.x, at.y);
    int part = 0;
    if (HitTestObject(p.x, p.y, part) != hovered) return ClearObjectState(true);
    const auto i = static_cast<uint16_t>(hovered);
    int16_t hotspot = -1;
    if (objects_[i].Is(ObjectKind::Button) && (!HotSpotAt(i, p.x, p.y, hotspot) || hotspot != input_.hotspot)) {
        return ClearObjectState(true);
    }
    LinkTarget link;
    if (input_.state != ObjectState::Pressed || !GetObjectLink(i, p.x, p.y, link, false) || !isScrollCommand(link)) return;
    // SetObjectState resets the count to 0, and the count stops at kRepeatTick. Ticks 1 to 3 only
    // count up. Tick 4 runs the command, and so does every later tick, while the count stays at 4.
    if (input_.repeatTicks < kRepeatTick) ++input_.repeatTicks;
    if (input_.repeatTicks == kRepeatTick) RunObjectCommand(hovered, link.a);
}

}  // namespace lect32
