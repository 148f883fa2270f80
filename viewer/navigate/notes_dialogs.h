// A person's notes on pages and bookmarks as the reader shows them:
//   "EDITMEMO", the note of the page shown, with the list of every annotated page of the linked
//   set to go to (the dialog comes back on the page gone to);
//   "EDITMEMOPATH", the folder for notes when a document's own folder takes no writes;
//   "BOOKMARKS" with "ADDBOOKMARK", the bookmarks of every member in one sorted list.
// What is written goes through the notes files' renamed copies; a write that fails says so and
// offers to try again, so nothing typed is lost without the user knowing.
#ifndef LECT32_NAVIGATE_NOTES_DIALOGS_H
#define LECT32_NAVIGATE_NOTES_DIALOGS_H

#include <cstdint>
#include <functional>
#include <string>

#include "navigate/notes_file.h"
#include "winplat/user.h"

namespace lect32 {

class LinkedDocumentSet;
struct StoreParts;

inline constexpr const char* kNoteDialog = "EDITMEMO";
inline constexpr const char* kNotesFolderDialog = "EDITMEMOPATH";
inline constexpr const char* kBookmarksDialog = "BOOKMARKS";
inline constexpr const char* kAddBookmarkDialog = "ADDBOOKMARK";
inline constexpr int kNoteList = 1001;
inline constexpr int kNoteText = 101;
inline constexpr int kNoteDelete = 201;
inline constexpr int kNoteGoTo = 202;
inline constexpr int kFolderEdit = 1001;
inline constexpr int kFolderBrowse = 201;
inline constexpr int kBookmarkList = 1001;
inline constexpr int kBookmarkAdd = 201;
inline constexpr int kBookmarkDelete = 202;
inline constexpr int kBookmarkText = 101;

// "EDITMEMOPATH" owned by 'owner', prefilled with 'folder': true and the folder (made when
// missing, and taking writes) on OK. It speaks the language of the reader's 'store'.
bool ChooseNotesFolder(StoreParts& store, HWND owner, std::string& folder);

// The questions of placing a notes file, asked with message boxes and the folder dialog in the
// language of the reader's 'store', which outlives the questions.
NotesFolderQuestions NotesFolderDialogs(StoreParts& store, HWND owner);

// The page shown and what the dialogs need of the reader around them.
struct NotesPlace {
    int16_t page = -1;
    uint8_t member = 0;
};
struct NotesReader {
    // The reader's main window, which owns the dialogs and message boxes (null: none).
    HWND main;
    LinkedDocumentSet& set;
    // The store whose language the dialogs and boxes speak.
    StoreParts& store;
    // The chrome whose tool bar shows the note mark of the page shown.
    const MainChrome& chrome;
    // The page the reader shows now (page -1: none).
    std::function<NotesPlace()> shown;
    // The title of a member's page.
    std::function<std::string(uint8_t member, int16_t page)> pageTitle;
    // Shows a member's page with a history entry.
    std::function<void(int16_t page, uint8_t member)> goToPage;
};

// The note of the page shown: "EDITMEMO" until the user ends it; its page's note mark follows.
void EditPageNote(const NotesReader& reader);

// The bookmarks: "BOOKMARKS"; a changed list is saved when it closes, and "Nalistovat" then goes
// to the bookmark chosen.
void ShowBookmarks(const NotesReader& reader);

}  // namespace lect32

#endif
