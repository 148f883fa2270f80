// "avi" drives the scripts' media players, "prnplt" asks about the printer: its capabilities,
// its status, and the print and printer-setup dialogs through the program. Results go to the
// status word (the MCI error, 0 on success) and the run goes on.
#include "drawing/file_names.h"
#include "script/script_commands.h"
#include "winplat/draw.h"
#include "winplat/gdi.h"
#include "winplat/print.h"
#include "winplat/refusal.h"

namespace linework {
namespace {

using Result = CommandResult;
constexpr Result kNext = Result::Next;
constexpr int32_t kStepMs = 100;  // "fwd" and "bwd"
constexpr winplat::Refuser refuse("linework: avi");

std::optional<MediaPlace> PlaceOf(std::string_view word) {
    if (word == "form") return MediaPlace::Form;
    if (word == "pnl") return MediaPlace::Panel;
    if (word == "dlg") return MediaPlace::Dialog;
    if (word == "tmp") return MediaPlace::Hidden;
    return std::nullopt;
}

// "play": the rectangle w3..w6 (left and top not below 0) and the file words 7.., or for the
// player without a display the file words 3...
uint32_t Play(CommandContext& c, MediaPlace place, MediaPlayer& player) {
    int first = 3;
    if (place != MediaPlace::Hidden) {
        player.rect = {std::max(c.Num(3), 0), std::max(c.Num(4), 0), c.Num(5), c.Num(6)};
        first = 7;
    }
    const std::string file = CompleteFileName({}, c.Name(first), c.engine.ProgramFolder());
    HWND display = place == MediaPlace::Hidden ? nullptr : c.Host().MediaDisplay(static_cast<int>(place));
    const uint32_t error = player.Play(file, display);
    if (error != 0) refuse.log(file + " does not play (media error " + std::to_string(error) + ")");
    return error;
}

Result Avi(CommandContext& c) {
    auto place = PlaceOf(c.Word(1).text);
    if (!place) return c.Fail("Unknown media player " + std::string(c.Word(1).text.substr(0, 16)));
    MediaPlayer& player = c.state.media.At(*place);
    const std::string_view action = c.Word(2).text;
    uint32_t error = 0;
    if (action == "play") {
        error = Play(c, *place, player);
    } else if (action == "pause") {
        error = player.Pause();
    } else if (action == "stop") {
        error = player.Stop();
    } else if (action == "end" || action == "begin") {
        error = player.SeekToEnd(action == "end");
    } else if (action == "fwd" || action == "bwd") {
        error = player.Step(action == "fwd" ? kStepMs : -kStepMs);
    } else if (action == "on" || action == "off") {
        player.SetButtons(action == "on");
    } else if (action == "close") {
        error = player.Close();
    } else if (action == "status") {
        uint32_t mode = 0;
        uint32_t position = 0;
        error = player.Status(mode, position);
        c.engine.StoreTarget(3, mode);
        c.engine.StoreTarget(4, position);
    } else {
        return c.Fail("Unknown media action " + std::string(action.substr(0, 16)));
    }
    if (c.engine.Failed()) return Result::StopRun;
    c.engine.runtime.SetStatusWord(static_cast<int32_t>(error));
    return kNext;
}

// "prnplt caps W H X Y": width and height in dots and the dots per inch each way; "prnplt status
// T": 0 when the printer is ready, 1 when it is not; "prnplt dlg" and "prnplt setup": the
// program's dialogs choose the printer.
Result Printer(CommandContext& c) {
    const std::string_view word = c.Word(1).text;
    std::string& printer = c.state.media.printer;
    if (word == "dlg" || word == "setup") {
        auto chosen = c.Host().ChoosePrinter(word == "setup", printer);
        if (chosen) printer = *chosen;
        c.engine.runtime.SetStatusWord(chosen ? 0 : -1);
        return kNext;
    }
    HDC dc = CreateDCA(nullptr, printer.c_str(), nullptr, nullptr);
    if (word == "caps" && dc) {
        const int items[] = {HORZRES, VERTRES, LOGPIXELSX, LOGPIXELSY};
        for (int k = 0; k < 4 && c.Has(2 + k); ++k) c.engine.StoreTarget(2 + k, GetDeviceCaps(dc, items[k]));
    } else if (word == "status") {
        c.engine.StoreTarget(2, dc ? 0 : 1);
    } else if (word != "caps") {
        if (dc) DeleteDC(dc);
        return c.Fail("Unknown printer command " + std::string(word.substr(0, 16)));
    }
    c.engine.runtime.SetStatusWord(dc ? 0 : 1);
    if (dc) DeleteDC(dc);
    return c.engine.Failed() ? Result::StopRun : kNext;
}

constexpr CommandEntry kCommands[] = {
    {"avi", Avi},
    {"prnplt", Printer},
};

}  // namespace

std::span<const CommandEntry> MediaCommands() { return kCommands; }

}  // namespace linework
