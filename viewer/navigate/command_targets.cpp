/*
 * Supplies the do-nothing side of every command target: each action only logs through the "lect32:
 * commands" refuser that its part is not in this reader, the queries answer false, and the keyword
 * index answers kNoPage. TargetsOf sends a reader's commands to the program's own object when
 * NavigateParts holds one, and otherwise to a single shared instance of these defaults.
 */
#include "navigate/command_targets.h"

#include "navigate/navigate_parts.h"

#include <string>

#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: commands");

// The logged text is the part's name followed by "is not in this reader"; the place is a default
// argument, so it is evaluated anew at each call.
void NotInReader(const char* what, winplat::CodePlace where = winplat::CodePlace::here()) {
    refuse.log(std::string(what) + " is not in this reader", where);
}

}  // namespace

// False for every command id, so no part is enabled unless a derived object overrides this.
bool CommandTargets::Offers(UINT) const {
    return false;
}

void CommandTargets::GoBack() {
    NotInReader("going back");
}
void CommandTargets::GoHome() {
    NotInReader("the home page");
}
void CommandTargets::ShowFullHistory() {
    NotInReader("the history");
}
void CommandTargets::GoToRelatedPage(int) {
    NotInReader("the related pages");
}
void CommandTargets::GoToPage(int16_t, uint8_t, bool) {
    NotInReader("going to a page");
}
void CommandTargets::PrintDocument() {
    NotInReader("printing");
}
void CommandTargets::ShowPageNote() {
    NotInReader("notes");
}
void CommandTargets::ShowBookmarks() {
    NotInReader("bookmarks");
}
void CommandTargets::ShowSearch() {
    NotInReader("the search");
}
void CommandTargets::NextSearchHit() {
    NotInReader("the search result pane");
}
void CommandTargets::PreviousSearchHit() {
    NotInReader("the search result pane");
}

// 'member' is left as the caller set it; only the return value says that nothing was chosen.
int32_t CommandTargets::ChooseFromKeywordIndex(uint8_t&) {
    NotInReader("the keyword index");
    return kNoPage;
}

void CommandTargets::NextPane() {
    NotInReader("the pane focus ring");
}
void CommandTargets::PreviousPane() {
    NotInReader("the pane focus ring");
}
void CommandTargets::AddToPackage() {
    NotInReader("the package");
}
void CommandTargets::RemoveFromPackage() {
    NotInReader("the package");
}
void CommandTargets::SavePackage() {
    NotInReader("the package");
}
void CommandTargets::CollapseContentsTree() {
    NotInReader("the contents tree");
}
void CommandTargets::ShowAbout() {
    NotInReader("the about dialog");
}
void CommandTargets::ShowDocumentInfo() {
    NotInReader("the document information dialog");
}
void CommandTargets::ShowTextZoom() {
    NotInReader("the text size dialog");
}

CommandTargets& TargetsOf(const NavigateParts& reader) {
    // A function-local static, built on first use and shared by every reader without targets, so
    // the returned reference stays valid.
    static CommandTargets none;
    return reader.commandTargets ? *reader.commandTargets : none;
}

}  // namespace lect32
