/*
 * Reads and writes a document's notes file: page notes as numbered records, page titles in its
 * string table, and the bookmark list in a keyed-text record. Reading goes through FindNotesFile,
 * which looks beside the document and then in the profile's notes folder; it creates nothing.
 * Writing first picks a place with PlaceNotesFile, which may call the caller's questions, and then
 * works through a NotesFileUpdate. Begin copies the target to a ".new" file, SetNote, DeleteNote
 * or SetBookmarks change that copy, and Commit renames it over the target. The set-wide functions
 * repeat this for each present member of a LinkedDocumentSet.
 */
#include "navigate/notes_file.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "navigate/linked_document_set.h"
#include "shell/chrome_wrappers.h"
#include "store/containers/mem_reader.h"
#include "store/containers/mem_writer.h"
#include "store/strings/doc_string_table.h"
#include "store/strings/keyed_text_list.h"
#include "store/system/disk_file.h"
#include "winplat/files.h"
#include "winplat/profile.h"
#include "winplat/refusal.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: notes file");
constexpr int kBookmarkRecord = 2;
constexpr uint8_t kNotesFileKind = 1;
constexpr const char* kProfileFile = "lectern.ini";
constexpr const char* kProfileSection = "VuzOdurod";
constexpr const char* kProfileKey = "MemoDir";
// The stored length counts the terminating zero.
constexpr size_t kMaxNoteText = 0xFFFE;
constexpr size_t kMaxTitle = 255;
// The copy moves 64 KiB at a time through one buffer of that size.
constexpr uint32_t kCopyChunk = 64 * 1024;
constexpr const char* kProposedFolderName = "Poznamky";

// Page numbers are cast to int16_t record numbers, so only 0..0x7FFF stay non-negative; 0x8000
// would become -32768.
bool validPage(uint16_t page) { return page <= 0x7FFF; }

// An empty string stays empty and still means "no folder". Otherwise a backslash is added when
// missing, so "C:\notes" becomes "C:\notes\" and a file name can be appended directly.
std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// Cuts after the last backslash, slash or drive colon: "D:\docs\a.mem" and "D:a.mem" both give
// "a.mem". A path with none of these is its own name.
std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An empty path counts as absent without touching the disk, because the callers use "" for "no
// such place".
bool exists(const std::string& path) { return !path.empty() && DiskFile::Exists(path.c_str()); }

// The notes file's name in the notes folder, "" without a folder.
std::string inNotesFolder(const std::string& besidePath) {
    // The profile is read on every call, so a folder that PlaceNotesFile remembers is used by the
    // next lookup.
    const std::string folder = ReadNotesFolder();
    return folder.empty() || besidePath.empty() ? std::string() : folder + fileNameOf(besidePath);
}

// Copies chunk by chunk until Read gives 0, and a short write ends the loop. A partial copy is
// left for the caller; NotesFileUpdate's destructor deletes it because Begin has already set
// begun_.
bool copyFile(const std::string& from, const std::string& to) {
    DiskFile in;
    DiskFile out;
    if (!in.Open(from.c_str(), DiskFile::kRead)) return refuse(false, "the notes file cannot be read: " + from);
    // The input is closed here by hand because this early return skips the closes at the end.
    if (!out.Create(to.c_str(), DiskFile::kReadWrite)) {
        in.Close();
        return refuse(false, "no copy of the notes file can be made: " + to);
    }
    std::vector<uint8_t> buffer(kCopyChunk);
    bool good = true;
    for (uint32_t got = 0; good && (got = in.Read(buffer.data(), kCopyChunk)) != 0;) {
        good = out.Write(buffer.data(), got) == got;
    }
    in.Close();
    out.Close();
    return good ? true : refuse(false, "the copy of the notes file was not written whole: " + to);
}

}  // namespace

// A page outside 0..0x7FFF, or a page with no note record, is None. Damaged is kept for a record
// that exists but cannot be read, or whose length word overruns it.
NoteRead ReadPageNote(VazaziFile& notes, uint16_t page, std::string& text) {
    text.clear();
    if (!validPage(page) || !notes.HasRecord(static_cast<int16_t>(page), 2)) return NoteRead::None;
    MemReader reader;
    uint16_t length = 0;
    if (!notes.ReadRecord(2, static_cast<int16_t>(page), reader) || !reader.ReadWord(length)) {
        refuse.log("the note record cannot be read");
        return NoteRead::Damaged;
    }
    // The length word must fit in the bytes left after it. For example, a 10-byte record leaves 8
    // bytes after its word, so a length of 9 is Damaged.
    if (length > reader.remaining()) {
        refuse.log("the note is longer than its record");
        return NoteRead::Damaged;
    }
    const auto* bytes = reinterpret_cast<const char*>(reader.data() + reader.position());
    // The stored text ends in a zero; a record without one keeps what it holds.
    text.assign(bytes, strnlen(bytes, length));
    return NoteRead::Found;
}

// No directory slot or no bookmark record means no bookmarks yet: the result is success with an
// empty list. Only a list that exists but fails to load or lock gives false.
bool ReadBookmarks(VazaziFile& notes, std::vector<Bookmark>& out) {
    out.clear();
    const uint16_t slot = VazaziFile::GetDirectorySlot(kBookmarkRecord, 0);
    if (slot == VazaziFile::kNoSlot || !notes.HasRecord(static_cast<int16_t>(slot), 1)) return true;
    MemReader unused;
    // The bookmarks' stored list: entry headers carry the page as their key.
    KeyedTextList list;
    std::vector<KeyedText> entries;
    if (!list.Load(unused, kBookmarkRecord, &notes)) return refuse(false, "the bookmarks are damaged");
    if (!list.Entries(entries)) return refuse(false, "the bookmarks cannot be locked");
    // Each entry's key is its page. The text is moved out because the entries are dropped
    // afterwards.
    for (KeyedText& entry : entries) out.push_back({std::move(entry.text), entry.key});
    return true;
}

// The dot is looked for only in the file name, so a dot in a folder name is ignored.
// "C:\a.b\book.dat" gives "C:\a.b\book.mem", while "C:\a.b\book" gives "".
std::string NotesPathBeside(const std::string& documentPath) {
    const std::string name = fileNameOf(documentPath);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    return documentPath.substr(0, documentPath.size() - name.size() + dot) + ".mem";
}

bool IsPathWritable(const char* path) {
    if (!path || !*path) return false;
    // Saves go through a new file beside the target, so its folder must take a new file too.
    const std::string probe = std::string(path) + ".probe";
    DiskFile file;
    if (!file.Create(probe.c_str(), DiskFile::kReadWrite)) return false;
    file.Close();
    DeleteFileA(probe.c_str());
    // A path with no file yet counts as writable once its folder has taken the probe. An existing
    // file must also open for reading and writing.
    if (!DiskFile::Exists(path)) return true;
    if (!file.Open(path, DiskFile::kReadWrite)) return false;
    file.Close();
    return true;
}

// GetWindowsDirectoryA returns 0 on failure, and the size it needs when the buffer is too small.
// Both cases are refused so that a cut path is never used.
std::string ProposedNotesFolder() {
    char windows[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    if (length == 0 || length >= sizeof windows) return refuse(std::string(), "the Windows folder is not known");
    return withSeparator(withSeparator(windows) + kProposedFolderName);
}

// A missing key reads as the default "", which withSeparator leaves empty, so "" means no notes
// folder is set.
std::string ReadNotesFolder() {
    char buffer[MAX_PATH] = {};
    GetPrivateProfileStringA(kProfileSection, kProfileKey, "", buffer, sizeof buffer, kProfileFile);
    return withSeparator(buffer);
}

// The folder is stored with its trailing separator so that ReadNotesFolder returns the same form.
// WritePrivateProfileStringA returns nonzero on success.
bool WriteNotesFolder(const std::string& folder) {
    const std::string value = withSeparator(folder);
    return WritePrivateProfileStringA(kProfileSection, kProfileKey, value.c_str(), kProfileFile) != 0;
}

// A file beside the document wins over one in the notes folder. A document with no extension makes
// beside "", inNotesFolder then also gives "", and nothing is found.
std::string FindNotesFile(const std::string& documentPath) {
    const std::string beside = NotesPathBeside(documentPath);
    if (exists(beside)) return beside;
    const std::string elsewhere = inNotesFolder(beside);
    return exists(elsewhere) ? elsewhere : std::string();
}

std::string PlaceNotesFile(const std::string& documentPath, const NotesFolderQuestions& questions) {
    const std::string beside = NotesPathBeside(documentPath);
    if (beside.empty()) return refuse(std::string(), "the document's name has no extension");
    // The notes already kept somewhere stay together there.
    const std::string found = FindNotesFile(documentPath);
    if (!found.empty() && IsPathWritable(found.c_str())) return found;
    // Next comes beside the document, then the remembered folder. Each candidate is probed with
    // IsPathWritable, which creates and deletes a probe file.
    if (IsPathWritable(beside.c_str())) return beside;
    const std::string set = inNotesFolder(beside);
    if (!set.empty() && IsPathWritable(set.c_str())) return set;
    // No folder set, or one that no longer takes writes: ask for another.
    if (set.empty() && (!questions.askOtherDisk || !questions.askOtherDisk())) return {};
    std::string folder;
    if (!questions.chooseFolder || !questions.chooseFolder(folder)) return {};
    const std::string chosen = withSeparator(folder) + fileNameOf(beside);
    if (!IsPathWritable(chosen.c_str())) {
        // The Windows error is read right after the failed probe and passed to reportFailure.
        const DWORD error = GetLastError();
        if (questions.reportFailure) questions.reportFailure(folder, error);
        return refuse(std::string(), "the chosen notes folder takes no writes: " + folder);
    }
    // A profile that cannot be written is only logged: the chosen path is still returned and used
    // for this save.
    if (!WriteNotesFolder(folder)) refuse.log("the notes folder was not remembered");
    return chosen;
}

// The copy is named after the target with ".new" appended, so it lies in the same folder as the
// file it will replace.
NotesFileUpdate::NotesFileUpdate(std::string target) : target_(std::move(target)), temporary_(target_ + ".new") {}

// The copy is closed before it is deleted. begun_ stays true from Begin until a successful Commit,
// so every failed or abandoned update removes its copy.
NotesFileUpdate::~NotesFileUpdate() {
    file_.Close();
    if (begun_) DeleteFileA(temporary_.c_str());
}

bool NotesFileUpdate::Begin() {
    if (target_.empty()) return refuse(false, "no notes file named");
    // begun_ is set before any file work, so a copy left half-made by a failed copyFile is still
    // deleted by the destructor.
    begun_ = true;
    // An existing notes file is copied and the copy opened. With no file yet, a new empty one of
    // kind kNotesFileKind is created as the copy.
    if (DiskFile::Exists(target_.c_str())) {
        if (!copyFile(target_, temporary_)) return false;
        return file_.Open(temporary_.c_str(), true) == 1 ? true : refuse(false, "the notes file is damaged");
    }
    return file_.Create(temporary_.c_str(), kNotesFileKind) == 0 ? true
                                                                  : refuse(false, "no notes file can be made");
}

bool NotesFileUpdate::SetNote(uint16_t page, const std::string& text, const std::string& title) {
    if (!file_.IsOpen() || !validPage(page)) return refuse(false, "no note can be written for that page");
    // The stored text stops at the first embedded zero and at kMaxNoteText bytes; for example
    // "ab\0cd" is stored as "ab".
    const std::string stored = text.substr(0, std::min(strnlen(text.c_str(), text.size()), kMaxNoteText));
    MemWriter writer;
    writer.Begin();
    // The length counts the terminating zero: "ab" is stored as length 3 followed by 'a', 'b', 0,
    // the form ReadPageNote expects.
    writer.WriteWord(static_cast<uint16_t>(stored.size() + 1));
    writer.WriteBytes(stored.c_str(), static_cast<uint16_t>(stored.size() + 1));
    if (writer.End() != 0) return refuse(false, "no memory for the note");
    // This is checked before the write because only a new note sets the page's title; an edited
    // note keeps the title it first got.
    const bool hadNote = file_.HasRecord(static_cast<int16_t>(page), 2);
    if (!file_.WriteRecord(2, static_cast<int16_t>(page), writer)) return refuse(false, "the note was not written");
    if (hadNote) return true;
    DocStringTable titles(file_);
    // A title longer than kMaxTitle is cut to 255 bytes so that its length fits a uint8_t.
    const auto length = static_cast<uint8_t>(std::min(title.size(), kMaxTitle));
    return titles.WriteString(static_cast<int16_t>(page), title.c_str(), length) == 1
               ? true
               : refuse(false, "the page's title was not written");
}

// A page with no note is not an error: the delete is skipped, but the title is still emptied, and
// the empty title is what leaves the page out of CollectAnnotatedPages.
bool NotesFileUpdate::DeleteNote(uint16_t page) {
    if (!file_.IsOpen() || !validPage(page)) return refuse(false, "no note can be deleted for that page");
    if (file_.HasRecord(static_cast<int16_t>(page), 2) && !file_.DeleteRecord(2, static_cast<int16_t>(page))) {
        return refuse(false, "the note was not deleted");
    }
    DocStringTable titles(file_);
    return titles.WriteString(static_cast<int16_t>(page), "", 0) == 1 ? true
                                                                       : refuse(false, "the title was not emptied");
}

// The whole stored list is replaced by one rebuilt from 'bookmarks', saved under kBookmarkRecord,
// the same record ReadBookmarks loads.
bool NotesFileUpdate::SetBookmarks(const std::vector<Bookmark>& bookmarks) {
    if (!file_.IsOpen()) return refuse(false, "no notes file open");
    KeyedTextList list;
    for (const Bookmark& mark : bookmarks) {
        if (!list.Add(mark.text, mark.page)) return refuse(false, "the bookmark list is full");
    }
    MemWriter unused;
    return list.Save(unused, kBookmarkRecord, &file_) ? true : refuse(false, "the bookmarks were not written");
}

// The copy is closed before the rename, and MOVEFILE_REPLACE_EXISTING lets the rename overwrite an
// existing notes file. A failed rename leaves begun_ set, so the destructor deletes the copy and
// the target stays as it was.
bool NotesFileUpdate::Commit() {
    if (!file_.IsOpen()) return refuse(false, "nothing to put in place");
    file_.Close();
    if (!MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return refuse(false, "the notes file was not replaced: " + target_);
    }
    begun_ = false;
    return true;
}

// Failing to find or open the notes file counts as "no note", and nothing is created.
bool PageHasNote(const std::string& documentPath, uint16_t page) {
    const std::string path = FindNotesFile(documentPath);
    if (path.empty() || !validPage(page)) return false;
    VazaziFile notes;
    if (notes.Open(path.c_str(), false) != 1) return false;
    const bool has = notes.HasRecord(static_cast<int16_t>(page), 2);
    notes.Close();
    return has;
}

namespace {

// GetMemberPath fills a zero-initialised MAX_PATH buffer, so a path that is never written comes
// back as "".
std::string memberDocument(const LinkedDocumentSet& set, uint8_t member) {
    char path[MAX_PATH] = {};
    set.GetMemberPath(member, path);
    return path;
}

// The && chain stops at the first failed step; the update's destructor then deletes the copy and
// the member's notes file is left as it was.
bool saveMemberBookmarks(const std::string& document, const std::vector<Bookmark>& marks,
                         const NotesFolderQuestions& questions) {
    const std::string place = PlaceNotesFile(document, questions);
    if (place.empty()) return false;
    NotesFileUpdate update(place);
    return update.Begin() && update.SetBookmarks(marks) && update.Commit();
}

}  // namespace

std::vector<MemberBookmark> CollectBookmarks(const LinkedDocumentSet& set) {
    std::vector<MemberBookmark> all;
    // m is 16-bit so that the loop can end even when the count exceeds 255. Members above 255 are
    // not read because member numbers are uint8_t.
    for (uint16_t m = 0; m < set.GetMemberCount() && m <= 0xFF; ++m) {
        const std::string path = FindNotesFile(memberDocument(set, static_cast<uint8_t>(m)));
        VazaziFile notes;
        // Absent members, and members without an openable notes file, are skipped silently. A
        // damaged bookmark list drops only that member's marks.
        if (!set.IsMemberPresent(static_cast<int16_t>(m)) || path.empty() || notes.Open(path.c_str(), false) != 1) {
            continue;
        }
        std::vector<Bookmark> marks;
        if (ReadBookmarks(notes, marks)) {
            for (Bookmark& b : marks) all.push_back({std::move(b.text), b.page, static_cast<uint8_t>(m)});
        }
        notes.Close();
    }
    // Ties on text are broken by member and then page. For example, "Intro" of member 1, page 5
    // comes before "Intro" of member 2, page 1.
    std::stable_sort(all.begin(), all.end(), [](const MemberBookmark& a, const MemberBookmark& b) {
        return std::tie(a.text, a.member, a.page) < std::tie(b.text, b.member, b.page);
    });
    return all;
}

// Every present member is rewritten, including one with no entries in 'marks', which gets an empty
// bookmark list. This is how removing a member's last bookmark is stored, and each member's
// placement may call the questions.
int SaveBookmarks(const LinkedDocumentSet& set, const std::vector<MemberBookmark>& marks,
                  const NotesFolderQuestions& questions) {
    int failed = 0;
    for (uint16_t m = 0; m < set.GetMemberCount() && m <= 0xFF; ++m) {
        if (!set.IsMemberPresent(static_cast<int16_t>(m))) continue;
        std::vector<Bookmark> own;
        for (const MemberBookmark& b : marks) {
            if (b.member == m) own.push_back({b.text, b.page});
        }
        // One member's failure does not stop the others; the returned count tells the caller how
        // many were not saved.
        if (!saveMemberBookmarks(memberDocument(set, static_cast<uint8_t>(m)), own, questions)) ++failed;
    }
    return failed;
}

std::vector<AnnotatedPage> CollectAnnotatedPages(const LinkedDocumentSet& set) {
    std::vector<AnnotatedPage> pages;
    for (uint16_t m = 0; m < set.GetMemberCount() && m <= 0xFF; ++m) {
        if (!set.IsMemberPresent(static_cast<int16_t>(m))) continue;
        const std::string path = FindNotesFile(memberDocument(set, static_cast<uint8_t>(m)));
        VazaziFile notes;
        if (path.empty() || notes.Open(path.c_str(), false) != 1) continue;
        DocStringTable titles(notes);
        const auto member = static_cast<uint8_t>(m);
        // A non-empty title string marks a page with a note, since SetNote writes the title and
        // DeleteNote empties it; the string's number is the page.
        titles.ForEachString([&](int n, const char* text, int length) {
            if (length > 0 && n >= 0 && validPage(static_cast<uint16_t>(n)))
                pages.push_back({std::string(text, static_cast<size_t>(length)), static_cast<uint16_t>(n), member});
            return true;
        });
        notes.Close();
    }
    return pages;
}

// A missing notes file gives None, but one that exists and will not open gives Damaged, so callers
// can tell absent notes from unreadable ones.
NoteRead LoadPageNote(const std::string& documentPath, uint16_t page, std::string& text) {
    text.clear();
    const std::string path = FindNotesFile(documentPath);
    if (path.empty()) return NoteRead::None;
    VazaziFile notes;
    if (notes.Open(path.c_str(), false) != 1) {
        refuse.log("the notes file does not open: " + path);
        return NoteRead::Damaged;
    }
    const NoteRead read = ReadPageNote(notes, page, text);
    notes.Close();
    return read;
}

NoteSave SavePageNote(const std::string& documentPath, uint16_t page, const std::string& text,
                      const std::string& title, const NotesFolderQuestions& questions) {
    // Deleting a note that is not there changes nothing, and makes no notes file.
    std::string old;
    if (text.empty() && LoadPageNote(documentPath, page, old) != NoteRead::Found) return NoteSave::Saved;
    // The questions are wrapped so that a "no" or a cancel is recorded. PlaceNotesFile returns ""
    // both when the user declines and when it fails, and only this flag tells the two apart.
    bool declined = false;
    NotesFolderQuestions asked = questions;
    asked.askOtherDisk = [&] {
        declined = !questions.askOtherDisk || !questions.askOtherDisk();
        return !declined;
    };
    asked.chooseFolder = [&](std::string& folder) {
        declined = !questions.chooseFolder || !questions.chooseFolder(folder);
        return !declined;
    };
    const std::string place = PlaceNotesFile(documentPath, asked);
    if (place.empty()) return declined ? NoteSave::Declined : NoteSave::Failed;
    NotesFileUpdate update(place);
    // An empty text deletes the note and any other text writes it. Commit runs only if that step
    // succeeded.
    const bool written = update.Begin() && (text.empty() ? update.DeleteNote(page) : update.SetNote(page, text, title));
    return written && update.Commit() ? NoteSave::Saved : NoteSave::Failed;
}

// A negative page (none shown), or a member whose path is unknown, clears the mark without looking
// for any file.
bool UpdatePageNoteIndicator(const MainChrome& chrome, const LinkedDocumentSet& set, int16_t page, uint8_t member) {
    char path[MAX_PATH] = {};
    const bool has = page >= 0 && set.GetMemberPath(member, path) != 0 &&
                     PageHasNote(path, static_cast<uint16_t>(page));
    SetToolbarNoteMark(chrome, has);
    return has;
}

}  // namespace lect32
