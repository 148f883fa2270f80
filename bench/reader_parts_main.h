// The main of a benchmark of the reader's layers: the parts of the layers it uses are made before
// the first benchmark runs and end, in order, after the last, while the platform is still there.
// The layers answer only with parts in force; a benchmark that makes its own (a whole
// ReaderContext) works on those while they live.
//
//     struct BenchParts {
//         lect32::StoreParts store;
//         lect32::TextParts text;
//     };
//     LECT32_BENCHMARK_MAIN_WITH(BenchParts)
#ifndef LECT32_BENCH_READER_PARTS_MAIN_H
#define LECT32_BENCH_READER_PARTS_MAIN_H

#include <benchmark/benchmark.h>

#include <memory>

namespace lect32_bench {

template <typename Parts>
int RunBenchmarksWithParts(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    auto parts = std::make_unique<Parts>();
    benchmark::RunSpecifiedBenchmarks();
    parts.reset();
    benchmark::Shutdown();
    return 0;
}

}  // namespace lect32_bench

#define LECT32_BENCHMARK_MAIN_WITH(Parts) \
    int main(int argc, char** argv) { return lect32_bench::RunBenchmarksWithParts<Parts>(argc, argv); }

#endif
