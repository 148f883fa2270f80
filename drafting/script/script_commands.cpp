/*
 * Reads the words of a script command through CommandContext and registers every command table
 * with the engine. Each registered function builds a fresh CommandContext over the running engine
 * and the shared state_ and adders_ on every call.
 */
#include "script/script_commands.h"

namespace linework {

std::string CommandContext::Join(int k) const {
    std::string joined;
    // Once the engine has failed, no further words are added.
    for (; k <= Last() && !engine.Failed(); ++k) joined += Str(k);
    return joined;
}

std::string CommandContext::Name(int k) const {
    std::string joined;
    // Words that are not strings are taken as their raw text.
    for (; k <= Last() && !engine.Failed(); ++k) joined += Word(k).IsString() ? Str(k) : std::string(Word(k).text);
    return joined;
}

std::optional<int32_t> CommandContext::InRange(int k, int32_t first, int32_t last) const {
    const double value = Val(k);
    // The range is checked on the real value before Num is taken; example: Byte given 255.5 or 256
    // fails with kValueOutOfRange.
    if (value >= first && value <= last) return Num(k);
    Fail(kValueOutOfRange);
    return std::nullopt;
}

std::optional<uint8_t> CommandContext::Byte(int k) const {
    auto value = InRange(k, 0, 255);
    if (!value) return std::nullopt;
    return static_cast<uint8_t>(*value);
}

double& CommandContext::PointValue(int i) const {
    return engine.storedValues.slots[StoredValues::kPointList + static_cast<size_t>(i)];
}

ScriptCommands::ScriptCommands(ScriptEngine& engine)
    : engine_(engine),
      files_(engine),
      adders_{.drawing = engine.drawing,
              .variables = engine.image,
              .undo = engine.undo,
              .draw = state_.draw,
              .programFolder = engine.ProgramFolder(),
              .textLine = [&engine](int32_t line) { return engine.store.GetTextLine(line); }} {
    auto add = [this](std::span<const CommandEntry> table) {
        for (const CommandEntry& entry : table)
            engine_.AddCommand(std::string(entry.name), [this, fn = entry.function](ScriptEngine& running) {
                CommandContext context{running, state_, adders_};
                return fn(context);
            });
    };
    add(DrawCommands());
    add(EditCommands());
    add(ListCommands());
    add(EntityCommands());
    add(SelectionCommands());
    state_.files = &files_;
    add(DrawingFileCommands());
    add(ValueFileCommands());
    add(SystemCommands());
    add(MediaCommands());
    add(ViewCommands());
}

}  // namespace linework
