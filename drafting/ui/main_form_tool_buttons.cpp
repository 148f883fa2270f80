// The fixed tool buttons that act at once, without a command step: stored views, zoom and pan
// (Alt: the large step), regeneration, the previous view, extents, the grid, ortho and snap
// switches, the pick-window kinds, the window selection, erase all, undo and stop. The buttons
// that start a command step are in main_form_command_buttons.cpp.
#include <array>
#include <optional>

#include "drawing/deletion_and_undo.h"
#include "drawing/view_transform.h"
#include "ui/main_form.h"
#include "ui/message_boxes.h"
#include "ui/simple_drafting.h"

namespace linework {
namespace {

constexpr int kUndefinedViewMessage = 34;
constexpr int32_t kGridByte = 65;
constexpr int32_t kOrthoByte = 66;
constexpr int32_t kOrthoAngleByte = 67;
constexpr int32_t kSnapByte = 68;
constexpr int kFirstPickWindowButton = 42;
constexpr int kLastPickWindowButton = 53;
constexpr int kWindowSelectionButton = 41;

// The pan buttons and their quarter-screen steps; Alt makes the step a whole screen.
struct PanButton {
    int button;
    double dx, dy;
};
constexpr std::array<PanButton, 8> kPanButtons{{{13, 0.25, -0.25},
                                               {14, 0.25, 0},
                                               {15, 0.25, 0.25},
                                               {18, 0, -0.25},
                                               {20, 0, 0.25},
                                               {23, -0.25, -0.25},
                                               {24, -0.25, 0},
                                               {25, -0.25, 0.25}}};

std::optional<PanButton> PanButtonOf(int n) {
    for (const PanButton& pan : kPanButtons)
        if (pan.button == n) return pan;
    return std::nullopt;
}

int32_t StoredViewFirst(int n) { return kCurrentViewDouble + 10 * n; }

}  // namespace

ToolModifiers ToolModifiersNow() {
    return {(GetAsyncKeyState(VK_MENU) & 0x8000) != 0, (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0};
}

void MainForm::ToolButtonClick(int n, ToolModifiers held) {
    if (PickerButtonClick(n)) return;
    if (n >= 1 && n <= kViewButtons) return StoredViewClick(n);
    if (const std::optional<PanButton> pan = PanButtonOf(n)) {
        const double step = held.alt ? 4.0 : 1.0;
        return drafting_->PanByScreenFraction(pan->dx * step, pan->dy * step);
    }
    if (n >= kFirstPickWindowButton && n <= kLastPickWindowButton)
        return drafting_->SetPickWindowMode(SpeedButton(n).Down() ? n - kFirstPickWindowButton + 1 : 0);
    if (SelectionButtonClick(n)) return;
    SwitchButtonClick(n, held);
}

// The buttons that act on the view, the switches and the drawing as a whole.
void MainForm::SwitchButtonClick(int n, ToolModifiers held) {
    SystemVariableImage& image = engine_->image;
    switch (n) {
        case 12: return drafting_->ZoomByFactor(held.alt ? 10 : 2);
        case 17: return drafting_->ZoomByFactor(held.alt ? 0.1 : 0.5);
        case 16: return drafting_->RegenerateDrawing();
        case 21: return drafting_->PreviousView();
        case 26: return drafting_->ZoomExtents();
        case 27:
            image.SetByte(kGridByte, SpeedButton(27).Down() ? 1 : 0);
            return drafting_->RegenerateDrawing();
        case 28:
        case 29: {
            const int32_t toggled = n == 28 ? kOrthoByte : kOrthoAngleByte;
            const int32_t cleared = n == 28 ? kOrthoAngleByte : kOrthoByte;
            image.SetByte(toggled, image.Byte(toggled) ? 0 : 1);
            image.SetByte(cleared, 0);
            return drafting_->RefreshPanels();
        }
        case 30:
            image.SetByte(kSnapByte, SpeedButton(30).Down() ? 1 : 0);
            return drafting_->RefreshPanels();
        case kWindowSelectionButton: return WindowSelectionClick();
        case 55: return SystemVariableDialog();
        case 64: return EraseAllClick();
        case 65: return UndoClick();
        case 80:
            // The stop request is the running script's: left set with none running, it would
            // stop the next step that watches it before it began.
            drafting_->ResetCommandState();
            if (engine_->Running()) engine_->RequestStop();
            return;
        default: return;
    }
}

// Stored view n: an undefined one says so; one already shown stays without a regeneration.
void MainForm::StoredViewClick(int n) {
    const std::optional<ViewTransform> stored = ReadView(engine_->image, StoredViewFirst(n));
    if (!stored) {
        if (boxes_) boxes_->ShowInfoMessage(texts_.Message(kUndefinedViewMessage));
        drafting_->RefreshPanels();
        return;
    }
    const std::optional<ViewTransform> current = ReadView(engine_->image, kCurrentViewDouble);
    if (current && SameView(*stored, *current)) return drafting_->RefreshPanels();
    drafting_->UseStoredView(n);
}

// Without a waiting step, or while a rubber band shows, the button only comes up again; going
// down while a step waits for a corner, it gives that step the current point.
void MainForm::WindowSelectionClick() {
    winforms::SpeedButton& button = SpeedButton(kWindowSelectionButton);
    const bool rubberBand = simpleDrafting_ && simpleDrafting_->RubberBandShown();
    if (!drafting_->CommandActive() || rubberBand) {
        button.SetDown(false);
        return;
    }
    if (button.Down()) drafting_->AcceptPoint(winforms::MouseButton::Left, false);
}

void MainForm::EraseAllClick() {
    EraseAllVisibleEntities(commands_->Adders());
    drafting_->ResetCommandState();
    paintBox_->Invalidate();
}

void MainForm::UndoClick() {
    SelectionEdits& edits = simpleDrafting_ ? simpleDrafting_->Edits() : quietSelection_->Edits();
    UndoLastOperation(commands_->Adders(), edits);
    paintBox_->Invalidate();
}

// Ctrl with the right button on a stored-view button: the current view is stored there, or the
// stored view cleared when it is the one shown.
void MainForm::ToolButtonRightClick(int n, ToolModifiers held) {
    if (PickerButtonRightClick(n, held)) return;
    if (SelectionButtonRightClick(n, held)) return;
    switch (n) {
        case 22: return AskPickBoxSize();
        case 27: return AskGridSpacing(false);
        case 30: return AskGridSpacing(true);
        default: break;
    }
    if (n < 1 || n > kViewButtons || !held.ctrl) return;
    SystemVariableImage& image = engine_->image;
    const std::optional<ViewTransform> current = ReadView(image, kCurrentViewDouble);
    if (!current) return;
    const std::optional<ViewTransform> stored = ReadView(image, StoredViewFirst(n));
    if (stored && SameView(*stored, *current)) {
        image.SetDouble(StoredViewFirst(n), -1);
    } else {
        WriteView(image, StoredViewFirst(n), *current);
    }
    drafting_->RefreshPanels();
}

}  // namespace linework
