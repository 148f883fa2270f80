// The values the right button on a tool button asks for in the system dialog: the pick box size
// (button 22), the grid and snap spacing (27, 30) and any numbered system variable (55, left
// button). The TIMER hook is paused while the dialog waits.
#include <cstdio>
#include <string>

#include "display/tracking_settings.h"
#include "drawing/number_input.h"
#include "ui/main_form.h"
#include "ui/simple_drafting.h"
#include "ui/system_dialog.h"

namespace linework {
namespace {

constexpr int32_t kPickBoxDouble = 0;
constexpr int32_t kLastSystemVariable = 1498;
constexpr int kPickBoxCaption = 47, kPickBoxLabel = 48;
constexpr int kGridCaption = 50, kSnapCaption = 58, kSpacingXLabel = 51, kSpacingYLabel = 53;
constexpr int kVariableCaption = 63, kVariableLabel = 64, kValueLabel = 66;

std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace

// Two values (label2 0: one, the second given back as value2); none when the dialog was left or
// a value does not parse.
std::optional<std::pair<double, double>> MainForm::AskNumbers(int caption, int label1, int label2, double value1,
                                                             double value2) {
    return AskTexts(std::string(texts_.Message(caption)), std::string(texts_.Message(label1)),
                    label2 ? std::string(texts_.Message(label2)) : std::string(), value1, value2);
}

// A size that is not positive, or the one there is, changes nothing; a waiting centre command
// is completed first with the size it started with.
void MainForm::AskPickBoxSize() {
    SystemVariableImage& image = engine_->image;
    const double current = image.Double(kPickBoxDouble);
    const auto asked = AskNumbers(kPickBoxCaption, kPickBoxLabel, 0, current, 0);
    if (!asked || !(asked->first > 0) || asked->first == current) return;
    if (SpeedButton(22).Down() && drafting_->CommandActive()) drafting_->CentreViewOnCursor(false);
    image.SetDouble(kPickBoxDouble, asked->first);
}

// The grid spacing and the snap spacing are one pair: the snap goes to the grid's points. A
// change switches the grid (or the snap) on.
void MainForm::AskGridSpacing(bool snap) {
    SystemVariableImage& image = engine_->image;
    const double x = image.Double(tracking_var::kGridSpacingX), y = image.Double(tracking_var::kGridSpacingY);
    const auto asked = AskNumbers(snap ? kSnapCaption : kGridCaption, kSpacingXLabel, kSpacingYLabel, x, y);
    if (!asked || (asked->first == x && asked->second == y)) return;
    if (!(asked->first > 0) || !(asked->second > 0)) return;
    image.SetDouble(tracking_var::kGridSpacingX, asked->first);
    image.SetDouble(tracking_var::kGridSpacingY, asked->second);
    const int32_t byte = snap ? tracking_var::kGridSnap : tracking_var::kGridShown;
    image.SetByte(byte, 1);
    SpeedButton(snap ? 30 : 27).SetDown(true);
    drafting_->RegenerateDrawing();
}

// Asks a variable's number, then shows its value under "number = " and writes the answer back.
void MainForm::SystemVariableDialog() {
    const auto number = AskNumbers(kVariableCaption, kVariableLabel, 0, lastAskedVariable_, 0);
    if (!number || number->first < 0 || number->first > kLastSystemVariable) return;
    const int32_t k = static_cast<int32_t>(number->first);
    lastAskedVariable_ = k;
    const double value = engine_->systemVariables.Read(k);
    if (!systemDialog_) return;
    AskedValues asked{std::string(texts_.Message(kVariableCaption)),
                      std::to_string(k) + std::string(texts_.Message(kValueLabel)), "", NumberText(value), ""};
    const bool timerSwitch = std::exchange(timerHookSwitch_, false);
    const std::optional<AskedValues> answered = systemDialog_->AskValues(asked);
    timerHookSwitch_ = timerSwitch;
    if (!answered) return;
    const std::optional<double> written = EvaluateNumberInput(answered->value1, engine_->numberInput.grammar);
    if (written) engine_->systemVariables.Write(k, *written);
}

}  // namespace linework
