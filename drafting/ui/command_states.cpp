/*
 * Drives the command-state stack. A push saves the interrupted command-line text, fills the new
 * top from the request and shows its prompt set. A pop shows the uncovered step's prompt again or,
 * at the bottom mark, runs the idle hook once. The zoom-window, pan and centre commands are
 * one-shot: each raises over the current step and keeps its button down until it ends, and any
 * other command releases them first. The object selection saves and clears the drawing modes and
 * object snap on its first push, and ResetSelectionState puts them back, so the two calls pair.
 */
#include "ui/command_states.h"

#include <algorithm>
#include <utility>

#include "ui/step_kinds.h"
#include "winplat/debug.h"

namespace linework {

namespace {

// The view commands' buttons, by their one-shot index.
constexpr std::array<int, 3> kOneShotButtons = {StepKindOf(command_kind::kZoomWindow).button,
                                                StepKindOf(command_kind::kPan).button,
                                                StepKindOf(command_kind::kCentre).button};
// Buttons 67..70 are the window, pick, crossing and fence method buttons of step_button, handled
// as one group.
constexpr int kFirstSelectionMethodButton = 67;
constexpr int kLastSelectionMethodButton = 70;
constexpr int kPickPromptMessage = 107;

// Keeps at most kMaxStepText characters, so shorter text comes back whole and every stored prompt
// or default text has the same bound.
std::string Cut(std::string_view text) { return std::string(text.substr(0, kMaxStepText)); }

PromptSet CutSet(const PromptSet& set) { return {Cut(set.prompt), Cut(set.defaultText), set.sound}; }

}  // namespace

// CommandPorts holds references, so the objects behind them, including the adders' variables bound
// to image_, must outlive this object.
CommandStates::CommandStates(CommandPorts ports) : ports_(ports), image_(ports.adders.variables) {}

bool CommandStates::OneShotWaiting(uint8_t kind) const {
    // The IsViewCommand test comes first, so OneShotIndex is only used as an index for the three
    // view kinds.
    return command_kind::IsViewCommand(kind) && oneShot_[static_cast<size_t>(OneShotIndex(kind))];
}

void CommandStates::SetEditButtonsMode(int mode) {
    // Out-of-range modes are pinned to the ends before the surface sees them, e.g. 5 becomes 3 and
    // -1 becomes 0.
    editButtonsMode_ = std::clamp(mode, 0, 3);
    ports_.surface.EnableEditButtons(editButtonsMode_);
}

// Raises the depth, first keeping the command line's text for the step (or idle state) that is
// interrupted, so that it comes back when the new step ends.
PushRefusal CommandStates::RaiseSaving() {
    // A full stack is refused before anything is saved, so idleText_ and the top's default text
    // stay unchanged.
    if (stack_.Full()) return PushRefusal::StackFull;
    const std::string line = Cut(ports_.surface.CommandLineText());
    // With no step waiting, the text goes to idleText_, which PopCommandState writes back to the
    // command line.
    if (stack_.Depth() == 0) {
        idleText_ = line;
    } else {
        // The text is stored in the set the top is showing (set1 at step 0, otherwise set2), so
        // showing that set after the pop restores it.
        CommandState& top = stack_.Top();
        (top.step == 0 ? top.set1 : top.set2).defaultText = line;
    }
    return stack_.Raise();
}

void CommandStates::Refuse(const PushRequest& request, PushRefusal refusal) {
    const std::string text = "command step of kind " + std::to_string(request.kind) + " refused: " +
                             std::string(PushRefusalText(refusal));
    OutputDebugStringA((text + "\n").c_str());
    ports_.surface.ShowRefusal(text);
}

PushResult CommandStates::PushCommandState(const PushRequest& request) {
    ports_.view.RefreshPanels();
    ports_.surface.CloseScriptDialogWhenDue();
    ports_.cursor.EraseRubberBands();
    // A push that shows nothing still clears what the user had typed.
    if (!request.show) ports_.surface.SetCommandLineText("");
    PushRefusal refusal = PushRefusal::None;
    if (command_kind::IsViewCommand(request.kind)) {
        const size_t index = static_cast<size_t>(OneShotIndex(request.kind));
        // A second request for a view command that is already waiting changes nothing beyond the
        // screen refresh above.
        if (oneShot_[index]) return PushResult::Ignored;
        refusal = RaiseSaving();
        if (refusal == PushRefusal::None) {
            oneShot_[index] = true;
            ports_.surface.SetButtonDown(kOneShotButtons[index], true);
        }
    } else {
        // Lowers once for each waiting one-shot before this command's own push.
        ReleaseOneShotButtons();
        if (request.kind == command_kind::kObjectSelection) {
            StartSelectionStep(request, refusal);
        } else {
            ResetSelectionState();
            ports_.cursor.PurgeSnapMarkers();
            // Inside a script, the command nests above the script's waiting steps. Otherwise it
            // takes depth 1, replacing the current command without saving the line text.
            if (ports_.surface.ScriptRunning()) {
                refusal = RaiseSaving();
            } else {
                stack_.SetDepth(1);
            }
        }
    }
    // A refusal from any branch ends here, before FillTop, so the top entry keeps its old
    // contents.
    if (refusal != PushRefusal::None) {
        Refuse(request, refusal);
        return PushResult::Refused;
    }
    FillTop(request);
    ports_.surface.SetButtonDown(step_button::kWindowSelection, false);
    // The idle prompt is only set for a push that lands at depth 1.
    if (stack_.Depth() == 1 && !request.idlePrompt.empty()) ports_.surface.SetPrompt(Cut(request.idlePrompt));
    if (request.show) {
        ShowPromptSet(stack_.Top().CurrentSet());
        ports_.cursor.TrackCursor();
    }
    return PushResult::Pushed;
}

// The object selection pushes once and then keeps updating its record; while it waits, the
// drawing modes and object snapping are off, so that picks land where the user clicks.
void CommandStates::StartSelectionStep(const PushRequest& request, PushRefusal& refusal) {
    // Updated on every selection push, so the re-push after a window fallback uses the latest
    // prompts.
    selectionSet_ = CutSet(request.set1);
    // Only the first push raises. While a selection is active, later pushes refill the same top
    // entry.
    if (!selectionActive_) {
        refusal = RaiseSaving();
        if (refusal != PushRefusal::None) return;
        selectionActive_ = true;
        // Mode 0 becomes 1, and a mode already above 0 is kept.
        if (editButtonsMode_ == 0) SetEditButtonsMode(1);
        for (int k = 0; k < kDrawingModes; ++k) {
            savedModes_[static_cast<size_t>(k)] = image_.Byte(kFirstDrawingModeByte + k);
            image_.SetByte(kFirstDrawingModeByte + k, 0);
        }
        modesSaved_ = true;
        ports_.surface.RefreshModeButtons();
        savedSnapMode_ = ports_.cursor.ObjectSnapMode();
        // Snap mode kSelectionKeepsSnapMode stays on; any other mode is remembered and switched
        // off.
        if (savedSnapMode_ != kSelectionKeepsSnapMode) ports_.cursor.SetObjectSnapMode(0);
    }
    ports_.selection.ShowSelectionCount();
}

void CommandStates::FillTop(const PushRequest& request) {
    CommandState& top = stack_.Top();
    top.kind = request.kind;
    // With secondSet the step begins at 1 instead of 0.
    top.step = request.secondSet ? 1 : 0;
    top.pointsNeeded = request.pointsNeeded;
    top.pointGiven = false;
    top.windowButtonDown = false;
    top.cornerPending = false;
    top.option5 = request.option5;
    top.option6 = request.option6;
    top.option7 = request.option7;
    top.valueTyped = false;
    top.set1 = CutSet(request.set1);
    top.set2 = CutSet(request.set2);
    // Both points start at the last accepted point, so a step that reads them before its own click
    // sees the previous point.
    top.first = lastPoint_;
    top.reference = lastPoint_;
}

void CommandStates::ShowPromptSet(const PromptSet& set) {
    ports_.surface.SetCommandPrompt(set.prompt);
    // With commandLineResettable false, whatever the user typed stays on the line.
    if (commandLineResettable) ports_.surface.SetCommandLineText(set.defaultText);
    ports_.surface.PlaySound(set.sound);
    ports_.surface.FocusCommandLine();
}

void CommandStates::PopCommandState(bool mute) {
    // Copied before Lower, because PopAtBottom still needs the popped step's first-set sound.
    const CommandState popped = stack_.Top();
    stack_.Lower();
    ports_.surface.SetCommandPrompt("");
    // When a step remains, ShowPromptSet below overwrites this with that step's default text.
    if (commandLineResettable) ports_.surface.SetCommandLineText(idleText_);
    ports_.surface.CloseScriptDialogWhenDue();
    // The sound switch is restored after the pop, so 'mute' silences only this one pop.
    const bool soundsWere = ports_.surface.SoundsOn();
    if (mute) ports_.surface.SetSoundsOn(false);
    if (stack_.Depth() <= stack_.BottomMark()) {
        PopAtBottom(popped);
    } else {
        const CommandState& top = stack_.Top();
        ports_.surface.SetButtonDown(step_button::kWindowSelection, top.windowButtonDown);
        // Returning to a selection step sets selectionActive_ again, in case the step above reset
        // it.
        if (top.kind == command_kind::kObjectSelection) selectionActive_ = true;
        ShowPromptSet(top.CurrentSet());
    }
    ports_.surface.SetSoundsOn(soundsWere);
    ports_.cursor.TrackCursor();
    ports_.surface.FocusCommandLine();
}

// Back at the bottom: the idle hook runs once. A pop that happens while it runs (the hook ends a
// command of its own) does not start it again.
void CommandStates::PopAtBottom(const CommandState& popped) {
    ports_.surface.SetButtonDown(step_button::kWindowSelection, false);
    // While a script or the hook itself runs, there is no hook, no idle prompt and no sound.
    if (ports_.surface.ScriptRunning() || idleHookRunning_) return;
    idleHookRunning_ = true;
    RunScriptFile("UCSWAIT");
    idleHookRunning_ = false;
    ports_.surface.ShowIdlePrompt();
    // Plays the sound of the popped step's first prompt set.
    ports_.surface.PlaySound(popped.set1.sound);
}

void CommandStates::RepeatCommandPrompt() {
    if (!stack_.Full()) {
        // Raise cannot fail here because of the Full test; the pop then shows the top's prompt
        // through the usual path.
        stack_.Raise();
        PopCommandState();
        return;
    }
    // Raising a full stack would name a seventh entry: the top's prompt is shown directly.
    ShowPromptSet(stack_.Top().CurrentSet());
    ports_.cursor.TrackCursor();
}

void CommandStates::StartClickSelection(Point at, bool remove) {
    SelectionEngine& selection = ports_.selection;
    selection.ForgetPickedEntity();
    selection.SelectPickMethod();
    PushRequest push = StepRequest(command_kind::kObjectSelection);
    push.set1.prompt = ports_.surface.Message(kPickPromptMessage);
    // If the push is ignored or refused, nothing more happens and the add mode is not touched.
    if (PushCommandState(push) != PushResult::Pushed) return;
    clickSelection_ = true;
    addModeBeforeClick_ = selection.AddMode();
    if (remove) selection.SetAddMode(false);
    // The click itself is the step's first point and runs the selection handler at once.
    AcceptPoint(at);
}

bool CommandStates::HasActiveCommandCode() const { return stack_.Active() && stack_.Top().pointsNeeded >= 1; }

void CommandStates::ResetSelectionState() {
    selectionActive_ = false;
    selectionFallback_ = false;
    // std::exchange clears the flag and tests its old value, so the add mode comes back once per
    // click selection and only when it differs.
    if (std::exchange(clickSelection_, false) && ports_.selection.AddMode() != addModeBeforeClick_)
        ports_.selection.SetAddMode(addModeBeforeClick_);
    ports_.selection.ForgetPickedEntity();
    SetEditButtonsMode(0);
    for (int n = kFirstSelectionMethodButton; n <= kLastSelectionMethodButton; ++n) {
        ports_.surface.SetButtonDown(n, false);
    }
    bool anyModeOn = false;
    for (int k = 0; k < kDrawingModes; ++k) anyModeOn |= image_.Byte(kFirstDrawingModeByte + k) != 0;
    // The saved modes come back only if all three are still off; a mode the user switched on
    // meanwhile wins, and the saved values are dropped.
    if (!anyModeOn && modesSaved_) {
        for (int k = 0; k < kDrawingModes; ++k) image_.SetByte(kFirstDrawingModeByte + k, savedModes_[static_cast<size_t>(k)]);
        ports_.surface.RefreshModeButtons();
    }
    savedModes_ = {};
    modesSaved_ = false;
    // The snap mode is restored only if it is still off and StartSelectionStep had switched it
    // off.
    if (ports_.cursor.ObjectSnapMode() == 0 && savedSnapMode_ != kSelectionKeepsSnapMode) {
        ports_.cursor.SetObjectSnapMode(savedSnapMode_);
    }
    savedSnapMode_ = 0;
}

void CommandStates::ReleaseOneShotButtons() {
    for (size_t k = 0; k < oneShot_.size(); ++k) {
        if (!oneShot_[k]) continue;
        oneShot_[k] = false;
        ports_.surface.SetButtonDown(kOneShotButtons[k], false);
        // One Lower per waiting one-shot, matching the Raise that pushed it.
        stack_.Lower();
    }
}

void CommandStates::ResetCommandState() {
    ports_.cursor.EraseRubberBands();
    ports_.cursor.EndSelectionPreview();
    // Unlike ReleaseOneShotButtons, this does not lower per one-shot, because SetDepth below drops
    // the whole stack at once.
    for (size_t k = 0; k < oneShot_.size(); ++k) {
        if (oneShot_[k]) ports_.surface.SetButtonDown(kOneShotButtons[k], false);
    }
    oneShot_ = {};
    if (selectionActive_) ResetSelectionState();
    vertices_.clear();
    polylineVersion_ = 0;
    // The depth is set directly, so no handler and no idle hook runs for the dropped steps.
    stack_.SetDepth(stack_.BottomMark());
    ports_.surface.SetButtonDown(step_button::kWindowSelection, false);
    ports_.surface.SetCommandPrompt("");
}

bool CommandStates::RunScriptFile(std::string_view name) {
    if (ports_.surface.ScriptRunning()) return false;
    return ports_.surface.RunScriptFile(name);
}

bool CommandStates::FollowDragWithWindowMethod(Point cursor) {
    // Acts only during a selection's window fallback, once its first corner is in (step 1 or
    // more).
    if (!selectionActive_ || !selectionFallback_ || !stack_.Active()) return false;
    const CommandState& top = stack_.Top();
    if (top.kind != command_kind::kObjectSelection || top.step < 1) return false;
    const int before = ports_.selection.Method();
    switch (SelectionMethodForDrag(top.first, cursor, settings.crossingByDefault)) {
        case selection_method::kFence:
            SetWindowSelectionMethod(selection_method::kFence, step_button::kFenceMethod, 34, 111);
            break;
        case selection_method::kCrossing:
            SetWindowSelectionMethod(selection_method::kCrossing, step_button::kCrossingMethod, 32, 109);
            break;
        default:
            SetWindowSelectionMethod(selection_method::kWindow, step_button::kWindowMethod, 29, 106);
            break;
    }
    // SetWindowSelectionMethod returns early for an unchanged method, so this is true only when
    // the drag switched methods.
    return ports_.selection.Method() != before;
}

// The method buttons 67..70 are one group: the new method's goes down, the others up.
void CommandStates::SetWindowSelectionMethod(int method, int button, int32_t sound, int promptMessage) {
    // The same method again leaves the buttons, points and prompt as they are.
    if (method == ports_.selection.Method()) return;
    ports_.selection.SetMethod(method);
    for (int n = kFirstSelectionMethodButton; n <= kLastSelectionMethodButton; ++n) {
        if (n != button) ports_.surface.SetButtonDown(n, false);
    }
    ports_.surface.SetButtonDown(button, true);
    CommandState& top = stack_.Top();
    // Two points make the next click the window's closing corner; option5 is 1 for every method
    // except fence.
    top.pointsNeeded = 2;
    top.pointGiven = false;
    top.option5 = method != selection_method::kFence ? 1 : 0;
    // The new second prompt set has an empty default text and is shown at once.
    top.set2 = {Cut(ports_.surface.Message(promptMessage)), "", sound};
    ShowPromptSet(top.set2);
}

}  // namespace linework
