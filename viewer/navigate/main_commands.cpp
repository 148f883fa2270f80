/*
 * Maps each main-window command id to a handler through one constant table whose rows cover
 * inclusive id ranges, so one row serves all related-page ids and another every recent-document
 * id. OnMainCommand looks the id up with EntryOf and runs that row's function, otherwise handing
 * the id to the current page window. CommandOffered uses the same table to decide whether the
 * command targets must agree. The command states are rebuilt on each call: CurrentCommandFacts
 * reads the open document, its properties, the shell switches and the targets, and the update and
 * menu functions pass those facts to the shell's state setters.
 */
#include "navigate/main_commands.h"

#include <algorithm>
#include <array>

#include "navigate/command_targets.h"
#include "navigate/first_document.h"
#include "navigate/navigate_parts.h"
#include "navigate/program_objects.h"
#include "page/window/page_window.h"
#include "resources/lect32_ids.h"
#include "shell/chrome_page_window.h"
#include "shell/command_line.h"
#include "shell/main_chrome.h"
#include "shell/message_texts.h"
#include "shell/recent_documents.h"
#include "shell/view_settings.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

using namespace res;

constexpr winplat::Refuser refuse("lect32: commands");
constexpr int kPrintForbiddenText = static_cast<int>(kPrintForbidden) - 3300;

void OpenFromDialog(NavigateParts& reader, UINT) {
    OpenDocumentFromDialog(reader);
}
void OpenRecent(NavigateParts& reader, UINT command) {
    OpenRecentDocument(command, reader);
}

void Exit(NavigateParts& reader, UINT) {
    // Posting WM_CLOSE routes the exit through the main window's own close handling instead of
    // ending here; without a main window the command does nothing.
    if (HWND main = reader.chrome.main) PostMessageA(main, WM_CLOSE, 0, 0);
}

// Esc closes the top popup only; without one it goes back.
void Back(NavigateParts& reader, UINT) {
    if (!TargetsOf(reader).CloseTopPopup()) TargetsOf(reader).GoBack();
}

void Home(NavigateParts& reader, UINT) {
    TargetsOf(reader).GoHome();
}
void History(NavigateParts& reader, UINT) {
    TargetsOf(reader).ShowFullHistory();
}
void RelatedPage(NavigateParts& reader, UINT command) {
    // The row spans kCommandNextPage..kCommandParentPage, so the offset selects the relation:
    // kCommandNextPage gives 0, the id after it gives 1, and so on.
    TargetsOf(reader).GoToRelatedPage(static_cast<int>(command - kCommandNextPage));
}

// The key reaches the print code even while the menu item and the button are disabled: a
// document that forbids printing is refused here, with a message.
void Print(NavigateParts& reader, UINT) {
    // The open-document check comes first, so the print permission is read only while a document
    // is open.
    if (!reader.program.openDocument.IsOpen()) return refuse.log("printing needs an open document");
    if (!reader.program.properties.AllowPrint) {
        ShowTextBox(reader.store, reader.chrome.main, LocalizedText(reader.store, kPrintForbiddenText), kErrorCaptionText, MB_ICONERROR);
        return;
    }
    TargetsOf(reader).PrintDocument();
}

void Note(NavigateParts& reader, UINT) {
    TargetsOf(reader).ShowPageNote();
}
void Bookmarks(NavigateParts& reader, UINT) {
    TargetsOf(reader).ShowBookmarks();
}
void Search(NavigateParts& reader, UINT) {
    TargetsOf(reader).ShowSearch();
}

void KeywordIndex(NavigateParts& reader, UINT) {
    uint8_t member = 0;
    // ChooseFromKeywordIndex fills 'member' and returns kNoPage when no page was chosen; any other
    // result is narrowed to int16_t for GoToPage.
    const int32_t page = TargetsOf(reader).ChooseFromKeywordIndex(member);
    if (page != CommandTargets::kNoPage) TargetsOf(reader).GoToPage(static_cast<int16_t>(page), member, true);
}

void NextPane(NavigateParts& reader, UINT) {
    TargetsOf(reader).NextPane();
}
void PreviousPane(NavigateParts& reader, UINT) {
    TargetsOf(reader).PreviousPane();
}
void About(NavigateParts& reader, UINT) {
    TargetsOf(reader).ShowAbout();
}
void DocumentInfo(NavigateParts& reader, UINT) {
    TargetsOf(reader).ShowDocumentInfo();
}
void TextZoom(NavigateParts& reader, UINT) {
    TargetsOf(reader).ShowTextZoom();
}

// The page shows its next marked found word; past the last one the result pane moves on.
void FindNextWord(NavigateParts& reader, UINT) {
    PageWindow* page = ChromePageWindow(reader.chrome);
    // A missing page window is treated like one with no further marked word, so the result pane
    // moves on in both cases.
    if (!page || !page->ShowNextFoundWord()) TargetsOf(reader).NextSearchHit();
}

void FindPreviousWord(NavigateParts& reader, UINT) {
    PageWindow* page = ChromePageWindow(reader.chrome);
    if (!page || !page->ShowPreviousFoundWord()) TargetsOf(reader).PreviousSearchHit();
}

void AddToPackage(NavigateParts& reader, UINT) {
    TargetsOf(reader).AddToPackage();
    // Adding or removing changes whether the package has documents, a fact the tool bar follows,
    // so the states are refreshed at once.
    UpdateCommandStates(reader);
}

void RemoveFromPackage(NavigateParts& reader, UINT) {
    TargetsOf(reader).RemoveFromPackage();
    UpdateCommandStates(reader);
}

void SavePackage(NavigateParts& reader, UINT) {
    TargetsOf(reader).SavePackage();
}
void CollapseTree(NavigateParts& reader, UINT) {
    TargetsOf(reader).CollapseContentsTree();
}

// Inclusive end of the recent range: with kMaxRecentDocuments of 4 the ids run from
// kFirstRecentCommand to kFirstRecentCommand + 3.
constexpr UINT kLastRecentCommand = kFirstRecentCommand + kMaxRecentDocuments - 1;

// Rows with throughTargets false (open, exit, find next and previous, the recent documents) are
// offered by CommandOffered without asking the targets.
constexpr std::array kTable = {
    MainCommandEntry{kCommandAbout, kCommandAbout, About, true},
    MainCommandEntry{kCommandOpen, kCommandOpen, OpenFromDialog, false},
    MainCommandEntry{kCommandBack, kCommandBack, Back, true},
    MainCommandEntry{kCommandNotes, kCommandNotes, Note, true},
    MainCommandEntry{kCommandExit, kCommandExit, Exit, false},
    MainCommandEntry{kCommandPrint, kCommandPrint, Print, true},
    MainCommandEntry{kCommandHome, kCommandHome, Home, true},
    MainCommandEntry{kCommandBookmarks, kCommandBookmarks, Bookmarks, true},
    MainCommandEntry{kCommandHistory, kCommandHistory, History, true},
    MainCommandEntry{kCommandSearch, kCommandSearch, Search, true},
    MainCommandEntry{kCommandIndex, kCommandIndex, KeywordIndex, true},
    MainCommandEntry{kCommandNextPane, kCommandNextPane, NextPane, true},
    MainCommandEntry{kCommandPreviousPane, kCommandPreviousPane, PreviousPane, true},
    MainCommandEntry{kCommandDocumentInfo, kCommandDocumentInfo, DocumentInfo, true},
    MainCommandEntry{kCommandFontSize, kCommandFontSize, TextZoom, true},
    MainCommandEntry{kCommandFindNext, kCommandFindNext, FindNextWord, false},
    MainCommandEntry{kCommandFindPrevious, kCommandFindPrevious, FindPreviousWord, false},
    MainCommandEntry{kCommandAddToPackage, kCommandAddToPackage, AddToPackage, true},
    MainCommandEntry{kCommandRemoveFromPackage, kCommandRemoveFromPackage, RemoveFromPackage, true},
    MainCommandEntry{kCommandSavePackage, kCommandSavePackage, SavePackage, true},
    MainCommandEntry{kCommandCollapseTree, kCommandCollapseTree, CollapseTree, true},
    MainCommandEntry{kCommandNextPage, kCommandParentPage, RelatedPage, true},
    MainCommandEntry{kFirstRecentCommand, kLastRecentCommand, OpenRecent, false},
};

// Linear search for the first row whose inclusive range holds the id, so where ranges overlapped
// the earlier row would win; null means the id goes to the page window.
const MainCommandEntry* EntryOf(UINT command) {
    const auto row = std::find_if(kTable.begin(), kTable.end(), [command](const MainCommandEntry& e) {
        return command >= e.first && command <= e.last;
    });
    return row == kTable.end() ? nullptr : &*row;
}

// True when the kFixedResolution bit is set in the view settings' switches.
bool FixedTextSize(const ViewSettings& settings) { return (settings.switches & ViewSettings::kFixedResolution) != 0; }

}  // namespace

std::span<const MainCommandEntry> MainCommandTable() {
    return kTable;
}

void OnMainCommand(NavigateParts& reader, UINT command) {
    // With neither a table row nor a current page window, the command is dropped silently.
    if (const MainCommandEntry* entry = EntryOf(command)) return entry->run(reader, command);
    if (PageWindow* page = ChromePageWindow(reader.chrome)) page->OnCommand(command);
}

bool CommandOffered(const NavigateParts& reader, UINT command) {
    const MainCommandEntry* entry = EntryOf(command);
    // Ids without a row, and rows not carried out through the targets, are offered
    // unconditionally; only rows through the targets ask Offers.
    return !entry || !entry->throughTargets || TargetsOf(reader).Offers(command);
}

CommandFacts CurrentCommandFacts(const NavigateParts& reader) {
    const CommandTargets& targets = TargetsOf(reader);
    CommandFacts facts;
    facts.documentOpen = reader.program.openDocument.IsOpen();
    facts.printAllowed = reader.program.properties.AllowPrint != 0;
    facts.copyAllowed = reader.program.properties.AllowCopy != 0;
    facts.keywordIndex = targets.HasKeywordIndex();
    facts.packageHasDocuments = targets.PackageHasDocuments();
    facts.findNextAvailable = targets.FindNextAvailable();
    facts.fixedTextSize = FixedTextSize(reader.shell.viewSettings);
    facts.exitOnBack = reader.shell.exitOnBack;
    facts.historyEntries = targets.HistoryCount();
    // The lambda holds a reference to 'reader', so these facts must not be used after the reader's
    // parts end.
    facts.offered = [&reader](UINT command) { return CommandOffered(reader, command); };
    return facts;
}

void UpdateCommandStates(const NavigateParts& reader) {
    // Each update gathers fresh facts rather than reusing earlier ones, so the states match the
    // moment of the call.
    ApplyCommandStates(reader.shell, CurrentCommandFacts(reader));
}

void UpdateBackHomeStates(const NavigateParts& reader) {
    ApplyBackHomeStates(reader.shell, CurrentCommandFacts(reader));
}

void EnableMenuItems(const NavigateParts& reader, HMENU menu) {
    ApplyMenuItemStates(reader.store.languageTables, menu, CurrentCommandFacts(reader));
}

}  // namespace lect32
