// The search run over documents made by the document writer, in the running reader: the index and
// the reading of pages agree, pages kept out of searches are skipped, word forms, case, phrases,
// page titles, the current page, Stop, and the results sorted by title.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/chrome_in_force.h"
#include "navigate/navigate_parts.h"
#include "navigate/page_window_list.h"
#include "navigate/reader_search.h"
#include "navigate/search_area_union.h"
#include "navigate/search_progress.h"
#include "navigate/search_run.h"
#include "search/search_folding.h"
#include "shell/check_list.h"
#include "page/window/page_window.h"
#include "running_reader.h"
#include "shell/main_chrome.h"
#include "support/tool_runner.h"
#include "viewer/search/fake_mlib_folder.h"
#include "winplat/cp1250.h"
#include "winplat/text.h"
#include "navigate_parts_in_force.h"
#include "../store/store_parts_in_force.h"
#include "../search/search_parts_in_force.h"

namespace {

using Hits = std::set<std::pair<uint8_t, uint16_t>>;  // member, page

// Member 0 "kniha" (its index beside it, areas "Úvod" on pages 0-1 and "Řeky" on page 3) links
// member 1 "druhy" (no index, area "Úvod" on page 1). Page 2 of "kniha" keeps itself out of
// searches.
constexpr char kBook[] = R"({"name": "kniha", "title": "Kniha",
  "names": {"0": "Úvod", "1": "Hrady", "2": "Tajné", "3": "#TOOLTIP#Toky", "4": "Alfa"},
  "links": ["druhy.lcn"],
  "fullTextIndex": {"language": 1029, "stems": false},
  "searchAreas": {"names": ["Úvod", "Řeky"], "pages": {"0": [0], "1": [0], "3": [1]}},
  "pages": [
    {"rows": [{"text": "Praha je hlavní město a leží na řece Vltavě."}]},
    {"rows": [{"text": "Hrad stojí nad řekou, hrady jsou staré."}]},
    {"style": {"flags": 256, "noSearch": 1}, "rows": [{"text": "Praha tajná a hrad."}]},
    {"rows": [{"text": "Vltava teče Prahou a pod hradem."}]},
    {"rows": [{"text": "PRAHA malá, řeka Vltava."}]}]})";
constexpr char kOther[] = R"({"name": "druhy", "title": "Druhý",
  "names": {"0": "Brno", "1": "Cesta do Prahy"},
  "searchAreas": {"names": ["Úvod"], "pages": {"1": [0]}},
  "pages": [
    {"rows": [{"text": "Brno není Praha, ale hrad má."}]},
    {"rows": [{"text": "Cesta vede přes řeku k městu."}]}]})";

std::string Cp(const std::string& utf8) { return winplat::cp1250::fromUtf8(utf8); }

class SearchRunTest : public ::testing::Test {
protected:
    SearchRunTest() : harness(open_fixture::smallScreen()) {}
    void SetUp() override {
        REQUIRE_DOCUMENT_WRITER();
        ASSERT_TRUE(open_fixture::build(scratch, "druhy", kOther));
        ASSERT_TRUE(open_fixture::build(scratch, "kniha", kBook));
        ASSERT_TRUE(std::filesystem::exists(scratch.host("kniha.ful")));
        ASSERT_TRUE(running_reader::Start(scratch, harness, "kniha.lcn"));
        ASSERT_EQ(parts().program.linkedDocuments.GetMemberCount(), 2);
    }
    void TearDown() override {
        running_reader::End(harness);
        lect32::SearchPartsInForce().folding = &lect32::FoldingFor(0);
    }

    static lect32::NavigateParts& parts() { return lect32::NavigatePartsInForce(); }
    static lect32::PageWindow* page() { return lect32::PageWindowList::PageWindowOf(lect32_tests::Chrome().pageWindow); }

    // Ctrl+F in the running reader: the query typed (UTF-8), word forms ticked or not while they
    // can be chosen, Enter; 'look' sees the dialog first.
    void searchThroughTheDialog(const std::string& query, bool wordForms,
                                const std::function<void(HWND)>& look = [](HWND) {}) {
        harness.expectDialog("SEARCHTEXTDLG").type(101, Cp(query)).call([&look, wordForms](HWND dialog) {
            look(dialog);
            if (IsWindowEnabled(GetDlgItem(dialog, 402))) CheckDlgButton(dialog, 402, wordForms ? BST_CHECKED : BST_UNCHECKED);
        }).key(VK_RETURN);
        running_reader::PressThroughLoop(VK_CONTROL, 'F');
        harness.pump();
    }

    lect32::SearchRun run() {
        lect32::NavigateParts& p = parts();
        return lect32::SearchRun(p.searchParts, p.program.linkedDocuments, p.documentPages, p.searchQuery, p.searchHits, p.lemmatizer,
                                 &p.program.searchAreaUnion, p.store.documentPath);
    }

    Hits hits() const {
        Hits out;
        lect32::SearchHitList& list = parts().searchHits;
        for (uint16_t i = 0; i < list.GetCount(); ++i) {
            lect32::SearchHit hit;
            if (list.GetAt(i, hit)) out.insert({hit.document, hit.page});
        }
        return out;
    }

    // The query (UTF-8) run over all pages; the hits.
    Hits search(const std::string& query, lect32::SearchSettings settings = {}, int* result = nullptr) {
        settings.query = Cp(query);
        lect32::RecordingProgress progress;
        const int done = run().Run(settings, progress, nullptr, true, shown);
        if (result) *result = done;
        return hits();
    }

    static lect32::SearchSettings Plain() {
        lect32::SearchSettings settings;
        settings.wordForms = 0;
        settings.indexAvailable = 1;
        return settings;
    }

    winplat::test::Harness harness;
    lect32::ReaderContext context;
    vazazi_test::ScratchFolder scratch;
    lect32::ShownPage shown;
};

struct QueryCase {
    const char* query;
    Hits expected;
};

const std::vector<QueryCase> kQueries = {
    {"praha", {{0, 0}, {0, 4}, {1, 0}}},
    {"PRAHA", {{0, 0}, {0, 4}, {1, 0}}},
    {"hrad*", {{0, 1}, {0, 3}, {1, 0}}},
    {"hrad", {{0, 1}, {1, 0}}},
    {"praha OR hrad", {{0, 0}, {0, 1}, {0, 4}, {1, 0}}},
    {"praha AND hrad", {{1, 0}}},
    {"praha NOT brno", {{0, 0}, {0, 4}}},
    {"vltava AND (praha OR prahou)", {{0, 3}, {0, 4}}},
    {"nikde", {}},
};

TEST_F(SearchRunTest, TheIndexAndTheReadingOfPagesFindTheSamePages) {
    for (const QueryCase& c : kQueries) {
        int result = -1;
        EXPECT_EQ(search(c.query, Plain(), &result), c.expected) << c.query << " (index for member 0)";
        EXPECT_EQ(result, lect32::kRunDone);
    }
    std::filesystem::remove(scratch.host("kniha.ful"));
    for (const QueryCase& c : kQueries)
        EXPECT_EQ(search(c.query, Plain()), c.expected) << c.query << " (every page read)";
}

TEST_F(SearchRunTest, APageThatKeepsItselfOutOfSearchesIsNeverFound) {
    std::filesystem::remove(scratch.host("kniha.ful"));
    EXPECT_FALSE(search("tajná", Plain()).contains({0, 2}));
    EXPECT_TRUE(search("tajná", Plain()).empty());
}

TEST_F(SearchRunTest, CaseIsKeptOnlyWhenAsked) {
    lect32::SearchSettings settings = Plain();
    settings.caseSensitive = 1;
    EXPECT_EQ(search("PRAHA", settings), (Hits{{0, 4}}));
    EXPECT_EQ(search("Praha", settings), (Hits{{0, 0}, {1, 0}}));
    std::filesystem::remove(scratch.host("kniha.ful"));
    EXPECT_EQ(search("PRAHA", settings), (Hits{{0, 4}}));
    settings.caseSensitive = 0;
    EXPECT_EQ(search("PRAHA", settings), (Hits{{0, 0}, {0, 4}, {1, 0}}));
}

TEST_F(SearchRunTest, APhraseMustStandWholeOnThePage) {
    // "Praha je" stands on page 0 only; the index knows both words on page 0 alone too, but
    // "hrad stojí" and "stojí hrad" differ only in order.
    EXPECT_EQ(search("\"hrad stojí\"", Plain()), (Hits{{0, 1}}));
    EXPECT_EQ(search("\"stojí hrad\"", Plain()), Hits{});
    EXPECT_EQ(search("\"praha je\" OR brno", Plain()), (Hits{{0, 0}, {1, 0}}));
    std::filesystem::remove(scratch.host("kniha.ful"));
    EXPECT_EQ(search("\"hrad stojí\"", Plain()), (Hits{{0, 1}}));
    EXPECT_EQ(search("\"stojí hrad\"", Plain()), Hits{});
}

TEST_F(SearchRunTest, AShortWordInAPhraseFallsBackToReadingEveryPhraseAndWord) {
    // "je" ending a phrase is too short for the index: the reading of pages takes the whole
    // query, both phrases and the word, instead of the first phrase alone.
    lect32::SearchRun runner = run();
    lect32::SearchSettings settings = Plain();
    settings.query = Cp("\"praha je\" AND \"hlavní město\" AND vltavě");
    lect32::RecordingProgress progress;
    EXPECT_EQ(runner.Run(settings, progress, nullptr, true), lect32::kRunDone);
    EXPECT_TRUE(runner.ForcedSequential());
    EXPECT_EQ(hits(), (Hits{{0, 0}}));
    settings.query = Cp("\"praha je\" AND \"hlavní hrad\"");
    EXPECT_EQ(runner.Run(settings, progress, nullptr, true), lect32::kRunDone);
    EXPECT_EQ(hits(), Hits{}) << "the second phrase must hold as well";
}

TEST_F(SearchRunTest, WordFormsFindEveryFormOfTheWordByIndexAndByReading) {
    if (!MLIB_BUILT) GTEST_SKIP() << "libmlib.so was not built: libhunspell-dev is not installed";
    if (!std::filesystem::exists("/usr/share/hunspell/cs_CZ.dic")) GTEST_SKIP() << "hunspell-cs is not installed";
    std::string program = "C:" PROGRAM_FOLDER "/lect32.exe";
    std::replace(program.begin(), program.end(), '/', '\\');
    winplat::testing::setModulePath(nullptr, program);
    lect32::SearchSettings settings = Plain();
    settings.wordForms = 0;
    EXPECT_EQ(search("řeka", settings), (Hits{{0, 4}})) << "without word forms the word as written";
    settings.wordForms = 1;
    const Hits forms = {{0, 0}, {0, 1}, {0, 4}, {1, 1}};  // řece, řekou, řeka; řeku
    // The index written with stems answers for member 0.
    const std::filesystem::path description = scratch.host("kniha.json");
    std::string stemmed = kBook;
    stemmed.replace(stemmed.find("\"stems\": false"), 14, "\"stems\": true");
    std::ofstream(description) << stemmed;
    ASSERT_TRUE(tool_runner::run(std::string("LCNWRITER_STEMMER=") + LCNSTEM_PATH + " " PYTHON_EXECUTABLE " -B " LCNWRITER_DIR
                                 " build " + tool_runner::quoted(description) + " " + tool_runner::quoted(scratch.host(""))));
    // Member 1 has no index: its pages are read and compared by stems ("řeku").
    EXPECT_EQ(search("řeka", settings), forms) << "index with stems, and pages read by stems";
    EXPECT_EQ(search("řek*", settings), (Hits{{0, 1}, {0, 4}, {1, 1}})) << "a word with a star is not stemmed";
    // Without any index there is no language to stem for: the word as written.
    std::filesystem::remove(scratch.host("kniha.ful"));
    EXPECT_EQ(search("řeka", settings), (Hits{{0, 4}})) << "no index anywhere";
    winplat::testing::clearModulePaths();
}

TEST_F(SearchRunTest, TitlesOnlyAndTheCurrentPage) {
    lect32::SearchSettings settings = Plain();
    settings.scope = lect32::kScopeTitles;
    EXPECT_EQ(search("hrady", settings), (Hits{{0, 1}}));
    EXPECT_EQ(search("cesta OR alfa", settings), (Hits{{0, 4}, {1, 1}}));
    EXPECT_EQ(search("praha", settings), Hits{}) << "'Prahy' in a title is another word";
    settings.scope = lect32::kScopeCurrentPage;
    shown = {4, 0};
    EXPECT_EQ(search("praha", settings), (Hits{{0, 4}}));
    shown = {1, 1};
    EXPECT_EQ(search("praha", settings), Hits{});
    shown = {0, 1};
    EXPECT_EQ(search("praha", settings), (Hits{{1, 0}}));
}

TEST_F(SearchRunTest, StopInTheProgressWindowEndsTheRunWithoutHits) {
    std::filesystem::remove(scratch.host("kniha.ful"));
    lect32::SearchSettings settings = Plain();
    settings.query = "praha";
    lect32::RecordingProgress progress;
    EXPECT_EQ(run().Run(settings, progress, nullptr, true), lect32::kRunDone);
    EXPECT_EQ(progress.textId, lect32::kSearchingText);
    EXPECT_EQ(progress.range, 5u + 2u - 1u) << "one step per page of both members, less one";
    EXPECT_EQ(progress.position, 7u);
    EXPECT_FALSE(progress.open);
    for (uint32_t stop : {1u, 4u, 7u}) {
        lect32::RecordingProgress stopping;
        stopping.stopAt = stop;
        EXPECT_EQ(run().Run(settings, stopping, nullptr, true), lect32::kRunRefused) << stop;
        EXPECT_EQ(stopping.position, stop);
        EXPECT_TRUE(hits().empty());
        EXPECT_FALSE(stopping.open);
    }
    EXPECT_EQ(parts().program.linkedDocuments.GetActiveMember(), 0) << "the document shown is active again";
}

TEST_F(SearchRunTest, AnIndexedMemberCountsTenForTheProgress) {
    lect32::SearchSettings settings = Plain();
    settings.query = "praha";
    lect32::RecordingProgress progress;
    progress.stopAt = 10;
    EXPECT_EQ(run().Run(settings, progress, nullptr, true), lect32::kRunRefused);
    EXPECT_EQ(progress.range, 10u + 2u - 1u);
}

TEST_F(SearchRunTest, SearchAreasLimitTheRunInEveryMember) {
    const lect32::SearchAreaUnion& areas = parts().program.searchAreaUnion;
    ASSERT_EQ(areas.Names(), (std::vector<std::string>{Cp("Úvod"), Cp("Řeky")})) << "'Úvod' of both is one row";
    lect32::SearchSettings settings = Plain();
    settings.areasOn = 1;
    settings.selectedAreas = {1, 0};
    EXPECT_EQ(search("praha OR hrad OR cesta", settings), (Hits{{0, 0}, {0, 1}, {1, 1}}));
    std::filesystem::remove(scratch.host("kniha.ful"));
    EXPECT_EQ(search("praha OR hrad OR cesta", settings), (Hits{{0, 0}, {0, 1}, {1, 1}}));
    settings.selectedAreas = {0, 1};
    EXPECT_EQ(search("praha OR vltava", settings), (Hits{{0, 3}}));
    settings.selectedAreas = {0, 0};
    EXPECT_EQ(search("praha", settings), Hits{});
}

// Ctrl+F's "Podle oblastí >>" shows the union's areas as a tick list under the dialog's other
// controls (the dialog growing to 15 pixels below it); the rows ticked at OK limit the run; the
// list hidden again means no areas. The help opens from the dialog with its operators in bold.
TEST_F(SearchRunTest, TheSearchDialogsAreaListChoosesTheAreasOfTheRun) {
    lect32::ReaderSearch& search = lect32::NavigatePartsInForce().search;
    const auto bottomOf = [](HWND dialog, int id) {
        RECT box{};
        GetWindowRect(GetDlgItem(dialog, id), &box);
        POINT corner{box.left, box.bottom};
        ScreenToClient(dialog, &corner);
        return static_cast<int>(corner.y);
    };
    const auto clientBottom = [](HWND dialog) {
        RECT client{};
        GetClientRect(dialog, &client);
        return static_cast<int>(client.bottom);
    };
    const auto buttonText = [](HWND dialog) {
        char text[64] = {};
        GetDlgItemTextA(dialog, 202, text, sizeof text);
        return std::string(text);
    };
    harness.expectDialog("SEARCHTEXTDLG")
        .type(101, "praha OR vltava")
        .check(402, false)
        .call([&](HWND dialog) {
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 202)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 1001)));
            EXPECT_EQ(buttonText(dialog), Cp("Podle oblastí >>"));
            EXPECT_EQ(clientBottom(dialog), bottomOf(dialog, 202) + 15);
        })
        .press(202)
        .call([&](HWND dialog) {
            const HWND list = GetDlgItem(dialog, 1001);
            ASSERT_TRUE(IsWindowVisible(list));
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 203)));
            EXPECT_EQ(buttonText(dialog), Cp("<< Bez oblastí"));
            EXPECT_EQ(clientBottom(dialog), std::max(bottomOf(dialog, 202), bottomOf(dialog, 1001)) + 15);
            ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
            char name[32] = {};
            SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(name));
            EXPECT_EQ(std::string(name), Cp("Řeky"));
            SendMessageA(list, LB_SETCURSEL, 1, 0);
            SetFocus(list);
        })
        .key(VK_SPACE)
        .press(IDOK);
    EXPECT_TRUE(search.RunSearchDialog());
    EXPECT_EQ(search.Settings().areasOn, 1);
    EXPECT_EQ(search.Settings().selectedAreas, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(hits(), (Hits{{0, 3}})) << "only the page of 'Řeky'";
    harness.expectDialog("SEARCHHELP").call([](HWND help) {
        const auto weightOf = [help](int id) {
            LOGFONTA font{};
            GetObjectA(reinterpret_cast<HGDIOBJ>(SendDlgItemMessageA(help, id, WM_GETFONT, 0, 0)), sizeof font, &font);
            return font.lfWeight;
        };
        EXPECT_EQ(weightOf(901), 700);
        EXPECT_EQ(weightOf(909), 700);
        EXPECT_LT(weightOf(104), 700);
    }).press(IDOK);
    harness.expectDialog("SEARCHTEXTDLG").press(201).press(IDOK);
    EXPECT_TRUE(search.RunSearchDialog());
    EXPECT_EQ(hits(), (Hits{{0, 3}})) << "the areas kept";
    // Opened again the list shows at once with the row still ticked; hidden, the areas are off.
    harness.expectDialog("SEARCHTEXTDLG")
        .call([](HWND dialog) {
            const HWND list = GetDlgItem(dialog, 1001);
            ASSERT_TRUE(IsWindowVisible(list));
            EXPECT_FALSE(lect32::IsCheckListItemChecked(list, 0));
            EXPECT_TRUE(lect32::IsCheckListItemChecked(list, 1));
        })
        .press(202)
        .press(IDOK);
    EXPECT_TRUE(search.RunSearchDialog());
    EXPECT_EQ(search.Settings().areasOn, 0);
    EXPECT_EQ(hits(), (Hits{{0, 0}, {0, 3}, {0, 4}, {1, 0}})) << "every page";
}

TEST_F(SearchRunTest, ResultsAreSortedByTitleWithoutTheTipMark) {
    search("praha OR hrad OR vltava OR cesta", Plain());
    lect32::NavigateParts& p = parts();
    const auto rows = lect32::SortedSearchResults(p.searchHits, p.program.linkedDocuments, p.documentPages);
    std::vector<std::string> titles;
    for (const auto& row : rows) titles.push_back(row.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Alfa", "Brno", Cp("Cesta do Prahy"), "Hrady", "Toky",
                                                Cp("Úvod")}));
    const auto hitOf = [&](const std::string& title) {
        for (const auto& row : rows)
            if (row.title == title) return row.hit;
        return 0xFFFFFFFFu;
    };
    EXPECT_EQ(hitOf("Toky"), 3u << 16 | 0u);
    EXPECT_EQ(hitOf(Cp("Cesta do Prahy")), 1u << 16 | 1u);
    EXPECT_EQ(p.program.linkedDocuments.GetActiveMember(), 0);
}

TEST_F(SearchRunTest, WordFormsCanBeChosenOnlyWhenAMemberHasAnIndex) {
    lect32::ReaderSearch& search = lect32::NavigatePartsInForce().search;
    search.Settings().wordForms = 1;
    for (const bool indexed : {true, false}) {
        if (!indexed) std::filesystem::remove(scratch.host("kniha.ful"));
        harness.expectDialog("SEARCHTEXTDLG").call([indexed](HWND dialog) {
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, 402)) != FALSE, indexed);
            EXPECT_EQ(IsDlgButtonChecked(dialog, 402) == BST_CHECKED, indexed);
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, 401)) != FALSE, !indexed) << "case goes with word forms";
        }).key(VK_ESCAPE);
        EXPECT_FALSE(search.RunSearchDialog());
    }
}

// With no index in the set the dialog greys word forms, and the run takes the word as written
// whatever the setting was: "řece" stands on "Úvod" alone; its forms "řeka", "řekou" and "řeku"
// on three other pages, whose rows would come first and show no mark. The page found shows the
// word marked, and the word-forms library is not even loaded.
TEST_F(SearchRunTest, WithoutAnIndexTheWordAsWrittenIsFoundAndMarked) {
    std::string program = "C:" PROGRAM_FOLDER "/lect32.exe";
    std::replace(program.begin(), program.end(), '/', '\\');
    winplat::testing::setModulePath(nullptr, program);  // where the real library lies, when built
    std::filesystem::remove(scratch.host("kniha.ful"));
    lect32::ReaderSearch& search = parts().search;
    search.Settings().wordForms = 1;
    searchThroughTheDialog("řece", true, [](HWND dialog) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 402)));
        EXPECT_NE(IsDlgButtonChecked(dialog, 402), BST_CHECKED);
    });
    EXPECT_EQ(hits(), (Hits{{0, 0}}));
    ASSERT_EQ(search.Results().size(), 1u);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->CurrentPage(), 0);
    EXPECT_TRUE(page()->View().FoundWordFlag()) << "'řece' marked";
    EXPECT_FALSE(parts().lemmatizer.IsLoaded()) << "no index: nothing to stem for";
    winplat::testing::clearModulePaths();
}

// The word-forms library and its dictionary are loaded once and kept: a second search and the
// marks of the pages found neither open them again nor close them, and the query is stemmed once
// a search (by the run; the marks take the run's stems). The fake library knows "hradem" as a
// form of "hrad", which stands on page "Brno" of the member without an index (read by stems);
// the index of the other, without stems, finds "hradem" itself on "Toky". "Brno" comes first.
TEST_F(SearchRunTest, WordFormsLoadTheDictionaryOnceAndTheMarksTakeTheRunsStems) {
    fake_mlib::ProgramFolder folder(FAKE_MLIB_PATH);
    folder.reset();
    for (int search = 0; search < 2; ++search) {
        searchThroughTheDialog("hradem", true);
        EXPECT_EQ(hits(), (Hits{{0, 3}, {1, 0}}));
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->Document(), 1);
        EXPECT_TRUE(page()->View().FoundWordFlag()) << "'hrad' marked as the stem of 'hradem'";
    }
    const std::string calls = folder.calls();
    const auto count = [&calls](const std::string& what) {
        size_t n = 0;
        for (size_t at = calls.find(what); at != std::string::npos; at = calls.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("init;"), 1u) << calls;
    EXPECT_EQ(count("open CZ cz.spl;"), 1u) << calls;
    EXPECT_EQ(count("close;"), 0u) << calls;
    EXPECT_EQ(count("done;"), 0u) << calls;
    EXPECT_EQ(count("check hradem;"), 2u) << "stemmed by each run, not again for its marks: " << calls;
}

// A results list holds 64 KB: rows of a 7-byte header, the title and its end. 260 pages titled with
// 255 characters do not all fit; the rows that fit are listed and the warning says how many.
TEST(SearchResultsLimit, RowsPastTheListsBlockAreLeftOutWithAWarning) {
    winplat::test::Harness harness(open_fixture::smallScreen());
    lect32::ReaderContext context;
    vazazi_test::ScratchFolder scratch;
    REQUIRE_DOCUMENT_WRITER();
    std::string names, pages;
    for (int n = 0; n < 260; ++n) {
        std::string title = "hrad " + std::to_string(1000 + n) + " ";
        title.append(255 - title.size(), 'x');
        names += std::string(n ? ", " : "") + "\"" + std::to_string(n) + "\": \"" + title + "\"";
        pages += std::string(n ? ", " : "") + "{\"rows\": [{\"text\": \"text\"}]}";
    }
    ASSERT_TRUE(open_fixture::build(scratch, "dlouhe", "{\"name\": \"dlouhe\", \"names\": {" + names +
                                                          "}, \"pages\": [" + pages + "]}"));
    ASSERT_TRUE(running_reader::Start(scratch, harness, "dlouhe.lcn"));
    const size_t fit = 65535 / (7 + 255 + 1);  // 249
    harness.answerMessageBox(Cp("Příliš mnoho položek ve výsledku hledání, bude zobrazeno jenom prvních ") +
                                 std::to_string(fit) + Cp(" položek"),
                             IDOK);
    EXPECT_EQ(context.navigate.search.SearchFor("hrad", 1), 260);
    EXPECT_EQ(context.navigate.search.Results().size(), fit);
    ASSERT_NE(context.navigate.search.ResultsWindow(), nullptr);
    EXPECT_EQ(lect32::NavigatePartsInForce().listPanes.results.GetItemCount(), static_cast<int>(fit));
    running_reader::End(harness);
}

TEST(SearchResultsCaption, CzechPluralsByCount) {
    const std::vector<std::pair<uint32_t, std::string>> cases = {
        {1, "Výsledek hledání (1 nalezená stránka)"},   {2, "Výsledek hledání (2 nalezené stránky)"},
        {3, "Výsledek hledání (3 nalezené stránky)"},   {4, "Výsledek hledání (4 nalezené stránky)"},
        {5, "Výsledek hledání (5 nalezených stránek)"}, {0, "Výsledek hledání (0 nalezených stránek)"},
    };
    for (const auto& [count, caption] : cases) EXPECT_EQ(lect32::SearchResultsCaption(lect32::StorePartsInForce(), count), Cp(caption)) << count;
}

}  // namespace

namespace {

// The run's progress in the reader's progress window: the text over a bar of the run's steps; a
// press of Stop is what the next step reports, and every step after it.
TEST(SearchWindowProgress, ShowsTheRunAndReportsStopFromTheNextStepOn) {
    winplat::test::Harness harness(open_fixture::smallScreen());
    lect32::ReaderContext context;
    const HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
    lect32::WindowProgress progress(context.store, [owner] { return owner; });
    progress.Open(3312, 5);
    ASSERT_TRUE(progress.IsOpen());
    char text[64] = {};
    GetWindowTextA(progress.Window().textWindow(), text, sizeof text);
    EXPECT_EQ(std::string(text), Cp("Prohledávám dokument..."));
    EXPECT_EQ(progress.Window().bar().maximum, 5);
    EXPECT_TRUE(progress.Advance(1));
    EXPECT_TRUE(progress.Advance(2));
    EXPECT_EQ(progress.Window().bar().position, 3);
    SendMessageA(progress.Window().stopButton(), BM_CLICK, 0, 0);
    EXPECT_FALSE(progress.Advance(1)) << "Stop was pressed";
    EXPECT_FALSE(progress.Advance(1)) << "and stays pressed for the run";
    const HWND shown = progress.Window().window();
    progress.Close();
    EXPECT_FALSE(IsWindow(shown));
    progress.Open(3312, 2);
    EXPECT_TRUE(progress.Advance(1)) << "a new run starts unstopped";
    progress.Close();
    DestroyWindow(owner);
}

}  // namespace
