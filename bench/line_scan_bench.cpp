// In-memory throughput of the line counter's scan, per comment rule, with
// comment lines counted and excluded.
#include <benchmark/benchmark.h>

#include "bench/source_text.h"
#include "engine/line_scan.h"

namespace {

using lm::bench::Language;

void ScanBench(benchmark::State& state, Language language, std::uint8_t mode, bool exclude) {
    static const std::string c = lm::bench::MakeSource(Language::kC, 8 << 20, 1);
    static const std::string cpp = lm::bench::MakeSource(Language::kCpp, 8 << 20, 2);
    static const std::string basic = lm::bench::MakeSource(Language::kBasic, 8 << 20, 3);
    const std::string& text = language == Language::kC     ? c
                              : language == Language::kCpp ? cpp
                                                           : basic;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lm::CountTextLines(text.data(), text.size(), mode, exclude));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

BENCHMARK_CAPTURE(ScanBench, c_counted, Language::kC, 0, false);
BENCHMARK_CAPTURE(ScanBench, c_excluded, Language::kC, 0, true);
BENCHMARK_CAPTURE(ScanBench, cpp_counted, Language::kCpp, 0, false);
BENCHMARK_CAPTURE(ScanBench, cpp_excluded, Language::kCpp, 0, true);
BENCHMARK_CAPTURE(ScanBench, basic_counted, Language::kBasic, 2, false);
BENCHMARK_CAPTURE(ScanBench, basic_excluded, Language::kBasic, 2, true);
BENCHMARK_CAPTURE(ScanBench, def_excluded, Language::kC, 1, true);

}  // namespace

BENCHMARK_MAIN();
