// The script word "dlg" on the script dialog:
//
//     dlg KIND INDEX get VISIBLE LEFT TOP WIDTH HEIGHT [values of the kind]
//     dlg KIND INDEX set VISIBLE LEFT TOP WIDTH HEIGHT [values of the kind]
//         1 bevel 1..16          SHAPE (0 box .. 6 spacer) STYLE (0 lowered, 1 raised)
//         2 label 1..16          "caption"
//         3 edit 1..16           ENABLED "text"
//         4 button 1..16         ENABLED DEFAULT "caption"
//         5 check box 1..16      ENABLED CHECKED "caption"
//         6 radio button 1..16   ENABLED CHECKED "caption"
//         7 radio group 1..9     ENABLED ITEM COLUMNS "caption" "items"
//         8 the dialog, 1        (VISIBLE only read) LEFT TOP WIDTH HEIGHT of its client area "caption"
//         9 combo box 1..16      ENABLED ITEM "items" "text"
//       ITEM counts from 1 (0: none); "items" are separated by %%; COLUMNS 1..16 (more give 16). A number below
//       0 or above 32767 keeps what there is, and so does a word left out.
//     dlg int ON                 event mode on (not 0) or off
//     dlg focus KIND INDEX       the focus to an edit, button, check box, radio button, radio
//                                group or combo box
//     dlg mshow KIND LINE [COUNT]  captions (texts) of controls 1..COUNT of a kind from store
//                                lines LINE.., an empty line hiding the control, another showing it
//     dlg show [TIMEOUT [PAIR]]  shows the dialog at the integer system variables PAIR, PAIR + 1
//                                (below 0 centred) or where it was; TIMEOUT seconds (0 none) close
//                                it with result -1. Outside event mode the script waits until it
//                                closes; in event mode it goes on at once
//     dlg status OPEN BUTTON RESULT EVENTMODE
//     dlg close                  closed, result -1
//     dlg null                   closed, picture, font, colours, caption and size as made, controls hidden
//     dlg fnt [null] STYLE SIZE COLOUR   style bits (bold, italic, underline, strike-out) when not
//                                negative, size in points when not negative, colour table entry
//                                when below 256; "null" first restores the font as made
//     dlg bmp X Y "file"         the background picture at (X, Y) (status word 2 when it does not load)
//     dlg clr KIND INDEX get BACK TEXT / set BACK TEXT   the background and text colours of one
//                                control (kinds as above, 8 the dialog), RGB 0..16777215 as the
//                                system variables take them; other numbers and words left out keep
//     dlg color ENTRY get TARGET / set RGB   entry 0..255 of the colour table (0 the background),
//                                RGB 0..16777215 as the system variables take it; "dlg color" alone
//                                is the colour pick list
#include "ui/dialog_commands.h"

#include <optional>
#include <string>
#include <vector>

#include "drawing/file_names.h"
#include "script/system_variables.h"
#include "ui/script_dialog.h"

namespace linework {
namespace {

using Result = ScriptEngine::CommandResult;

Result Stop(ScriptEngine& engine, std::string_view why) {
    engine.Fail(why);
    return Result::StopRun;
}

// The value of word k when it is there and not negative.
std::optional<double> Given(const ScriptEngine& engine, int k) {
    const WordTable& words = engine.Words();
    if (k > words.LastIndex() || !words[k].hasValue || words[k].value < 0) return std::nullopt;
    return words[k].value;
}

std::optional<int> GivenInt(const ScriptEngine& engine, int k) {
    const auto value = Given(engine, k);
    if (!value || *value > 1e9) return std::nullopt;
    return static_cast<int>(*value);
}

// A text into the target of word k: a "$" word's store line, any other its number (0).
bool StoreText(ScriptEngine& engine, int k, const std::string& text) {
    const ScriptWord& word = engine.Words()[k];
    if (!word.EndsWith('$')) return engine.StoreTarget(k, 0) || !engine.Failed();
    if (!ProgramStore::ValidIndex(static_cast<int32_t>(word.value)) || word.value < 0) {
        engine.Fail("Invalid store line");
        return false;
    }
    engine.store.SetLine(static_cast<int32_t>(word.value), text);
    return true;
}

std::vector<std::string> SplitItems(const std::string& text) {
    std::vector<std::string> items;
    if (text.empty()) return items;
    size_t from = 0;
    for (size_t at = text.find("%%"); at != std::string::npos; at = text.find("%%", from)) {
        items.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    items.push_back(text.substr(from));
    return items;
}

template <typename List>
std::string JoinItems(const List& list) {
    std::string joined;
    for (size_t i = 0; i < list.Count(); ++i) joined += (i ? "%%" : "") + list.Items(i);
    return joined;
}

// What a control of each kind gives and takes after VISIBLE LEFT TOP WIDTH HEIGHT.
struct KindLayout {
    int numbers;  // all numbers, the five above included
    int texts;
};
constexpr KindLayout kLayouts[] = {{7, 0}, {5, 1}, {6, 1}, {7, 1}, {7, 1}, {7, 1}, {8, 2}, {5, 1}, {7, 2}};

struct ControlValues {
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

// What "set" found in its words: numbers below 0 and words left out are empty.
struct GivenValues {
    std::vector<std::optional<double>> numbers;
    std::vector<std::optional<std::string>> texts;
    std::optional<bool> Flag(size_t i) const {
        if (!numbers[i]) return std::nullopt;
        return *numbers[i] != 0;
    }
    // Places and sizes beyond a window's coordinates keep, as negative numbers do.
    static constexpr double kLargest = 32767;
    std::optional<int> Int(size_t i) const {
        if (!numbers[i] || *numbers[i] > kLargest) return std::nullopt;
        return static_cast<int>(*numbers[i]);
    }
};

class DialogWords {
public:
    DialogWords(ScriptEngine& engine, DialogCommandSetup& setup, ScriptDialog& dialog)
        : engine_(engine), setup_(setup), dialog_(dialog) {}
    Result Run();

private:
    Result Control(int kind, int index);
    Result Get(int kind, int index);
    Result Set(int kind, int index);
    ControlValues Read(int kind, int index);
    void Write(int kind, int index, const GivenValues& given);
    Result EventMode();
    Result Focus();
    Result MultiShow();
    Result Show();
    Result Status();
    Result Font();
    Result Picture();
    Result ColourEntry();
    Result ControlColours();

    ScriptEngine& engine_;
    DialogCommandSetup& setup_;
    ScriptDialog& dialog_;
};

Result DialogWords::Run() {
    const WordTable& words = engine_.Words();
    const ScriptWord& first = words[1];
    if (first.hasValue && !first.IsString()) {
        if (!words[2].hasValue) return Stop(engine_, "Invalid dialog control");
        return Control(static_cast<int>(std::max(-1.0, std::min(first.value, 100.0))),
                       static_cast<int>(std::max(-1.0, std::min(words[2].value, 100.0))));
    }
    const std::string_view word = first.text;
    if (word == "int") return EventMode();
    if (word == "focus") return Focus();
    if (word == "mshow") return MultiShow();
    if (word == "show") return Show();
    if (word == "status") return Status();
    if (word == "fnt") return Font();
    if (word == "bmp") return Picture();
    if (word == "color" && words.LastIndex() >= 2) return ColourEntry();
    if (word == "clr") return ControlColours();
    if (word == "close") {
        dialog_.ForceClose();
        return Result::Next;
    }
    if (word == "null") {
        dialog_.Reset();
        return Result::Next;
    }
    if (setup_.before) return setup_.before(engine_);
    return Stop(engine_, "dlg: unknown word " + std::string(word.substr(0, 40)));
}

Result DialogWords::Control(int kind, int index) {
    if (ScriptDialog::CountOf(kind) == 0 || index < 1 || index > ScriptDialog::CountOf(kind))
        return Stop(engine_, "Invalid dialog control");
    const std::string_view verb = engine_.Words()[3].text;
    if (verb == "get") return Get(kind, index);
    if (verb == "set") return Set(kind, index);
    return Stop(engine_, "dlg: get or set expected");
}

Result DialogWords::Get(int kind, int index) {
    const ControlValues values = Read(kind, index);
    const int last = engine_.Words().LastIndex();
    int k = 4;
    for (double number : values.numbers) {
        if (k > last) return Result::Next;
        if (!engine_.StoreTarget(k++, number) && engine_.Failed()) return Result::StopRun;
    }
    for (const std::string& text : values.texts) {
        if (k > last) return Result::Next;
        if (!StoreText(engine_, k++, text)) return Result::StopRun;
    }
    return Result::Next;
}

Result DialogWords::Set(int kind, int index) {
    const KindLayout layout = kLayouts[kind - 1];
    GivenValues given;
    int k = 4;
    for (int i = 0; i < layout.numbers; ++i) given.numbers.push_back(Given(engine_, k++));
    for (int i = 0; i < layout.texts; ++i, ++k) {
        if (k > engine_.Words().LastIndex()) {
            given.texts.emplace_back();
            continue;
        }
        std::string text = engine_.WordText(k);
        if (engine_.Failed()) return Result::StopRun;
        given.texts.emplace_back(std::move(text));
    }
    Write(kind, index, given);
    return Result::Next;
}

double Flag(bool on) { return on ? 1.0 : 0.0; }

// What "get" gives of each kind: visible, left, top, width, height, then the kind's own.
ControlValues Common(const winforms::Control& control, std::initializer_list<double> more,
                     std::vector<std::string> texts) {
    ControlValues out{{Flag(control.Visible()), double(control.Left()), double(control.Top()), double(control.Width()),
                       double(control.Height())},
                      std::move(texts)};
    out.numbers.insert(out.numbers.end(), more);
    return out;
}

ControlValues Values(const winforms::Bevel& bevel) {
    return Common(bevel, {double(bevel.Shape()), double(bevel.Style())}, {});
}
ControlValues Values(const winforms::Label& label) { return Common(label, {}, {label.Caption()}); }
ControlValues Values(const winforms::Edit& edit) { return Common(edit, {Flag(edit.Enabled())}, {edit.Text()}); }
ControlValues Values(const winforms::Button& button) {
    return Common(button, {Flag(button.Enabled()), Flag(button.Default())}, {button.Caption()});
}
template <typename Checkable>
ControlValues CheckableValues(const Checkable& box) {
    return Common(box, {Flag(box.Enabled()), Flag(box.Checked())}, {box.Caption()});
}
ControlValues Values(const winforms::RadioGroup& group) {
    std::string items;
    for (size_t i = 0; i < group.Count(); ++i) items += (i ? "%%" : "") + group.Buttons(i).Caption();
    return Common(group, {Flag(group.Enabled()), double(group.ItemIndex() + 1), double(group.Columns())},
                  {group.Caption(), items});
}
ControlValues Values(const winforms::ComboBox& combo) {
    return Common(combo, {Flag(combo.Enabled()), double(combo.ItemIndex() + 1)}, {JoinItems(combo), combo.Text()});
}
ControlValues Values(const ScriptDialog& dialog) {
    return {{Flag(dialog.Visible()), double(dialog.Left()), double(dialog.Top()), double(dialog.ClientWidth()),
             double(dialog.ClientHeight())},
            {dialog.Caption()}};
}

ControlValues DialogWords::Read(int kind, int index) {
    switch (static_cast<DialogKind>(kind)) {
        case DialogKind::Bevel: return Values(dialog_.BevelAt(index));
        case DialogKind::Label: return Values(dialog_.LabelAt(index));
        case DialogKind::Edit: return Values(dialog_.EditAt(index));
        case DialogKind::Button: return Values(dialog_.ButtonAt(index));
        case DialogKind::CheckBox: return CheckableValues(dialog_.CheckBoxAt(index));
        case DialogKind::RadioButton: return CheckableValues(dialog_.RadioButtonAt(index));
        case DialogKind::RadioGroup: return Values(dialog_.RadioGroupAt(index));
        case DialogKind::Form: return Values(dialog_);
        case DialogKind::ComboBox: return Values(dialog_.ComboBoxAt(index));
    }
    return {};
}

// What "set" changes of each kind.
void ApplyBounds(winforms::Control& control, const GivenValues& given) {
    if (const auto visible = given.Flag(0)) control.SetVisible(*visible);
    control.SetBounds(given.Int(1).value_or(control.Left()), given.Int(2).value_or(control.Top()),
                      given.Int(3).value_or(control.Width()), given.Int(4).value_or(control.Height()));
}

void Apply(winforms::Bevel& bevel, const GivenValues& given) {
    if (const auto shape = given.Int(5); shape && *shape <= int(winforms::BevelShape::Spacer))
        bevel.SetShape(static_cast<winforms::BevelShape>(*shape));
    if (const auto style = given.Int(6); style && *style <= 1) bevel.SetStyle(static_cast<winforms::BevelStyle>(*style));
}
void Apply(winforms::Label& label, const GivenValues& given) {
    if (given.texts[0]) label.SetCaption(*given.texts[0]);
}
void Apply(winforms::Edit& edit, const GivenValues& given) {
    if (const auto on = given.Flag(5)) edit.SetEnabled(*on);
    if (given.texts[0]) edit.SetText(*given.texts[0]);
}
void Apply(winforms::Button& button, const GivenValues& given) {
    if (const auto on = given.Flag(5)) button.SetEnabled(*on);
    if (const auto on = given.Flag(6)) button.SetDefault(*on);
    if (given.texts[0]) button.SetCaption(*given.texts[0]);
}
template <typename Checkable>
void ApplyCheckable(Checkable& control, const GivenValues& given) {
    if (const auto on = given.Flag(5)) control.SetEnabled(*on);
    if (const auto on = given.Flag(6)) control.SetChecked(*on);
    if (given.texts[0]) control.SetCaption(*given.texts[0]);
}
// The items first, so that the item chosen is one of them.
void Apply(winforms::RadioGroup& group, const GivenValues& given) {
    if (const auto on = given.Flag(5)) group.SetEnabled(*on);
    if (const auto columns = given.Int(7); columns && *columns >= 1) group.SetColumns(*columns);
    if (given.texts[0]) group.SetCaption(*given.texts[0]);
    if (given.texts[1]) group.SetItems(SplitItems(*given.texts[1]));
    if (const auto item = given.Int(6); item && *item <= int(group.Count())) group.SetItemIndex(*item - 1);
}
// The items, then the text, then the item chosen, which gives the text its own.
void Apply(winforms::ComboBox& combo, const GivenValues& given) {
    if (const auto on = given.Flag(5)) combo.SetEnabled(*on);
    if (given.texts[0]) {
        combo.Clear();
        for (const std::string& item : SplitItems(*given.texts[0])) combo.Add(item);
    }
    if (given.texts[1]) combo.SetText(*given.texts[1]);
    if (const auto item = given.Int(6); item && *item <= int(combo.Count())) combo.SetItemIndex(*item - 1);
}
// The place (a place given is where it shows, not centred), the size of the inside, the caption.
void Apply(ScriptDialog& dialog, const GivenValues& given) {
    if (given.Int(1) || given.Int(2)) dialog.SetPosition(winforms::Position::Designed);
    dialog.SetBounds(given.Int(1).value_or(dialog.Left()), given.Int(2).value_or(dialog.Top()), dialog.Width(),
                     dialog.Height());
    if (const auto width = given.Int(3)) dialog.SetClientWidth(*width);
    if (const auto height = given.Int(4)) dialog.SetClientHeight(*height);
    if (given.texts[0]) dialog.SetCaption(*given.texts[0]);
}

template <typename Kind>
void ApplyWithBounds(Kind& control, const GivenValues& given) {
    ApplyBounds(control, given);
    Apply(control, given);
}

void DialogWords::Write(int kind, int index, const GivenValues& given) {
    switch (static_cast<DialogKind>(kind)) {
        case DialogKind::Bevel: ApplyWithBounds(dialog_.BevelAt(index), given); break;
        case DialogKind::Label: ApplyWithBounds(dialog_.LabelAt(index), given); break;
        case DialogKind::Edit: ApplyWithBounds(dialog_.EditAt(index), given); break;
        case DialogKind::Button: ApplyWithBounds(dialog_.ButtonAt(index), given); break;
        case DialogKind::CheckBox:
            ApplyBounds(dialog_.CheckBoxAt(index), given);
            ApplyCheckable(dialog_.CheckBoxAt(index), given);
            break;
        case DialogKind::RadioButton:
            ApplyBounds(dialog_.RadioButtonAt(index), given);
            ApplyCheckable(dialog_.RadioButtonAt(index), given);
            break;
        case DialogKind::RadioGroup: ApplyWithBounds(dialog_.RadioGroupAt(index), given); break;
        case DialogKind::Form: Apply(dialog_, given); break;
        case DialogKind::ComboBox: ApplyWithBounds(dialog_.ComboBoxAt(index), given); break;
    }
}

Result DialogWords::EventMode() {
    if (!engine_.Words()[2].hasValue) return Stop(engine_, "dlg int: a number expected");
    dialog_.SetEventMode(engine_.Words()[2].value != 0);
    return Result::Next;
}

// The windowed control of a kind, or null for a bevel, a label, the dialog itself.
winforms::WinControl* Focusable(ScriptDialog& dialog, int kind, int index) {
    switch (static_cast<DialogKind>(kind)) {
        case DialogKind::Edit: return &dialog.EditAt(index);
        case DialogKind::Button: return &dialog.ButtonAt(index);
        case DialogKind::CheckBox: return &dialog.CheckBoxAt(index);
        case DialogKind::RadioButton: return &dialog.RadioButtonAt(index);
        case DialogKind::RadioGroup: return &dialog.RadioGroupAt(index);
        case DialogKind::ComboBox: return &dialog.ComboBoxAt(index);
        default: return nullptr;
    }
}

Result DialogWords::Focus() {
    const WordTable& words = engine_.Words();
    const int kind = words[2].hasValue ? static_cast<int>(std::max(-1.0, std::min(words[2].value, 100.0))) : 0;
    const int index = words[3].hasValue ? static_cast<int>(std::max(-1.0, std::min(words[3].value, 100.0))) : 0;
    if (!ScriptDialog::ChildOf(kind, index)) return Stop(engine_, "Invalid dialog control");
    winforms::WinControl* control = Focusable(dialog_, kind, index);
    if (!control) return Stop(engine_, "dlg focus: that control cannot take the focus");
    dialog_.SetActiveControl(control);
    if (control->CanFocus()) control->SetFocus();
    return Result::Next;
}

// Sets the caption (or text) of a control a script names by kind and index.
void SetShownText(ScriptDialog& dialog, int kind, int index, const std::string& text) {
    switch (static_cast<DialogKind>(kind)) {
        case DialogKind::Edit: dialog.EditAt(index).SetText(text); break;
        case DialogKind::ComboBox: dialog.ComboBoxAt(index).SetText(text); break;
        case DialogKind::RadioGroup: dialog.RadioGroupAt(index).SetCaption(text); break;
        case DialogKind::Label: dialog.LabelAt(index).SetCaption(text); break;
        case DialogKind::Button: dialog.ButtonAt(index).SetCaption(text); break;
        case DialogKind::CheckBox: dialog.CheckBoxAt(index).SetCaption(text); break;
        case DialogKind::RadioButton: dialog.RadioButtonAt(index).SetCaption(text); break;
        default: break;
    }
}

Result DialogWords::MultiShow() {
    const WordTable& words = engine_.Words();
    const int kind = words[2].hasValue ? static_cast<int>(std::max(-1.0, std::min(words[2].value, 100.0))) : 0;
    const int count = ScriptDialog::CountOf(kind);
    if (!ScriptDialog::ChildOf(kind, 1) || kind == int(DialogKind::Bevel)) return Stop(engine_, "Invalid dialog control");
    const double line = words[3].value;
    const double shown = words.LastIndex() >= 4 ? words[4].value : count;
    if (!words[3].hasValue || !(line >= 0 && line < ProgramStore::kSlots)) return Stop(engine_, "Invalid store line");
    if (!(shown >= 1 && shown <= count)) return Stop(engine_, "Invalid dialog control");
    for (int k = 1; k <= static_cast<int>(shown); ++k) {
        const int32_t n = static_cast<int32_t>(line) + k - 1;
        const std::string text = ProgramStore::ValidIndex(n) ? engine_.store.GetTextLine(n) : std::string();
        SetShownText(dialog_, kind, k, text);
        dialog_.Controls(static_cast<size_t>(*ScriptDialog::ChildOf(kind, k))).SetVisible(!text.empty());
    }
    return Result::Next;
}

Result DialogWords::Show() {
    const WordTable& words = engine_.Words();
    int32_t timeout = 0;
    if (words.LastIndex() >= 2) {
        if (!words[2].hasValue || !(std::abs(words[2].value) <= 86400 * 365)) return Stop(engine_, "dlg show: invalid time-out");
        timeout = static_cast<int32_t>(words[2].value);
    }
    std::optional<POINT> place;
    if (words.LastIndex() >= 3) {
        const double pair = words[3].value;
        if (!words[3].hasValue || !(pair >= 0 && pair <= SystemVariableImage::kIntegerCount - 2))
            return Stop(engine_, "dlg show: invalid place");
        const int32_t n = static_cast<int32_t>(pair);
        place = POINT{engine_.image.Integer(n), engine_.image.Integer(n + 1)};
    }
    dialog_.ShowDialog(place, timeout);
    if (!dialog_.EventMode()) dialog_.WaitClosed([this] { return engine_.StopRequested(); });
    return Result::Next;
}

Result DialogWords::Status() {
    const ScriptDialogState& state = engine_.runtime.Dialog();
    const double values[] = {Flag(state.open), double(dialog_.LastButton()), double(state.result),
                             Flag(dialog_.EventMode())};
    int k = 2;
    for (double value : values) {
        if (k > engine_.Words().LastIndex()) break;
        if (!engine_.StoreTarget(k++, value) && engine_.Failed()) return Result::StopRun;
    }
    return Result::Next;
}

Result DialogWords::Font() {
    int k = 2;
    if (engine_.Words()[2].text == "null") {
        dialog_.RestoreFont();
        k = 3;
    }
    if (k > engine_.Words().LastIndex()) return Result::Next;
    std::optional<uint8_t> style;
    if (const auto bits = GivenInt(engine_, k)) style = static_cast<uint8_t>(*bits & 0x0F);
    std::optional<int> size;
    if (const auto points = GivenInt(engine_, k + 1); points && *points >= 1 && *points <= 200) size = *points;
    std::optional<COLORREF> colour;
    if (const auto entry = GivenInt(engine_, k + 2); entry && *entry < 256)
        colour = static_cast<COLORREF>(engine_.image.Integer(sysvar::kBackground + *entry)) & 0xFFFFFF;
    dialog_.ApplyFont(style, size, colour);
    return Result::Next;
}

// One control's colours: its background and its font's colour.
Result DialogWords::ControlColours() {
    const WordTable& words = engine_.Words();
    const int kind = words[2].hasValue ? static_cast<int>(std::max(-1.0, std::min(words[2].value, 100.0))) : 0;
    const int index = words[3].hasValue ? static_cast<int>(std::max(-1.0, std::min(words[3].value, 100.0))) : 0;
    if (ScriptDialog::CountOf(kind) == 0 || index < 1 || index > ScriptDialog::CountOf(kind))
        return Stop(engine_, "Invalid dialog control");
    winforms::Control& control = kind == int(DialogKind::Form)
                                     ? static_cast<winforms::Control&>(dialog_)
                                     : dialog_.Controls(static_cast<size_t>(*ScriptDialog::ChildOf(kind, index)));
    const std::string_view verb = words[4].text;
    if (verb == "get") {
        if (words.LastIndex() >= 5 && !engine_.StoreTarget(5, control.Color() & 0xFFFFFF) && engine_.Failed())
            return Result::StopRun;
        if (words.LastIndex() >= 6 && !engine_.StoreTarget(6, control.GetFont().Color() & 0xFFFFFF) && engine_.Failed())
            return Result::StopRun;
        return Result::Next;
    }
    if (verb != "set") return Stop(engine_, "dlg clr: get or set expected");
    if (const auto back = GivenInt(engine_, 5); back && *back <= 0xFFFFFF) control.SetColor(static_cast<COLORREF>(*back));
    if (const auto text = GivenInt(engine_, 6); text && *text <= 0xFFFFFF) {
        winforms::Font font = control.GetFont();
        font.SetColor(static_cast<COLORREF>(*text));
        control.SetFont(font);
    }
    return Result::Next;
}

Result DialogWords::Picture() {
    const WordTable& words = engine_.Words();
    if (!words[2].hasValue || !words[3].hasValue || words.LastIndex() < 4) return Stop(engine_, "dlg bmp: x y file expected");
    std::string name;
    for (int k = 4; k <= words.LastIndex(); ++k) name += engine_.WordText(k);
    if (engine_.Failed()) return Result::StopRun;
    const std::string path = CompleteFileName("", name, setup_.programFolder);
    const int x = static_cast<int>(std::max(-1e6, std::min(words[2].value, 1e6)));
    const int y = static_cast<int>(std::max(-1e6, std::min(words[3].value, 1e6)));
    engine_.runtime.SetStatusWord(dialog_.LoadPicture(x, y, path) ? 0 : 2);
    return Result::Next;
}

Result DialogWords::ColourEntry() {
    const WordTable& words = engine_.Words();
    const double entry = words[2].value;
    if (!words[2].hasValue || !(entry >= 0 && entry <= 255)) return Stop(engine_, "Invalid colour entry");
    const int32_t element = sysvar::kBackground + static_cast<int32_t>(entry);
    const std::string_view verb = words[3].text;
    if (verb == "get") {
        if (words.LastIndex() >= 4 && !engine_.StoreTarget(4, engine_.image.Integer(element)) && engine_.Failed())
            return Result::StopRun;
        return Result::Next;
    }
    if (verb != "set") return Stop(engine_, "dlg color: get or set expected");
    const double rgb = words[4].value;
    if (!words[4].hasValue || !(rgb >= 0 && rgb <= 0xFFFFFF)) return Stop(engine_, "Value out of range");
    engine_.systemVariables.Write(SystemVariableImage::kFirstIntegerNumber + element, rgb);
    return Result::Next;
}

}  // namespace

void AddDialogCommands(ScriptEngine& engine, DialogCommandSetup setup) {
    engine.AddCommand("dlg", [setup = std::move(setup)](ScriptEngine& running) mutable {
        ScriptDialog* dialog = setup.dialog ? setup.dialog() : nullptr;
        if (dialog) return DialogWords(running, setup, *dialog).Run();
        if (setup.before) return setup.before(running);
        return Stop(running, "dlg: the script dialog is not made");
    });
}

}  // namespace linework
