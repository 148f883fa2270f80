// The drawing files as the commands and the program reach them: the tables a drawing carries
// beside the system variables, the in-use marks, the cache of referenced drawings and the one
// load and save entry. The current drawing's name is the runtime's (ScriptRuntime::drawingName),
// which a load that takes the settings and every successful save change.
#ifndef LINEWORK_SCRIPT_DRAWING_FILES_H
#define LINEWORK_SCRIPT_DRAWING_FILES_H

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "drawing/entity_adders.h"
#include "drawing/entity_draw_hook.h"
#include "drawing/pcx_row_index.h"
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
    // Opens the named drawing in place of this one ("load new"): the file is read first into a
    // drawing of its own, and only a file read whole replaces the drawing ('dropCurrent' empties
    // it, then the file is loaded as a new drawing's). A file that cannot be read whole leaves the
    // drawing, its name, its modified state and its undo as they were; the user is told the file
    // and the cause, and the status word is the load's (the I/O result, 99 or 100).
    int32_t Open(const std::string& name, EntityDrawHook& draw, const std::function<void()>& dropCurrent);
    // The drawing a reference entity names, each of its entities placed through the reference
    // and handed to 'draw' (nested references are not drawn); the parse is cached per file.
    void DrawReference(const EntityRecord& reference, EntityDrawHook& draw, int mode);
    // SaveDrawing under 'name' (empty: the current drawing's name); the I/O result, which is
    // also the status word. A file this program failed to read as a drawing is written over only
    // when the user confirms it; refused, nothing is written (ERROR_CANCELLED).
    int32_t Save(const std::string& name);
    // The drawing becomes a new, unnamed one ("NONAME.LKD"): the file it came from is no longer
    // in use, and nothing is saved over it without its name given again.
    void ForgetName();
    // The imports of other formats into the drawing, each new entity drawn through 'draw'; the
    // status word each leaves (see files/dxf_import.h, files/hpgl_import.h, files/slide_reader.h).
    int32_t ImportDxf(const std::string& name, EntityDrawHook& draw);
    int32_t ImportHpgl(const std::string& name, EntityDrawHook& draw);
    int32_t LoadSlide(const std::string& name, EntityDrawHook& draw);

    // The picture a command places (a completed name), read with its row index. A picture that a
    // raster image cannot show is refused: the user is told the file and why (message 146 with the
    // cause for a file that is missing, unreadable, empty or cut short; message 157, which says what the
    // drawing shows, for a picture of another kind), the status word says it (the I/O result of
    // the open, 100 empty or cut short, 99 another kind) and none is given back. A picture that can be
    // shown leaves the status word 0.
    std::optional<PcxImageInfo> ReadPlacedPicture(const std::string& completedName, uint16_t flags);

    DrawingTables& Tables() { return tables_; }
    // Where the reader's messages and questions go (the main form's boxes); none by default.
    void SetMessages(DrawingMessages& messages) { messages_ = &messages; }
    void SetRelocator(FileRelocator& relocator) { relocator_ = &relocator; }

private:
    DrawingFileContext Context(EntityDrawHook& draw);
    // The completed file name a load or save of 'name' reaches.
    std::string FileName(const std::string& name) const;
    // The status and cause of reading the file as opening it would, into a drawing of its own.
    std::pair<int32_t, LoadFault> TryRead(const std::string& name);
    void NoteRead(const std::string& name, LoadFault fault);
    AdderContext Adders(EntityDrawHook& draw);

    ScriptEngine& engine_;
    DrawingTables tables_;
    DrawingInUseMarks inUse_;
    ReferenceCache references_;
    DrawingMessages* messages_ = &DrawingFileContext::NoMessages();
    FileRelocator* relocator_ = &CancelRelocation();
    std::set<std::string> unread_;  // files a load failed to read whole, by completed name
};

}  // namespace linework

#endif
