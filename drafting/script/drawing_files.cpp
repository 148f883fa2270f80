#include "script/drawing_files.h"

#include "drawing/entity_views.h"
#include "drawing/file_names.h"
#include "files/drawing_file_writer.h"
#include "files/dxf_import.h"
#include "files/hpgl_import.h"
#include "files/slide_reader.h"
#include "script/io_result.h"

namespace linework {

namespace {
constexpr int32_t kTakeSettingsSwitch = 8;  // byte: the next load takes the drawing's settings
constexpr int32_t kStatusWordInteger = 8;
// A save the user did not confirm: the file stays as if it could not be written.
constexpr int32_t kSaveRefused = ERROR_ACCESS_DENIED;
// A picture placed that the drawing cannot show: 146 (with the cause) when it cannot be read, 157
// (which says what the drawing shows) for one of another kind; the status of the latter, as for a
// file that is not a drawing.
constexpr int kMessagePictureUnread = 146;
constexpr int kMessagePictureNotShown = 157;
constexpr int32_t kStatusNotShown = 99;

// The load fault whose text names the cause of a picture that cannot be read.
LoadFault CauseOf(PictureFault fault) {
    switch (fault) {
        case PictureFault::Missing: return LoadFault::Missing;
        case PictureFault::CutShort: return LoadFault::CutShort;
        case PictureFault::Empty: return LoadFault::Empty;
        default: return LoadFault::Unreadable;
    }
}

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

std::string DrawingFiles::FileName(const std::string& name) const {
    return CompleteFileName(".LKD", name, engine_.ProgramFolder());
}

// A file read whole may be written over again; one that is there but could not be read is
// guarded; a missing one holds nothing to lose.
void DrawingFiles::NoteRead(const std::string& name, LoadFault fault) {
    const std::string file = FileName(name);
    if (fault == LoadFault::None) {
        unread_.erase(file);
    } else if (fault != LoadFault::Missing && !file.empty()) {
        unread_.insert(file);
    }
}

int32_t DrawingFiles::Load(const std::string& name, EntityDrawHook& draw) {
    DrawingFileContext context = Context(draw);
    const bool opening = engine_.image.Byte(kTakeSettingsSwitch) != 0 && engine_.drawing.head == 0 &&
                         engine_.drawing.blockHead == 0;
    const bool wasModified = engine_.undo.Modified();
    const std::string previous = engine_.runtime.drawingName;
    const bool previousMarked = inUse_.Marked(previous);
    LoadRequest request;
    request.fileName = name;
    const int32_t status = LoadDrawing(context, request);
    NoteRead(name, status == 0 ? LoadFault::None : context.fault);
    if (status == 0) {
        engine_.runtime.drawingName = context.currentDrawing;
    } else if (context.currentDrawing != previous) {
        // A file that was not read whole never becomes the drawing's name: a save would write
        // over it with what little was read.
        inUse_.Clear(context.currentDrawing);
        if (previousMarked) inUse_.Mark(previous);
    }
    if (opening && status == 0) engine_.undo.SetModified(wasModified);
    return status;
}

std::pair<int32_t, LoadFault> DrawingFiles::TryRead(const std::string& name) {
    Drawing drawing;
    SystemVariableImage variables = engine_.image;
    variables.SetByte(kTakeSettingsSwitch, 1);
    DrawingTables tables;
    UndoRecorder undo;
    DrawingFileContext context{.drawing = drawing, .variables = variables, .tables = tables, .undo = undo,
                               .programFolder = engine_.ProgramFolder()};
    LoadRequest request;
    request.fileName = name;
    const int32_t status = LoadDrawing(context, request);
    return {status, context.fault};
}

int32_t DrawingFiles::Open(const std::string& name, EntityDrawHook& draw, const std::function<void()>& dropCurrent) {
    const auto [status, fault] = TryRead(name);
    if (status != 0) {
        NoteRead(name, fault);
        engine_.runtime.SetStatusWord(status);
        const bool unopened = fault == LoadFault::Missing || fault == LoadFault::Unreadable;
        messages_->ShowError(unopened ? drawing_file::kMessageCannotOpen : drawing_file::kMessageDamaged,
                             DescribeLoadFault(*messages_, FileName(name), fault));
        return status;
    }
    dropCurrent();
    engine_.image.SetByte(kTakeSettingsSwitch, 1);
    return Load(name, draw);
}

void DrawingFiles::DrawReference(const EntityRecord& reference, EntityDrawHook& draw, int mode) {
    DrawingFileContext context = Context(draw);
    LoadRequest request;
    request.reference = &reference;
    request.drawMode = mode;
    request.fileName = std::string(ReferenceView(reference).FileName());
    // The status word is the script's: drawing the screen leaves it as it was.
    const int32_t status = engine_.image.Integer(kStatusWordInteger);
    LoadDrawing(context, request);
    engine_.image.SetInteger(kStatusWordInteger, status);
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
    const std::string target = FileName(name.empty() ? engine_.runtime.drawingName : name);
    if (unread_.contains(target)) {
        const std::string question = messages_->MessageText(drawing_file::kMessageOverwriteUnread);
        if (question.empty() || !messages_->AskQuestion(drawing_file::kMessageOverwriteUnread, ShownFileName(target), true)) {
            engine_.runtime.SetStatusWord(kSaveRefused);
            return kSaveRefused;
        }
    }
    DrawingFileContext context = Context(NoDrawing());
    const int32_t status = SaveDrawing(context, name);
    engine_.runtime.drawingName = context.currentDrawing;
    if (status == 0) unread_.erase(target);
    return status;
}

std::optional<PcxImageInfo> DrawingFiles::ReadPlacedPicture(const std::string& completedName, uint16_t flags) {
    PcxImageInfo info = ReadPcxImage(completedName, true, flags);
    switch (info.fault) {
        case PictureFault::None: engine_.runtime.SetStatusWord(kIoSuccess); return info;
        case PictureFault::OtherKind:
            engine_.runtime.SetStatusWord(kStatusNotShown);
            messages_->ShowError(kMessagePictureNotShown, ShownFileName(completedName));
            return std::nullopt;
        case PictureFault::Empty:
        case PictureFault::CutShort: engine_.runtime.SetStatusWord(kIoReadPastEnd); break;
        default: engine_.runtime.SetStatusWord(IoResultOfSystemError(info.openError)); break;
    }
    messages_->ShowError(kMessagePictureUnread, DescribeLoadFault(*messages_, completedName, CauseOf(info.fault)));
    return std::nullopt;
}

void DrawingFiles::ForgetName() {
    inUse_.Clear(engine_.runtime.drawingName);
    engine_.runtime.ClearDrawingHiddenAttr();
    engine_.runtime.drawingName = ScriptRuntime::kNewDrawingName;
}

}  // namespace linework
