// The reader's search as its commands reach it: the search dialog (Ctrl+F, F8), the run over the
// linked set, the pages found listed in the results dialog by title, the chosen page shown with the
// query's words marked, and F3 / Ctrl+F3 stepping through the marked words and on to the next or
// previous page found.
#ifndef LECT32_NAVIGATE_READER_SEARCH_H
#define LECT32_NAVIGATE_READER_SEARCH_H

#include <cstdint>
#include <string>
#include <vector>

#include "navigate/search_progress.h"
#include "navigate/search_run.h"
#include "winplat/types.h"

namespace lect32 {

struct NavigateParts;
class PageWindow;

// Where a results row leads: -1 the next row, -2 the previous one.
inline constexpr int kNextResult = -1;
inline constexpr int kPreviousResult = -2;

class ReaderSearch {
public:
    static constexpr size_t kMaxHistory = 20;
    static constexpr int kTooManyResultsText = 3356;
    static constexpr int kWarningCaption = 3306;

    // Searches the documents of 'parts' and keeps its query, hits and results pane there: the
    // search of that reader, which owns it.
    explicit ReaderSearch(NavigateParts& parts);
    ~ReaderSearch();
    ReaderSearch(const ReaderSearch&) = delete;
    ReaderSearch& operator=(const ReaderSearch&) = delete;

    // Ctrl+F: the dialog, then the run and its results; true when results were shown.
    bool RunSearchDialog();
    // The settings as the dialog left them, run: results shown (or 3305 unless quiet). The
    // number of pages found; -1 when the run was refused or stopped.
    int RunAndShow(bool quiet);
    // A search asked for by another part of the reader: flag 1 titles only, else 2 the current
    // page; 0x10 keeps case; 0x20 word forms. The number of pages found.
    int SearchFor(const std::string& text, uint32_t flags);
    // Shows row n's page (kNextResult / kPreviousResult step from the selected row; nothing past
    // the ends) with the query's words marked; false when there is no such row.
    bool ActivateResult(int n);
    // A results row's page chosen in the results pane.
    void ShowHit(int16_t page, uint8_t member);
    void CloseResults();
    // The query's words marked on the page shown (and the first brought into view), compared as
    // the last run compared them in the page's member: folded alike, and by the same stems.
    void MarkHitsOnPage(PageWindow& page);

    SearchSettings& Settings() { return settings_; }
    // Oldest first; the dialog lists them newest first.
    const std::vector<std::string>& History() const { return history_; }
    void Remember(const std::string& query);
    const std::vector<SearchResultRow>& Results() const { return rows_; }
    int SelectedResult() const { return selected_; }
    std::string Caption() const;
    HWND ResultsWindow() const { return resultsWindow_; }
    bool ResultsInDialog() const { return resultsInDialog_; }
    // The progress window of the runs.
    WindowProgress& Progress() { return progress_; }
    NavigateParts& Parts() { return parts_; }

private:
    void fillResultsWindow();
    void showRow(int n);
    bool ensureResultsWindow();

    NavigateParts& parts_;
    SearchSettings settings_;
    std::vector<std::string> history_;
    std::vector<SearchResultRow> rows_;
    int selected_ = -1;
    // How the last run compared words: the marks follow it.
    SearchMarking marking_;
    WindowProgress progress_;
    // The results pane in the dock, or the results dialog holding it.
    HWND resultsWindow_ = nullptr;
    bool resultsInDialog_ = false;
};

}  // namespace lect32

#endif
