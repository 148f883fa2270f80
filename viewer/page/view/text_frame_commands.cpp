// The commands buttons and hot spots send to the object nearest to them: scrolling and printing a
// text frame here, the media commands on a media window (media_commands.h); whether each can run
// now; and the scroll of the nearest text frame, which scrollers follow.
#include "page/media/media_commands.h"
#include "page/model/page.h"
#include "page/view/text_object_printing.h"
#include "winplat/refusal.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: object command");
constexpr UINT kMediaStateChanged = 9016;
constexpr int kLineUp = 108;
constexpr int kToBottom = 113;
constexpr int kPrint = 116;
// DocumentView::GetScrollState's bits.
constexpr int kAtTop = 2;
constexpr int kAtBottom = 4;

bool isScrollCommand(int command) { return command >= kLineUp && command <= kToBottom; }
// 109, 111 and 113 scroll down; 108, 110 and 112 up.
bool scrollsDown(int command) { return (command - kLineUp) % 2 == 1; }

}  // namespace

// The rectangle a command is run from, in page pixels: the object's, or for -1 the link's read
// last (kept in screen coordinates).
RECT Page::referenceRect(int16_t i) const {
    if (objects_.Contains(i)) {
        const PageObject& o = objects_[static_cast<uint16_t>(i)];
        return RECT{o.x, o.y, o.Right(), static_cast<LONG>(o.y + o.height)};
    }
    POINT corners[2] = {{input_.lastLinkRect.left, input_.lastLinkRect.top},
                        {input_.lastLinkRect.right, input_.lastLinkRect.bottom}};
    if (owner_) MapWindowPoints(nullptr, owner_, corners, 2);
    const POINT from = PagePoint(corners[0].x, corners[0].y);
    const POINT to = PagePoint(corners[1].x, corners[1].y);
    return RECT{from.x, from.y, to.x, to.y};
}

// The text frame of object 'frame', activated in its place; null when it cannot be made.
ObjectTextFrame* Page::nearestFrame(int16_t i, int16_t& frame) {
    frame = FindNearestObject(referenceRect(i), i, false);
    if (frame == kNone || !objects_[static_cast<uint16_t>(frame)].Is(ObjectKind::TextFrame)) return nullptr;
    ActivateTextObject(frame, true, false);
    return frame_ && activeText_ == frame ? frame_.get() : nullptr;
}

int Page::RunObjectCommand(int16_t i, int command) {
    int16_t target = kNone;
    int ran = 0;
    if (IsMediaCommand(command)) {
        target = FindNearestObject(referenceRect(i), i, false);
        if (target != kNone && objects_[static_cast<uint16_t>(target)].window) {
            const HWND parent = owner_ ? GetParent(owner_) : nullptr;
            ran = RunMediaCommand(objects_[static_cast<uint16_t>(target)].Window(), command, parent, services_.sounds) ? 1 : 0;
        } else {
            refuse.log("no media window near the command's object");
        }
    } else if (isScrollCommand(command) || command == kPrint) {
        if (ObjectTextFrame* frame = nearestFrame(i, target)) {
            if (command == kPrint) {
                PrintTextObject(*this, static_cast<uint16_t>(target));
            } else {
                frame->ScrollByCode(command - kLineUp);
                CommitTextObject();
                InvalidateObject(static_cast<uint16_t>(target), 0, 0);
            }
            ran = 1;
        }
    }
    notifyParent(kMediaStateChanged, 0, 0);
    return ran;
}

bool Page::IsObjectCommandEnabled(int16_t i, int command) {
    if (IsMediaCommand(command)) {
        const int16_t target = FindNearestObject(referenceRect(i), i, false);
        if (target == kNone || !objects_[static_cast<uint16_t>(target)].window) return true;
        return IsMediaCommandEnabled(objects_[static_cast<uint16_t>(target)].Window(), command);
    }
    if (!isScrollCommand(command)) return true;
    int16_t target = kNone;
    ObjectTextFrame* frame = nearestFrame(i, target);
    if (!frame) return true;
    const int state = frame->ScrollState();
    return !(state & (scrollsDown(command) ? kAtBottom : kAtTop));
}

int Page::FindNearestTextFrame(int16_t i, TextFrameScroll& out) {
    const int16_t target = FindNearestObject(referenceRect(i), i, true);
    if (target == kNone) return 1;
    ActivateTextObject(target, true, false);
    if (!frame_ || activeText_ != target) return 0;
    frame_->GetScroll(out.total, out.visible, out.position);
    return 1;
}

}  // namespace lect32
