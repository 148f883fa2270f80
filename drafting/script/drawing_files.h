// The drawing files as the commands and the program reach them: the tables a drawing carries
// beside the system variables, the in-use marks, the cache of referenced drawings and the one
// load and save entry. The current drawing's name is the runtime's (ScriptRuntime::drawingName),
// which a load that takes the settings and every successful save change.
#ifndef LINEWORK_SCRIPT_DRAWING_FILES_H
#define LINEWORK_SCRIPT_DRAWING_FILES_H

#include <cstdint>
#include <string>

#include "drawing/entity_adders.h"
#include "drawing/entity_draw_hook.h"
#include "files/drawing_file_reader.h"
#include "script/script_engine.h"

namespace linework {

class DrawingFiles {
public:
    explicit DrawingFiles(ScriptEngine& engine);

    // LoadDrawing of the named drawing, each entity drawn through 'draw' as it is read; the
    // status word it leaves. Opening a drawing (its settings taken into an empty drawing) leaves
    // the drawing unmodified; a load into a drawing that holds something changes it.
    int32_t Load(const std::string& name, EntityDrawHook& draw);
    // SaveDrawing under 'name' (empty: the current drawing's name); the I/O result, which is
    // also the status word.
    int32_t Save(const std::string& name);
    // The drawing becomes a new, unnamed one ("NONAME.LKD"): the file it came from is no longer
    // in use, and nothing is saved over it without its name given again.
    void ForgetName();
    // The imports of other formats into the drawing, each new entity drawn through 'draw'; the
    // status word each leaves (see files/dxf_import.h, files/hpgl_import.h, files/slide_reader.h).
    int32_t ImportDxf(const std::string& name, EntityDrawHook& draw);
    int32_t ImportHpgl(const std::string& name, EntityDrawHook& draw);
    int32_t LoadSlide(const std::string& name, EntityDrawHook& draw);

    DrawingTables& Tables() { return tables_; }
    // Where the reader's messages and questions go (the main form's boxes); none by default.
    void SetMessages(DrawingMessages& messages) { messages_ = &messages; }
    void SetRelocator(FileRelocator& relocator) { relocator_ = &relocator; }

private:
    DrawingFileContext Context(EntityDrawHook& draw);
    AdderContext Adders(EntityDrawHook& draw);

    ScriptEngine& engine_;
    DrawingTables tables_;
    DrawingInUseMarks inUse_;
    ReferenceCache references_;
    DrawingMessages* messages_ = &DrawingFileContext::NoMessages();
    FileRelocator* relocator_ = &CancelRelocation();
};

}  // namespace linework

#endif
