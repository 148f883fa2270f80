// The script commands on the main form's menus and tool buttons:
//
//     pdmenu TOP 0 get VISIBLE CAPTION$          pdmenu TOP 0 set VISIBLE "caption"
//     pdmenu TOP ITEM get VISIBLE ENABLED CHECKED BREAK CAPTION$
//     pdmenu TOP ITEM set VISIBLE ENABLED CHECKED BREAK "caption"
//     pdmenu TOP ITEM set "caption"                (short form: an empty caption hides the item)
//     icon BUTTON get VISIBLE LEFT TOP [WIDTH HEIGHT HINT$]
//     icon BUTTON set VISIBLE LEFT TOP [WIDTH HEIGHT "hint" "picture file"]
//
// A number below 0 (a break kind of 3 or more) keeps what there is; a word left out keeps it too.
#include "ui/menu_commands.h"

#include <optional>
#include <string>

#include "drawing/file_names.h"
#include "drawing/text_helpers.h"
#include "ui/main_form.h"

namespace linework {
namespace {

using Result = ScriptEngine::CommandResult;

constexpr int kFixedButtons = 80;

// The value of word k when it is there and not negative.
std::optional<double> Given(const ScriptEngine& engine, int k) {
    const WordTable& words = engine.Words();
    if (k > words.LastIndex() || !words[k].hasValue || words[k].value < 0) return std::nullopt;
    return words[k].value;
}

// A text into the target of word k: a "$" word's store line, any other its number.
bool StoreText(ScriptEngine& engine, int k, const std::string& text) {
    const ScriptWord& word = engine.Words()[k];
    if (!word.EndsWith('$')) return engine.StoreTarget(k, 0) || !engine.Failed();
    if (!(word.value >= 0 && word.value < ProgramStore::kSlots)) {
        engine.Fail("Invalid store line");
        return false;
    }
    engine.store.SetLine(static_cast<int32_t>(word.value), text);
    return true;
}

bool StoreNumbers(ScriptEngine& engine, int first, std::initializer_list<double> values) {
    int k = first;
    for (double value : values) {
        if (k <= engine.Words().LastIndex() && !engine.StoreTarget(k, value) && engine.Failed()) return false;
        ++k;
    }
    return true;
}

Result Stop(ScriptEngine& engine, const char* why) {
    engine.Fail(why);
    return Result::StopRun;
}

void SetFlag(const ScriptEngine& engine, int k, const std::function<void(bool)>& set) {
    if (const auto value = Given(engine, k)) set(*value != 0);
}

Result MenuGet(ScriptEngine& engine, winforms::MenuItem& item, bool title) {
    if (title) {
        if (!StoreNumbers(engine, 4, {item.Visible() ? 1.0 : 0.0})) return Result::StopRun;
        if (engine.Words().LastIndex() >= 5 && !StoreText(engine, 5, item.Caption())) return Result::StopRun;
        return Result::Next;
    }
    if (!StoreNumbers(engine, 4, {item.Visible() ? 1.0 : 0.0, item.Enabled() ? 1.0 : 0.0, item.Checked() ? 1.0 : 0.0,
                                  static_cast<double>(item.Break())}))
        return Result::StopRun;
    if (engine.Words().LastIndex() >= 8 && !StoreText(engine, 8, item.Caption())) return Result::StopRun;
    return Result::Next;
}

Result MenuSet(ScriptEngine& engine, winforms::MenuItem& item, bool title) {
    const WordTable& words = engine.Words();
    // The short form: only a caption, which shows the item, or hides it when empty.
    if (words.LastIndex() >= 4 && words[4].IsString() && !words[4].hasValue) {
        const std::string caption = engine.WordText(4);
        if (engine.Failed()) return Result::StopRun;
        item.SetCaption(caption);
        item.SetVisible(!caption.empty());
        return Result::Next;
    }
    SetFlag(engine, 4, [&item](bool on) { item.SetVisible(on); });
    const int captionWord = title ? 5 : 8;
    if (!title) {
        SetFlag(engine, 5, [&item](bool on) { item.SetEnabled(on); });
        SetFlag(engine, 6, [&item](bool on) { item.SetChecked(on); });
        if (const auto kind = Given(engine, 7); kind && *kind < 3)
            item.SetBreak(static_cast<winforms::MenuBreak>(static_cast<int>(*kind)));
    }
    if (words.LastIndex() >= captionWord) {
        const std::string caption = engine.WordText(captionWord);
        if (engine.Failed()) return Result::StopRun;
        item.SetCaption(caption);
    }
    return Result::Next;
}

Result PdMenu(MainForm& form, ScriptEngine& engine) {
    const WordTable& words = engine.Words();
    const double top = words[1].value;
    const double item = words[2].value;
    const std::string_view verb = words[3].text;
    if (!words[1].hasValue || !words[2].hasValue || !(top >= 1 && top <= kTopMenus) || !(item >= 0 && item <= kMenuItems))
        return Stop(engine, "Invalid menu item");
    if (verb != "get" && verb != "set") return Stop(engine, "pdmenu: get or set expected");
    const int t = static_cast<int>(top) - 1;
    const int i = static_cast<int>(item);
    winforms::MenuItem& target = i == 0 ? form.TopMenu(t) : form.MenuItemAt(t, i - 1);
    return verb == "get" ? MenuGet(engine, target, i == 0) : MenuSet(engine, target, i == 0);
}

// Buttons -80..-1 are the fixed tool buttons 80..1, 1..60 the icon buttons after them.
winforms::SpeedButton* IconButton(MainForm& form, double w1) {
    if (w1 >= -kFixedButtons && w1 <= -1) return &form.SpeedButton(static_cast<int>(-w1));
    if (w1 >= 1 && w1 <= kRightIcons) return &form.SpeedButton(kFixedButtons + static_cast<int>(w1));
    return nullptr;
}

Result IconGet(ScriptEngine& engine, winforms::SpeedButton& button, bool icon) {
    if (!StoreNumbers(engine, 3, {button.Visible() ? 1.0 : 0.0, double(button.Left()), double(button.Top())}))
        return Result::StopRun;
    if (!icon) return Result::Next;
    if (!StoreNumbers(engine, 6, {double(button.Width()), double(button.Height())})) return Result::StopRun;
    if (engine.Words().LastIndex() >= 8 && !StoreText(engine, 8, button.Hint())) return Result::StopRun;
    return Result::Next;
}

// A picture that does not load leaves the button without one, its caption the file's name. A
// name without an extension is a ".BMP" file; one without a folder lies in the program folder.
void LoadIconPicture(MainForm& form, winforms::SpeedButton& button, const std::string& name) {
    const std::string file = GetFileNamePart(false, name).empty() ? name + ".BMP" : name;
    const std::string path = CompleteFileName("", file, form.ProgramFolder());
    if (button.Glyph().LoadFromFile(path)) {
        button.SetCaption("");
    } else {
        button.Glyph() = winforms::Bitmap();
        button.SetCaption(name);
    }
    button.GlyphChanged();
}

Result IconSet(MainForm& form, ScriptEngine& engine, winforms::SpeedButton& button, bool icon) {
    const bool wasVisible = button.Visible();
    SetFlag(engine, 3, [&button](bool on) { button.SetVisible(on); });
    const int left = static_cast<int>(Given(engine, 4).value_or(button.Left()));
    const int top = static_cast<int>(Given(engine, 5).value_or(button.Top()));
    int width = button.Width(), height = button.Height();
    if (icon) {
        width = static_cast<int>(Given(engine, 6).value_or(width));
        height = static_cast<int>(Given(engine, 7).value_or(height));
    }
    button.SetBounds(left, top, width, height);
    if (!icon) return Result::Next;
    // The right panel's buttons share its height: one shown or hidden there sizes them all anew.
    if (button.Visible() != wasVisible && button.Parent() == &form.RightPanel()) form.LayOutRightButtons();
    const int last = engine.Words().LastIndex();
    if (last >= 8) {
        const std::string hint = engine.WordText(8);
        if (engine.Failed()) return Result::StopRun;
        button.SetHint(ExpandNewlineMarks(hint));
        button.SetShowHint(true);
    }
    if (last >= 9) {
        const std::string picture = engine.WordText(9);
        if (engine.Failed()) return Result::StopRun;
        LoadIconPicture(form, button, picture);
    }
    return Result::Next;
}

Result Icon(MainForm& form, ScriptEngine& engine) {
    const WordTable& words = engine.Words();
    winforms::SpeedButton* button = words[1].hasValue ? IconButton(form, words[1].value) : nullptr;
    if (!button) return Stop(engine, "Invalid button number");
    const bool icon = words[1].value > 0;
    if (words[2].text == "get") return IconGet(engine, *button, icon);
    if (words[2].text == "set") return IconSet(form, engine, *button, icon);
    return Stop(engine, "icon: get or set expected");
}

}  // namespace

void AddMenuCommands(MainForm& form) {
    form.Engine().AddCommand("pdmenu", [&form](ScriptEngine& engine) { return PdMenu(form, engine); });
    form.Engine().AddCommand("icon", [&form](ScriptEngine& engine) { return Icon(form, engine); });
}

}  // namespace linework
