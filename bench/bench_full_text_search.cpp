// Full-text search: 1,000 words looked up in an index of 100,000 words (as words and as stems, the
// index's tables kept from opening), and the sequential search of a 1,000-page document for one
// and for three words beside std::search over the same bytes. A prefix that matches every word of
// one pair (10,000 and 40,000 words, each on three pages) beside a scan of the same words with
// starts_with: both grow linearly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "search/full_text_index.h"
#include "search/search_folding.h"
#include "search/text_buffer_search.h"
#include "support/full_text_index_builder.h"
#include "navigate/reader_context.h"
#include "reader_parts_main.h"
#include "navigate/navigate_parts.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "shell/shell_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace {

// The index holds 100,000 distinct words, of which 1,000 are looked up per iteration; page numbers
// run from 0 to 999, and each lookup's page map has one byte per page.
constexpr size_t kIndexWords = 100000;
constexpr size_t kLookUps = 1000;
constexpr size_t kPages = 1000;

// Words of four to twelve letters from a cp1250 alphabet with accents, distinct, in a fixed order.
std::vector<std::string> MakeWords(size_t count, uint32_t seed) {
    static const std::string letters = "abcdeefghijklmnoprstuvyz\xE1\xE8\xE9\xEC\xED\xF8\x9A\x9D\xFD\x9E";
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> length(4, 12), letter(0, letters.size() - 1);
    std::vector<std::string> words;
    std::vector<std::string> seen;
    // Words are drawn until there are 'count' of them, then sorted and deduplicated; if duplicates
    // were dropped the list is short again, so more are drawn and the check repeats. The loop ends
    // only with exactly 'count' distinct words.
    while (words.size() < count) {
        std::string word;
        for (size_t n = length(random); word.size() < n;) word += letters[letter(random)];
        words.push_back(word);
        if (words.size() == count) {
            std::sort(words.begin(), words.end());
            words.erase(std::unique(words.begin(), words.end()), words.end());
        }
    }
    // Without the shuffle the words would come out sorted; the same seed always gives the same
    // order.
    std::shuffle(words.begin(), words.end(), random);
    return words;
}

// Builds an index of the 100,000 words, each listed on three pages drawn at random; the three may
// coincide.
struct IndexFixture {
    std::vector<std::string> words = MakeWords(kIndexWords, 7);
    lect32::FullTextIndex index;

    explicit IndexFixture(bool stems) {
        std::vector<testing_support::IndexWord> entries;
        std::mt19937 random(11);
        std::uniform_int_distribution<uint16_t> page(0, kPages - 1);
        for (size_t i = 0; i < words.size(); ++i) {
            std::string stored = words[i];
            // Every third word is stored with its first letter made upper case when that letter is
            // a to z. For example, "abcd" at i = 0 is stored as "Abcd", while accented first
            // letters stay as they are. The lookups use the lower-case words, so they only match
            // through the folding table.
            if (i % 3 == 0) stored[0] = static_cast<char>(stored[0] - ('a' <= stored[0] && stored[0] <= 'z' ? 32 : 0));
            // In stem mode every other word is also stored with a trailing '#', so word 0 becomes
            // "Abcd#".
            if (stems && i % 2 == 0) stored += '#';
            entries.push_back({stored, {page(random), page(random), page(random)}});
        }
        index.OpenBytes(testing_support::BuildFullTextIndex(entries, {2, 1, 1029}), stems);
    }
};

void LookUp(benchmark::State& state, bool stems) {
    const lect32::FoldingTable& fold = lect32::FoldingFor(0);
    const IndexFixture fixture(stems);
    std::vector<uint8_t> map(kPages);
    size_t marked = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < kLookUps; ++i) {
            // This picks every hundredth word, i = 0, 100, …, 99,900, since 100,000 / 1,000 = 100
            // and words.size() is exactly 100,000.
            const std::string& word = fixture.words[i * (kIndexWords / kLookUps) % fixture.words.size()];
            // The counts are summed and passed to DoNotOptimize so that the lookups can't be
            // dropped.
            marked += fixture.index.LookUpWord(fold, reinterpret_cast<const uint8_t*>(word.data()), word.size(), map, 0);
        }
    }
    benchmark::DoNotOptimize(marked);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLookUps));
    // kIsRate together with kInvert reports seconds per looked-up word rather than words per
    // second.
    state.counters["per_word"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kLookUps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_IndexLookUp1000Words(benchmark::State& state) {
    LookUp(state, false);
}
BENCHMARK(BM_IndexLookUp1000Words)->Unit(benchmark::kMillisecond);

void BM_IndexLookUp1000Stems(benchmark::State& state) {
    LookUp(state, true);
}
BENCHMARK(BM_IndexLookUp1000Stems)->Unit(benchmark::kMillisecond);

// 1,000 pages of about 2 KB of words, a colour code every tenth word; the sought words stand on a
// few pages only.
std::vector<std::string> MakePages() {
    // The pages draw from a vocabulary of 5,000 words with a seed of their own, so the same pages
    // are made on every run.
    const std::vector<std::string> vocabulary = MakeWords(5000, 3);
    const std::string colour("\x02\x07\x09\x02", 4);
    std::mt19937 random(5);
    std::uniform_int_distribution<size_t> pick(0, vocabulary.size() - 1);
    std::vector<std::string> pages(kPages);
    for (size_t p = 0; p < kPages; ++p) {
        // Each page grows word by word until it holds at least 2,000 bytes. Every tenth word is
        // preceded by the four-byte colour code, which the search has to step over.
        for (size_t w = 0; pages[p].size() < 2000; ++w) {
            pages[p] += (w % 10 == 9 ? colour : std::string()) + vocabulary[pick(random)] + ' ';
        }
        // The sought word goes on pages 0, 97, …, 970, which is 11 pages.
        if (p % 97 == 0) pages[p] += "hledaneslovo ";
    }
    return pages;
}

const std::vector<std::string>& Pages() {
    static const std::vector<std::string> pages = MakePages();
    return pages;
}

// The letters of MakeWords include no 'q', so "zzzqqq" never occurs and always scans whole pages.
const std::vector<std::string> kTerms{"hledaneslovo", "zzzqqq", "\xE8\x61sem"};

void Sequential(benchmark::State& state, size_t terms) {
    const lect32::FoldingTable& fold = lect32::FoldingFor(0);
    size_t hits = 0;
    for (auto _ : state) {
        for (const std::string& page : Pages()) {
            const std::span<const uint8_t> text(reinterpret_cast<const uint8_t*>(page.data()), page.size());
            for (size_t t = 0; t < terms; ++t) {
                const std::span<const uint8_t> term(reinterpret_cast<const uint8_t*>(kTerms[t].data()), kTerms[t].size());
                hits += static_cast<size_t>(lect32::SearchTextBuffer(fold, text, term, 0, 0, nullptr));
            }
        }
    }
    benchmark::DoNotOptimize(hits);
    // Each page is counted as 2,000 bytes, which is a lower bound, since every page is filled to
    // at least that.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPages * 2000 * terms));
}

void Peer(benchmark::State& state, size_t terms) {
    size_t hits = 0;
    for (auto _ : state) {
        for (const std::string& page : Pages()) {
            for (size_t t = 0; t < terms; ++t)
                hits += std::search(page.begin(), page.end(), kTerms[t].begin(), kTerms[t].end()) != page.end();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPages * 2000 * terms));
}

void BM_SequentialSearchEachTerm(benchmark::State& state) {
    const lect32::FoldingTable& fold = lect32::FoldingFor(0);
    const std::string& word = kTerms[static_cast<size_t>(state.range(0))];
    const std::span<const uint8_t> term(reinterpret_cast<const uint8_t*>(word.data()), word.size());
    size_t hits = 0;
    for (auto _ : state) {
        for (const std::string& page : Pages())
            hits += static_cast<size_t>(lect32::SearchTextBuffer(
                fold, {reinterpret_cast<const uint8_t*>(page.data()), page.size()}, term, 0, 0, nullptr));
    }
    benchmark::DoNotOptimize(hits);
}
// DenseRange(0, 2) runs each of the three terms on its own, with the argument used as the index
// into kTerms.
BENCHMARK(BM_SequentialSearchEachTerm)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_SequentialSearch1000PagesOneWord(benchmark::State& state) {
    Sequential(state, 1);
}
BENCHMARK(BM_SequentialSearch1000PagesOneWord)->Unit(benchmark::kMillisecond);

void BM_StdSearch1000PagesOneWord(benchmark::State& state) {
    Peer(state, 1);
}
BENCHMARK(BM_StdSearch1000PagesOneWord)->Unit(benchmark::kMillisecond);

void BM_SequentialSearch1000PagesThreeWords(benchmark::State& state) {
    Sequential(state, 3);
}
BENCHMARK(BM_SequentialSearch1000PagesThreeWords)->Unit(benchmark::kMillisecond);

void BM_StdSearch1000PagesThreeWords(benchmark::State& state) {
    Peer(state, 3);
}
BENCHMARK(BM_StdSearch1000PagesThreeWords)->Unit(benchmark::kMillisecond);

// Words "pr00000" ... in one pair of the index, each on three pages.
std::vector<std::string> PrefixWords(size_t count) {
    std::vector<std::string> words;
    for (size_t k = 0; k < count; ++k) {
        std::string digits = std::to_string(k);
        // The number is zero-padded to five digits, so k = 42 gives "pr00042"; from k = 100,000
        // on, the digits stand unpadded.
        words.push_back("pr" + std::string(5 - std::min<size_t>(digits.size(), 5), '0') + digits);
    }
    return words;
}

void BM_PrefixMatchingEveryWordOfAPair(benchmark::State& state) {
    const std::vector<std::string> words = PrefixWords(static_cast<size_t>(state.range(0)));
    std::vector<testing_support::IndexWord> entries;
    for (size_t k = 0; k < words.size(); ++k)
        entries.push_back({words[k], {static_cast<uint16_t>(k % kPages), static_cast<uint16_t>((k + 1) % kPages),
                                      static_cast<uint16_t>((k + 2) % kPages)}});
    lect32::FullTextIndex index;
    index.OpenBytes(testing_support::BuildFullTextIndex(entries), false);
    const lect32::FoldingTable& fold = lect32::FoldingFor(0);
    std::vector<uint8_t> map(kPages);
    const std::string prefix = "pr";
    uint32_t marked = 0;
    // With kIndexPrefix every stored word starting with "pr" matches. Each iteration overwrites
    // 'marked', and the check after the loop expects three per word, for example 30,000 for 10,000
    // words.
    for (auto _ : state) marked = index.LookUpWord(fold, reinterpret_cast<const uint8_t*>(prefix.data()), prefix.size(), map, lect32::kIndexPrefix);
    if (marked != 3 * words.size()) state.SkipWithError("not every word matched");
    state.SetComplexityN(state.range(0));
}
// Complexity() fits the growth in time over the two sizes that SetComplexityN reports.
BENCHMARK(BM_PrefixMatchingEveryWordOfAPair)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_StartsWithEveryWord(benchmark::State& state) {
    const std::vector<std::string> words = PrefixWords(static_cast<size_t>(state.range(0)));
    size_t matched = 0;
    for (auto _ : state) {
        // The count is reset each iteration so that it stays at the number of words, as in the
        // index lookup above.
        matched = 0;
        for (const std::string& word : words) matched += word.starts_with("pr") ? 1 : 0;
        benchmark::DoNotOptimize(matched);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StartsWithEveryWord)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

LECT32_BENCHMARK_MAIN_WITH(lect32::ReaderContext)
