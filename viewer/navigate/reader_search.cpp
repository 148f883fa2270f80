// The reader's search behind its commands: the dialog, the run, the results dialog and the marks.
#include "navigate/reader_search.h"

#include <algorithm>

#include "navigate/command_targets.h"
#include "navigate/list_panes.h"
#include "navigate/navigate_parts.h"
#include "navigate/search_dialog.h"
#include "page/model/view_search.h"
#include "page/window/page_window.h"
#include "search/lemmatizer.h"
#include "search/search_folding.h"
#include "search/stem_search.h"
#include "search/text_buffer_search.h"
#include "shell/chrome_page_window.h"
#include "shell/main_chrome.h"
#include "shell/pane_focus_ring.h"
#include "shell/side_dock.h"
#include "shell/message_texts.h"
#include "shell/reader_startup.h"
#include "store/strings/text_slots.h"
#include "winplat/controls.h"
#include "winplat/dialogs.h"
#include "winplat/module.h"
#include "winplat/refusal.h"
#include "winplat/user.h"
#include "winplat/window_state.h"

namespace lect32 {
namespace {

// Tags this file's refusals; each caller returns what refuse gives back for false as its own
// failure.
constexpr winplat::Refuser refuse("lect32: search");
constexpr char kSearchDialog[] = "SEARCHTEXTDLG";
constexpr char kResultsDialog[] = "SEARCHVIEW";
// Control ids in the search dialog; the three scope radio buttons are consecutive, so scope k is
// button kScopeRadio + k.
constexpr int kQueryCombo = 101;
constexpr int kScopeRadio = 301;  // 301-303 by scope
constexpr int kCaseCheck = 401;
constexpr int kWordFormsCheck = 402;
// The list control inside the results dialog, which becomes the results pane's window on
// WM_INITDIALOG.
constexpr int kResultsList = 1000;
// The results pane joins the dock at its end with a share of its height.
constexpr int kResultsPaneShare = 40;
constexpr int kResultsPanePosition = 0xFFFF;
// Each row costs this header plus its title and one more byte against kPageRefBlock in
// fillResultsWindow.
constexpr uint32_t kPageRefHeader = 7;
constexpr uint32_t kPageRefBlock = 0xFFFF;
constexpr int kEmptyQueryText = 4;     // 3304
constexpr int kWarningCaptionN = 6;    // 3306
constexpr int kNothingFoundN = 5;      // 3305
constexpr int kResultsTitleN = 2;      // 3302

// The search's questions and reports, as message boxes owned by the reader's main window.
class BoxMessages final : public SearchMessages {
public:
    // Boxes are modal to owner and take their texts from store.
    BoxMessages(StoreParts& store, HWND owner) : store_(store), owner_(owner) {}
    // A Yes/No box with the phrase-fallback text; true only when the answer is Yes.
    bool OfferSequential() override {
        return ShowTextBox(store_, owner_, LocalizedText(store_, kPhraseFallbackText - kLocalizedTextBase),
                           kWarningCaptionN, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    // Both ids arrive as full text ids and are made relative to kLocalizedTextBase here, unlike
    // the relative constants this file passes elsewhere.
    void Tell(int textId, int captionId) override {
        ShowTextBox(store_, owner_, LocalizedText(store_, textId - kLocalizedTextBase),
                    captionId - kLocalizedTextBase, MB_OK | MB_ICONEXCLAMATION);
    }

private:
    StoreParts& store_;
    HWND owner_;
};

HINSTANCE ProgramModule() { return GetModuleHandleA("lect32.exe"); }

// ---- the search dialog

void EnableCaseByWordForms(HWND dialog) {
    // Word forms count only when checked and enabled; while they do, case sensitivity is unchecked
    // and disabled, so both are never set together.
    const bool forms = IsDlgButtonChecked(dialog, kWordFormsCheck) == BST_CHECKED &&
                       IsWindowEnabled(GetDlgItem(dialog, kWordFormsCheck));
    if (forms) CheckDlgButton(dialog, kCaseCheck, BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog, kCaseCheck), !forms);
}

void SetUpSearchDialog(HWND dialog, ReaderSearch& search) {
    // The dialog borrows the search as its window state, so later messages and FinishSearchDialog
    // can find it; the dialog does not own it.
    winplat::user::attachWindowState(dialog, winplat::user::borrowedState(search));
    const SearchSettings& s = search.Settings();
    const HWND combo = GetDlgItem(dialog, kQueryCombo);
    // 255 matches the 256-byte buffer FinishSearchDialog reads into and the cut SearchFor applies.
    SendMessageA(combo, CB_LIMITTEXT, 255, 0);
    const auto& history = search.History();
    // History is oldest first, so walking it backwards puts the newest query at the top of the
    // combo.
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(it->c_str()));
    SetWindowTextA(combo, s.query.c_str());
    // The whole query is selected, so typing replaces it.
    SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    // A scope above 2 checks the last radio button.
    CheckRadioButton(dialog, kScopeRadio, kScopeRadio + 2, kScopeRadio + std::min<int>(s.scope, 2));
    CheckDlgButton(dialog, kCaseCheck, s.caseSensitive ? BST_CHECKED : BST_UNCHECKED);
    // Word forms show checked only when an index exists; without one the box is also disabled, and
    // EnableCaseByWordForms then frees the case box.
    CheckDlgButton(dialog, kWordFormsCheck, s.wordForms && s.indexAvailable ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog, kWordFormsCheck), s.indexAvailable != 0);
    EnableCaseByWordForms(dialog);
    SetUpAreaList(search.Parts().store, dialog, search.Parts().program.searchAreaUnion, search.Settings());
    SetFocus(combo);
}

void FinishSearchDialog(HWND dialog) {
    const std::shared_ptr<ReaderSearch> search = winplat::user::windowState<ReaderSearch>(dialog);
    // Without an attached search, OK does nothing and the dialog stays open.
    if (!search) return;
    char text[256] = {};
    GetWindowTextA(GetDlgItem(dialog, kQueryCombo), text, sizeof text);
    // An empty query keeps the dialog open after a warning; the settings are left unchanged.
    if (text[0] == 0) {
        StoreParts& store = search->Parts().store;
        ShowTextBox(store, dialog, LocalizedText(store, kEmptyQueryText), kWarningCaptionN, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SearchSettings& s = search->Settings();
    s.query = text;
    // With no radio checked the scope falls back to 0; otherwise the last checked button wins.
    s.scope = 0;
    for (int k = 0; k < 3; ++k)
        if (IsDlgButtonChecked(dialog, kScopeRadio + k) == BST_CHECKED) s.scope = static_cast<uint8_t>(k);
    s.caseSensitive = IsDlgButtonChecked(dialog, kCaseCheck) == BST_CHECKED;
    // A disabled word-forms box leaves the earlier choice untouched, so it survives until an index
    // is available again.
    if (IsWindowEnabled(GetDlgItem(dialog, kWordFormsCheck)))
        s.wordForms = IsDlgButtonChecked(dialog, kWordFormsCheck) == BST_CHECKED;
    TakeAreaChoice(dialog, s);
    // Only an accepted, non-empty query enters the history.
    search->Remember(s.query);
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK SearchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message but WM_INITDIALOG goes to the area list first, with a null store before the
    // search is attached; any answer it gives is returned as the dialog's.
    if (message != WM_INITDIALOG) {
        const std::shared_ptr<ReaderSearch> search = winplat::user::windowState<ReaderSearch>(dialog);
        StoreParts* store = search ? &search->Parts().store : nullptr;
        if (const std::optional<INT_PTR> answer = HandleAreaListMessage(store, dialog, message, wParam, lParam))
            return *answer;
    }
    switch (message) {
        // lParam is the ReaderSearch that RunSearchDialog passed to DialogBoxParamA; FALSE keeps
        // the focus SetUpSearchDialog gave the combo.
        case WM_INITDIALOG: SetUpSearchDialog(dialog, *reinterpret_cast<ReaderSearch*>(lParam)); return FALSE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: FinishSearchDialog(dialog); return TRUE;
                case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
                // Clicking word forms updates the case box at once.
                case kWordFormsCheck: EnableCaseByWordForms(dialog); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// ---- the results dialog

// The button keeps 5 pixels from the right and bottom edges; the pane fills the rest from (5, 6)
// to 5 pixels from the right and the button's height + 17 from the bottom.
void LayOutResultsDialog(HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    const HWND button = GetDlgItem(dialog, IDCANCEL);
    RECT box{};
    GetWindowRect(button, &box);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    // Only the button's size is taken from its screen rectangle.
    MoveWindow(button, client.right - 5 - width, client.bottom - 5 - height, width, height, TRUE);
    // For a 300 by 200 client and a 75 by 23 button, the button goes to (220, 172) and the pane is
    // 290 wide and 200 - 17 - 23 - 6 = 154 high.
    MoveWindow(GetDlgItem(dialog, kResultsList), 5, 6, std::max<int>(client.right - 10, 0),
               std::max<int>(client.bottom - 17 - height - 6, 0), TRUE);
}

// The dialog holds the search that made it: closing it closes that search's results.
INT_PTR CALLBACK ResultsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // lParam is the ReaderSearch that ensureResultsWindow passed to CreateDialogParamA.
            ReaderSearch& search = *reinterpret_cast<ReaderSearch*>(lParam);
            winplat::user::attachWindowState(dialog, winplat::user::borrowedState(search));
            // From here fillResultsWindow and showRow fill and select this list through the
            // results pane.
            search.Parts().listPanes.results.AttachWindow(GetDlgItem(dialog, kResultsList));
            LayOutResultsDialog(dialog);
            return TRUE;
        }
        case WM_SIZE: LayOutResultsDialog(dialog); return TRUE;
        case WM_COMMAND:
            // Closing the window also arrives as IDCANCEL; the search then clears its results and
            // destroys this modeless dialog, so EndDialog is never called.
            if (LOWORD(wParam) == IDCANCEL) {
                if (const std::shared_ptr<ReaderSearch> search = winplat::user::windowState<ReaderSearch>(dialog))
                    search->CloseResults();
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

// The terms a page marks: the words outside phrases, then the phrases; a finder over them.
struct MarkTerms {
    // Views into the query's term lists, valid only while the query lives; flags in words run
    // parallel to text by index.
    std::vector<std::span<const uint8_t>> text;
    QueryWords words;
};

MarkTerms TermsToMark(const SearchQuery& query, bool stems) {
    MarkTerms terms;
    const TermList& words = query.words();
    for (uint16_t k = 0; k < words.GetCount(); ++k) {
        const uint8_t flags = words.GetFlags(k);
        // A word inside a phrase is marked through its phrase, not alone.
        if (flags & kTermInPhrase) continue;
        // Even with stems, a word that may end inside a word is taken as written and flagged
        // kNotStemmed.
        const bool stemmed = stems && !(flags & kTermMayEndInsideWord);
        terms.text.push_back(stemmed ? query.stems().GetTerm(k) : words.GetTerm(k));
        terms.words.flags.push_back(stemmed ? flags : static_cast<uint8_t>(flags | QueryWords::kNotStemmed));
    }
    // Phrases follow all single words and are never stemmed; the finder's index k keeps this
    // order.
    for (uint16_t k = 0; k < query.phrases().GetCount(); ++k) {
        terms.text.push_back(query.phrases().GetTerm(k));
        terms.words.flags.push_back(query.phrases().GetFlags(k) | QueryWords::kNotStemmed);
    }
    return terms;
}

}  // namespace

ReaderSearch::ReaderSearch(NavigateParts& parts)
    : parts_(parts), progress_(parts.store, [&shell = parts.shell] { return shell.mainWindow; }) {}

ReaderSearch::~ReaderSearch() {
    if (resultsWindow_ && IsWindow(resultsWindow_)) DestroyWindow(resultsWindow_);
}

void ReaderSearch::Remember(const std::string& query) {
    // Only a repeat of the newest entry is skipped; older duplicates stay.
    if (!history_.empty() && history_.back() == query) return;
    history_.push_back(query);
    // Beyond 20 entries the oldest goes, so the 21st query drops the first.
    if (history_.size() > kMaxHistory) history_.erase(history_.begin());
}

bool ReaderSearch::RunSearchDialog() {
    // Word forms are offered only when some member of the linked set is indexed.
    settings_.indexAvailable = AnyMemberIndexed(parts_.program.linkedDocuments) ? 1 : 0;
    const INT_PTR answer = DialogBoxParamA(ProgramModule(), kSearchDialog, parts_.shell.mainWindow, SearchDialogProc,
                                           reinterpret_cast<LPARAM>(this));
    // -1 is DialogBoxParamA's failure value.
    if (answer == -1) return refuse(false, "the search dialog cannot be made");
    if (answer != IDOK) return false;
    // Cancel, a refused or stopped run and a run with no pages found all give false.
    return RunAndShow(false) > 0;
}

int ReaderSearch::RunAndShow(bool quiet) {
    NavigateParts& parts = parts_;
    // The run fills the reader's shared query and hit list, which the sorting and the marks below
    // read.
    SearchRun run(parts.searchParts, parts.program.linkedDocuments, parts.documentPages, parts.searchQuery,
                  parts.searchHits, parts.lemmatizer, &parts.program.searchAreaUnion, parts.store.documentPath);
    BoxMessages messages(parts_.store, parts.shell.mainWindow);
    ShownPage shown;
    if (const PageWindow* page = ChromePageWindow(parts_.chrome))
        shown = {page->CurrentPage(), page->Document()};
    const int result = run.Run(settings_, progress_, &messages, quiet, shown);
    // Kept even when the run fails, so later marks follow the last run's comparison.
    marking_ = run.Marking();
    if (result != kRunDone) {
        // A refused or stopped run drops the rows but leaves any results window as it was.
        rows_.clear();
        return -1;
    }
    rows_ = SortedSearchResults(parts.searchHits, parts.program.linkedDocuments, parts.documentPages);
    // With nothing selected, kNextResult next goes to row 0.
    selected_ = -1;
    if (rows_.empty()) {
        // With no rows, an open results window is closed, since fillResultsWindow calls
        // CloseResults.
        fillResultsWindow();
        if (!quiet) {
            ShowTextBox(parts_.store, parts.shell.mainWindow, LocalizedText(parts_.store, kNothingFoundN), kResultsTitleN,
                        MB_OK | MB_ICONINFORMATION);
        }
        return 0;
    }
    // The pages found, also when the list cannot show them all.
    const auto found = static_cast<int>(rows_.size());
    // When no window can be made, the count is still returned but no row is shown.
    if (!ensureResultsWindow()) return found;
    fillResultsWindow();
    ActivateResult(0);
    return found;
}

int ReaderSearch::SearchFor(const std::string& text, uint32_t flags) {
    settings_.query = text.substr(0, 255);
    // Flag 1 wins over flag 2 and neither means all pages; flags 3 searches titles.
    settings_.scope = (flags & 1) ? kScopeTitles : (flags & 2) ? kScopeCurrentPage : kScopeAllPages;
    settings_.caseSensitive = (flags & 0x10) ? 1 : 0;
    // The one bit sets both word forms and index availability.
    settings_.wordForms = settings_.indexAvailable = (flags & 0x20) ? 1 : 0;
    // A refused or stopped run (-1) is reported as 0.
    return std::max(0, RunAndShow(true));
}

std::string ReaderSearch::Caption() const {
    return rows_.empty() ? LocalizedText(parts_.store, kResultsTitleN) : SearchResultsCaption(parts_.store, static_cast<uint32_t>(rows_.size()));
}

bool ReaderSearch::ensureResultsWindow() {
    SearchViewPane& pane = parts_.listPanes.results;
    // A pane the dock let go of (a new document's panes) is made again.
    if (resultsWindow_ && IsWindow(resultsWindow_) && (resultsInDialog_ || IsWindowVisible(resultsWindow_))) return true;
    if (resultsWindow_ && IsWindow(resultsWindow_)) DestroyWindow(resultsWindow_);
    resultsWindow_ = nullptr;
    const HWND dock = parts_.chrome.dock;
    // With no dock or a hidden one the results go into a modeless dialog, otherwise into a dock
    // pane.
    resultsInDialog_ = !dock || !IsWindowVisible(dock);
    if (resultsInDialog_) {
        resultsWindow_ = CreateDialogParamA(ProgramModule(), kResultsDialog, parts_.shell.mainWindow, ResultsDialogProc,
                                           reinterpret_cast<LPARAM>(this));
        if (!resultsWindow_) return refuse(false, "the results dialog cannot be made");
        // CloseResults clears this modeless-dialog entry only while it is still this window.
        SetCurrentModelessDialog(parts_.shell.startup, resultsWindow_);
        ShowWindow(resultsWindow_, SW_SHOWNOACTIVATE);
        return true;
    }
    resultsWindow_ = CreateWindowExA(0, kSearchViewClass, LocalizedText(parts_.store, kResultsTitleN).c_str(), WS_CHILD, 0, 0, 0, 0,
                                     parts_.chrome.main, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!resultsWindow_) return refuse(false, "the results pane cannot be made");
    pane.AttachWindow(resultsWindow_);
    // On failure the attached pane window is destroyed and its handle cleared, so the next call
    // starts over.
    if (!InsertDockPane(dock, resultsWindow_, kResultsPaneShare, kResultsPanePosition, true, true, false)) {
        DestroyWindow(resultsWindow_);
        resultsWindow_ = nullptr;
        return refuse(false, "the results pane cannot join the dock");
    }
    SetSelectedDockPane(dock, resultsWindow_, true);
    // Joins the focus ring, from which CloseResults removes it.
    parts_.shell.paneRing.Insert(resultsWindow_);
    return true;
}

// The rows into the pane; a list whose 64 KB block would overflow shows the rows that fit and
// says so.
void ReaderSearch::fillResultsWindow() {
    SearchViewPane& pane = parts_.listPanes.results;
    if (!resultsWindow_ || !IsWindow(resultsWindow_)) return;
    // No rows closes the results entirely, clearing the shared hits too.
    if (rows_.empty()) {
        CloseResults();
        return;
    }
    pane.Clear();
    uint32_t used = 0;
    for (size_t r = 0; r < rows_.size(); ++r) {
        used += kPageRefHeader + static_cast<uint32_t>(rows_[r].title.size()) + 1;
        // The upper 16 bits hold the page and the low 8 the member: 0x00050002 is page 5 of member
        // 2.
        const uint32_t hit = rows_[r].hit;
        // Stops at the first row that would pass the block or that the pane refuses; the warning's
        // %i becomes the count kept, and rows_ is cut to match so row indices stay those of the
        // pane.
        if (used > kPageRefBlock ||
            !pane.AddRow(rows_[r].title, static_cast<int16_t>(hit >> 16), static_cast<uint8_t>(hit & 0xFF))) {
            std::string warning = LocalizedText(parts_.store, kTooManyResultsText - kLocalizedTextBase);
            if (const size_t at = warning.find("%i"); at != std::string::npos) warning.replace(at, 2, std::to_string(r));
            ShowTextBox(parts_.store, resultsWindow_, warning, kWarningCaptionN, MB_OK | MB_ICONEXCLAMATION);
            rows_.resize(r);
            break;
        }
    }
    pane.UpdateLayout();
    SetWindowTextA(resultsWindow_, Caption().c_str());
    if (!resultsInDialog_ && parts_.chrome.dock) InvalidateRect(parts_.chrome.dock, nullptr, TRUE);
}

bool ReaderSearch::ActivateResult(int n) {
    // From no selection (-1), kPreviousResult gives -2, so it returns false and shows nothing.
    if (n == kNextResult) n = selected_ + 1;
    else if (n == kPreviousResult) n = selected_ - 1;
    if (n < 0 || n >= static_cast<int>(rows_.size())) return false;
    showRow(n);
    return true;
}

void ReaderSearch::ShowHit(int16_t page, uint8_t member) {
    // A page and member not among the rows is ignored.
    for (size_t r = 0; r < rows_.size(); ++r) {
        const uint32_t hit = rows_[r].hit;
        if (static_cast<int16_t>(hit >> 16) == page && static_cast<uint8_t>(hit & 0xFF) == member)
            return showRow(static_cast<int>(r));
    }
}

void ReaderSearch::showRow(int n) {
    // n must be a valid row; ActivateResult and ShowHit check it first.
    selected_ = n;
    const uint32_t hit = rows_[static_cast<size_t>(n)].hit;
    TargetsOf(parts_).GoToPage(static_cast<int16_t>(hit >> 16), static_cast<uint8_t>(hit & 0xFF), true);
    // Marks are made only if a page window is shown after the jump.
    if (PageWindow* page = ChromePageWindow(parts_.chrome)) MarkHitsOnPage(*page);
    SearchViewPane& pane = parts_.listPanes.results;
    if (pane.Window()) {
        pane.SelectRow(n, true);
        pane.ScrollToSelection();
    }
}

void ReaderSearch::CloseResults() {
    // Rows, selection, the shared hits and the pane are cleared even when no window is open.
    rows_.clear();
    selected_ = -1;
    parts_.searchHits.Clear();
    parts_.listPanes.results.Clear();
    const HWND window = resultsWindow_;
    // Cleared before the window goes, so any call made while it is destroyed finds nothing to
    // close.
    resultsWindow_ = nullptr;
    if (!window || !IsWindow(window)) return;
    if (CurrentModelessDialog(parts_.shell.startup) == window) SetCurrentModelessDialog(parts_.shell.startup, nullptr);
    const HWND dock = parts_.chrome.dock;
    // A docked pane leaves the dock before it is destroyed.
    if (!resultsInDialog_ && dock) DetachDockPane(dock, window, false, nullptr, true);
    parts_.shell.paneRing.Remove(window);
    DestroyWindow(window);
}

void ReaderSearch::MarkHitsOnPage(PageWindow& page) {
    NavigateParts& parts = parts_;
    Lemmatizer& lemmatizer = parts.lemmatizer;
    // Other searches of the reader (page names, the text of a page) set the folding too.
    parts.searchParts.folding = &FoldingFor(marking_.caseSensitive);
    const FoldingTable& fold = *parts.searchParts.folding;
    const uint16_t language = marking_.stemLanguage[page.Document()];
    // Stems are used only for a member with a language whose dictionary opens with 1.
    bool stems = language != 0 && lemmatizer.OpenDictionary(language, false) == 1;
    // The run left the query's stems built for its last language; a member of another language
    // has them built anew.
    if (stems && marking_.stemsBuiltFor != language) {
        stems = parts.searchQuery.BuildStemTerms(lemmatizer) == 1;
        // A failed rebuild turns stems off and clears stemsBuiltFor, so the next page tries again.
        marking_.stemsBuiltFor = stems ? language : 0;
    }
    const MarkTerms terms = TermsToMark(parts.searchQuery, stems);
    // The page marks a text's hits one after another, each search behind the last hit, and always
    // begins a text at its start: the place of the last search is kept until then, so a row with
    // many hits is not walked again from its start for each (the texts stay as they are meanwhile).
    TextSearchPlace place;
    const ViewWordFinder find = [&](size_t k, std::span<const uint8_t> text, size_t from,
                                    bool stem) -> std::optional<FoundRange> {
        // k follows TermsToMark's order; an index past its end finds nothing.
        if (k >= terms.text.size()) return std::nullopt;
        if (from == 0) place = {};
        TextHit hit;
        // Only the word-boundary flags reach the text search.
        const uint8_t flags = terms.words.flags[k] & (kTermMayBeginInsideWord | kTermMayEndInsideWord);
        // Only the plain search resumes from the kept place; the stem search starts from from
        // alone.
        const int found = stem ? SearchTextBufferByStems(fold, text, terms.text[k], flags, from, &hit, lemmatizer)
                               : SearchTextBuffer(fold, text, terms.text[k], flags, from, &hit, place);
        if (!found) return std::nullopt;
        return FoundRange{hit.start, hit.end};
    };
    // The first marked word is brought into view only after all marks are made.
    page.MarkFoundWords(terms.words, stems, find);
    page.ShowFirstFoundWord();
}

}  // namespace lect32
