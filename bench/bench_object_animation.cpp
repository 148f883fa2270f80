// The page's animation tick (Page::AnimationTick, one per 50 ms of the page's animation timer)
// with 20 and 200 animated pictures on a page shown in a window of 1000 x 800: each picture a
// 4-frame 32 x 32 GIF-like chain. "every tick": frame delays of 5 hundredths, so every animation
// steps and draws its new frame on each tick (the worst case); "every 10th": delays of 50, so a
// tick mostly only spends time in the frame. per_item is the time per animation per tick.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "page/media/animation_record.h"
#include "page/model/page.h"
#include "pixmill/pixmill.h"
#include "store/system/file_name_table.h"
#include "store/strings/string_pool.h"
#include "winplat/user.h"
#include "reader_parts_main.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace {

constexpr int kSide = 32;
constexpr int kFrames = 4;

LRESULT CALLBACK plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// One chain of frames, each a different grey, every frame shown 'delay' hundredths.
PxlImageId animation(int delay) {
    PxlImageId first = 0;
    for (int f = 0; f < kFrames; ++f) {
        const PxlImageId frame = PXLCreateImage(kSide, kSide, 24);
        std::fill_n(PXLGetBits(frame), PXLGetScanBytes(frame) * kSide, static_cast<uint8_t>(60 * f));
        PxlFramesInfo info{};
        PXLGetImageFramesInfo(frame, &info);
        info.width = info.height = kSide;
        info.delay = delay;
        PXLSetImageFramesInfo(frame, &info);
        if (!first) first = frame;
        else PXLAddImageFrame(first, frame, -1);
    }
    PxlAnimateInfo screen{kSide, kSide, kFrames, -1, nullptr};
    PXLSetAnimateInfo(first, &screen);
    return first;
}

class AnimatedPage {
public:
    AnimatedPage(int count, int delay) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = plain;
        wc.lpszClassName = "BenchAnimationOwner";
        RegisterClassA(&wc);
        parent_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1000, 800, nullptr, nullptr, nullptr, nullptr);
        owner_ = CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 1000, 800, parent_, nullptr,
                                 nullptr, nullptr);
        lect32::PageServices services;
        services.pictures = &pictures_;
        services.cache = &cache_;
        page_ = std::make_unique<lect32::Page>(services);
        page_->SetOwner(owner_, 0);
        char name[] = "anim.gif";
        const uint16_t entry = cache_.AddPath(name);
        cache_.SetImage(entry, static_cast<uint32_t>(animation(delay)));
        for (int n = 0; n < count; ++n) {
            lect32::PageObject o;
            o.kind = static_cast<uint8_t>(lect32::ObjectKind::Picture);
            o.x = static_cast<int16_t>((n % 25) * 38);
            o.y = (n / 25) * 38;
            o.width = o.height = kSide;
            const std::vector<uint8_t> slots = {5, 0, 0};  // an empty slot, so the object has its items
            const int i = page_->InsertObject(o, slots);
            page_->Lock(i)->cacheIndex = static_cast<int16_t>(entry);
            page_->Unlock();
            page_->LoadObjectPictures(static_cast<uint16_t>(i));
            ok_ = ok_ && page_->PrepareAnimation(static_cast<uint16_t>(i));
        }
    }
    ~AnimatedPage() {
        page_->FreeObjects(true);
        DestroyWindow(parent_);
    }
    AnimatedPage(const AnimatedPage&) = delete;
    AnimatedPage& operator=(const AnimatedPage&) = delete;
    bool ok() const { return ok_; }
    lect32::Page& page() { return *page_; }

private:
    HWND parent_ = nullptr;
    HWND owner_ = nullptr;
    lect32::StringPool pictureFolders_;
    lect32::StringPool cacheFolders_;
    lect32::FileNameTable pictures_{pictureFolders_};
    lect32::ImageFileTable cache_{cacheFolders_};
    std::unique_ptr<lect32::Page> page_;
    bool ok_ = true;
};

void animationTick(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    AnimatedPage page(count, static_cast<int>(state.range(1)));
    if (!page.ok()) {
        state.SkipWithError("an animation record was not made");
        return;
    }
    // The first tick composes each picture's background once; the ticks measured only step.
    page.page().AnimationTick();
    for (auto _ : state) benchmark::DoNotOptimize(page.page().AnimationTick());
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(count),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(animationTick)->ArgNames({"animations", "delay"})->Args({20, 5})->Args({200, 5})->Args({20, 50})->Args({200, 50})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// The layers' parts this program's benchmarks run with.
struct BenchParts {
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
    lect32::PageParts page{store};
};

LECT32_BENCHMARK_MAIN_WITH(BenchParts)
