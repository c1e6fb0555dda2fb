// In-memory throughput of the line counter's scan, per comment rule, for
// each split (lines; lines and comment lines; and blank lines), on every search variant this
// processor runs and on the same text in UTF-16 (bytes/s counts the file's
// bytes, chars/s its characters: a UTF-16 text has twice the bytes).
//   line_scan_bench --benchmark_filter=sse2
#include <benchmark/benchmark.h>
#include <string>

#include "bench/source_text.h"
#include "engine/byte_search.h"
#include "engine/line_scan.h"

namespace {

using lm::bench::Language;

struct Texts {
    std::string c = lm::bench::MakeSource(Language::kC, 8 << 20, 1);
    std::string cpp = lm::bench::MakeSource(Language::kCpp, 8 << 20, 2);
    std::string basic = lm::bench::MakeSource(Language::kBasic, 8 << 20, 3);
};

const Texts& Sources() {
    static const Texts texts;
    return texts;
}

enum class Encoding { kBytes, kUtf16Le, kUtf16Be };

const std::string& Encoded(Language language, Encoding encoding) {
    static const std::string* cache[3][3] = {};
    const std::string*& slot = cache[static_cast<int>(language)][static_cast<int>(encoding)];
    if (slot == nullptr) {
        const Texts& t = Sources();
        const std::string& text = language == Language::kC     ? t.c
                                  : language == Language::kCpp ? t.cpp
                                                               : t.basic;
        slot =
            encoding == Encoding::kBytes
                ? &text
                : new std::string(lm::bench::Utf16WithMark(text, encoding == Encoding::kUtf16Be));
    }
    return *slot;
}

void ScanBench(benchmark::State& state, const lm::SearchVariant* variant, Language language,
               Encoding encoding, std::uint8_t mode, lm::LineSplit split) {
    const std::string& text = Encoded(language, encoding);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            lm::CountLineFiguresWith(*variant, text.data(), text.size(), mode, split));
    }
    std::int64_t chars = static_cast<std::int64_t>(
        encoding == Encoding::kBytes ? text.size() : (text.size() - 2) / 2);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    state.counters["chars/s"] =
        benchmark::Counter(static_cast<double>(chars) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}

void RegisterAll() {
    using lm::LineSplit;
    // counted: lines only; excluded: lines and comment lines; split: and
    // blank lines too.
    const struct {
        const char* name;
        Language language;
        std::uint8_t mode;
        LineSplit split;
    } cases[] = {
        {"c_counted", Language::kC, 0, LineSplit::kLines},
        {"c_excluded", Language::kC, 0, LineSplit::kComments},
        {"c_split", Language::kC, 0, LineSplit::kFull},
        {"cpp_counted", Language::kCpp, 0, LineSplit::kLines},
        {"cpp_excluded", Language::kCpp, 0, LineSplit::kComments},
        {"cpp_split", Language::kCpp, 0, LineSplit::kFull},
        {"basic_counted", Language::kBasic, 2, LineSplit::kLines},
        {"basic_excluded", Language::kBasic, 2, LineSplit::kComments},
        {"basic_split", Language::kBasic, 2, LineSplit::kFull},
        {"def_excluded", Language::kC, 1, LineSplit::kComments},
        {"def_split", Language::kC, 1, LineSplit::kFull},
    };
    const struct {
        const char* name;
        Encoding encoding;
    } encodings[] = {
        {"", Encoding::kBytes}, {"/utf16le", Encoding::kUtf16Le}, {"/utf16be", Encoding::kUtf16Be}};
    for (const lm::SearchVariant* v : lm::CompiledSearchVariants()) {
        if (!lm::RunsHere(v->isa)) continue;
        for (const auto& e : encodings) {
            for (const auto& c : cases) {
                std::string name = std::string(v->name) + "/" + c.name + e.name;
                benchmark::RegisterBenchmark(name.c_str(), ScanBench, v, c.language, e.encoding,
                                             c.mode, c.split);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
