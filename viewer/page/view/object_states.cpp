// The looks of objects that take the mouse: hover and pressed states with their sounds and
// repaints, the page window told to run its hover timer (9008) and of a button's state (9009),
// and buttons disabled while their command cannot run.
#include "page/media/object_sounds.h"
#include "page/model/page.h"
#include "page/media/sound_player.h"
#include "store/system/link_target.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

constexpr UINT kHoverTimerSwitch = 9008;
constexpr UINT kButtonState = 9009;
constexpr uint8_t kCommandLink = 4;
constexpr int32_t kNoPoint = 0x7FFF;
// Page buttons (the main window's commands, one state byte each) are numbered below this; object
// commands from kFirstObjectCommand on.
constexpr uint16_t kPageButtons = 30;
constexpr uint16_t kFirstObjectCommand = 101;
constexpr size_t kDisabledPicture = 3;

}  // namespace

void Page::notifyParent(UINT message, WPARAM wParam, LPARAM lParam) {
    if (owner_) SendMessageA(GetParent(owner_), message, wParam, lParam);
}

void Page::playStateSound(const PageObject& o, ObjectState state) {
    const int16_t sound = ObjectStateSound(o, state, services_.objectSounds);
    if (sound >= 0 && services_.sounds) services_.sounds->PlayExclusive(sound);
}

// A button shows the picture of its state (within the hot spot), any other object the frame of
// its state number.
void Page::paintState(uint16_t i, ObjectState state, int16_t hotspot) {
    if (objects_[i].Is(ObjectKind::Button)) PaintButtonState(i, static_cast<ButtonState>(state), hotspot);
    else PaintAnimationFrame(i, static_cast<int16_t>(state));
}

void Page::SetObjectState(int16_t i, ObjectState state, int16_t hotspot) {
    if (i == input_.hovered && state == input_.state && hotspot == input_.hotspot) return;
    if (!objects_.Contains(i)) return;
    const auto index = static_cast<uint16_t>(i);
    if (input_.hovered != kNone && input_.hovered != i) ClearObjectState(true);
    const bool again = input_.pressed && input_.hovered == i;
    const PageObject& o = objects_[index];
    if (!again) playStateSound(o, state);
    if (o.Is(ObjectKind::Button)) notifyParent(kButtonState, index, static_cast<LPARAM>(o.picture));
    paintState(index, state, hotspot);
    input_.pressed = again || state == ObjectState::Pressed;
    input_.hovered = i;
    input_.state = state;
    input_.hotspot = hotspot;
    input_.repeatTicks = 0;
    changed_ = true;
    notifyParent(kHoverTimerSwitch, 1, 0);
}

void Page::ClearObjectState(bool repaint, int16_t picture) {
    const int16_t i = input_.hovered;
    if (i == kNone) return;
    if (picture != -1 && (!objects_.Contains(i) || objects_[static_cast<uint16_t>(i)].picture != picture)) return;
    if (repaint && objects_.Contains(i)) paintState(static_cast<uint16_t>(i), ObjectState::None, -1);
    input_.hovered = kNone;
    input_.state = ObjectState::None;
    input_.pressed = false;
    input_.hotspot = -1;
    notifyParent(kHoverTimerSwitch, 0, 0);
}

void Page::UpdateCommandStates(const uint8_t* states) {
    for (uint16_t i = 0; i < GetCount(); ++i) {
        PageObject& o = objects_[i];
        bool disabled = false;
        if (o.active) {
            LinkTarget link;
            if (!GetObjectLink(i, kNoPoint, 0, link, false) || link.kind != kCommandLink) continue;
            if (o.Is(ObjectKind::Button) && GetButton(i).pictures[kDisabledPicture] == -1) continue;
            disabled = o.disabled != 0;
            if (link.a < kPageButtons) {
                if (states) disabled = states[link.a] == 0;
            } else if (link.a >= kFirstObjectCommand) {
                disabled = !IsObjectCommandEnabled(static_cast<int16_t>(i), link.a);
            }
        }
        if (disabled == (o.disabled != 0)) continue;
        o.disabled = disabled ? 1 : 0;
        InvalidateObject(i, 0, 0);
    }
}

}  // namespace lect32
