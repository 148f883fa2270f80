// Reading a statement's words and storing into its targets, for the script commands that act on
// the main form (form_commands.cpp, script_input.cpp, script_bitmap.cpp).
#ifndef LINEWORK_UI_FORM_COMMAND_WORDS_H
#define LINEWORK_UI_FORM_COMMAND_WORDS_H

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "script/script_engine.h"

namespace linework {

class FormWords {
public:
    using Result = ScriptEngine::CommandResult;

    explicit FormWords(ScriptEngine& engine) : engine_(engine) {}

    ScriptEngine& Engine() { return engine_; }
    int Last() const { return engine_.Words().LastIndex(); }
    bool Has(int k) const { return k <= Last(); }
    std::string_view Verb(int k) const { return Has(k) ? engine_.Words()[k].text : std::string_view(); }
    // The value of word k when it is there and has one.
    std::optional<double> Value(int k) const {
        if (!Has(k) || !engine_.Words()[k].hasValue) return std::nullopt;
        return engine_.Words()[k].value;
    }
    // ... and is not negative (a negative number keeps what there is).
    std::optional<double> Given(int k) const {
        const auto value = Value(k);
        if (!value || *value < 0) return std::nullopt;
        return value;
    }
    // Words k.. joined (the empty text when there are none).
    std::string Text(int k) {
        std::string joined;
        for (; k <= Last() && !engine_.Failed(); ++k) joined += engine_.WordText(k);
        return joined;
    }
    // A text into the target of word k: a "$" word's store line, any other its number.
    bool StoreText(int k, const std::string& text) {
        if (!Has(k)) return true;
        const ScriptWord& word = engine_.Words()[k];
        if (!word.EndsWith('$')) return engine_.StoreTarget(k, 0) || !engine_.Failed();
        if (!(word.value >= 0 && word.value < ProgramStore::kSlots)) {
            engine_.Fail("Invalid store line");
            return false;
        }
        engine_.store.SetLine(static_cast<int32_t>(word.value), text);
        return true;
    }
    // Numbers into the targets from word 'first' on; words left out take nothing.
    bool StoreNumbers(int first, std::initializer_list<double> values) {
        int k = first;
        for (double value : values) {
            if (Has(k) && !engine_.StoreTarget(k, value) && engine_.Failed()) return false;
            ++k;
        }
        return true;
    }
    Result Stop(std::string_view why) {
        engine_.Fail(why);
        return Result::StopRun;
    }
    Result Done() const { return engine_.Failed() ? Result::StopRun : Result::Next; }

private:
    ScriptEngine& engine_;
};

}  // namespace linework

#endif
