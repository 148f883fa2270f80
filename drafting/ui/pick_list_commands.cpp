/*
 * Puts a "dlg" script command in front of the one already registered. A statement whose only word
 * after "dlg" names a pick list opens that list on the main form. Every other statement goes on to
 * the earlier handler, or stops the run when there was none.
 */
#include "ui/pick_list_commands.h"

#include <array>
#include <string_view>

#include "ui/main_form.h"
#include "ui/picker_rules.h"

namespace linework {
namespace {

using Result = ScriptEngine::CommandResult;

struct PickListWord {
    std::string_view word;
    int kind;
};
constexpr std::array<PickListWord, 5> kPickListWords{{{"layer", pick::kLayers},
                                                      {"color", pick::kColours},
                                                      {"width", pick::kWidths},
                                                      {"sline", pick::kLineStyles},
                                                      {"tline", pick::kLineTypes}}};

// The kind a "dlg" statement opens: its one word after "dlg" names a list; -1 otherwise.
int PickListKind(const WordTable& words) {
    // Only a statement of exactly two words qualifies, so "dlg layer x" is passed on.
    if (words.LastIndex() != 1) return -1;
    for (const PickListWord& entry : kPickListWords)
        if (words[1].text == entry.word) return entry.kind;
    return -1;
}

}  // namespace

void AddPickListCommands(MainForm& form) {
    ScriptEngine& engine = form.Engine();
    // Taken before AddCommand replaces it, and tested before use, because no "dlg" handler may
    // have come first.
    ScriptEngine::CommandHandler others = engine.AddedCommand("dlg");
    // The form is captured by reference, so it has to outlive every run of this handler.
    engine.AddCommand("dlg", [&form, others](ScriptEngine& running) {
        const int kind = PickListKind(running.Words());
        if (kind >= 0) {
            form.ShowPickList(kind);
            return Result::Next;
        }
        if (others) return others(running);
        running.Fail("dlg: unknown form " + std::string(running.Words()[1].text));
        return Result::StopRun;
    });
}

}  // namespace linework
