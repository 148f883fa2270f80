#include "ui/form_command_line.h"

#include "ui/main_form.h"
#include "ui/simple_drafting.h"

namespace linework {

FormCommandLine::FormCommandLine(MainForm& form, SimpleDrafting& drafting, CommandSurface& surface)
    : form_(form),
      drafting_(drafting),
      line_(CommandLinePorts{drafting.Commands(), surface, drafting.Selection(), *this, form.Engine().image,
                             form.Engine().drawing, form.Engine().numberInput.grammar}) {}

void FormCommandLine::NoteMenuLine(int top, int item) {
    menuTop_ = top;
    menuItem_ = item;
    // Marking the last command as a menu line is what lets an empty Enter reach RepeatMenuLine.
    line_.SetLastCommandCode(last_command::kMenuLine);
}

void FormCommandLine::SetTypedLine(std::string_view line) { form_.Engine().store.SetLine(0, line); }

// A script's "input" waits for this: Enter gives it the line, Esc ends its wait.
void FormCommandLine::AnswerKeyWait(bool escaped) {
    ScriptWaitAnswers& answers = drafting_.Commands().WaitAnswers();
    (escaped ? answers.ended : answers.valueEntered) = true;
}

void FormCommandLine::RepeatMenuLine() {
    // menuTop_ starts at -1, so nothing repeats until NoteMenuLine has run once.
    if (menuTop_ >= 0) form_.RunMenuLine(menuTop_, menuItem_);
}

void FormCommandLine::Beep() { MessageBeep(0); }

bool FormCommandLine::RubberBandShown() const { return drafting_.RubberBandShown(); }

void FormCommandLine::DrawPointMarker(Point at, uint32_t colour) { drafting_.DrawPointMarker(at, colour); }

bool FormCommandLine::ProjectPoint3D(double x, double y, double z, Point& out) const {
    return drafting_.View().ProjectPoint3D(x, y, z, out);
}

}  // namespace linework
