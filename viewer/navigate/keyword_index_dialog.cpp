/*
 * Runs the keyword index's two modal dialogs. ShowKeywordIndex collects every term of the set into
 * an IndexDialogState and passes its address to IndexDialogProc. That procedure attaches the state
 * to the window so that later commands can reach it, and gives each list row the term's key as
 * item data. Choosing a term makes its member active and asks ChooseKeywordTerm where the term
 * leads; several pages open the nested pages dialog, whose rows carry page numbers. The chosen
 * page becomes the dialog's result, and its member is written into the state before the dialog
 * ends.
 */
#include "navigate/keyword_index_dialog.h"

#include "navigate/keyword_index.h"
#include "navigate/linked_document_set.h"
#include "store/strings/doc_string_table.h"
#include "store/system/dialog_setup.h"
#include "winplat/controls.h"
#include "winplat/dialogs.h"
#include "winplat/module.h"
#include "winplat/refusal.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

constexpr winplat::Refuser refuse("lect32: keyword index dialog");
// Ends a dialog with no choice; page numbers are u16, so a negative result is never a page.
constexpr INT_PTR kNoChoice = -1;

// The dialog templates are loaded from the module found under the program's file name.
HINSTANCE ProgramModule() {
    return GetModuleHandleA("lect32.exe");
}

// Lives in ShowKeywordIndex's frame for the whole modal call. 'entries' is filled before the
// dialog opens, and 'member' changes only when a page is chosen.
struct IndexDialogState {
    LinkedDocumentSet& set;
    std::vector<KeywordEntry> entries;
    uint8_t member = 0;
};

using TitledPages = std::vector<std::pair<std::string, uint16_t>>;

// In a sorted list box the new row need not be the last one, so its data is set at the index
// LB_ADDSTRING returns. A negative return means the add failed and the row gets no data.
void AddRow(HWND list, const std::string& text, LPARAM data) {
    const LRESULT row = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (row >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(row), data);
}

void SetUpCommon(HWND dialog) {
    NormalizeCancelButtonText(dialog);
    CenterWindowOnScreen(dialog);
}

// The selected row's item data; false without a selection.
bool SelectedData(HWND dialog, LPARAM& data) {
    const LRESULT row = SendDlgItemMessageA(dialog, kKeywordList, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR) return false;
    data = SendDlgItemMessageA(dialog, kKeywordList, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
    return true;
}

// ---- the pages of one term

INT_PTR CALLBACK PagesDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            SetUpCommon(dialog);
            const HWND list = GetDlgItem(dialog, kKeywordList);
            // lParam is the address of the list handed to ChooseKeywordPage, which outlives this
            // modal call; each row's data is its page number.
            for (const auto& [title, page] : *reinterpret_cast<const TitledPages*>(lParam))
                AddRow(list, title, page);
            // The first row starts selected so that OK works without a click. On an empty list
            // nothing is selected, and OK then leaves the dialog open.
            SendMessageA(list, LB_SETCURSEL, 0, 0);
            NotifyDialogShown(dialog);
            return TRUE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            LPARAM page = 0;
            // OK and double click both end only when a row is selected; without one the command
            // falls through and the dialog stays.
            if ((id == IDOK || (id == kKeywordList && HIWORD(wParam) == LBN_DBLCLK)) &&
                SelectedData(dialog, page)) {
                NotifyDialogClosed(dialog);
                EndDialog(dialog, page);
                return TRUE;
            }
            if (id == IDCANCEL) {
                NotifyDialogClosed(dialog);
                EndDialog(dialog, kNoChoice);
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

// ---- the terms

void SetUpIndexDialog(HWND dialog, IndexDialogState& state) {
    // Commands carry no lParam, so the state is attached to the window here. It is borrowed:
    // ShowKeywordIndex keeps ownership.
    winplat::user::attachWindowState(dialog, winplat::user::borrowedState(state));
    SetUpCommon(dialog);
    // 255 characters plus the terminator fill exactly the 256-byte buffer that SelectByPrefix
    // reads into.
    SendDlgItemMessageA(dialog, kKeywordPrefixEdit, EM_LIMITTEXT, 255, 0);
    const HWND list = GetDlgItem(dialog, kKeywordList);
    for (const KeywordEntry& entry : state.entries) AddRow(list, entry.text, static_cast<LPARAM>(entry.key));
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    SetFocus(GetDlgItem(dialog, kKeywordPrefixEdit));
    NotifyDialogShown(dialog);
}

// The typed text selects the first term that begins with it (in any case).
void SelectByPrefix(HWND dialog) {
    char text[256] = {};
    GetDlgItemTextA(dialog, kKeywordPrefixEdit, text, sizeof text);
    if (text[0] == 0) return;
    // A start index of -1 searches from the first row. When no term matches, the selection stays
    // where it was.
    SendDlgItemMessageA(dialog, kKeywordList, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(text));
}

// The selected term: its member made the active document, then its page, straight or chosen
// among several. Without a page the dialog stays.
void ChooseSelectedTerm(HWND dialog) {
    const std::shared_ptr<IndexDialogState> state = winplat::user::windowState<IndexDialogState>(dialog);
    LPARAM data = 0;
    if (!state || !SelectedData(dialog, data)) return;
    const auto key = static_cast<uint32_t>(data);
    // The member is the key's top byte, as KeywordKey builds it: key 0x02050003 gives member 2.
    const auto member = static_cast<uint8_t>(key >> 24);
    // The member is activated before the titles are read, because DocStringTable reads the open
    // document. It stays active even when no page is chosen afterwards.
    if (!state->set.Activate(member)) return refuse.log("the term's document cannot be made active");
    DocStringTable titles(state->set.openDocument());
    const KeywordChoice choice = ChooseKeywordTerm(titles, state->set, key);
    int32_t page = kNoChoice;
    if (choice.kind == KeywordChoice::Kind::Page) page = choice.page;
    if (choice.kind == KeywordChoice::Kind::ChoosePage) page = ChooseKeywordPage(dialog, choice.titledPages);
    // A term without pages, or a cancelled page choice, leaves the index dialog open.
    if (page < 0) return;
    // Stored before EndDialog because ShowKeywordIndex reads it only after DialogBoxParamA has
    // returned.
    state->member = choice.member;
    NotifyDialogClosed(dialog);
    EndDialog(dialog, page);
}

INT_PTR CALLBACK IndexDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetUpIndexDialog(dialog, *reinterpret_cast<IndexDialogState*>(lParam));
            // FALSE keeps the system from moving focus, so the focus that SetUpIndexDialog gave
            // the edit field stays.
            return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    ChooseSelectedTerm(dialog);
                    return TRUE;
                case IDCANCEL:
                    NotifyDialogClosed(dialog);
                    EndDialog(dialog, kNoChoice);
                    return TRUE;
                case kKeywordPrefixEdit:
                    // EN_CHANGE also arrives for text not typed by the user; the focus check
                    // limits selection to typing.
                    if (HIWORD(wParam) == EN_CHANGE && GetFocus() == GetDlgItem(dialog, kKeywordPrefixEdit))
                        SelectByPrefix(dialog);
                    return TRUE;
                case kKeywordList:
                    if (HIWORD(wParam) == LBN_DBLCLK) ChooseSelectedTerm(dialog);
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

}  // namespace

int32_t ChooseKeywordPage(HWND owner, const TitledPages& pages) {
    const INT_PTR answer = DialogBoxParamA(ProgramModule(), kKeywordPagesDialog, owner, PagesDialogProc,
                                           reinterpret_cast<LPARAM>(&pages));
    if (answer == -1) return refuse(int32_t{-1}, "the page choice cannot be made");
    // Every negative answer, kNoChoice included, becomes -1.
    return answer < 0 ? -1 : static_cast<int32_t>(answer);
}

int32_t ShowKeywordIndex(HWND owner, LinkedDocumentSet& set, uint8_t& member) {
    IndexDialogState state{set, CollectKeywordTerms(set)};
    // An empty set of terms is refused without showing the dialog.
    if (state.entries.empty()) return refuse(int32_t{-1}, "no member of the set has a term");
    const INT_PTR answer = DialogBoxParamA(ProgramModule(), kKeywordIndexDialog, owner,
                                           IndexDialogProc, reinterpret_cast<LPARAM>(&state));
    if (answer == -1) return refuse(int32_t{-1}, "the keyword index cannot be shown");
    if (answer < 0) return -1;
    // 'member' is written only when a page was chosen; on -1 the caller's value is untouched.
    member = state.member;
    return static_cast<int32_t>(answer);
}

}  // namespace lect32
