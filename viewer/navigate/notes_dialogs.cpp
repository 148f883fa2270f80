/*
 * Runs the modal dialogs for a page's note, for the bookmark list and for choosing the notes
 * folder. Each public entry point passes a state struct that it owns through DialogBoxParamA's
 * lParam. The dialog procedure attaches that struct to the window as borrowed state in
 * WM_INITDIALOG, and the command handlers fetch it back with windowState and write their result
 * into it before End closes the dialog. Writing notes and bookmarks is left to SavePageNote and
 * SaveBookmarks, which get NotesFolderQuestions that ask their questions through the dialogs here.
 * List rows carry the member and page packed into their item data.
 */
#include "navigate/notes_dialogs.h"

#include <optional>
#include <vector>

#include "navigate/keyword_index.h"
#include "navigate/linked_document_set.h"
#include "shell/message_texts.h"
#include "store/system/dialog_setup.h"
#include "store/system/disk_file.h"
#include "winplat/controls.h"
#include "winplat/dialogs.h"
#include "winplat/module.h"
#include "winplat/refusal.h"
#include "winplat/shell.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: notes dialogs");
// Indexes of localized texts: the two captions go to ShowTextBox, the texts go to LocalizedText.
constexpr int kErrorCaption = 3;         // 3303
constexpr int kWarningCaption = 6;       // 3306
constexpr int kOtherDiskText = 16;       // 3316
constexpr int kNotesFailedText = 17;     // 3317
constexpr int kNoBookmarkText = 18;      // 3318
constexpr int kDeleteBookmarkText = 19;  // 3319
constexpr int kDeleteNoteText = 26;      // 3326
constexpr int kFolderFailedText = 28;    // 3328
constexpr int kFolderTitleText = 55;     // 3355
constexpr int kFolderNamedText = 61;     // 3361, "%s" the folder
constexpr int kWhyAccessDeniedText = 62;
constexpr int kWhyPathNotFoundText = 63;
constexpr int kWhyFileInTheWayText = 64;
constexpr int kWhyNoFolderText = 65;
constexpr int kWhyDiskFullText = 66;
constexpr int kWhySystemErrorText = 67;  // "%s" the error's number
// kMaxLine limits the folder and bookmark edit fields and the bookmark text kept; kMaxNote limits
// the note edit control.
constexpr int kMaxLine = 255;
constexpr int kMaxNote = 0xFFFE;

HINSTANCE ProgramModule() {
    // Dialog templates are loaded from the module that GetModuleHandleA finds under this name.
    return GetModuleHandleA("lect32.exe");
}

// Every dialog here runs this during WM_INITDIALOG.
void SetUp(HWND dialog) {
    NormalizeCancelButtonText(dialog);
    CenterWindowOnScreen(dialog);
}

// The notification comes before EndDialog, and 'result' becomes the value DialogBoxParamA returns
// to the caller.
void End(HWND dialog, INT_PTR result) {
    NotifyDialogClosed(dialog);
    EndDialog(dialog, result);
}

std::string ControlText(HWND dialog, int id) {
    const HWND control = GetDlgItem(dialog, id);
    // Room for the length plus the terminating null that GetWindowTextA writes: for "abc" it
    // allocates 4 bytes and is then cut to the 3 copied; a negative result gives an empty string.
    std::string text(static_cast<size_t>(std::max(GetWindowTextLengthA(control), 0)) + 1, '\0');
    text.resize(static_cast<size_t>(
        std::max(GetWindowTextA(control, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

bool Ask(StoreParts& store, HWND owner, int textN) {
    // True only for Yes; the question carries the warning caption.
    return ShowTextBox(store, owner, LocalizedText(store, textN), kWarningCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void Tell(StoreParts& store, HWND owner, int textN) {
    ShowTextBox(store, owner, LocalizedText(store, textN), kErrorCaption, MB_OK | MB_ICONERROR);
}

std::string Upper(std::string text) {
    // Upper-cases the copy in place; an empty text is skipped.
    if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Why a folder could not be made or written, from the Windows error the attempt left.
std::string Reason(StoreParts& store, DWORD error) {
    // Several Windows errors share one explanation; any other code, say 1234, has its decimal
    // digits filled into the general text.
    switch (error) {
        case ERROR_ACCESS_DENIED: return LocalizedText(store, kWhyAccessDeniedText);
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
        case ERROR_INVALID_NAME: return LocalizedText(store, kWhyPathNotFoundText);
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS: return LocalizedText(store, kWhyFileInTheWayText);
        case ERROR_DISK_FULL: return LocalizedText(store, kWhyDiskFullText);
        default: return FillTextPlaces(LocalizedText(store, kWhySystemErrorText), {std::to_string(error)});
    }
}

// Message 'textN' followed by the folder (upper case, as paths in messages are) and why it failed;
// without a folder, that none was given.
void TellFolderFailure(StoreParts& store, HWND owner, int textN, const std::string& folder, DWORD error) {
    std::string text = LocalizedText(store, textN);
    // Without a folder, 'error' is not used.
    if (folder.empty()) {
        text += LocalizedText(store, kWhyNoFolderText);
    } else {
        text += FillTextPlaces(LocalizedText(store, kFolderNamedText), {Upper(folder)});
        text += Reason(store, error);
    }
    ShowTextBox(store, owner, text, kErrorCaption, MB_OK | MB_ICONERROR);
}

// A write of notes that failed: true to try again.
bool AskRetry(StoreParts& store, HWND owner) {
    return ShowTextBox(store, owner, LocalizedText(store, kNotesFailedText), kErrorCaption,
                       MB_RETRYCANCEL | MB_ICONERROR) == IDRETRY;
}

LPARAM RowData(uint8_t member, uint16_t page) {
    // Member in bits 16 and up, page in the low 16: member 2 with page 7 gives 0x20007. The
    // readers of the rows undo this with & 0xFFFF and >> 16.
    return static_cast<LPARAM>(uint32_t{member} << 16 | page);
}

void AddRow(HWND list, const std::string& text, LPARAM data) {
    // LB_ADDSTRING returns a negative value when it fails, and then no data is set; otherwise the
    // data goes on the index the list reports, which is where the string landed.
    const LRESULT row = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (row >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(row), data);
}

std::optional<LPARAM> SelectedData(HWND dialog, int list) {
    const LRESULT row = SendDlgItemMessageA(dialog, list, LB_GETCURSEL, 0, 0);
    // Nothing is selected: no data.
    if (row == LB_ERR) return std::nullopt;
    return SendDlgItemMessageA(dialog, list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
}

std::string MemberPath(const LinkedDocumentSet& set, uint8_t member) {
    // The buffer starts zeroed, so the string returned ends at the first null in it.
    char path[MAX_PATH] = {};
    set.GetMemberPath(member, path);
    return path;
}

// ---- the notes folder

// What the folder dialog is made with and keeps: the folder shown and chosen, and the reader whose
// language it speaks.
struct FolderQuestion {
    std::string folder;
    // The reader's parts; the question only borrows them, for as long as the dialog runs.
    StoreParts& store;
};

void BrowseForFolder(StoreParts& store, HWND dialog) {
    char name[MAX_PATH] = {};
    const std::string title = LocalizedText(store, kFolderTitleText);
    BROWSEINFOA info{};
    info.hwndOwner = dialog;
    info.pszDisplayName = name;
    info.lpszTitle = title.c_str();
    // Only file-system folders can be chosen; the choice only fills the edit field and is not
    // accepted until OK.
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    if (!chosen) return;
    char path[MAX_PATH] = {};
    // If the path cannot be taken from the chosen item, the field keeps its text; the item list is
    // freed either way.
    if (SHGetPathFromIDListA(chosen, path)) SetDlgItemTextA(dialog, kFolderEdit, path);
    CoTaskMemFree(chosen);
}

// OK: the folder made when missing and tried for a write; else the dialog stays.
void AcceptFolder(HWND dialog) {
    const std::shared_ptr<FolderQuestion> question = winplat::user::windowState<FolderQuestion>(dialog);
    if (!question) return;
    // A trailing backslash is added, so "C:\Notes" becomes "C:\Notes\" and the write test below
    // tries "C:\Notes\lectern.mem".
    std::string folder = ControlText(dialog, kFolderEdit).substr(0, kMaxLine);
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    // Cleared so that GetLastError reports only what the two calls below left; for an empty field
    // the value stays unused.
    SetLastError(NO_ERROR);
    // Any failure is told and the dialog stays open, with question->folder unchanged.
    if (folder.empty() || !EnsureFolderExists(folder.c_str()) ||
        !IsPathWritable((folder + "lectern.mem").c_str())) {
        TellFolderFailure(question->store, dialog, kFolderFailedText, folder, GetLastError());
        return;
    }
    // The chosen folder reaches the question only after it exists and was tried for a write.
    question->folder = folder;
    End(dialog, IDOK);
}

INT_PTR CALLBACK FolderDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // lParam is the FolderQuestion from ChooseNotesFolder, which lives on the caller's
            // stack for the whole modal run; borrowed state leaves ownership with the caller.
            auto& question = *reinterpret_cast<FolderQuestion*>(lParam);
            winplat::user::attachWindowState(dialog, winplat::user::borrowedState(question));
            SetUp(dialog);
            SendDlgItemMessageA(dialog, kFolderEdit, EM_LIMITTEXT, kMaxLine, 0);
            SetDlgItemTextA(dialog, kFolderEdit, question.folder.c_str());
            SetFocus(GetDlgItem(dialog, kFolderEdit));
            NotifyDialogShown(dialog);
            // FALSE because the focus was set to the edit field above.
            return FALSE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    AcceptFolder(dialog);
                    return TRUE;
                case IDCANCEL:
                    End(dialog, IDCANCEL);
                    return TRUE;
                case kFolderBrowse:
                    if (const auto question = winplat::user::windowState<FolderQuestion>(dialog)) {
                        BrowseForFolder(question->store, dialog);
                    }
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

// ---- the note

struct NoteDialogState {
    // The outcome stays Cancel unless a command sets another, and RunNoteDialog then reports
    // false.
    enum class Outcome : uint8_t { Cancel, Unchanged, Changed, Delete, GoTo };
    std::string text;
    bool startsModified = false;  // a text given back after a failed write
    std::vector<AnnotatedPage> pages;
    Outcome outcome = Outcome::Cancel;
    // page and member are set only for GoTo.
    uint16_t page = 0;
    uint8_t member = 0;
    StoreParts* store = nullptr;  // the reader whose language the question speaks
};

void SetUpNoteDialog(HWND dialog, NoteDialogState& state) {
    winplat::user::attachWindowState(dialog, winplat::user::borrowedState(state));
    SetUp(dialog);
    const HWND list = GetDlgItem(dialog, kNoteList);
    for (const AnnotatedPage& p : state.pages)
        AddRow(list, ShownPageTitle(p.title), RowData(p.member, p.page));
    const HWND edit = GetDlgItem(dialog, kNoteText);
    SendMessageA(edit, EM_LIMITTEXT, kMaxNote, 0);
    SetWindowTextA(edit, state.text.c_str());
    // A text given back after a failed write starts as modified, so OK stores it again even when
    // it is not edited.
    SendMessageA(edit, EM_SETMODIFY, state.startsModified ? TRUE : FALSE, 0);
    SetFocus(edit);
    NotifyDialogShown(dialog);
}

void NoteCommand(HWND dialog, int id, int code) {
    const std::shared_ptr<NoteDialogState> state = winplat::user::windowState<NoteDialogState>(dialog);
    if (!state) return;
    using Outcome = NoteDialogState::Outcome;
    if (id == IDOK) {
        // The edit control's modify flag decides: when it is clear the text is not read back and
        // the outcome is Unchanged.
        const bool changed = SendDlgItemMessageA(dialog, kNoteText, EM_GETMODIFY, 0, 0) != 0;
        if (changed) state->text = ControlText(dialog, kNoteText);
        state->outcome = changed ? Outcome::Changed : Outcome::Unchanged;
        return End(dialog, IDOK);
    }
    if (id == IDCANCEL) return End(dialog, IDCANCEL);
    if (id == kNoteDelete) {
        // Without the reader's parts, or when the user says No, the dialog stays open.
        if (!state->store || !Ask(*state->store, dialog, kDeleteNoteText)) return;
        state->outcome = Outcome::Delete;
        return End(dialog, IDOK);
    }
    // The Go to button or a double-click on a row; with no row selected the dialog stays open.
    if (id == kNoteGoTo || (id == kNoteList && code == LBN_DBLCLK)) {
        const std::optional<LPARAM> row = SelectedData(dialog, kNoteList);
        if (!row) return;
        state->outcome = Outcome::GoTo;
        state->page = static_cast<uint16_t>(*row & 0xFFFF);
        state->member = static_cast<uint8_t>(*row >> 16);
        End(dialog, IDOK);
    }
}

INT_PTR CALLBACK NoteDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetUpNoteDialog(dialog, *reinterpret_cast<NoteDialogState*>(lParam));
            return FALSE;
        case WM_COMMAND:
            // Reports every command as handled, including those NoteCommand ignores.
            NoteCommand(dialog, LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

bool RunNoteDialog(HWND owner, NoteDialogState& state) {
    const INT_PTR answer = DialogBoxParamA(ProgramModule(), kNoteDialog, owner, NoteDialogProc,
                                           reinterpret_cast<LPARAM>(&state));
    // -1 means the dialog could not be made; refuse logs this and gives back false.
    if (answer == -1) return refuse(false, "the note dialog cannot be made");
    return state.outcome != NoteDialogState::Outcome::Cancel;
}

// ---- the bookmarks

struct BookmarksState {
    const NotesReader& reader;
    NotesPlace shown;
    std::vector<MemberBookmark> marks;
    // Set by adding or deleting a row; SaveListed writes nothing while it is false.
    bool modified = false;
    // The packed data of the selected row when the dialog closed with OK or a double-click.
    std::optional<LPARAM> goTo;
};

void SetUpBookmarks(HWND dialog, BookmarksState& state) {
    winplat::user::attachWindowState(dialog, winplat::user::borrowedState(state));
    SetUp(dialog);
    const HWND list = GetDlgItem(dialog, kBookmarkList);
    for (const MemberBookmark& b : state.marks) AddRow(list, b.text, RowData(b.member, b.page));
    // The first row is selected so that OK or Delete has a row to act on.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    SetFocus(list);
    NotifyDialogShown(dialog);
}

INT_PTR CALLBACK AddBookmarkProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // The string belongs to AddBookmark and comes filled with the page's title; EM_SETSEL
            // 0, -1 selects all of it, so typing replaces it.
            auto& text = *reinterpret_cast<std::string*>(lParam);
            winplat::user::attachWindowState(dialog, winplat::user::borrowedState(text));
            SetUp(dialog);
            SendDlgItemMessageA(dialog, kBookmarkText, EM_LIMITTEXT, kMaxLine, 0);
            SetDlgItemTextA(dialog, kBookmarkText, text.c_str());
            SendDlgItemMessageA(dialog, kBookmarkText, EM_SETSEL, 0, -1);
            SetFocus(GetDlgItem(dialog, kBookmarkText));
            NotifyDialogShown(dialog);
            return FALSE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                *winplat::user::windowState<std::string>(dialog) =
                    ControlText(dialog, kBookmarkText).substr(0, kMaxLine);
                End(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                End(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

void AddBookmark(HWND dialog, BookmarksState& state) {
    std::string text = state.reader.pageTitle(state.shown.member, state.shown.page).substr(0, kMaxLine);
    const INT_PTR answer = DialogBoxParamA(ProgramModule(), kAddBookmarkDialog, dialog, AddBookmarkProc,
                                           reinterpret_cast<LPARAM>(&text));
    // Cancel or an empty text adds no row.
    if (answer != IDOK || text.empty()) return;
    const HWND list = GetDlgItem(dialog, kBookmarkList);
    const LRESULT row = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (row < 0) return refuse.log("the bookmark list takes no more rows");
    SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(row),
                 RowData(state.shown.member, static_cast<uint16_t>(state.shown.page)));
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    state.modified = true;
}

void DeleteBookmark(HWND dialog, BookmarksState& state) {
    const HWND list = GetDlgItem(dialog, kBookmarkList);
    const LRESULT row = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // Nothing is selected: a message, and nothing is deleted.
    if (row == LB_ERR) {
        StoreParts& store = state.reader.store;
        ShowTextBox(store, dialog, LocalizedText(store, kNoBookmarkText), kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!Ask(state.reader.store, dialog, kDeleteBookmarkText)) return;
    SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    const LRESULT left = SendMessageA(list, LB_GETCOUNT, 0, 0);
    // The selection stays at the same index or moves to the last row: deleting index 3 of 4 leaves
    // 3 rows and selects index 2.
    if (left > 0) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(std::min<LRESULT>(row, left - 1)), 0);
    state.modified = true;
}

// The rows as the bookmarks of the set's members.
std::vector<MemberBookmark> ListedBookmarks(HWND dialog) {
    const HWND list = GetDlgItem(dialog, kBookmarkList);
    std::vector<MemberBookmark> marks;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        char text[kMaxLine + 1] = {};
        const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
        // A row longer than kMaxLine would not fit the buffer, so it is skipped.
        if (length < 0 || length > kMaxLine) continue;
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
        const LRESULT data = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
        marks.push_back({text, static_cast<uint16_t>(data & 0xFFFF), static_cast<uint8_t>(data >> 16)});
    }
    return marks;
}

// A changed list written into the members' notes files; false keeps the dialog open (the user asked
// to try again after a failed write).
bool SaveListed(HWND dialog, BookmarksState& state) {
    if (!state.modified) return true;
    // The wrappers return each dialog's answer and record in 'declined' whether the user said no;
    // a later answer of yes clears it again.
    bool declined = false;
    const NotesFolderQuestions dialogs = NotesFolderDialogs(state.reader.store, dialog);
    NotesFolderQuestions questions = dialogs;
    questions.askOtherDisk = [&] { return !(declined = !dialogs.askOtherDisk()); };
    questions.chooseFolder = [&](std::string& folder) { return !(declined = !dialogs.chooseFolder(folder)); };
    // SaveBookmarks returns how many writes failed; 0 means all of them worked.
    const int failed = SaveBookmarks(state.reader.set, ListedBookmarks(dialog), questions);
    // After a declined question the dialog closes without asking to retry.
    if (failed == 0 || declined) return true;
    // Retry returns false so the dialog stays open for another try; Cancel lets it close.
    return !AskRetry(state.reader.store, dialog);
}

void BookmarksCommand(HWND dialog, int id, int code) {
    const std::shared_ptr<BookmarksState> state = winplat::user::windowState<BookmarksState>(dialog);
    if (!state) return;
    switch (id) {
        case kBookmarkAdd:
            return AddBookmark(dialog, *state);
        case kBookmarkDelete:
            return DeleteBookmark(dialog, *state);
        case kBookmarkList:
            // A double-click on a row acts as OK.
            if (code != LBN_DBLCLK) return;
            [[fallthrough]];
        case IDOK:
        case IDCANCEL:
            // Cancel also writes a changed list; it only skips the jump.
            if (!SaveListed(dialog, *state)) return;
            // With no row selected, goTo stays empty and no jump follows.
            if (id != IDCANCEL) state->goTo = SelectedData(dialog, kBookmarkList);
            End(dialog, id == IDCANCEL ? IDCANCEL : IDOK);
            return;
        default:
            return;
    }
}

INT_PTR CALLBACK BookmarksProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetUpBookmarks(dialog, *reinterpret_cast<BookmarksState*>(lParam));
            return FALSE;
        case WM_COMMAND:
            BookmarksCommand(dialog, LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

bool ChooseNotesFolder(StoreParts& store, HWND owner, std::string& folder) {
    // The question works on a copy; the caller's folder changes only when the answer is OK.
    FolderQuestion question{folder, store};
    const INT_PTR answer =
        DialogBoxParamA(ProgramModule(), kNotesFolderDialog, owner,
                        FolderDialogProc, reinterpret_cast<LPARAM>(&question));
    if (answer == -1) return refuse(false, "the notes folder dialog cannot be made");
    if (answer != IDOK) return false;
    folder = question.folder;
    return true;
}

NotesFolderQuestions NotesFolderDialogs(StoreParts& store, HWND owner) {
    NotesFolderQuestions questions;
    // The questions keep a reference to 'store', which must outlive them, and a copy of 'owner'.
    questions.askOtherDisk = [&store, owner] { return Ask(store, owner, kOtherDiskText); };
    questions.chooseFolder = [&store, owner](std::string& folder) {
        // Until one is set, a folder the user may write to is offered rather than an empty field.
        folder = ReadNotesFolder();
        if (folder.empty()) folder = ProposedNotesFolder();
        return ChooseNotesFolder(store, owner, folder);
    };
    questions.reportFailure = [&store, owner](const std::string& folder, uint32_t error) {
        TellFolderFailure(store, owner, kNotesFailedText, folder, error);
    };
    return questions;
}

void EditPageNote(const NotesReader& reader) {
    // Each pass of the loop shows the dialog for one page: GoTo moves to the chosen page and shows
    // its note, and a note that was declined or failed and is retried comes back in the next pass
    // with its text as typed.
    NotesPlace place = reader.shown();
    std::optional<std::string> unsaved;
    // A negative page means none is shown, and nothing is done.
    while (place.page >= 0) {
        const auto page = static_cast<uint16_t>(place.page);
        const std::string document = MemberPath(reader.set, place.member);
        NoteDialogState state;
        state.store = &reader.store;
        if (unsaved) {
            state.text = *unsaved;
            state.startsModified = true;
        } else if (LoadPageNote(document, page, state.text) == NoteRead::Damaged) {
            Tell(reader.store, reader.main, kNotesFailedText);
            break;
        }
        // The list of annotated pages is collected again on every pass.
        state.pages = CollectAnnotatedPages(reader.set);
        if (!RunNoteDialog(reader.main, state)) break;
        unsaved.reset();
        using Outcome = NoteDialogState::Outcome;
        if (state.outcome == Outcome::GoTo) {
            // The place is read again after the move rather than taken from the dialog, and if no
            // page is shown then the loop ends.
            reader.goToPage(static_cast<int16_t>(state.page), state.member);
            place = reader.shown();
            continue;
        }
        if (state.outcome == Outcome::Unchanged) break;
        // Delete is stored as an empty note.
        const std::string text = state.outcome == Outcome::Delete ? std::string() : state.text;
        const NoteSave saved = SavePageNote(document, page, text, reader.pageTitle(place.member, place.page),
                                            NotesFolderDialogs(reader.store, reader.main));
        // A note not stored is never dropped by the reader: declining another place, or leaving
        // the folder dialog, brings the note back as typed; only "Zrušit" there lets it go.
        if (saved == NoteSave::Declined || (saved == NoteSave::Failed && AskRetry(reader.store, reader.main))) {
            unsaved = text;
            continue;
        }
        break;
    }
    // After any way out of the loop, the note indicator is updated for the page handled last.
    if (place.page >= 0) UpdatePageNoteIndicator(reader.chrome, reader.set, place.page, place.member);
}

void ShowBookmarks(const NotesReader& reader) {
    const NotesPlace shown = reader.shown();
    // Without a page shown, the request is logged and no dialog opens.
    if (shown.page < 0) return refuse.log("bookmarks need a page shown");
    BookmarksState state{reader, shown, CollectBookmarks(reader.set), false, std::nullopt};
    const INT_PTR answer = DialogBoxParamA(ProgramModule(), kBookmarksDialog, reader.main, BookmarksProc,
                                           reinterpret_cast<LPARAM>(&state));
    if (answer == -1) return refuse.log("the bookmarks dialog cannot be made");
    // The jump happens only after OK or a double-click with a row selected.
    if (answer == IDOK && state.goTo)
        reader.goToPage(static_cast<int16_t>(*state.goTo & 0xFFFF), static_cast<uint8_t>(*state.goTo >> 16));
}

}  // namespace lect32
