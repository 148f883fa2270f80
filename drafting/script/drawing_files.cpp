#include "script/drawing_files.h"

#include "files/drawing_file_writer.h"

namespace linework {

namespace {
constexpr int32_t kTakeSettingsSwitch = 8;  // byte: the next load takes the drawing's settings
}  // namespace

DrawingFiles::DrawingFiles(ScriptEngine& engine) : engine_(engine) {
    engine_.SetDrawingSaveEntry([this](const std::string& name) { return Save(name); });
}

DrawingFileContext DrawingFiles::Context(EntityDrawHook& draw) {
    return DrawingFileContext{.drawing = engine_.drawing,
                              .variables = engine_.image,
                              .tables = tables_,
                              .undo = engine_.undo,
                              .draw = draw,
                              .messages = *messages_,
                              .relocator = *relocator_,
                              .inUse = &inUse_,
                              .references = &references_,
                              .programFolder = engine_.ProgramFolder(),
                              .currentDrawing = engine_.runtime.drawingName};
}

int32_t DrawingFiles::Load(const std::string& name, EntityDrawHook& draw) {
    DrawingFileContext context = Context(draw);
    const bool opening = engine_.image.Byte(kTakeSettingsSwitch) != 0 && engine_.drawing.head == 0 &&
                         engine_.drawing.blockHead == 0;
    const bool wasModified = engine_.undo.Modified();
    LoadRequest request;
    request.fileName = name;
    const int32_t status = LoadDrawing(context, request);
    engine_.runtime.drawingName = context.currentDrawing;
    if (opening && status == 0) engine_.undo.SetModified(wasModified);
    return status;
}

int32_t DrawingFiles::Save(const std::string& name) {
    DrawingFileContext context = Context(NoDrawing());
    const int32_t status = SaveDrawing(context, name);
    engine_.runtime.drawingName = context.currentDrawing;
    return status;
}

}  // namespace linework
