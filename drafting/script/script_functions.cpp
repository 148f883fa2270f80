/*
 * Registers every numeric and string function table with the script engine, and supplies the
 * per-process random seed and the context helpers that join argument words. Each registered
 * callback builds a fresh FunctionContext around the running engine, the shared services and the
 * one FunctionState, then calls the table's free function, so state such as the random generator
 * is shared by all calls.
 */
#include "script/script_functions.h"

#include <atomic>
#include <cmath>

namespace linework {

uint32_t FreshRandomSeed() {
    // The golden ratio's step visits every 32-bit value before one comes again.
    constexpr uint32_t kStep = 0x9E3779B9u;
    // The random device is asked only on first use; later calls step from there, and the atomic
    // add gives concurrent callers different seeds.
    static std::atomic<uint32_t> next{std::random_device{}()};
    return next.fetch_add(kStep, std::memory_order_relaxed);
}

std::string FunctionContext::Join(int k) const {
    std::string joined;
    // Stops at the engine's first failure, so an error raised by Str is not followed by further
    // words.
    for (; k <= Last() && !engine.Failed(); ++k) joined += Str(k);
    return joined;
}

std::string FunctionContext::FileName(int k) const {
    std::string joined;
    // Unquoted words that are not n$ give their raw text, so "LIB.LKP" stays as typed instead of a
    // string form.
    for (; k <= Last() && !engine.Failed(); ++k) joined += Word(k).IsString() ? Str(k) : std::string(RawText(k));
    return joined;
}

std::optional<double> FunctionContext::Finite(double value) const {
    if (!std::isfinite(value)) return Fail("Math error");
    return value;
}

ScriptFunctions::ScriptFunctions(ScriptEngine& engine, ScriptServices& services)
    : engine_(engine), services_(services) {
    auto numeric = [this](std::span<const NumericFunctionEntry> table) {
        for (const NumericFunctionEntry& entry : table)
            engine_.AddNumericFunction(std::string(entry.name), [this, fn = entry.function](ScriptEngine& running) {
                FunctionContext context{running, services_, state_};
                return fn(context);
            });
    };
    auto text = [this](std::span<const StringFunctionEntry> table) {
        for (const StringFunctionEntry& entry : table)
            engine_.AddStringFunction(std::string(entry.name), [this, fn = entry.function](ScriptEngine& running) {
                FunctionContext context{running, services_, state_};
                return fn(context);
            });
    };
    numeric(MathFunctions());
    numeric(TextNumberFunctions());
    numeric(DrawingNumberFunctions());
    numeric(FileNumberFunctions());
    numeric(SystemNumberFunctions());
    numeric(EntityNumberFunctions());
    numeric(StepNumberFunctions());
    text(TextFunctions());
    text(NameFunctions());
    text(EntityTextFunctions());
}

}  // namespace linework
