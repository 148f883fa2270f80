// Clicks on the status bar's panels, and the status bar's hints.
//
//   (the scale and layer labels open their hook and lists with the pick lists)
//   status panel 0        left: the waiting step's prompt again
//   status panel 1        left: the panels brought up to date; right: the script trace switch
//   status panel 2        left: the coordinate readout on or off (not while a selection holds the
//                         readout); right: the selection's readout switch (only while it waits)
#include "ui/main_form.h"
#include "ui/simple_drafting.h"

namespace linework {
namespace {

constexpr int kStepPromptHint = 129, kScriptHint = 130, kReadoutHint = 131;
constexpr int32_t kReadoutSelectionByte = 9;
constexpr int32_t kCoordinateDisplayByte = 14;
constexpr int32_t kScriptTraceByte = 43;
constexpr int kLastStatusPanel = 2;

}  // namespace

void MainForm::ConnectPanelClicks() {
    statusBar_->SetShowHint(true);
    statusBar_->OnMouseMove = [this](winforms::Component&, winforms::ShiftState, int x, int) {
        statusBar_->SetHint(StatusPanelHint(StatusPanelAt(x)));
    };
    statusBar_->OnMouseUp = [this](winforms::Component&, winforms::MouseButton button, winforms::ShiftState, int x,
                                   int) { StatusPanelClick(StatusPanelAt(x), button == winforms::MouseButton::Right); };
}

// The panels from the left: 0 up to its width, 1 next, 2 everything beyond.
int MainForm::StatusPanelAt(int x) const {
    const int panel = statusBar_->PanelAt(x);
    return panel < 0 || panel > kLastStatusPanel ? kLastStatusPanel : panel;
}

std::string MainForm::StatusPanelHint(int panel) const {
    if (panel == 0) return texts_.Message(kStepPromptHint);
    if (panel == 2) return texts_.Message(kReadoutHint);
    std::string hint = texts_.Message(kScriptHint);
    if (engine_->Running()) hint += " (" + engine_->store.programName + ")";
    return hint;
}

void MainForm::StatusPanelClick(int panel, bool right) {
    SystemVariableImage& image = engine_->image;
    const bool selecting = drafting_->SelectionStepActive();
    if (panel == 0) {
        if (!right && simpleDrafting_) simpleDrafting_->Commands().RepeatCommandPrompt();
        return;
    }
    if (panel == 1) {
        if (!right) return drafting_->RefreshPanels();
        image.SetByte(kScriptTraceByte, image.Byte(kScriptTraceByte) ? 0 : 1);
        return ShowScriptStatus(engine_->Running());
    }
    if (right) {
        if (selecting) image.SetByte(kReadoutSelectionByte, image.Byte(kReadoutSelectionByte) ? 0 : 1);
    } else {
        // While a selection holds the readout for its count, the readout cannot be switched.
        const bool mayChange = !(image.Byte(kReadoutSelectionByte) != 0 && selecting);
        if (mayChange) image.SetByte(kCoordinateDisplayByte, image.Byte(kCoordinateDisplayByte) ? 0 : 1);
    }
    drafting_->RefreshPanels();
}

}  // namespace linework
