/*
 * Carries out the command steps' requests on the main form. Speed buttons are handled by number,
 * and the prompt and command-line texts go through the form's prompts. The sound switch and the
 * mode buttons follow bytes of the system-variable image, and the readout goes to a status-bar
 * panel. Script runs and the dialog timeout go through the engine. The constructor makes each
 * latching button toggle on its own, and button numbers outside 1..kToolButtons are ignored.
 */
#include "ui/form_command_surface.h"

#include "script/system_variables.h"
#include "ui/main_form.h"

namespace linework {

namespace {

// The buttons the steps hold down while their command waits.
constexpr int kLatchingButtons[] = {11, 19, 22, 27, 28, 29, 30, 41, 56, 57, 58, 59, 60, 61, 62, 63, 67, 68, 69, 70};
// Each latching button gets its own group, 1000 plus its number, so button 27 gets group 1027 and
// never releases another button.
constexpr int kFirstLatchGroup = 1000;
constexpr int kFirstModeButton = 27;
// Four consecutive image bytes from this index drive the four mode buttons from kFirstModeButton
// on.
constexpr int32_t kGridByte = 65;
constexpr int kFirstEditButton = 66;
constexpr int kLastEditButton = 79;
constexpr int kAddButton = 78;
constexpr int kRemoveButton = 79;
constexpr int kPickButton = 68;
constexpr int kCrossingButton = 69;
constexpr size_t kReadoutPanel = 2;

}  // namespace

FormCommandSurface::FormCommandSurface(MainForm& form) : form_(form) {
    for (int n : kLatchingButtons) {
        winforms::SpeedButton& button = form_.SpeedButton(n);
        // A button the form has already put in a group keeps that group.
        if (button.GroupIndex() != 0) continue;
        button.SetGroupIndex(kFirstLatchGroup + n);
        // With AllowAllUp a button alone in its group can be clicked up again after being down.
        button.SetAllowAllUp(true);
    }
}

// Button numbers run from 1 to kToolButtons; any other number makes the set, read and click calls
// do nothing or read false.
bool FormCommandSurface::ValidButton(int n) const { return n >= 1 && n <= kToolButtons; }

void FormCommandSurface::SetButtonDown(int n, bool down) {
    if (ValidButton(n)) form_.SpeedButton(n).SetDown(down);
}

bool FormCommandSurface::ButtonDown(int n) const { return ValidButton(n) && form_.SpeedButton(n).Down(); }

void FormCommandSurface::ClickButton(int n) {
    if (ValidButton(n)) form_.SpeedButton(n).Click();
}

void FormCommandSurface::SetPrompt(std::string_view text) { form_.Prompts().SetPrompt(text); }

void FormCommandSurface::SetCommandPrompt(std::string_view text) { form_.Prompts().SetCommandPrompt(text); }

void FormCommandSurface::ShowIdlePrompt() { form_.Prompts().SetCommandPrompt(form_.Texts().Message(kIdlePromptMessage)); }

std::string FormCommandSurface::CommandLineText() const { return form_.Prompts().GetCommandEditText(); }

void FormCommandSurface::SetCommandLineText(std::string_view text) { form_.Prompts().SetCommandEditText(text); }

void FormCommandSurface::FocusCommandLine() { form_.Prompts().FocusCommandLine(); }

void FormCommandSurface::PlaySound(int32_t n) { form_.Prompts().PlayPromptSound(n); }

bool FormCommandSurface::SoundsOn() const { return form_.Engine().image.Byte(sysvar::kSoundSwitch) != 0; }

void FormCommandSurface::SetSoundsOn(bool on) { form_.Engine().image.SetByte(sysvar::kSoundSwitch, on ? 1 : 0); }

std::string FormCommandSurface::Message(int n) const { return form_.Texts().Message(n); }

void FormCommandSurface::ShowReadout(std::string_view text) {
    winforms::StatusBar& bar = form_.StatusBar1();
    // The readout goes to the third panel only when the bar has at least three panels; otherwise
    // it is dropped.
    if (bar.PanelCount() > kReadoutPanel) bar.SetPanelText(kReadoutPanel, std::string(text));
}

void FormCommandSurface::RefreshModeButtons() {
    const SystemVariableImage& image = form_.Engine().image;
    // For k = 2, button 29 is down exactly when image byte 67 is not zero.
    for (int k = 0; k < 4; ++k) SetButtonDown(kFirstModeButton + k, image.Byte(kGridByte + k) != 0);
}

// Mode 1 enables every edit button; modes 2 and 3 (a single pick, the stretch window) only the
// pick or crossing button with add and remove; mode 0 none.
void FormCommandSurface::EnableEditButtons(int mode) {
    // Every button from 66 to 79 is set, so one the mode leaves out is disabled rather than kept
    // as it was. In mode 3 only 69, 78 and 79 stay enabled, and any mode above 3 disables them
    // all.
    for (int n = kFirstEditButton; n <= kLastEditButton; ++n) {
        bool on = mode == 1;
        if (mode == 2 || mode == 3) {
            on = n == kAddButton || n == kRemoveButton || n == (mode == 2 ? kPickButton : kCrossingButton);
        }
        form_.SpeedButton(n).SetEnabled(on);
    }
}

void FormCommandSurface::CloseScriptDialogWhenDue() { form_.Engine().runtime.CloseScriptDialogOnTimeout(false); }

bool FormCommandSurface::ScriptRunning() const { return form_.Engine().Running(); }

bool FormCommandSurface::RunScriptFile(std::string_view name) { return form_.RunScriptFile(name); }

void FormCommandSurface::ShowErrorMessage(std::string_view text) {
    // When the form has no message boxes, the error text is dropped.
    if (form_.HasBoxes()) form_.Boxes().ShowErrorMessage(text);
}

}  // namespace linework
