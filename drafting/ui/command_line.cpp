/*
 * Handles Enter and Esc on the command line. With no command active, Enter runs the cleaned text
 * as a typed command or repeats the last command, and Esc clears the selection. With a command
 * active, InterpretEntry turns the text into a value or a point for the top step, an empty Enter
 * ends the step, and Esc ends it after undoing a pick. Before the command states get input, the
 * point status integer is set: 1 for a point, 0 for a value, 2 for an end. lastCode_ and
 * lastTyped_ carry the last command from one Enter to the next.
 */
#include "ui/command_line.h"

#include <array>
#include <utility>

#include "drawing/angles.h"
#include "drawing/text_helpers.h"
#include "ui/step_kinds.h"

namespace linework {
namespace {

// The hook script run for any typed command that does not run a hook file of its own.
constexpr char kCommandHook[] = "COMMAND";

// The tool button an empty Enter clicks again, by the last command code.
constexpr std::array<std::pair<uint8_t, int>, 10> kRepeatButtons{{
    {1, 11}, {2, 19}, {5, 57}, {11, 56}, {20, 62}, {25, 63}, {29, 61}, {30, 58}, {31, 60}, {32, 59},
}};

// Strips every byte up to 32 (spaces and control characters) from both ends; an all-blank text
// becomes empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<uint8_t>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<uint8_t>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

bool TypedCommandNamesHook(std::string_view line) {
    // An empty line is refused, so an empty name can never name a hook file.
    if (line.empty()) return false;
    for (char c : line) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-';
        if (!plain) return false;
    }
    return true;
}

std::string TypedLineTooLongText(const CommandSurface& surface, std::string_view typed, size_t length) {
    using namespace typed_line_message;
    // The length shown is the cleaned line's, but the shown start comes from the typed text,
    // trimmed. A trimmed line of 70 characters shows its first 60 followed by one marker
    // character.
    std::string_view shown = Trimmed(typed);
    const bool cut = shown.size() > kShownCharacters;
    if (cut) shown = shown.substr(0, kShownCharacters);
    return surface.Message(kTooLong) + std::to_string(length) + surface.Message(kLimit) +
           std::to_string(ProgramStore::kMaxLine) + "\r\n" + std::string(shown) + (cut ? "\x85" : "");
}

// layers_ is built from the same system variable image that the ports carry.
CommandLine::CommandLine(CommandLinePorts parts) : p_(parts), layers_(parts.image) {}

void CommandLine::EnterCommandLine(char key) {
    // Every other key returns at once, so ordinary typing reaches nothing here.
    if (key != '\r' && key != '\x1b') return;
    const std::string text = p_.surface.CommandLineText();
    p_.surface.FocusCommandLine();
    if (!p_.commands.CommandActive()) {
        // Esc with nothing waiting lets go of what is selected (kept as the previous selection).
        if (key != '\r') {
            if (!p_.surface.ScriptRunning()) p_.selection.ClearSelection(true);
            return;
        }
        // With command entry off, the Enter is only noted and the text is left for the script.
        if (!p_.hooks.CommandEntryOn()) {
            p_.hooks.NoteEnterPressed();
            return;
        }
        if (p_.surface.ScriptRunning()) return;
        IdleEnter(text);
        return;
    }
    const CommandState& top = p_.commands.Stack().Top();
    // A script's key wait takes the key itself: Esc answers it as escaped, Enter as not escaped,
    // and the text is unused.
    if (top.kind == script_wait_kind::kKey) {
        p_.hooks.AnswerKeyWait(key != '\r');
        return;
    }
    if (key != '\r') {
        Escape();
        return;
    }
    std::string_view typed = Trimmed(text);
    // Blank or all-whitespace text ends the step, just as an empty Enter does.
    if (typed.empty()) {
        EndInput();
        return;
    }
    CoordinateEntry(typed);
}

void CommandLine::IdleEnter(const std::string& text) {
    std::string cleaned = NormalizeProgramLine(text);
    // The length is checked on the cleaned form against ProgramStore::kMaxLine, not on the text as
    // typed.
    if (cleaned.size() > ProgramStore::kMaxLine) {
        // Refused whole, as the store could hold only its start; the line stays to be shortened.
        p_.surface.ShowErrorMessage(TypedLineTooLongText(p_.surface, text, cleaned.size()));
        p_.surface.FocusCommandLine();
        return;
    }
    if (cleaned.empty()) {
        RepeatLastCommand();
        return;
    }
    // Only a nonempty line that fits becomes the one that a later empty Enter repeats.
    lastTyped_ = std::move(cleaned);
    lastCode_ = last_command::kTyped;
    RunTypedCommand();
}

void CommandLine::RepeatLastCommand() {
    if (lastCode_ == last_command::kTyped) {
        p_.surface.SetCommandLineText(lastTyped_);
        RunTypedCommand();
        return;
    }
    if (lastCode_ == last_command::kMenuLine) {
        p_.hooks.RepeatMenuLine();
        return;
    }
    // A code with no entry in the table, such as 0 before any command, clicks nothing.
    for (auto [code, button] : kRepeatButtons)
        if (code == lastCode_) p_.surface.ClickButton(button);
}

void CommandLine::RunTypedCommand() {
    if (lastTyped_.empty()) return;
    p_.hooks.SetTypedLine(lastTyped_);
    // A plain word runs its own hook file; if RunScriptFile returns false, COMMAND runs instead.
    // "zoom" tries "zoom" first, while "zoom 2" goes straight to COMMAND.
    if (TypedCommandNamesHook(lastTyped_) && p_.surface.RunScriptFile(lastTyped_)) return;
    p_.surface.RunScriptFile(kCommandHook);
}

void CommandLine::Escape() {
    if (p_.commands.SelectionStepActive()) {
        // In a selection step with nothing picked, Esc clears the whole selection only at step 0.
        // After a pick, Esc undoes just the last pick. Either way the step then ends.
        if (p_.drawing.picked == 0) {
            if (p_.commands.Stack().Top().step == 0) p_.selection.ClearSelection(false);
        } else {
            p_.selection.UnpickLast();
        }
    }
    EndInput();
}

void CommandLine::CoordinateEntry(std::string_view text) {
    const CommandState& top = p_.commands.Stack().Top();
    EntryContext context = EntryContextFrom(p_.image);
    context.grammar = p_.grammar;
    context.basePoint = top.reference;
    context.acceptsValue = StepAcceptsValue(StepKindOf(top.kind), top);
    // A band direction is given only when option5 is set and the step is past 0. It is the angle
    // from the reference point to the band's end.
    if (top.option5 != 0 && top.step >= 1)
        context.bandDirection = DirectionAngle(top.bandEnd.x - top.reference.x, top.bandEnd.y - top.reference.y);
    // These lambdas capture this, so the context may be used only while this CommandLine exists,
    // as it is here within InterpretEntry.
    context.project = [this](double x, double y, double z, Point& out) { return p_.hooks.ProjectPoint3D(x, y, z, out); };
    context.findText = [this](std::string_view name) { return FindTextInsertion(p_.drawing, layers_, name); };
    const EntryResult result = InterpretEntry(text, context);
    switch (result.kind) {
        // Nothing leaves the typed text in place. Value and Point clear the text before handing on
        // the result, so the step's reaction can put new text there.
        case EntryResult::Kind::Nothing: return;
        case EntryResult::Kind::Value:
            p_.surface.SetCommandLineText("");
            AcceptValue(result.value);
            return;
        case EntryResult::Kind::Point:
            p_.surface.SetCommandLineText("");
            AcceptPoint(result.point);
            return;
    }
}

void CommandLine::AcceptPoint(Point at, bool replace) {
    using namespace entry_variable;
    // The input point, the last point and status 1 are all stored before the command states get
    // the point, so their handling reads the new values.
    p_.image.SetDouble(kInputPointX, at.x);
    p_.image.SetDouble(kInputPointX + 1, at.y);
    if (p_.image.Byte(kBeepOnPoint) != 0) p_.hooks.Beep();
    p_.image.SetDouble(kLastPointX, at.x);
    p_.image.SetDouble(kLastPointX + 1, at.y);
    p_.image.SetInteger(kPointStatus, 1);
    if (p_.image.Byte(kPointMarkers) != 0 && !p_.hooks.RubberBandShown()) {
        // The marker colour keeps only its low 24 bits.
        p_.hooks.DrawPointMarker(at, static_cast<uint32_t>(p_.image.Integer(kPointMarkerColour)) & 0xFFFFFFu);
    }
    p_.commands.AcceptPoint(at, replace);
}

void CommandLine::AcceptValue(double value) {
    p_.image.SetInteger(entry_variable::kPointStatus, 0);
    p_.commands.AcceptValue(value);
}

void CommandLine::EndInput() {
    p_.image.SetInteger(entry_variable::kPointStatus, 2);
    p_.commands.EndStep();
}

}  // namespace linework
