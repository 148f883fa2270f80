// The drawing commands: "load" and "save" of the program's own drawings, and the other formats'
// readers and writers ("dxfin", "dxfout", "hpglin", "hpglout", "lslide"). Every one leaves its
// result in the status word and never stops the run.
#include "drawing/list_operations.h"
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

// "load new NAME" opens NAME in place of the drawing, as "kill new; purge; sv 8 1; load NAME"
// would, but only once the file has been read whole: a file that cannot be read leaves the
// drawing as it was.
Result OpenInPlace(CommandContext& c) {
    std::string name = c.Name(2);
    if (c.engine.Failed()) return Result::StopRun;
    c.state.files->Open(name, c.state.draw, [&c] {
        KillDrawingList(c.adders);
        PurgeUnusedBlocks(c.adders, {});
        c.state.files->ForgetName();
        c.engine.undo.SetModified(false);
    });
    return kNext;
}

Result Load(CommandContext& c) {
    if (c.Has(2) && c.Word(1).text == "new") return OpenInPlace(c);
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
