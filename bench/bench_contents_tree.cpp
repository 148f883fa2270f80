// The contents tree of a large document: 10,000 items five levels deep (seven top-level chapters,
// six children per item down to the fifth level), stored item by item (record version 6).
// Loading reads the record from the file and fills the item store; finding the item of a page
// looks at every item and counts the depth of each candidate. Goals: load under 10 ms, the item
// of a page under 50 us. The tree's window: a repaint of the pane with every item open, scrolled
// to the middle, and a branch of 1,000 children opened and closed again (measured, the rows below
// repainted). Goal: under 5 ms each. Large flat trees and long parent chains, at two sizes: the
// generated contents page of a branch of n children, and the level of every item of a chain of n
// (one that loops, as a damaged record may); both grow linearly. A tree holds at most 32,767
// items (its indexes are signed 16-bit), so the larger size is 30,000, not 100,000.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "navigate/contents_tree.h"
#include "navigate/reader_context.h"
#include "navigate/tree_appearance.h"
#include "text/text_settings.h"
#include "navigate/tree_window.h"
#include "store/containers/mem_writer.h"
#include "store/records/record_flags.h"
#include "store/records/vazazi_file.h"
#include "text/text_store.h"
#include "winplat/controls.h"
#include "winplat/module.h"
#include "winplat/user.h"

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

// The tree in a pane of 300 x 600 pixels, its fonts made for the screen.
class TreePane {
public:
    TreePane(lect32::ContentsTree& tree, const lect32::FontFaceList& faces, lect32::NavigationRequestState& requests)
        : view_(tree, appearance_, requests) {
        static const bool registered = lect32::RegisterTreeWindowClasses(GetModuleHandleA(nullptr));
        (void)registered;
        HDC screen = GetDC(nullptr);
        appearance_.BuildFonts(screen, lect32::TextSettings{.zoom = 100}, faces);
        ReleaseDC(nullptr, screen);
        appearance_.LoadBitmaps();
        window_ = CreateWindowExA(0, lect32::kTreeWindowClass, "Obsah", WS_POPUP | WS_VISIBLE, 0, 0, 300, 600, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        view_.AttachWindow(window_);
        view_.ResetView();
        UpdateWindow(window_);
    }
    ~TreePane() {
        view_.AttachWindow(nullptr);
        DestroyWindow(window_);
    }
    HWND window() const { return window_; }
    lect32::TreeWindow& view() { return view_; }

private:
    lect32::TreeAppearance appearance_;
    lect32::TreeWindow view_;
    HWND window_ = nullptr;
};

void BM_PaintTreeMidScroll(benchmark::State& state) {
    lect32::ReaderContext context;
    TreeDocument document;
    lect32::ContentsTree tree;
    tree.LoadFromDocument(&document.file(), 0, -1, true);
    for (int16_t item = 0; item < tree.GetCount(); ++item) tree.SetExpanded(item, true);
    TreePane pane(tree, context.text.documentFonts.main, context.store.navigationRequests);
    pane.view().InvalidateLayout();
    const SIZE content = pane.view().GetContentSize();
    SendMessageA(pane.window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    for (int step = 0; step < 20 && pane.view().ScrollY() < content.cy / 2 - 600; ++step)
        SendMessageA(pane.window(), WM_KEYDOWN, VK_NEXT, 0);
    while (pane.view().ScrollY() < content.cy / 2 - 600) SendMessageA(pane.window(), WM_VSCROLL, SB_PAGEDOWN, 0);
    for (auto _ : state) {
        InvalidateRect(pane.window(), nullptr, TRUE);
        UpdateWindow(pane.window());
    }
    if (pane.view().Rows().size() != kItems) state.SkipWithError("not every item is shown");
    state.counters["rows"] = static_cast<double>(pane.view().Rows().size());
    state.counters["scroll"] = pane.view().ScrollY();
}
BENCHMARK(BM_PaintTreeMidScroll)->Unit(benchmark::kMillisecond);

// One top-level item with 1,000 children, then a few more top-level items.
lect32::TreeRecord WideBranch() {
    lect32::TreeRecord record;
    const auto add = [&](int16_t page, int16_t previous, int16_t next, int16_t child, int16_t parent) {
        lect32::StoredTreeItem item;
        item.head.flags = lect32::TreeItemHead::kUsed;
        item.head.page = page;
        item.head.previous = previous;
        item.head.next = next;
        item.head.firstChild = child;
        item.head.parent = parent;
        item.text = "T\xE9ma " + std::to_string(page);
        item.head.textLength = static_cast<uint8_t>(item.text.size());
        record.items.push_back(item);
    };
    add(0, -1, 1001, 1, -1);
    for (int16_t n = 1; n <= 1000; ++n) add(n, n == 1 ? -1 : n - 1, n == 1000 ? -1 : n + 1, -1, 0);
    for (int16_t n = 1001; n < 1020; ++n) add(n, n == 1001 ? 0 : n - 1, n == 1019 ? -1 : n + 1, -1, -1);
    return record;
}

void BM_ToggleWideBranch(benchmark::State& state) {
    lect32::ReaderContext context;
    lect32::ContentsTree tree;
    tree.LoadRecord(WideBranch(), 0, -1, false);
    TreePane pane(tree, context.text.documentFonts.main, context.store.navigationRequests);
    tree.SelectItem(0);
    const WPARAM key = state.range(0) ? VK_ADD : VK_SUBTRACT;
    for (auto _ : state) {
        state.PauseTiming();
        tree.SetExpanded(0, key == VK_SUBTRACT);
        pane.view().InvalidateLayout();
        pane.view().Rows();
        UpdateWindow(pane.window());
        state.ResumeTiming();
        SendMessageA(pane.window(), WM_KEYDOWN, key, 0);
        UpdateWindow(pane.window());
    }
    const bool open = (tree.GetItem(0).flags & lect32::TreeItemHead::kExpanded) != 0;
    if (open != (key == VK_ADD)) state.SkipWithError("the branch did not toggle");
}
BENCHMARK(BM_ToggleWideBranch)->Arg(1)->Arg(0)->ArgNames({"expand"})->Unit(benchmark::kMillisecond);

// Item 0 with n - 1 children (flat), or a chain where each item hangs below the one before it
// (deep), its first item's parent the last (a loop).
lect32::TreeRecord ShapedTree(int count, bool flat) {
    lect32::TreeRecord record;
    for (int n = 0; n < count; ++n) {
        lect32::StoredTreeItem item;
        item.head.flags = lect32::TreeItemHead::kUsed;
        item.head.page = static_cast<int16_t>(n);
        item.text = "Kapitola " + std::to_string(n);
        item.head.textLength = static_cast<uint8_t>(item.text.size());
        if (flat) {
            item.head.parent = n == 0 ? int16_t{-1} : int16_t{0};
            item.head.firstChild = n == 0 ? int16_t{1} : int16_t{-1};
            item.head.previous = n > 1 ? static_cast<int16_t>(n - 1) : int16_t{-1};
            item.head.next = n > 0 && n + 1 < count ? static_cast<int16_t>(n + 1) : int16_t{-1};
        } else {
            item.head.parent = static_cast<int16_t>(n == 0 ? count - 1 : n - 1);
            item.head.firstChild = n + 1 < count ? static_cast<int16_t>(n + 1) : int16_t{-1};
        }
        record.items.push_back(item);
    }
    return record;
}

// The page a click on a branch of n children shows: loaded afresh each time, so the levels are
// found anew.
void BM_ChildListOfAFlatTree(benchmark::State& state) {
    const lect32::TreeRecord record = ShapedTree(static_cast<int>(state.range(0)), true);
    lect32::ContentsTree tree;
    tree.SetShownMemberSource([] { return uint8_t{0}; });
    lect32::TextStore text;
    int written = 0;
    for (auto _ : state) {
        tree.LoadRecord(record, 0, -1, false);
        written = tree.WriteChildList(text, 0, 0);
    }
    if (written == 0) state.SkipWithError("no child listed");
    state.counters["listed"] = written;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChildListOfAFlatTree)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LevelsOfALoopingChain(benchmark::State& state) {
    const auto count = static_cast<int16_t>(state.range(0));
    const lect32::TreeRecord record = ShapedTree(count, false);
    lect32::ContentsTree tree;
    uint64_t sum = 0;
    for (auto _ : state) {
        tree.LoadRecord(record, 0, -1, false);
        for (int16_t n = 0; n < count; ++n) sum += tree.GetItemLevel(n);
    }
    benchmark::DoNotOptimize(sum);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LevelsOfALoopingChain)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
