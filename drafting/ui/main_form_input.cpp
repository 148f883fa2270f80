// The main form's keys, mouse and wheel: key hooks, the mode toggle keys, the selection-step and
// pick-window keys, the navigation keys, clicks in the drawing and wheel zoom.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "drawing/view_transform.h"
#include "ui/form_command_line.h"
#include "ui/key_hooks.h"
#include "ui/main_form.h"
#include "ui/picker_rules.h"
#include "ui/simple_drafting.h"
#include "ui/view_stepping.h"

namespace linework {

namespace {

// Handles keys typed in Edit1, presses in the paint box and wheel zoom. Options and switches are
// read from engine_->image, and the work goes to drafting_ or simpleDrafting_. Edit1KeyDown passes
// a key through escape-stop, swallowing, toggles, hooks, selection-step keys and pick-window keys,
// then navigation, and zeroes the key where a stage claims it. It also sets keyConsumed_, which
// Edit1KeyPress reads for the same keystroke. A left press with no command runs MKEY1 with
// hookClick_ set for PickAtClick to read. windowPressedAt_ carries the press position to the mouse
// up so a drag can become a selection window.
constexpr uint32_t kSwapPanButtons = 1u << 24;
constexpr uint32_t kPanEndsOnMouseUp = 1u << 25;
constexpr uint32_t kMiddleCentres = 1u << 27;
constexpr uint32_t kReverseWheel = 1u << 29;
constexpr int kGridSwitch = 65;
constexpr int kModeSwitchA = 66;
constexpr int kModeSwitchB = 67;
constexpr int kModeSwitchC = 68;
// This integer cycles through 0, 1 and 2 under the second toggle key.
constexpr int32_t kReadoutForm = 691;

KeyModifiers ModifiersOf(winforms::ShiftState shift) {
    // The fields are filled in the order Alt, Ctrl, Shift.
    return {shift.has(winforms::Shift::Alt), shift.has(winforms::Shift::Ctrl), shift.has(winforms::Shift::Shift)};
}

}  // namespace

void MainForm::Edit1KeyDown(WORD& key, winforms::ShiftState shift) {
    // keyConsumed_ starts true and is cleared only once the key reaches the navigation stage, so
    // any stage that returns earlier leaves the character to be dropped in Edit1KeyPress.
    lastKey_ = key;
    keyConsumed_ = true;
    if (key == VK_CONTROL) ctrlHeld_ = true;
    if (key == VK_ESCAPE && engine_->Running()) {
        engine_->RequestStop();
        key = 0;
        return;
    }
    SystemVariableImage& image = engine_->image;
    // With no command active and the swallow byte set, every key is dropped before hooks can see
    // it.
    if (!drafting_->CommandActive() && image.Byte(kKeysSwallowed) != 0) {
        key = 0;
        return;
    }
    const KeyModifiers held = ModifiersOf(shift);
    // Toggles are checked only when the held modifiers give no hook prefix. They never consume the
    // key, so it still goes on to the hook lookup.
    if (KeyHookPrefix(held).empty()) ModeToggleKeys(key);
    const std::string hook = KeyHookName(key, held);
    // The key is eaten only if a hook name exists and RunScriptFile reports success. Otherwise it
    // falls through.
    if (!hook.empty() && RunScriptFile(hook)) {
        key = 0;
        return;
    }
    if (drafting_->SelectionStepActive() && SelectionStepKeys(key, shift)) {
        key = 0;
        return;
    }
    // Pick-window keys count only while a command with a code is active.
    if (drafting_->HasActiveCommandCode() && PickWindowKeys(key)) {
        key = 0;
        return;
    }
    keyConsumed_ = false;
    // keyConsumed_ stays false here whatever NavigationKeys does. Navigation runs only with an
    // empty command line and no script running.
    if (edit1_->Text().empty() && !engine_->Running()) NavigationKeys(key, shift);
}

// The six mode toggle keys; each acts on its own, and none consumes the key.
void MainForm::ModeToggleKeys(WORD key) {
    SystemVariableImage& image = engine_->image;
    int which = -1;
    // If two toggle slots hold the same key, the later slot wins.
    for (int k = 0; k < 6; ++k) {
        if (image.Integer(kFirstToggleKey + k) == key) which = k;
    }
    switch (which) {
        case 0:
            // Cases 0 and 1 act only while byte 14 is set.
            if (image.Byte(14) != 0) image.SetByte(13, image.Byte(13) ? 0 : 1);
            break;
        case 1:
            if (image.Byte(14) != 0) image.SetInteger(kReadoutForm, (image.Integer(kReadoutForm) + 1) % 3);
            break;
        case 2:
            // From (14, 15) = (0, x), the next state is (1, 0). From (1, 0) it is (1, 1), and from
            // (1, 1) it is (0, 1). Starting at (0, 0) the cycle runs (1, 0), (1, 1), (0, 1), (1,
            // 0).
            if (image.Byte(14) == 0) {
                image.SetByte(14, 1);
                image.SetByte(15, 0);
            } else if (image.Byte(15) != 0) {
                image.SetByte(14, 0);
            } else {
                image.SetByte(15, 1);
            }
            break;
        case 3:
            image.SetByte(kGridSwitch, image.Byte(kGridSwitch) ? 0 : 1);
            break;
        case 4: {
            // (1,0) -> (0,1) -> (0,0) -> (1,0).
            const bool a = image.Byte(kModeSwitchA) != 0;
            const bool b = image.Byte(kModeSwitchB) != 0;
            // A pair of (1, 1), which lies outside the cycle, gives nextB false and nextA true, so
            // it becomes (1, 0).
            const bool nextB = a && !b;
            const bool nextA = !nextB && !(!a && b);
            image.SetByte(kModeSwitchA, nextA ? 1 : 0);
            image.SetByte(kModeSwitchB, nextB ? 1 : 0);
            break;
        }
        case 5:
            image.SetByte(kModeSwitchC, image.Byte(kModeSwitchC) ? 0 : 1);
            break;
        default:
            break;
    }
}

bool MainForm::SelectionStepKeys(WORD key, winforms::ShiftState shift) {
    const int index = SelectionKeyIndex(hotKeys_, key);
    // A negative index means the key is not a selection key. A match is passed on 1-based, with
    // Ctrl.
    if (index < 0) return false;
    if (simpleDrafting_) {
        SelectionKeyPressed(index + 1, shift.has(winforms::Shift::Ctrl));
    } else {
        drafting_->SelectionKey(index + 1, shift.has(winforms::Shift::Ctrl));
    }
    return true;
}

bool MainForm::PickWindowKeys(WORD key) {
    const std::string line = edit1_->Text();
    const int escape = engine_->image.Integer(kHotKeyEscape);
    // If the command line starts with the escape hotkey's character, compared case-blind on its
    // low byte, pick keys are off and the key goes to the edit.
    if (!line.empty() && std::toupper(static_cast<unsigned char>(line[0])) == std::toupper(escape & 0xFF)) return false;
    const int kind = PickWindowKind(hotKeys_, key);
    if (kind >= 0) {
        drafting_->SetPickWindowMode(kind);
        return true;
    }
    // The window-selection key is tried only after no pick-window kind matched.
    if (key == hotKeys_.windowSelectionKey) {
        drafting_->ToggleWindowSelection();
        return true;
    }
    return false;
}

void MainForm::NavigationKeys(WORD key, winforms::ShiftState shift) {
    const bool alt = shift.has(winforms::Shift::Alt);
    const bool ctrl = shift.has(winforms::Shift::Ctrl);
    // Arrows pan a quarter screen, or a whole one with Alt. Page Up and Page Down zoom by 2 or
    // 0.5, or by 10 or 0.1 with Alt, and do nothing with Ctrl.
    const double step = alt ? 1.0 : 0.25;
    switch (key) {
        case VK_PRIOR:
            if (!ctrl) drafting_->ZoomByFactor(alt ? 10 : 2);
            break;
        case VK_NEXT:
            if (!ctrl) drafting_->ZoomByFactor(alt ? 0.1 : 0.5);
            break;
        case VK_END:
            drafting_->ZoomExtents();
            break;
        case VK_HOME:
            drafting_->PreviousView();
            break;
        case VK_LEFT:
            ctrl ? StepStoredViews(-1) : drafting_->PanByScreenFraction(-step, 0);
            break;
        case VK_RIGHT:
            ctrl ? StepStoredViews(1) : drafting_->PanByScreenFraction(step, 0);
            break;
        case VK_UP:
            if (ctrl) {
                // When the history has no further view, the message shows only if boxes_ exists.
                if (!drafting_->StepViewHistory(1) && boxes_) boxes_->ShowInfoMessage(texts_.Message(kNoFurtherViewMessage));
            } else {
                drafting_->PanByScreenFraction(0, step);
            }
            break;
        case VK_DOWN:
            if (ctrl) {
                if (!drafting_->StepViewHistory(-1) && boxes_) boxes_->ShowInfoMessage(texts_.Message(kNoFurtherViewMessage));
            } else {
                drafting_->PanByScreenFraction(0, -step);
            }
            break;
        case VK_INSERT:
            drafting_->RegenerateDrawing();
            break;
        case VK_DELETE:
            drafting_->PaintBackground();
            break;
        default:
            break;
    }
}

void MainForm::StepStoredViews(int step) {
    std::array<double, kStoredViews> scales{};
    for (int v = 1; v <= kStoredViews; ++v) {
        // Stored view v's scale is read at kCurrentViewDouble + 10·v: view 1 at +10, view 2 at
        // +20. If StepStoredView finds nothing, the view stays as it is.
        scales[static_cast<size_t>(v - 1)] = engine_->image.Double(kCurrentViewDouble + 10 * v);
    }
    if (std::optional<int> found = StepStoredView(drafting_->CurrentStoredView(), step, scales)) {
        drafting_->UseStoredView(*found);
    }
}

void MainForm::Edit1KeyPress(char& key) {
    // A key claimed in Edit1KeyDown reaches here as 0, so a claimed Enter or Esc never gets to the
    // command line.
    if (keyConsumed_) key = 0;
    if ((key == '\r' || key == '\x1b') && commandLine_) {
        const char pressed = key;
        key = 0;
        commandLine_->Line().EnterCommandLine(pressed);
        // What Enter leaves on the line stays to be seen and run again, but selected: the next
        // typing replaces it instead of running on from its end.
        edit1_->SelectAll();
    }
}

void MainForm::Edit1KeyUp(WORD key) {
    // ctrlHeld_ is set and cleared only by keys arriving through Edit1.
    if (key == VK_CONTROL) ctrlHeld_ = false;
}

void MainForm::PaintBox1MouseDown(winforms::MouseButton button, winforms::ShiftState shift, int x, int y) {
    using winforms::MouseButton;
    using winforms::Shift;
    // A press the control routes here from outside the paint box is no point of the drawing.
    if (x < 0 || y < 0 || x >= paintBox_->Width() || y >= paintBox_->Height()) return;
    // By default Shift+Left pans and Shift+Right centres. With the swap bit set, Shift+Right pans
    // and Shift+Left centres. The middle button centres or pans depending on kMiddleCentres.
    const uint32_t options = static_cast<uint32_t>(engine_->image.Integer(kInputOptions));
    const bool swap = (options & kSwapPanButtons) != 0;
    const bool middleCentres = (options & kMiddleCentres) != 0;
    const bool shiftHeld = shift.has(Shift::Shift);
    const bool alt = shift.has(Shift::Alt);
    const bool ctrl = shift.has(Shift::Ctrl);
    if ((button == MouseButton::Middle && middleCentres) ||
        (shiftHeld && ((button == MouseButton::Left && swap) || (button == MouseButton::Right && !swap)))) {
        // The centring can fire in the same press that later accepts a point.
        drafting_->CentreViewOnCursor(!alt);
    }
    if (button == MouseButton::Right) {
        if (shiftHeld && swap) {
            drafting_->StartRealTimePan();
        } else if (alt) {
            // Alt and Ctrl right presses open pick lists. The press still goes on to AcceptPointAt
            // at the end.
            OpenPickList(pick::kColours);
        } else if (ctrl) {
            OpenPickList(pick::kLayers);
        }
    }
    if (button == MouseButton::Middle && !middleCentres) drafting_->StartRealTimePan();
    if (button == MouseButton::Left) {
        if (shiftHeld && !swap) drafting_->StartRealTimePan();
        if (!drafting_->CommandActive()) {
            // hookClick_ lives only for the MKEY1 run. The press position is kept only while a
            // click selection waits, and the method returns without accepting a point.
            hookClick_ = HookClick{x, y, shiftHeld};
            RunScriptFile("MKEY1");
            hookClick_.reset();
            if (simpleDrafting_ && simpleDrafting_->Commands().ClickSelectionWaiting()) windowPressedAt_ = POINT{x, y};
            return;
        }
        // With a command active, the command edit text is cleared before the point is taken.
        prompts_->SetCommandEditText("");
    }
    // Right and middle presses, and left presses during a command, all end here.
    drafting_->AcceptPointAt(x, y, button, alt);
}

void MainForm::PickAtClick() {
    if (!simpleDrafting_) return;
    SimpleDrafting& side = *simpleDrafting_;
    // The pick takes the pixel clicked, not a point a snap moved it to.
    const Point at = hookClick_ ? side.WorldAt(hookClick_->x, hookClick_->y) : side.Tracker().World();
    side.Commands().StartClickSelection(at, hookClick_ && hookClick_->shift);
    paintBox_->Invalidate();
}

void MainForm::PaintBox1MouseUp(winforms::MouseButton button, int x, int y) {
    const uint32_t options = static_cast<uint32_t>(engine_->image.Integer(kInputOptions));
    if ((options & kPanEndsOnMouseUp) != 0) drafting_->StopRealTimePan();
    // Every mouse up clears the stored press, whatever the button, so a stale press never pairs
    // with a later release.
    const std::optional<POINT> pressed = std::exchange(windowPressedAt_, std::nullopt);
    if (!pressed || button != winforms::MouseButton::Left || !simpleDrafting_) return;
    if (!simpleDrafting_->Commands().ClickSelectionWaiting()) return;
    // A drag of more than a few pixels from the press is the window; a click leaves it waiting.
    constexpr int kDragPixels = 4;
    // A press at (100, 100) released at (103, 96) is a click. Released at (105, 100), it is a
    // drag.
    if (std::abs(x - pressed->x) <= kDragPixels && std::abs(y - pressed->y) <= kDragPixels) return;
    // A release outside the box is pulled to its edge, so x = -20 becomes 0.
    x = std::clamp(x, 0, paintBox_->Width() - 1);
    y = std::clamp(y, 0, paintBox_->Height() - 1);
    drafting_->AcceptPointAt(x, y, winforms::MouseButton::Left, false);
}

void MainForm::WheelZoom(int delta, bool ctrl) {
    const uint32_t options = static_cast<uint32_t>(engine_->image.Integer(kInputOptions));
    const double factor = WheelZoomFactor(delta, (options & kReverseWheel) != 0, ctrl);
    // fineZoom_ is true only for this one zoom call, and only without Ctrl. It is reset right
    // after.
    fineZoom_ = !ctrl;
    drafting_->ZoomByFactor(factor);
    fineZoom_ = false;
}

}  // namespace linework
