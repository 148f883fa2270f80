// The drawing commands: "load" and "save" of the program's own drawings, and the other formats'
// readers and writers ("dxfin", "dxfout", "hpglin", "hpglout", "lslide"). Every one leaves its
// result in the status word and never stops the run.
#include "script/drawing_files.h"
#include "script/script_commands.h"

namespace linework {
namespace {

using Result = CommandResult;
constexpr Result kNext = Result::Next;

// The writers of other formats are not offered: their entries only report the failure.
Result NotOffered(CommandContext& c) {
    c.engine.runtime.SetErrorStatus();
    return kNext;
}

Result Load(CommandContext& c) {
    std::string name = c.Name(1);
    if (c.engine.Failed()) return Result::StopRun;
    c.state.files->Load(name, c.state.draw);
    return kNext;
}

// Saves under the name given, or the current drawing's name without one.
Result Save(CommandContext& c) {
    std::string name = c.Name(1);
    if (c.engine.Failed()) return Result::StopRun;
    c.engine.SaveDrawing(name);
    return kNext;
}

// The imports add to the drawing with the cursor off the screen and repaint grid and cursor after.
template <int32_t (DrawingFiles::*Import)(const std::string&, EntityDrawHook&)>
Result Imported(CommandContext& c) {
    std::string name = c.Name(1);
    if (c.engine.Failed()) return Result::StopRun;
    c.Host().HideCursor();
    c.engine.runtime.SetStatusWord((c.state.files->*Import)(name, c.state.draw));
    c.Host().RepaintGrid();
    return kNext;
}

constexpr CommandEntry kCommands[] = {
    {"load", Load},
    {"save", Save},
    {"dxfin", Imported<&DrawingFiles::ImportDxf>},
    {"dxfout", NotOffered},
    {"hpglin", Imported<&DrawingFiles::ImportHpgl>},
    {"hpglout", NotOffered},
    {"lslide", Imported<&DrawingFiles::LoadSlide>},
};

}  // namespace

std::span<const CommandEntry> DrawingFileCommands() { return kCommands; }

}  // namespace linework
