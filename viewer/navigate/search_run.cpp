// The search run over the members of the linked set, and the sorted rows of its results.
#include "navigate/search_run.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "navigate/linked_document_set.h"
#include "navigate/search_area_union.h"
#include "navigate/search_areas.h"
#include "page/window/document_pages.h"
#include "page/window/offscreen_page_view.h"
#include "page/model/view_search.h"
#include "search/full_text_index.h"
#include "search/lemmatizer.h"
#include "search/search_folding.h"
#include "search/search_hit_list.h"
#include "search/search_query.h"
#include "search/stem_search.h"
#include "search/text_buffer_search.h"
#include "store/records/vazazi_file.h"
#include "store/strings/text_slots.h"
#include "winplat/base.h"
#include "winplat/refusal.h"
#include "winplat/controls.h"
#include "winplat/files.h"
#include "winplat/module.h"
#include "winplat/user.h"

namespace lect32 {
namespace {

// Progress steps for a member searched through its index, whatever its page count; a sequential
// member gives one step per page.
constexpr uint32_t kIndexedMemberWork = 10;
// The stem language for members searched without an index.
constexpr uint16_t kDefaultStemLanguage = 1029;
// Page titles that start with this prefix lose it in the result rows.
constexpr char kTooltipPrefix[] = "#TOOLTIP#";
// A page whose own style has this flag never matches.
constexpr uint16_t kNoTemplateFlag = 0x0001;

constexpr winplat::Refuser refuse("lect32: search");

std::span<const uint8_t> Bytes(const std::string& text) {
    // The view points into the string, with no copy, and is valid only while the string is.
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Whether the index of the document at the Windows path lies beside it or inside it.
bool HasIndex(const std::string& path) {
    if (HasEmbeddedIndex(path.c_str())) return true;
    // Without an embedded index, the name's extension is replaced by .ful (or .ful is appended). A
    // dot before the last slash is not an extension, so C:\a.b\book becomes C:\a.b\book.ful.
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("\\/");
    const std::string beside = (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path) + ".ful";
    const HANDLE file = CreateFileA(beside.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // The handle only proves that the file opens.
    CloseHandle(file);
    return true;
}

}  // namespace

void RecordingProgress::Open(int text, uint32_t total) {
    textId = text;
    range = total;
    position = 0;
    open = true;
    ++opened;
}

bool RecordingProgress::Advance(uint32_t by) {
    position += by;
    // Without stopAt the recording never reports Stop.
    return !(stopAt && position >= *stopAt);
}

SearchRun::SearchRun(SearchParts& search, LinkedDocumentSet& set, DocumentPages& pages, SearchQuery& query,
                     SearchHitList& hits, Lemmatizer& lemmatizer, SearchAreaUnion* areas, const std::string& documentPath)
    : search_(search),
      set_(set),
      pages_(pages),
      query_(query),
      hits_(hits),
      lemmatizer_(lemmatizer),
      union_(areas),
      documentPath_(documentPath) {}

// Parses the query; a phrase the index cannot answer (a word of it too short) is offered to the
// sequential search, which then takes the query as written: every phrase and every word, with
// the query's operators.
int SearchRun::prepare(const SearchSettings& settings, SearchMessages* messages, bool quiet) {
    // Case sensitivity picks the folding before the query text is folded with it.
    search_.folding = &FoldingFor(settings.caseSensitive);
    // The query is cut to 255 bytes so that its length fits the u16 passed to Parse.
    std::string text = settings.query.substr(0, 255);
    FoldText(fold(), reinterpret_cast<uint8_t*>(text.data()), static_cast<int>(text.size()));
    const auto length = static_cast<uint16_t>(text.size());
    int parsed = query_.Parse(text.c_str(), length, settings.indexAvailable != 0);
    if (parsed == kQueryShortWord && query_.phrases().GetCount() > 0 && settings.indexAvailable) {
        // A refusal of the offer ends the run; when quiet or without messages, the switch is made
        // silently.
        if (!quiet && messages && !messages->OfferSequential()) return kRunRefused;
        forcedSequential_ = true;
        parsed = query_.Parse(text.c_str(), length, false);
    }
    if (parsed == kQuerySyntaxError || parsed == kQueryShortWord) {
        // A syntax error and a word that is still too short get separate texts.
        if (!quiet && messages) messages->Tell(parsed == kQuerySyntaxError ? kQueryErrorText : kShortWordText, 3303);
        return refuse(kRunRefused, "the query cannot be run");
    }
    return kRunDone;
}

std::vector<SearchRun::Member> SearchRun::members(bool scanOnly) {
    std::vector<Member> out;
    for (uint16_t m = 0; m < set_.GetMemberCount(); ++m) {
        // Absent members, and members that fail to activate, are left out.
        if (!set_.IsMemberPresent(static_cast<int16_t>(m))) continue;
        Member member;
        member.index = static_cast<uint8_t>(m);
        char path[MAX_PATH] = {};
        set_.GetMemberPath(member.index, path);
        member.path = path;
        if (set_.Activate(member.index) != 1) continue;
        // The page count is that of the document just activated, so the active member changes
        // here; Run restores it afterward.
        member.pages = set_.openDocument().GetNumberedRecordCount();
        // Every scope but all pages, and a forced sequential search, turn the index off.
        member.indexed = !scanOnly && !forcedSequential_ && HasIndex(member.path);
        out.push_back(std::move(member));
    }
    return out;
}

int SearchRun::Run(const SearchSettings& settings, SearchProgress& progress, SearchMessages* messages, bool quiet,
                   ShownPage shown) {
    hits_.Clear();
    settings_ = &settings;
    shown_ = shown;
    // SearchRun keeps state from run to run. An areaMember_ of -1 makes inAreas read the first
    // member's areas afresh.
    forcedSequential_ = false;
    stems_ = false;
    wordForms_ = false;
    marking_ = {};
    marking_.caseSensitive = settings.caseSensitive;
    areaMember_ = -1;
    // Remembered so that the set's active member is restored once the members have been walked.
    const uint8_t remembered = set_.GetActiveMember();
    if (const int prepared = prepare(settings, messages, quiet); prepared != kRunDone) return prepared;
    std::vector<Member> all = members(settings.scope != kScopeAllPages);
    if (settings.scope == kScopeCurrentPage)
        std::erase_if(all, [&](const Member& m) { return m.index != shown.member; });
    uint32_t total = 0;
    bool wantStems = false;
    // Word forms come from the index's language: without an index there is nothing to stem for.
    for (const Member& m : all) {
        // For example, two indexed members and one of 40 pages give 10+10+40 = 60 steps, and the
        // bar range is 59.
        total += m.indexed ? kIndexedMemberWork : m.pages;
        wantStems |= m.indexed && settings.wordForms != 0;
    }
    // The library stays loaded from one search to the next: whether this run stems is its own.
    wordForms_ = wantStems && lemmatizer_.Load() == 1;
    // Only all-pages scope shows progress and can be stopped; the other scopes advance
    // quietProgress, which has no stopAt and so never stops.
    const bool withProgress = settings.scope == kScopeAllPages;
    RecordingProgress quietProgress;
    if (withProgress) progress.Open(kSearchingText, total > 0 ? total - 1 : 0);
    int result = kRunDone;
    for (const Member& m : all) {
        if (set_.Activate(m.index) != 1) continue;
        // A titles search cannot refuse, so the result stays as it was.
        if (settings.scope == kScopeTitles) searchTitles(m);
        else result = searchMember(m, withProgress ? progress : quietProgress);
        // A refused member ends the walk over the remaining members.
        if (result != kRunDone) break;
    }
    if (withProgress) progress.Close();
    set_.Activate(remembered);
    // The library and its dictionary stay as they are (see Lemmatizer): closing them here cost
    // each search a fresh dictionary load, and the marking of the pages found uses them next.
    if (result != kRunDone) hits_.Clear();
    return result;
}

int SearchRun::searchMember(const Member& member, SearchProgress& progress) {
    return member.indexed ? searchIndexed(member, progress) : searchSequential(member, progress);
}

bool SearchRun::stemsFor(uint16_t language) {
    // Stemming needs both this run's loaded lemmatizer and a known language.
    if (!wordForms_ || language == 0) return false;
    if (lemmatizer_.OpenDictionary(language, false) != 1) return false;
    // Stem terms built for the same language in this run are reused; a different language rebuilds
    // them.
    if (marking_.stemsBuiltFor == language) return true;
    if (query_.BuildStemTerms(lemmatizer_) != 1) return false;
    marking_.stemsBuiltFor = language;
    return true;
}

std::vector<uint8_t> SearchRun::mapFor(const Member& member) {
    // One byte per page of the member, all zero; the loop in searchIndexed takes a page only where
    // the evaluation left its byte non-zero.
    std::vector<uint8_t> map(member.pages, 0);
    return map;
}

bool SearchRun::inAreas(uint8_t member, uint16_t page) {
    if (!settings_->areasOn) return true;
    // Areas are read once for each member, from the active document, which the caller has
    // activated.
    if (areaMember_ != member) {
        memberAreas_.Clear();
        memberAreas_.ReadFromDocument(set_.openDocument());
        // Without a union the mask is 0, so no page lies in the areas.
        areaMask_ = union_ ? union_->GetAreaMask(member, settings_->selectedAreas) : 0;
        areaMember_ = member;
    }
    return memberAreas_.IsPageInAreas(page, areaMask_);
}

int SearchRun::searchIndexed(const Member& member, SearchProgress& progress) {
    FullTextIndex index;
    // An index that cannot be opened skips the member but still spends its steps, so a Stop press
    // is still seen.
    if (!OpenDocumentIndex(index, member.path.c_str(), documentPath_, settings_->wordForms != 0))
        return progress.Advance(kIndexedMemberWork) ? kRunDone : kRunRefused;
    stems_ = stemsFor(index.GetStemLanguage());
    // Kept per member for marking the pages found later.
    marking_.stemLanguage[member.index] = stems_ ? index.GetStemLanguage() : 0;
    std::vector<uint8_t> map = mapFor(member);
    query_.EvaluateIndex(fold(), index, map, stems_);
    const bool phrases = query_.phrases().GetCount() > 0;
    // With phrases, half of the member's work is reported now and half after the pages are
    // checked.
    if (!progress.Advance(phrases ? kIndexedMemberWork / 2 : kIndexedMemberWork)) return kRunRefused;
    OffscreenPageView view;
    for (uint16_t p = 0; p < map.size(); ++p) {
        if (!map[p] || !inAreas(member.index, p)) continue;
        // The index answers for words only, so each candidate page is loaded and its phrases are
        // matched in its text.
        if (phrases && (!view.LoadPage(pages_, static_cast<int16_t>(p), DocumentPages::kActiveMember) ||
                        !pageMatches(view, true)))
            continue;
        append(p, member.index);
    }
    return !phrases || progress.Advance(kIndexedMemberWork / 2) ? kRunDone : kRunRefused;
}

// Word-list terms by the code, and every phrase as a whole, in the page's title and text. A page
// that keeps itself out of searches never matches.
bool SearchRun::pageMatches(OffscreenPageView& view, bool phrasesOnly) {
    if (view.MergedStyle().group100Byte != 0 || (view.OwnStyle().flags & kNoTemplateFlag)) return false;
    const TermList& words = query_.words();
    const TermList& phrases = query_.phrases();
    const uint16_t wordCount = phrasesOnly ? 0 : words.GetCount();
    QueryWords terms;
    terms.flags.assign(size_t{wordCount} + phrases.GetCount(), 0);
    const auto term = [&](size_t k) {
        // Word terms use their stems unless they lie in a phrase or may end inside a word.
        return k < wordCount ? (stems_ && !(words.GetFlags(static_cast<uint16_t>(k)) & (kTermInPhrase | kTermMayEndInsideWord))
                                    ? query_.stems().GetTerm(static_cast<uint16_t>(k))
                                    : words.GetTerm(static_cast<uint16_t>(k)))
                             : phrases.GetTerm(static_cast<uint16_t>(k - wordCount));
    };
    const auto flags = [&](size_t k) {
        return k < wordCount ? words.GetFlags(static_cast<uint16_t>(k)) : phrases.GetFlags(static_cast<uint16_t>(k - wordCount));
    };
    const ViewWordFinder find = [&](size_t k, std::span<const uint8_t> text, size_t from, bool) -> std::optional<FoundRange> {
        TextHit hit;
        const bool stemmed = stems_ && k < wordCount && !(flags(k) & (kTermInPhrase | kTermMayEndInsideWord));
        const int found = stemmed ? SearchTextBufferByStems(fold(), text, term(k), flags(k), from, &hit, lemmatizer_)
                                  : SearchTextBuffer(fold(), text, term(k), flags(k), from, &hit);
        if (!found) return std::nullopt;
        return FoundRange{hit.start, hit.end};
    };
    std::vector<bool> found(terms.flags.size(), false);
    size_t foundCount = 0;
    for (size_t k = 0; k < terms.flags.size(); ++k)
        if (find(k, Bytes(view.Name()), 0, false)) found[k] = true, ++foundCount;
    // The page text is searched only while some term is still not found.
    if (foundCount < found.size()) view.FindText(terms, found, foundCount, find);
    // Every phrase must be found, whatever the query's operators are.
    for (size_t k = wordCount; k < found.size(); ++k)
        if (!found[k]) return false;
    if (phrasesOnly) return true;
    std::vector<uint8_t> flagsFound(wordCount);
    for (size_t k = 0; k < wordCount; ++k) flagsFound[k] = found[k] ? 1 : 0;
    // Word flags go through the query's code.
    return query_.EvaluateHits(flagsFound) != 0;
}

int SearchRun::searchSequential(const Member& member, SearchProgress& progress) {
    stems_ = stemsFor(kDefaultStemLanguage);
    marking_.stemLanguage[member.index] = stems_ ? kDefaultStemLanguage : 0;
    OffscreenPageView view;
    for (uint16_t p = 0; p < member.pages; ++p) {
        // Current-page scope looks only at the shown page.
        const bool wanted = settings_->scope != kScopeCurrentPage || p == static_cast<uint16_t>(shown_.page);
        if (wanted && inAreas(member.index, p) &&
            view.LoadPage(pages_, static_cast<int16_t>(p), DocumentPages::kActiveMember) && pageMatches(view, false))
            append(p, member.index);
        // Each page costs one step, including pages that were skipped.
        if (settings_->scope == kScopeAllPages && !progress.Advance(1)) return kRunRefused;
    }
    return kRunDone;
}

void SearchRun::searchTitles(const Member& member) {
    const TermList& words = query_.words();
    for (uint16_t p = 0; p < member.pages; ++p) {
        if (!inAreas(member.index, p)) continue;
        const std::string name = pages_.PageName(DocumentPages::kActiveMember, static_cast<int16_t>(p));
        if (name.empty()) continue;
        std::vector<uint8_t> found(words.GetCount(), 0);
        for (uint16_t k = 0; k < words.GetCount(); ++k)
            found[k] = SearchTextBuffer(fold(), Bytes(name), words.GetTerm(k), words.GetFlags(k), 0, nullptr) ? 1 : 0;
        if (query_.EvaluateHits(found)) append(p, member.index);
    }
}

void SearchRun::append(uint16_t page, uint8_t member) {
    // Once the hit list is full, further hits are logged and dropped.
    if (hits_.Append({page, member, 0}) == SearchHitList::kFull) refuse.log("the hit list is full");
}

std::vector<SearchResultRow> SortedSearchResults(SearchHitList& hits, LinkedDocumentSet& set, DocumentPages& pages) {
    // Grouping lets each member be activated once; std::map walks the members in index order.
    std::map<uint8_t, std::vector<uint16_t>> byMember;
    for (uint16_t i = 0; i < hits.GetCount(); ++i) {
        SearchHit hit;
        if (hits.GetAt(i, hit)) byMember[hit.document].push_back(hit.page);
    }
    // A hidden sorted list box orders the titles; the popup is never shown.
    const HWND sorter = CreateWindowExA(0, "LISTBOX", "", WS_POPUP | LBS_SORT | LBS_HASSTRINGS, 0, 0, 0, 0, nullptr,
                                        nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!sorter) {
        refuse.log("no list box to sort the results with");
        return {};
    }
    const uint8_t remembered = set.GetActiveMember();
    for (const auto& [member, found] : byMember) {
        if (set.Activate(member) != 1) continue;
        for (const uint16_t page : found) {
            // The title is cut to 255 bytes so that it fits the 256-byte buffer it is read back
            // into.
            std::string title = pages.PageName(DocumentPages::kActiveMember, static_cast<int16_t>(page)).substr(0, 255);
            // sizeof counts the terminator, so 1 is taken off.
            if (title.starts_with(kTooltipPrefix)) title.erase(0, sizeof kTooltipPrefix - 1);
            const auto row = SendMessageA(sorter, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str()));
            // A failed add (a negative result) stops that member's remaining pages.
            if (row < 0) break;
            // The page goes in the high 16 bits and the member in the low ones: page 12 of member
            // 3 gives 0xC0003.
            SendMessageA(sorter, LB_SETITEMDATA, static_cast<WPARAM>(row), LPARAM{page} << 16 | member);
        }
    }
    set.Activate(remembered);
    std::vector<SearchResultRow> rows;
    const auto count = SendMessageA(sorter, LB_GETCOUNT, 0, 0);
    for (LRESULT r = 0; r < count; ++r) {
        char text[256] = {};
        SendMessageA(sorter, LB_GETTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(text));
        rows.push_back({std::string(text), static_cast<uint32_t>(SendMessageA(sorter, LB_GETITEMDATA, static_cast<WPARAM>(r), 0))});
    }
    DestroyWindow(sorter);
    return rows;
}

// Absent members and members without a path are passed over.
bool AnyMemberIndexed(const LinkedDocumentSet& set) {
    for (uint16_t m = 0; m < set.GetMemberCount(); ++m) {
        char path[MAX_PATH] = {};
        if (set.IsMemberPresent(static_cast<int16_t>(m)) && set.GetMemberPath(static_cast<uint8_t>(m), path) > 0 &&
            HasIndex(path))
            return true;
    }
    return false;
}

std::string SearchResultsCaption(StoreParts& store, uint32_t hits) {
    // 1 gives the one-hit text, 2 to 4 the few-hits text, and 0 or 5 upward the many-hits text.
    const int text = hits == 1 ? kResultOneText : hits >= 2 && hits <= 4 ? kResultFewText : kResultManyText;
    std::string pattern = LoadLocalizedText(store, text - kLocalizedTextBase);
    const std::string title = LoadLocalizedText(store, kResultsTitleText - kLocalizedTextBase);
    // Only the first %s and the first %i are filled.
    if (const size_t at = pattern.find("%s"); at != std::string::npos) pattern.replace(at, 2, title);
    if (const size_t at = pattern.find("%i"); at != std::string::npos) pattern.replace(at, 2, std::to_string(hits));
    return pattern;
}

}  // namespace lect32
