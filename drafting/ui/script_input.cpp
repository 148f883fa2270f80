// "input": a script asks for a line on the command line.
//
//     input TARGET SOUND "prompt"...
//
// The prompt shows beside the command line (with prompt sound SOUND, 0 silent) and the run waits
// for Enter. A "$" target takes the typed line as it stands; a number target takes the line read
// as a number, and while it is none the line stays for correcting and the wait goes on. Esc
// always stops the wait and the run (a number target then takes the last number entered), so a
// script that asks for a number can never hold the user until one is typed.
#include "ui/form_commands.h"
#include "ui/form_command_words.h"
#include "ui/main_form.h"
#include "ui/simple_drafting.h"
#include "ui/step_kinds.h"
#include "winplat/host.h"

namespace linework {
namespace {

using Result = ScriptEngine::CommandResult;

enum class InputEnd { Entered, Stopped };

// Lets messages through until Enter answers the step at 'depth', or a stop is asked for, the
// step is gone or the program ends.
InputEnd WaitForEnter(MainForm& form, CommandStates& steps, int depth) {
    winforms::Application& application = winforms::Application::Current();
    ScriptWaitAnswers& answers = steps.WaitAnswers();
    answers.valueEntered = false;
    answers.ended = false;
    const winplat::host::ModalLoop loop{winplat::host::ModalKind::Form, kInputWaitName, form.Handle(), 0};
    for (;;) {
        application.ProcessMessages();
        if (std::exchange(answers.valueEntered, false)) return InputEnd::Entered;
        if (answers.ended || form.Engine().StopRequested() || application.Terminated() ||
            steps.Stack().Depth() < depth)
            return InputEnd::Stopped;
        if (winplat::host::modalIdle(loop).end) return InputEnd::Stopped;
        if (!winplat::host::answerer()) WaitMessage();
    }
}

// The wait's step and whatever a view command stacked above it go, quietly.
void EndInputStep(CommandStates& steps, int depth) {
    CommandStack& stack = steps.Stack();
    if (stack.Depth() < depth || stack.At(depth).kind != command_kind::kWaitKey) return;
    while (stack.Depth() >= depth) steps.PopCommandState(true);
}

Result Input(MainForm& form, FormWords& w) {
    if (!w.Has(1)) return Result::Next;
    SimpleDrafting* side = form.SimpleSide();
    if (!side) return w.Stop("input: no command line here");
    ScriptEngine& engine = w.Engine();
    const bool text = engine.Words()[1].EndsWith('$');
    PushRequest push = StepRequest(command_kind::kWaitKey);
    push.set1.sound = static_cast<int32_t>(w.Given(2).value_or(0));
    push.set1.prompt = w.Text(3).substr(0, kMaxStepText);
    if (engine.Failed()) return Result::StopRun;
    CommandStates& steps = side->Commands();
    if (steps.PushCommandState(push) != PushResult::Pushed) return w.Stop("input: the command line is busy");
    const int depth = steps.Stack().Depth();
    // What the user types goes to the command line, whatever had the focus (a menu, a button).
    form.Prompts().FocusCommandLine();
    InputEnd end = InputEnd::Stopped;
    while ((end = WaitForEnter(form, steps, depth)) == InputEnd::Entered) {
        const std::string typed = form.Edit1().Text();
        if (text) {
            w.StoreText(1, typed);
            break;
        }
        if (engine.numberInput.Evaluate(typed)) {
            engine.StoreTarget(1, engine.numberInput.real);
            break;
        }
    }
    EndInputStep(steps, depth);
    if (end == InputEnd::Entered) return w.Done();
    if (!text) engine.StoreTarget(1, engine.numberInput.real);
    // Esc ends the run as it ends every wait; the run stops without an error.
    engine.RequestStop();
    return Result::StopRun;
}

}  // namespace

void AddInputCommand(MainForm& form) {
    form.Engine().AddCommand("input", [&form](ScriptEngine& engine) {
        FormWords words(engine);
        return Input(form, words);
    });
}

}  // namespace linework
