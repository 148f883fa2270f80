// A reader's own notes on pages and its bookmarks, kept per document in a notes file: a record
// file named like the document with the extension "mem".
//   numbered record p: the note of page p, u16 length L and L bytes of text ending in a zero;
//   the file's string table: string p, the title of page p while page p has a note;
//   record type 2: the bookmarks, a keyed-text list (text, key = page).
// The notes file lies beside the document where that folder takes writes, else in the notes
// folder the user chose once (profile "lectern.ini", [VuzOdurod] MemoDir).
//
// Reading never creates a file. Every change is made on a copy beside the notes file and put in
// its place by a rename, so a failure or a crash at any moment leaves the old file or the new
// one whole, never a part of either.
#ifndef LECT32_NAVIGATE_NOTES_FILE_H
#define LECT32_NAVIGATE_NOTES_FILE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/records/vazazi_file.h"

namespace lect32 {

struct Bookmark {
    std::string text;  // cp1250, at most 255 bytes
    uint16_t page = 0;
    bool operator==(const Bookmark&) const = default;
};

// What reading a note found.
enum class NoteRead : uint8_t { Found, None, Damaged };

// The note of 'page' in an open notes file; a damaged record says why and gives Damaged.
NoteRead ReadPageNote(VazaziFile& notes, uint16_t page, std::string& text);
// The bookmarks of an open notes file in stored order; an absent record is an empty list.
bool ReadBookmarks(VazaziFile& notes, std::vector<Bookmark>& out);

// The notes file's path for a document: its extension replaced by "mem"; "" for a path whose
// file name has no dot.
std::string NotesPathBeside(const std::string& documentPath);
// Whether a file can be written at 'path': an existing file opens for reading and writing, or a
// new one can be created (and is deleted again).
bool IsPathWritable(const char* path);

// The folder offered for notes while none is set: "Poznamky" in the Windows folder, where the
// reader's own settings live and the user may write; with a trailing separator. "" when the
// Windows folder is not known.
std::string ProposedNotesFolder();

// The notes folder from the profile, with a trailing separator; "" when none is set.
std::string ReadNotesFolder();
bool WriteNotesFolder(const std::string& folder);

// What locating a notes file for writing may ask of the user.
struct NotesFolderQuestions {
    // "Na disk nelze zapisovat..." (Yes/No): true to go on in another folder.
    std::function<bool()> askOtherDisk;
    // The folder dialog: true and the folder on OK.
    std::function<bool(std::string& folder)> chooseFolder;
    // A message of failure to use 'folder' (the chosen notes folder) for the notes file, with the
    // Windows error that says why.
    std::function<void(const std::string& folder, uint32_t error)> reportFailure;
};

// Where the notes file of a document is read: beside it when there, else in the notes folder
// when there; "" when neither holds one. Asks nothing.
std::string FindNotesFile(const std::string& documentPath);
// Where the notes file of a document is written: where FindNotesFile finds one that takes writes;
// else beside the document when writable; else in the notes folder when it is set and writable; else, after asking, in a folder the user chooses (which
// becomes the notes folder). "" when the user declines or no place takes writes.
std::string PlaceNotesFile(const std::string& documentPath, const NotesFolderQuestions& questions);

// One change of a notes file, made on a temporary copy beside it. Commit renames the copy over
// the notes file; without a commit the copy is deleted and the notes file stays as it was.
class NotesFileUpdate {
public:
    explicit NotesFileUpdate(std::string target);
    ~NotesFileUpdate();
    NotesFileUpdate(const NotesFileUpdate&) = delete;
    NotesFileUpdate& operator=(const NotesFileUpdate&) = delete;

    // Copies the notes file (or starts an empty one) and opens the copy; false says why.
    bool Begin();
    // Writes the note of 'page'; a page without a note before gets 'title' as its string.
    bool SetNote(uint16_t page, const std::string& text, const std::string& title);
    // Removes the note of 'page' and empties its title.
    bool DeleteNote(uint16_t page);
    bool SetBookmarks(const std::vector<Bookmark>& bookmarks);
    // Closes the copy and renames it over the notes file; false keeps the old file.
    bool Commit();

    const std::string& temporaryPath() const { return temporary_; }
    VazaziFile& file() { return file_; }

private:
    bool copyTarget();
    std::string target_;
    std::string temporary_;
    VazaziFile file_;
    bool begun_ = false;
};

// Whether the document's page has a note, looked for without asking and without creating.
bool PageHasNote(const std::string& documentPath, uint16_t page);

class LinkedDocumentSet;
struct MainChrome;

// A bookmark of a member of the linked set.
struct MemberBookmark {
    std::string text;
    uint16_t page = 0;
    uint8_t member = 0;
    bool operator==(const MemberBookmark&) const = default;
};
// The bookmarks of every present member of the set, sorted by text (then member and page), read
// without asking and without creating any file.
std::vector<MemberBookmark> CollectBookmarks(const LinkedDocumentSet& set);
// Writes each present member's bookmarks of 'marks' as its notes file's bookmark record, through
// a renamed copy; a member whose notes file cannot be placed or written is skipped and counted.
// The number of members not saved.
int SaveBookmarks(const LinkedDocumentSet& set, const std::vector<MemberBookmark>& marks,
                  const NotesFolderQuestions& questions);

// A page with a note, in the list of annotated pages of a linked set.
struct AnnotatedPage {
    std::string title;  // the notes file's title of the page
    uint16_t page = 0;
    uint8_t member = 0;
    bool operator==(const AnnotatedPage&) const = default;
};
// Every annotated page of every present member, member by member in page order, read without
// asking and without creating any file; pages whose title is empty are left out.
std::vector<AnnotatedPage> CollectAnnotatedPages(const LinkedDocumentSet& set);

// The note of a document's page, looked for without asking and without creating; Damaged says the
// notes file holds one that cannot be read.
NoteRead LoadPageNote(const std::string& documentPath, uint16_t page, std::string& text);

// What saving a note came to.
enum class NoteSave : uint8_t { Saved, Declined, Failed };
// Writes the note of a document's page (an empty text deletes it) into its notes file, placed for
// writing as PlaceNotesFile says, through a renamed copy. A page without a note before gets
// 'title'. Declined when the user would not have a notes file elsewhere; Failed keeps the old file.
NoteSave SavePageNote(const std::string& documentPath, uint16_t page, const std::string& text,
                      const std::string& title, const NotesFolderQuestions& questions);

// Sets the note mark of the chrome's tool bar for the page of the set's member now shown; whether
// it is set.
bool UpdatePageNoteIndicator(const MainChrome& chrome, const LinkedDocumentSet& set, int16_t page, uint8_t member);

}  // namespace lect32

#endif
