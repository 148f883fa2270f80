// Undo, and the operations on the whole drawing list and the block definitions.
#include <string>

#include "drawing/deletion_and_undo.h"
#include "drawing/list_operations.h"
#include "script/script_commands.h"

namespace linework {
namespace {

using Result = CommandResult;
constexpr Result kNext = Result::Next;

// "u null" only makes pending deletions final: what could be undone no longer can.
Result Undo(CommandContext& c) {
    if (c.Word(1).text == "null") {
        CommitPendingDeletes(c.adders);
    } else {
        UndoLastOperation(c.adders, c.Edits());
    }
    return kNext;
}

// The newest entity on an active layer, as the program's "ud" button erases it.
Result EraseNewest(CommandContext& c) {
    EraseNewestEntity(c.adders);
    return kNext;
}

Result Purge(CommandContext& c) {
    std::string name = c.Name(1);
    if (c.engine.Failed()) return Result::StopRun;
    PurgeUnusedBlocks(c.adders, name);
    return kNext;
}

// 0 all, -1 the selected entities, 1..15 a kind number.
Result TopList(CommandContext& c) {
    auto filter = c.InRange(1, -1, 15);
    if (!filter) return Result::StopRun;
    MoveEntitiesToListHead(c.adders, *filter);
    return kNext;
}

// The progress shows as checked "/" freed in the prompt; Esc (the run's stop request, seen once
// the window messages are let through) stops the deletion where it is.
Result KillDuplicates(CommandContext& c) {
    const auto progress = [&c](int checked, int freed) {
        c.Host().ShowPrompt(std::to_string(checked) + "/" + std::to_string(freed));
        c.Host().PumpMessages();
        return !c.engine.StopRequested();
    };
    DeleteDuplicateEntities(c.adders, {c.Val(1) != 0, c.Val(2) != 0, c.Val(3) != 0, c.Val(4) != 0}, progress);
    return kNext;
}

// "kill new" also makes the drawing a new, unnamed one: a file menu's "new drawing".
Result Kill(CommandContext& c) {
    const bool unnamed = c.Has(1) && c.Word(1).text == "new";
    KillDrawingList(c.adders);
    if (unnamed) {
        // A new drawing has nothing to lose: a load into it opens the file unmodified, and
        // nothing asks to save the empty drawing.
        c.state.files->ForgetName();
        c.engine.undo.SetModified(false);
    }
    return kNext;
}

Result BlockRename(CommandContext& c) {
    std::string from = c.NameWord(1);
    std::string to = c.Name(2);
    if (c.engine.Failed()) return Result::StopRun;
    RenameBlockDef(c.DrawingList(), from, to);
    return kNext;
}

constexpr CommandEntry kListCommands[] = {
    {"u", Undo},   {"ud", EraseNewest}, {"purge", Purge}, {"toplist", TopList},
    {"killdup", KillDuplicates}, {"kill", Kill}, {"bren", BlockRename},
};

}  // namespace

std::span<const CommandEntry> ListCommands() { return kListCommands; }

}  // namespace linework
