// The animation record of an animated picture (attribute slot 4) under fuzzing: a record that
// reads is written back to the same bytes, and ticks keep its current frame among its frames and
// stop it for good once its repeats are used up. Seeds: records built here.
#include <cstdint>
#include <vector>

#include "fuzz_entry.h"
#include "fuzz_quiet.h"
#include "page/media/animation_record.h"
#include "page/page_parts.h"
#include "search/search_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

constexpr int kTicks = 64;

}  // namespace

// The layers' parts each input is read with (and the seeds made with): made afresh, so that no
// input sees what another left.
struct FuzzParts {
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
    lect32::PageParts page{store};
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzParts readerParts;
    const QuietInput quiet;  // the refusals of damaged records
    auto record = lect32::AnimationRecord::Parse({data, size});
    if (!record) return 0;
    const size_t frames = record->delays.size();
    check(size >= 8 + frames * 2);
    check(record->Bytes() == std::vector<uint8_t>(data, data + 8 + frames * 2));
    for (int k = 0; k < kTicks; ++k) {
        const bool wasRunning = record->Running();
        const bool moved = record->Tick();
        check(record->current < frames);
        check(wasRunning || !moved);
        check(wasRunning || !record->Running());
    }
    return 0;
}

std::vector<FuzzBytes> fuzzSeeds() {
    const FuzzParts readerParts;
    std::vector<FuzzBytes> seeds;
    for (const auto& [delays, repeats] : std::vector<std::pair<std::vector<uint16_t>, uint16_t>>{
             {{10, 15, 5}, 0x7FFF}, {{0, 0}, 3}, {{7}, 1}, {{5, 5, 5, 5}, 0}}) {
        lect32::AnimationRecord record;
        record.delays = delays;
        record.repeats = repeats;
        seeds.push_back(record.Bytes());
    }
    return seeds;
}
