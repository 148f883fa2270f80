/*
 * Handles the prompt in the status bar, the command line in the bottom panel and the prompt
 * sounds. SetPrompt shows a prompt and keeps a copy of it, so RestorePrompt can show it again
 * after other text. SetCommandPrompt lays out the edit box after the label. PlayPromptSound builds
 * a numbered WAV name in the program folder and plays it only when that file resolves.
 */
#include "ui/prompt_line.h"

#include "drawing/file_names.h"
#include "script/system_variables.h"
#include "winplat/debug.h"
#include "winplat/paths.h"

namespace linework {

namespace {
constexpr int kCommandLineGap = 2;
}

PromptLine::PromptLine(CommandLineParts parts, SystemVariableImage& image, std::string programFolder)
    : parts_(parts), image_(image), programFolder_(std::move(programFolder)) {}

void PromptLine::ShowPromptText(std::string_view text) {
    // With no panels nothing is shown. A text equal to the one already shown is not set again.
    if (parts_.statusBar.PanelCount() == 0 || parts_.statusBar.Panels(0).text == text) return;
    parts_.statusBar.SetPanelText(0, std::string(text));
}

void PromptLine::SetPrompt(std::string_view text) {
    ShowPromptText(text);
    // The copy is kept even when no panel exists. For example, a 200-character text is shown whole
    // but only its first 127 characters are kept.
    remembered_ = std::string(text.substr(0, kMaxPrompt));
}

void PromptLine::RestorePrompt() { ShowPromptText(remembered_); }

std::string PromptLine::CommandPrompt() const {
    std::string text = parts_.label.Caption();
    // Strips the one blank that SetCommandPrompt appends, so the text passed in comes back.
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void PromptLine::SetCommandPrompt(std::string_view text) {
    winforms::Label& label = parts_.label;
    winforms::Edit& edit = parts_.edit;
    const int panelWidth = parts_.bottomPanel.ClientRect().right;
    int left = 0;
    if (text.empty()) {
        label.SetCaption("");
        label.SetVisible(false);
    } else {
        label.SetCaption(std::string(text) + " ");
        label.SetVisible(true);
        // The edit box starts 2 pixels past the label's right edge. For example, a label at 0 that
        // is 80 wide puts the box at 82; in a 500-pixel panel the box is then 418 wide. A start
        // past the panel's width gives width 0.
        left = label.Left() + label.Width() + kCommandLineGap;
    }
    edit.SetBounds(left, edit.Top(), std::max(0, panelWidth - left), edit.Height());
}

void PromptLine::SetCommandEditText(std::string_view text) { parts_.edit.SetText(std::string(text)); }

std::string PromptLine::GetCommandEditText() const { return parts_.edit.Text(); }

void PromptLine::FocusCommandLine() {
    // Already there: moving the focus away and back would repaint the line on every paint.
    if (!focusSwitch || parts_.edit.Focused()) return;
    // Another of the program's forms in front (the script dialog the user types in) keeps the
    // focus: the main form's paints must not pull it away.
    const winforms::Form* main = parts_.edit.ParentForm();
    if (main && !main->Active() && GetActiveWindow() != nullptr) return;
    if (parts_.bottomPanel.CanFocus()) parts_.bottomPanel.SetFocus();
    if (parts_.edit.CanFocus()) parts_.edit.SetFocus();
}

void PromptLine::PlayPromptSound(int32_t n) {
    // A sound number of 0 plays nothing. The sound switch is a byte of the system-variable image
    // and is read again on each call.
    if (n == 0 || image_.Byte(sysvar::kSoundSwitch) == 0) return;
    const std::string name = CompleteFileName("", "WAV\\" + std::to_string(n) + ".WAV", programFolder_);
    // The name is recorded before the file check, so LastSoundFile names a file that turned out to
    // be missing too.
    lastSound_ = name;
    if (!winplat::files::resolve(name)) {
        OutputDebugStringA(("prompt sound: no file " + name + "\n").c_str());
        return;
    }
    winforms::MediaPlayer& player = parts_.player;
    // The player is closed before it is given the new file name and opened again.
    player.Close();
    player.SetFileName(name);
    if (!player.Open() || !player.Play()) OutputDebugStringA(("prompt sound: cannot play " + name + "\n").c_str());
}

}  // namespace linework
