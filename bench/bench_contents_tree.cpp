// The contents tree of a large document: 10,000 items five levels deep (seven top-level chapters,
// six children per item down to the fifth level), stored item by item (record version 6).
// Loading reads the record from the file and fills the item store; finding the item of a page
// looks at every item and counts the depth of each candidate. Goals: load under 10 ms, the item
// of a page under 50 us.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "navigate/contents_tree.h"
#include "store/containers/mem_writer.h"
#include "store/records/record_flags.h"
#include "store/records/vazazi_file.h"

namespace {

constexpr int kItems = 10000;
constexpr int kLevels = 5;
constexpr int kFanOut = 6;

struct Item {
    int16_t parent = -1, previous = -1, next = -1, child = -1;
    int16_t page = 0;
    std::string text;
};

void Grow(std::vector<Item>& items, int16_t parent, int level, const std::string& number) {
    int16_t previous = -1;
    for (int i = 0; i < (level == 1 ? 7 : kFanOut) && items.size() < kItems; ++i) {
        const auto n = static_cast<int16_t>(items.size());
        Item item;
        item.parent = parent;
        item.previous = previous;
        item.page = n;
        item.text = "Kapitola " + number + std::to_string(i + 1);
        items.push_back(item);
        if (previous != -1) items[static_cast<size_t>(previous)].next = n;
        if (previous == -1 && parent != -1) items[static_cast<size_t>(parent)].child = n;
        previous = n;
        if (level < kLevels) Grow(items, n, level + 1, item.text.substr(9) + ".");
    }
}

class TreeDocument {
public:
    TreeDocument() : path_(std::filesystem::temp_directory_path() / "bench_contents_tree.vzz") {
        std::vector<Item> items;
        Grow(items, -1, 1, "");
        const std::string windows = "C:" + path_.string();
        if (file_.Create(windows.c_str(), 1) != 0) return;
        lect32::MemWriter writer;
        writer.Begin();
        writer.WriteWord(static_cast<uint16_t>(items.size()));
        writer.WriteWord(0);
        writer.WriteWord(0);
        for (const Item& item : items) {
            writer.WriteWord(static_cast<uint16_t>(15 + item.text.size()));
            writer.WriteByte(0x01);
            writer.WriteByte(static_cast<uint8_t>(item.text.size()));
            writer.WriteByte(0);
            for (const int16_t field : {item.page, item.previous, item.next, item.child, item.parent}) {
                writer.WriteShort(field);
            }
            writer.WriteWord(0);
            writer.WriteBytes(item.text.data(), static_cast<uint16_t>(item.text.size()));
        }
        writer.End();
        lect32::RecordFlags flags;
        flags.version = 6;
        file_.WriteRecordByType(lect32::kContentsTreeRecord, 0, writer, &flags);
    }
    ~TreeDocument() {
        file_.Close();
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    lect32::VazaziFile& file() { return file_; }

private:
    std::filesystem::path path_;
    lect32::VazaziFile file_;
};

void BM_LoadTree(benchmark::State& state) {
    TreeDocument document;
    lect32::ContentsTree tree;
    for (auto _ : state) {
        tree.Clear();
        benchmark::DoNotOptimize(tree.LoadFromDocument(&document.file(), 0, -1, true));
    }
    if (tree.GetCount() != kItems) state.SkipWithError("the tree did not load whole");
}
BENCHMARK(BM_LoadTree)->Unit(benchmark::kMillisecond);

// The item of a page deep in the last chapter, found afresh each time (nothing selected).
void BM_SelectPageItem(benchmark::State& state) {
    TreeDocument document;
    lect32::ContentsTree tree;
    tree.SetShownMemberSource([] { return uint8_t{0}; });
    tree.LoadFromDocument(&document.file(), 0, -1, true);
    const int16_t page = static_cast<int16_t>(kItems - 1);
    for (auto _ : state) {
        tree.SelectItem(-1);
        benchmark::DoNotOptimize(tree.SelectPageItem(page, 0, true));
    }
    if (tree.GetSelected() != page) state.SkipWithError("the page's item was not found");
}
BENCHMARK(BM_SelectPageItem)->Unit(benchmark::kMicrosecond);

}  // namespace
