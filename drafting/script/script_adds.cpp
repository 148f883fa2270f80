/*
 * Brackets each entity-creating command. BeginScriptAdd reads the temporary-add switch and
 * prepares the list and undo. EndScriptAdd repaints and, for a temporary add, turns undo back on
 * and drops the added entity. PlacePicture runs its raster adder inside that bracket.
 */
#include "script/script_adds.h"

#include "drawing/deletion_and_undo.h"
#include "drawing/file_names.h"
#include "script/system_variables.h"

namespace linework {

void BeginScriptAdd(CommandContext& c) {
    Drawing& drawing = c.DrawingList();
    c.state.temporaryAdd = c.engine.image.Byte(sysvar::kTemporaryAdds) != 0;
    if (c.state.temporaryAdd) {
        // The head from before the add lets EndScriptAdd recognise the entity put in front of it.
        c.state.rememberedHead = drawing.head;
        c.engine.undo.SetRecording(false);
    } else {
        CommitPendingDeletes(c.adders);
        drawing.walkPosition = drawing.head;
    }
    c.Host().HideCursor();
}

void EndScriptAdd(CommandContext& c) {
    c.Host().RepaintGrid();
    if (!c.state.temporaryAdd) return;
    c.state.temporaryAdd = false;
    c.engine.undo.SetRecording(true);
    Drawing& drawing = c.DrawingList();
    // Exactly one entity added: the first one's successor is the head remembered before.
    if (drawing.head != 0 && drawing.head != c.state.rememberedHead &&
        drawing[drawing.head].Next() == c.state.rememberedHead)
        DeleteFirstEntity(drawing);
}

void PlacePicture(CommandContext& c, uint16_t flags, std::string_view name, Point topLeft, double pixelWidth,
                  double pixelHeight) {
    const std::string file = CompleteFileName("", name, c.engine.ProgramFolder());
    std::optional<PcxImageInfo> picture = c.state.files->ReadPlacedPicture(file, flags);
    // A picture that cannot be read or shown returns before the bracket, so no pending deletions
    // are committed and nothing is recorded.
    if (!picture) return;
    ScriptAdd(c, [&] { AddRasterImage(c.adders, std::move(*picture), file, topLeft, pixelWidth, pixelHeight); });
}

}  // namespace linework
