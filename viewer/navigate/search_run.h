// The reader's search run: a query asked for in the search dialog (or by another part of the
// reader) looked for in every member of the linked set, through a member's full-text index where it
// has one and by reading its pages otherwise, into the hit list; and the hits made into the rows of
// the results, sorted by page title.
#ifndef LECT32_NAVIGATE_SEARCH_RUN_H
#define LECT32_NAVIGATE_SEARCH_RUN_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "navigate/search_areas.h"
#include "search/search_parts.h"
#include "winplat/types.h"

namespace lect32 {

class DocumentPages;
class FullTextIndex;
class Lemmatizer;
class LinkedDocumentSet;
struct StoreParts;
class OffscreenPageView;
class SearchAreaUnion;
class SearchHitList;
class SearchQuery;
class StringList;

// Where a search looks.
inline constexpr uint8_t kScopeAllPages = 0;
inline constexpr uint8_t kScopeTitles = 1;
inline constexpr uint8_t kScopeCurrentPage = 2;

// Results of SearchRun::Run.
inline constexpr int kRunNoPageWindow = 0;
inline constexpr int kRunDone = 1;
inline constexpr int kRunRefused = 2;  // a query error, the sequential search declined, or Stop

// Texts of the run (the reader's string table).
inline constexpr int kSearchingText = 3312;
inline constexpr int kPhraseFallbackText = 3353;
inline constexpr int kQueryErrorText = 3351;
inline constexpr int kShortWordText = 3352;
inline constexpr int kNothingFoundText = 3305;
inline constexpr int kResultsTitleText = 3302;
inline constexpr int kResultOneText = 3347;
inline constexpr int kResultFewText = 3348;
inline constexpr int kResultManyText = 3349;

struct SearchSettings {
    std::string query;  // at most 255 characters
    uint8_t scope = kScopeAllPages;
    uint8_t caseSensitive = 0;
    uint8_t wordForms = 1;
    uint8_t indexAvailable = 0;  // some member has an index: the query is parsed in phrase mode
    uint8_t areasOn = 0;
    std::vector<uint8_t> selectedAreas;  // one per row of the area union
};

// The progress window of a run (with its Stop button): the reader's own (search_progress.h), or
// RecordingProgress where a run needs no window.
class SearchProgress {
public:
    virtual ~SearchProgress() = default;
    virtual void Open(int textId, uint32_t range) = 0;
    // Moves on by 'by'; false once Stop was pressed.
    virtual bool Advance(uint32_t by) = 0;
    virtual void Close() = 0;
};

// Keeps what the run told it; Stop is pressed when the position reaches stopAt.
class RecordingProgress final : public SearchProgress {
public:
    void Open(int textId, uint32_t range) override;
    bool Advance(uint32_t by) override;
    void Close() override { open = false; }

    std::optional<uint32_t> stopAt;
    int textId = 0;
    uint32_t range = 0;
    uint32_t position = 0;
    int opened = 0;
    bool open = false;
};

// The questions and messages of a run (message boxes in the reader).
class SearchMessages {
public:
    virtual ~SearchMessages() = default;
    // The offer of the sequential search for a phrase the index cannot answer; true = Yes.
    virtual bool OfferSequential() = 0;
    virtual void Tell(int textId, int captionId) = 0;
};

// What a run used to find its pages, for marking the words on the pages shown: the folding of
// the query, and per member the language whose stems the run compared (0: the words as written).
// Marking with the same stems as the run keeps every page found marked, and saves stemming the
// query afresh for each page shown.
struct SearchMarking {
    uint8_t caseSensitive = 0;
    std::array<uint16_t, 256> stemLanguage{};
    // The language the query's stem list was last built for (0: none).
    uint16_t stemsBuiltFor = 0;
};

// The page shown, for the search of the current page.
struct ShownPage {
    int16_t page = -1;
    uint8_t member = 0;
};

class SearchRun {
public:
    // The run sets the reader's folding table to the settings' case and compares through it. An
    // index inside a document is read from the reader's open document ('documentPath', its
    // StoreParts::documentPath, which outlives the run).
    SearchRun(SearchParts& search, LinkedDocumentSet& set, DocumentPages& pages, SearchQuery& query,
              SearchHitList& hits, Lemmatizer& lemmatizer, SearchAreaUnion* areas, const std::string& documentPath);

    // The search of settings.scope over the set, into the hit list (emptied first): kRunDone,
    // kRunRefused, or kRunNoPageWindow. Quiet runs ask and tell nothing (messages may be null).
    int Run(const SearchSettings& settings, SearchProgress& progress, SearchMessages* messages, bool quiet,
            ShownPage shown = {});
    // Whether the last run went sequentially everywhere after the index could not answer.
    bool ForcedSequential() const { return forcedSequential_; }
    // How the last run compared words, member by member.
    const SearchMarking& Marking() const { return marking_; }

private:
    struct Member {
        uint8_t index = 0;
        std::string path;
        uint16_t pages = 0;
        bool indexed = false;
    };

    int prepare(const SearchSettings& settings, SearchMessages* messages, bool quiet);
    std::vector<Member> members(bool scanOnly);
    int searchMember(const Member& member, SearchProgress& progress);
    int searchIndexed(const Member& member, SearchProgress& progress);
    int searchSequential(const Member& member, SearchProgress& progress);
    void searchTitles(const Member& member);
    bool pageMatches(OffscreenPageView& view, bool phrasesOnly);
    bool inAreas(uint8_t member, uint16_t page);
    std::vector<uint8_t> mapFor(const Member& member);
    bool stemsFor(uint16_t language);
    void append(uint16_t page, uint8_t member);

    const FoldingTable& fold() const { return *search_.folding; }

    SearchParts& search_;
    LinkedDocumentSet& set_;
    DocumentPages& pages_;
    SearchQuery& query_;
    SearchHitList& hits_;
    Lemmatizer& lemmatizer_;
    SearchAreaUnion* union_;
    const std::string& documentPath_;
    SearchAreas memberAreas_;
    const SearchSettings* settings_ = nullptr;
    ShownPage shown_;
    bool forcedSequential_ = false;
    bool stems_ = false;
    bool wordForms_ = false;  // this run stems: word forms asked for, an index to stem for, the library there
    SearchMarking marking_;
    int32_t areaMember_ = -1;  // the member whose areas are read
    std::vector<uint32_t> areaMasks_;
    uint32_t areaMask_ = 0;
};

// A row of the results: the page's title (a leading "#TOOLTIP#" taken off) and the packed hit
// (page << 16 | group << 8 | member).
struct SearchResultRow {
    std::string title;
    uint32_t hit = 0;
};

// The hit list's rows sorted by title as the platform's sorted list box sorts, the titles read
// once per member through the pages; members that cannot be had are left out.
std::vector<SearchResultRow> SortedSearchResults(SearchHitList& hits, LinkedDocumentSet& set, DocumentPages& pages);

// Whether some present member of the set has a full-text index (beside it or inside it).
bool AnyMemberIndexed(const LinkedDocumentSet& set);

// The results' caption: "Výsledek hledání (n nalezená stránka)" and its Czech plurals, in the
// language of the reader's 'store'.
std::string SearchResultsCaption(StoreParts& store, uint32_t hits);

}  // namespace lect32

#endif
