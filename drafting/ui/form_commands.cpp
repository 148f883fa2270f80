// The script commands on the main form's messages, command line, pop-up menu, panel controls,
// hints, unit texts and window:
//
//     msg err "text"...            msg info "text"...         ("%%" breaks the line)
//     msg cnf A PRESET "text"...   A = the button pressed (1 yes, 2 no, 3 cancel; PRESET when the
//                                  box was closed otherwise)
//     msg sendmsg WINDOW MESSAGE WPARAM LPARAM
//                                  sent when "end" or "quit" ends the program; other counts of
//                                  words drop the message kept
//     msg KIND A "text"...         the program's message box: KIND = 10 x PICTURE + BUTTONS, PICTURE
//                                  0 none, 1 information, 2 question, 3 error; BUTTONS 0 "OK",
//                                  1 no/yes, 2 yes/no/cancel; A = the button pressed (-1 none)
//     edit get 5$                  edit set "text"...
//     edit mshow N get 5$          edit mshow N set "text"...   (N 1..7: Label1, the command
//                                  line's prompt, and Label2..Label7 of the top panel)
//     fptp KIND SOUND "prompt"...  starts a command step of that kind (1..17) with its prompt
//     pick                         the click that ran the hook MKEY1 (else the cursor) selects what
//                                  lies under the pick box (with Shift: takes it out); on no entity
//                                  it is a window's first corner, the next click its other one
//     pumenu 0                     empties every item of the pop-up menu
//     pumenu ITEM VISIBLE ENABLED CHECKED "caption"...   (ITEM 1..32)
//     pnl null                     hides and empties every panel control
//     pnl fnt STYLE SIZE COLOUR    the panel controls' font (style bits: 1 bold, 2 italic,
//                                  4 underline, 8 strike-out; COLOUR an RGB number)
//     pnl KIND N get VISIBLE LEFT TOP WIDTH HEIGHT 5$
//     pnl KIND N set VISIBLE LEFT TOP WIDTH HEIGHT "text"...
//                                  KIND 1 bevels, 2 labels, 3 edits, 4 buttons, 5 check boxes,
//                                  6 combo boxes; N 1..16; places in pixels of a 96-dpi screen
//     pnl status A                 A = the panel button clicked last (1..16, 0 none)
//     hint get SHOW PAUSE HIDEPAUSE COLOUR      hint set SHOW PAUSE HIDEPAUSE COLOUR
//     unit get 1$ .. 7$            unit set "m" "cm" "st" "gr" "rad" "<" ","
//     form get STATE LEFT TOP WIDTH HEIGHT PANEL PANELWIDTH SCREENWIDTH
//     form set STATE [LEFT TOP WIDTH HEIGHT]    (STATE 0 normal, 1 minimised, 2 maximised)
//     form get prior A             form set prior N      (1 idle, 2 normal, 3 high, 4 real-time)
//     form null                    the panels and the status bar shown again, the view redrawn
//
// Negative numbers and words left out keep what there is, unless said otherwise.
#include "ui/form_commands.h"

#include <sys/resource.h>

#include <cerrno>

#include "drawing/text_helpers.h"
#include "ui/form_command_words.h"
#include "ui/main_form.h"
#include "ui/screen_factor.h"
#include "ui/simple_drafting.h"
#include "ui/step_kinds.h"

namespace linework {
namespace {

using Result = ScriptEngine::CommandResult;

// --- msg

constexpr int kButtonSets = 3;
constexpr int kPictures = 4;

std::array<std::string, 3> ButtonSet(const MessageTable& texts, int set) {
    switch (set) {
        case 0: return {texts.Message(boxtext::kOk), "", ""};
        case 1: return {texts.Message(boxtext::kAnswerNo), texts.Message(boxtext::kAnswerYes), ""};
        default:
            return {texts.Message(boxtext::kConfirmYes), texts.Message(boxtext::kConfirmNo),
                    texts.Message(boxtext::kConfirmCancel)};
    }
}

const char* PictureOf(int picture) {
    switch (picture) {
        case 1: return kInfoPicture;
        case 2: return kConfirmPicture;
        case 3: return kErrorPicture;
        default: return "";
    }
}

Result MessageBoxWord(MainForm& form, FormWords& w) {
    const auto kind = w.Value(1);
    if (!kind || *kind < 0 || *kind >= kPictures * 10 || static_cast<int>(*kind) % 10 >= kButtonSets)
        return w.Stop("msg: err, info, cnf, sendmsg or a box kind 0..32 expected");
    const int code = static_cast<int>(*kind);
    const std::string text = ExpandNewlineMarks(w.Text(3));
    if (w.Engine().Failed()) return Result::StopRun;
    int pressed = -1;
    if (form.HasBoxes()) {
        pressed = form.Boxes().ShowMessageBox(text, PictureOf(code / 10), form.Caption(),
                                              ButtonSet(form.Texts(), code % 10));
    }
    w.StoreNumbers(2, {static_cast<double>(pressed)});
    return w.Done();
}

Result Confirm(MainForm& form, FormWords& w) {
    const double preset = w.Value(3).value_or(0);
    const std::string text = ExpandNewlineMarks(w.Text(4));
    if (w.Engine().Failed()) return Result::StopRun;
    int answer = form.HasBoxes() ? form.Boxes().AskConfirmation(text, form.Caption()) : 0;
    w.StoreNumbers(2, {answer > 0 ? static_cast<double>(answer) : preset});
    return w.Done();
}

Result Msg(MainForm& form, FormWords& w) {
    const std::string_view verb = w.Verb(1);
    if (verb == "err" || verb == "info") {
        const std::string text = ExpandNewlineMarks(w.Text(2));
        if (w.Engine().Failed()) return Result::StopRun;
        if (form.HasBoxes()) {
            if (verb == "err") form.Boxes().ShowErrorMessage(text);
            else form.Boxes().ShowInfoMessage(text);
        }
        return Result::Next;
    }
    if (verb == "cnf") return Confirm(form, w);
    if (verb == "sendmsg") {
        form.quitMessage.reset();
        if (w.Last() == 5) {
            form.quitMessage = StoredWindowMessage{static_cast<int64_t>(w.Value(2).value_or(0)),
                                                   static_cast<uint32_t>(w.Value(3).value_or(0)),
                                                   static_cast<int64_t>(w.Value(4).value_or(0)),
                                                   static_cast<int64_t>(w.Value(5).value_or(0))};
        }
        return Result::Next;
    }
    return MessageBoxWord(form, w);
}

// --- edit

constexpr int kPromptLabels = 7;

Result EditPromptLabel(MainForm& form, FormWords& w) {
    const auto n = w.Value(2);
    if (!n || !(*n >= 1 && *n <= kPromptLabels)) return w.Stop("edit mshow: label 1..7 expected");
    auto* label = dynamic_cast<winforms::Control*>(form.FindComponent("Label" + std::to_string(static_cast<int>(*n))));
    if (!label) return w.Stop("edit mshow: the label is missing");
    if (w.Verb(3) == "get") {
        w.StoreText(4, label->Caption());
        return w.Done();
    }
    if (w.Verb(3) != "set") return w.Stop("edit mshow: get or set expected");
    const std::string text = ExpandNewlineMarks(w.Text(4));
    if (w.Engine().Failed()) return Result::StopRun;
    label->SetCaption(text);
    return Result::Next;
}

Result Edit(MainForm& form, FormWords& w) {
    const std::string_view verb = w.Verb(1);
    if (verb == "get") {
        w.StoreText(2, form.Edit1().Text());
        return w.Done();
    }
    if (verb == "set") {
        const std::string text = ExpandNewlineMarks(w.Text(2));
        if (w.Engine().Failed()) return Result::StopRun;
        form.Edit1().SetText(text);
        return Result::Next;
    }
    if (verb == "mshow") return EditPromptLabel(form, w);
    return w.Stop("edit: get, set or mshow expected");
}

// --- fptp

Result Fptp(MainForm& form, FormWords& w) {
    const auto kind = w.Value(1);
    if (!kind || !(*kind >= command_kind::kZoomWindow && *kind <= command_kind::kScriptPoint))
        return w.Stop("fptp: a step kind 1..17 expected");
    SimpleDrafting* side = form.SimpleSide();
    if (!side) return w.Stop("fptp: no command steps here");
    PushRequest push = StepRequest(static_cast<uint8_t>(*kind));
    push.set1.sound = static_cast<int32_t>(w.Given(2).value_or(0));
    push.set1.prompt = w.Text(3).substr(0, kMaxStepText);
    if (w.Engine().Failed()) return Result::StopRun;
    if (side->Commands().PushCommandState(push) != PushResult::Pushed) return w.Stop("fptp: the step did not start");
    return Result::Next;
}

// --- pick

Result Pick(MainForm& form, FormWords& w) {
    if (!form.SimpleSide()) return w.Stop("pick: no drawing view here");
    form.PickAtClick();
    return Result::Next;
}

// --- pumenu

Result Pumenu(MainForm& form, FormWords& w) {
    const auto item = w.Value(1);
    if (item && *item == 0 && w.Last() == 1) {
        for (int i = 1; i <= kPopupItems; ++i) form.PopupItem(i).SetCaption("");
        return Result::Next;
    }
    if (!item || !(*item >= 1 && *item <= kPopupItems)) return w.Stop("pumenu: item 1..32 expected");
    winforms::MenuItem& target = form.PopupItem(static_cast<int>(*item));
    if (const auto on = w.Given(2)) target.SetVisible(*on != 0);
    if (const auto on = w.Given(3)) target.SetEnabled(*on != 0);
    if (const auto on = w.Given(4)) target.SetChecked(*on != 0);
    if (w.Has(5)) {
        const std::string caption = w.Text(5);
        if (w.Engine().Failed()) return Result::StopRun;
        target.SetCaption(caption);
    }
    return Result::Next;
}

// --- pnl

constexpr int kPanelKinds = 6;
constexpr int kFirstPanelChild = kFirstPanelLabelChild - kPanelControlsEach;

void ForEachPanelControl(MainForm& form, const std::function<void(winforms::Control&)>& act) {
    for (int k = 0; k < kPanelKinds * kPanelControlsEach; ++k) act(form.PanelControl(kFirstPanelChild + k));
}

Result PanelFont(MainForm& form, FormWords& w) {
    ForEachPanelControl(form, [&w](winforms::Control& control) {
        winforms::Font font = control.GetFont();
        if (const auto style = w.Given(2)) font.SetStyle(static_cast<uint8_t>(static_cast<int>(*style) & 0x0F));
        if (const auto size = w.Given(3); size && *size >= 1) font.SetSize(static_cast<int>(*size));
        if (const auto colour = w.Given(4)) font.SetColor(static_cast<COLORREF>(*colour) & 0xFFFFFF);
        control.SetFont(font);
    });
    return Result::Next;
}

std::string PanelText(winforms::Control& control) {
    if (auto* edit = dynamic_cast<winforms::Edit*>(&control)) return edit->Text();
    return control.Caption();
}

Result PanelControlWord(MainForm& form, FormWords& w) {
    const auto kind = w.Value(1);
    const auto n = w.Value(2);
    if (!kind || !n || !(*kind >= 1 && *kind <= kPanelKinds) || !(*n >= 1 && *n <= kPanelControlsEach))
        return w.Stop("pnl: kind 1..6 and control 1..16 expected");
    winforms::Control& control = form.PanelControl(kFirstPanelChild + (static_cast<int>(*kind) - 1) * kPanelControlsEach +
                                                   static_cast<int>(*n) - 1);
    const double factor = ScreenFactor();
    if (w.Verb(3) == "get") {
        if (!w.StoreNumbers(4, {control.Visible() ? 1.0 : 0.0, double(UnscaleByDpi(control.Left(), factor)),
                                double(UnscaleByDpi(control.Top(), factor)),
                                double(UnscaleByDpi(control.Width(), factor)),
                                double(UnscaleByDpi(control.Height(), factor))}))
            return Result::StopRun;
        w.StoreText(9, PanelText(control));
        return w.Done();
    }
    if (w.Verb(3) != "set") return w.Stop("pnl: get or set expected");
    if (const auto on = w.Given(4)) control.SetVisible(*on != 0);
    auto scaled = [&](int k, int now) {
        const auto value = w.Given(k);
        return value ? ScaleByDpi(static_cast<int>(*value), factor) : now;
    };
    control.SetBounds(scaled(5, control.Left()), scaled(6, control.Top()), scaled(7, control.Width()),
                      scaled(8, control.Height()));
    if (w.Has(9)) {
        const std::string text = ExpandNewlineMarks(w.Text(9));
        if (w.Engine().Failed()) return Result::StopRun;
        control.SetCaption(text);
    }
    return Result::Next;
}

Result Pnl(MainForm& form, FormWords& w) {
    const std::string_view verb = w.Verb(1);
    if (verb == "null") {
        ForEachPanelControl(form, [](winforms::Control& control) {
            control.SetVisible(false);
            control.SetCaption("");
        });
        return Result::Next;
    }
    if (verb == "fnt") return PanelFont(form, w);
    if (verb == "status") {
        w.StoreNumbers(2, {static_cast<double>(form.LastPanelButton())});
        return w.Done();
    }
    return PanelControlWord(form, w);
}

// --- hint

Result Hint(FormWords& w) {
    if (!winforms::EventLoop::Exists()) return Result::Next;
    winforms::EventLoop& loop = winforms::EventLoop::Current();
    if (w.Verb(1) == "get") {
        w.StoreNumbers(2, {loop.ShowHint() ? 1.0 : 0.0, double(loop.HintPause()), double(loop.HintHidePause()),
                           double(loop.HintColor())});
        return w.Done();
    }
    if (w.Verb(1) != "set") return w.Stop("hint: get or set expected");
    if (const auto on = w.Given(2)) loop.SetShowHint(*on != 0);
    if (const auto pause = w.Given(3)) loop.SetHintPause(static_cast<int>(*pause));
    if (const auto pause = w.Given(4)) loop.SetHintHidePause(static_cast<int>(*pause));
    if (const auto colour = w.Given(5)) loop.SetHintColor(static_cast<COLORREF>(*colour) & 0xFFFFFF);
    return Result::Next;
}

// --- unit

Result Unit(MainForm& form, FormWords& w) {
    SimpleDrafting* side = form.SimpleSide();
    if (!side) return w.Stop("unit: no readout here");
    std::array<std::string, kUnitTexts>& texts = side->Tracker().readout.unitTexts;
    if (w.Verb(1) == "get") {
        for (int k = 0; k < kUnitTexts && w.Has(k + 2); ++k) {
            if (!w.StoreText(k + 2, texts[static_cast<size_t>(k)])) return Result::StopRun;
        }
        return Result::Next;
    }
    if (w.Verb(1) != "set") return w.Stop("unit: get or set expected");
    for (int k = 0; k < kUnitTexts && w.Has(k + 2); ++k) {
        const std::string text = w.Engine().WordText(k + 2);
        if (w.Engine().Failed()) return Result::StopRun;
        texts[static_cast<size_t>(k)] = text.substr(0, kUnitTextLength);
    }
    return Result::Next;
}

// --- form

int WindowStateCode(winforms::WindowState state) {
    switch (state) {
        case winforms::WindowState::Minimized: return 1;
        case winforms::WindowState::Maximized: return 2;
        default: return 0;
    }
}

// The priority classes by the nice value each stands for.
constexpr int kNiceOf[] = {0, 19, 0, -10, -20};

int PriorityCode() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    if (errno != 0) return 0;
    for (int code = 1; code <= 4; ++code) {
        if (kNiceOf[code] == nice) return code;
    }
    return 0;
}

Result Priority(MainForm& form, FormWords& w, bool set) {
    if (!set) {
        w.StoreNumbers(3, {static_cast<double>(PriorityCode())});
        return w.Done();
    }
    const double asked = w.Value(3).value_or(2);
    const int code = asked >= 1 && asked <= 4 ? static_cast<int>(asked) : 2;
    // Raising the priority needs a privilege the program seldom has: the status word says so.
    const bool done = setpriority(PRIO_PROCESS, 0, kNiceOf[code]) == 0;
    form.Engine().runtime.SetStatusWord(done ? 0 : -1);
    return Result::Next;
}

Result FormGet(MainForm& form, FormWords& w) {
    if (w.Verb(2) == "prior") return Priority(form, w, false);
    winforms::Panel& panel = form.RightPanel();
    w.StoreNumbers(2, {static_cast<double>(WindowStateCode(form.GetWindowState())), double(form.Left()),
                       double(form.Top()), double(form.Width()), double(form.Height()), panel.Visible() ? 1.0 : 0.0,
                       double(panel.Width()), double(winforms::Screen::Width())});
    return w.Done();
}

Result FormSet(MainForm& form, FormWords& w) {
    if (w.Verb(2) == "prior") return Priority(form, w, true);
    const auto state = w.Given(2);
    if (state && *state < 3) {
        static constexpr winforms::WindowState kStates[] = {winforms::WindowState::Normal,
                                                            winforms::WindowState::Minimized,
                                                            winforms::WindowState::Maximized};
        form.SetWindowState(kStates[static_cast<int>(*state)]);
    }
    if (form.GetWindowState() != winforms::WindowState::Normal || !w.Has(3)) return Result::Next;
    const int left = static_cast<int>(w.Value(3).value_or(form.Left()));
    const int top = static_cast<int>(w.Value(4).value_or(form.Top()));
    const int width = static_cast<int>(w.Given(5).value_or(form.Width()));
    const int height = static_cast<int>(w.Given(6).value_or(form.Height()));
    form.SetBounds(left, top, width, height);
    return Result::Next;
}

Result FormWord(MainForm& form, FormWords& w) {
    const std::string_view verb = w.Verb(1);
    if (verb == "get") return FormGet(form, w);
    if (verb == "set") return FormSet(form, w);
    if (verb == "null") {
        form.TopPanel().SetVisible(true);
        form.BottomPanel().SetVisible(true);
        form.LeftPanel().SetVisible(true);
        form.RightPanel().SetVisible(true);
        form.StatusBar1().SetVisible(true);
        form.Drafting().RefreshPanels();
        form.PaintBox1().Invalidate();
        return Result::Next;
    }
    return w.Stop("form: get, set or null expected");
}

using FormCommand = Result (*)(MainForm&, FormWords&);

struct FormCommandEntry {
    const char* name;
    FormCommand run;
};

constexpr FormCommandEntry kFormCommands[] = {
    {"msg", Msg},       {"edit", Edit}, {"fptp", Fptp}, {"pick", Pick},
    {"pumenu", Pumenu}, {"pnl", Pnl},   {"hint", [](MainForm&, FormWords& w) { return Hint(w); }},
    {"unit", Unit},     {"form", FormWord},
};

}  // namespace

void AddFormCommands(MainForm& form) {
    for (const FormCommandEntry& entry : kFormCommands) {
        form.Engine().AddCommand(entry.name, [&form, run = entry.run](ScriptEngine& engine) {
            FormWords words(engine);
            return run(form, words);
        });
    }
    AddInputCommand(form);
    AddScriptBitmapCommands(form);
}

}  // namespace linework
