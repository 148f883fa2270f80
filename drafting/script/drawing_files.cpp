#include "script/drawing_files.h"

#include "files/drawing_file_writer.h"
#include "files/dxf_import.h"
#include "files/hpgl_import.h"
#include "files/slide_reader.h"

namespace linework {

namespace {
constexpr int32_t kTakeSettingsSwitch = 8;  // byte: the next load takes the drawing's settings

// What the DXF import reaches of the program: the program store's lines, and the reader's boxes.
class StoreServices : public DxfServices {
public:
    StoreServices(ProgramStore& store, DrawingMessages& messages) : store_(store), messages_(messages) {}
    std::string StoreLine(int32_t n) override { return store_.GetTextLine(n); }
    void SetStoreLine(int32_t n, std::string_view text) override { store_.SetLine(n, text); }
    void ShowError(int message, std::string_view suffix) override { messages_.ShowError(message, suffix); }
    bool AskQuestion(int message, std::string_view suffix, bool information) override {
        return messages_.AskQuestion(message, suffix, information);
    }

private:
    ProgramStore& store_;
    DrawingMessages& messages_;
};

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

AdderContext DrawingFiles::Adders(EntityDrawHook& draw) {
    return AdderContext{.drawing = engine_.drawing,
                        .variables = engine_.image,
                        .undo = engine_.undo,
                        .draw = draw,
                        .programFolder = engine_.ProgramFolder(),
                        .textLine = [this](int32_t n) { return engine_.store.GetTextLine(n); },
                        .drawMode = 0};
}

int32_t DrawingFiles::ImportDxf(const std::string& name, EntityDrawHook& draw) {
    AdderContext adders = Adders(draw);
    StoreServices services(engine_.store, *messages_);
    return linework::ImportDxf(adders, services, name);
}

int32_t DrawingFiles::ImportHpgl(const std::string& name, EntityDrawHook& draw) {
    AdderContext adders = Adders(draw);
    return linework::ImportHpgl(adders, name);
}

int32_t DrawingFiles::LoadSlide(const std::string& name, EntityDrawHook& draw) {
    AdderContext adders = Adders(draw);
    return linework::LoadSlide(adders, *messages_, name);
}

int32_t DrawingFiles::Save(const std::string& name) {
    DrawingFileContext context = Context(NoDrawing());
    const int32_t status = SaveDrawing(context, name);
    engine_.runtime.drawingName = context.currentDrawing;
    return status;
}

void DrawingFiles::ForgetName() {
    inUse_.Clear(engine_.runtime.drawingName);
    engine_.runtime.ClearDrawingHiddenAttr();
    engine_.runtime.drawingName = ScriptRuntime::kNewDrawingName;
}

}  // namespace linework
