// The main of a benchmark of the reader's layers: the parts of the layers it uses are made before
// the first benchmark runs and end, in order, after the last, while the platform is still there.
// A benchmark hands them (PartsOfMain) to what it measures, or makes its own (a whole
// ReaderContext) and hands those.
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

// The parts main made, for the benchmarks that hand them to what they measure (null before main
// makes them and after they end).
template <typename Parts>
Parts*& PartsOfMain() {
    static Parts* parts = nullptr;
    return parts;
}

template <typename Parts>
int RunBenchmarksWithParts(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    auto parts = std::make_unique<Parts>();
    PartsOfMain<Parts>() = parts.get();
    benchmark::RunSpecifiedBenchmarks();
    PartsOfMain<Parts>() = nullptr;
    parts.reset();
    benchmark::Shutdown();
    return 0;
}

}  // namespace lect32_bench

#define LECT32_BENCHMARK_MAIN_WITH(Parts) \
    int main(int argc, char** argv) { return lect32_bench::RunBenchmarksWithParts<Parts>(argc, argv); }

#endif
