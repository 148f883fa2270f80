// The parts of every layer of the reader, made in the order a reader makes them: the main of a
// benchmark that runs the whole reader (LECT32_BENCHMARK_MAIN_WITH(lect32_bench::AllReaderParts)).
#ifndef LECT32_BENCH_ALL_READER_PARTS_H
#define LECT32_BENCH_ALL_READER_PARTS_H

#include "navigate/navigate_parts.h"
#include "page/page_parts.h"
#include "reader_parts_main.h"
#include "search/search_parts.h"
#include "shell/shell_parts.h"
#include "store/system/store_parts.h"
#include "text/text_parts.h"

namespace lect32_bench {

struct AllReaderParts {
    lect32::StoreParts store;
    lect32::TextParts text;
    lect32::SearchParts search;
    lect32::PageParts page{store};
    lect32::ShellParts shell;
    lect32::NavigateParts navigate{store, page, shell};
};

}  // namespace lect32_bench

#endif
