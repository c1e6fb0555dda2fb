// In-memory throughput of the line counter, per comment rule and split, on
// every search variant this processor runs, and on the same text in UTF-16
// (GB/s counts the file's bytes, Gchar/s its characters: a UTF-16 text has
// twice the bytes). Plain C++ timing, so that the Windows build runs it too:
//   build/native/bin/line_scan_bench [--filter=TEXT] [--seconds=S]
//   cmake/wine-run build/windows/bin/line_scan_bench.exe
// LM_SEARCH=portable|sse2|avx2 measures that variant alone (when the
// processor runs it; any other value is ignored, as by the count).
// The names: variant/language_split[/encoding]; counted: lines only
// (LineSplit::kLines), excluded: with comment lines (kComments), split: with
// blank lines too (kFull). Last, what the look for generated code adds to
// one file.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/source_text.h"
#include "engine/scan/byte_search.h"
#include "engine/scan/line_scan.h"

namespace {

using lm::LineSplit;
using lm::bench::Language;

struct Options {
    const char* filter = "";
    double seconds = 0.3;
};

// Seconds per count of text, the best of rounds of about a tenth of the
// time each (the best round is the least disturbed by the rest of the
// machine).
double SecondsPerCount(const lm::SearchVariant& v, const std::string& text, lm::CountMode mode,
                       LineSplit split, double seconds,
                       lm::GeneratedTest test = lm::GeneratedTest::kNone) {
    using Clock = std::chrono::steady_clock;
    std::uint64_t sink = 0;
    double best = 1e30;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    int counts = 1;
    do {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < counts; ++i) {
            lm::LineFigures f =
                lm::CountLineFiguresWith(v, text.data(), text.size(), mode, split, test);
            sink += f.lines + f.comment + f.blank + f.generated;
        }
        double took = std::chrono::duration<double>(Clock::now() - start).count();
        if (took / counts < best) best = took / counts;
        if (took < seconds / 10) counts *= 2;
    } while (Clock::now() < end);
    if (sink == 0) std::printf("(no lines)\n");  // keeps the counts from being dropped
    return best;
}

std::string Encode(const std::string& text, const char* encoding) {
    if (std::strcmp(encoding, "utf16le") == 0) return lm::bench::Utf16WithMark(text, false);
    if (std::strcmp(encoding, "utf16be") == 0) return lm::bench::Utf16WithMark(text, true);
    return text;
}

Options ReadOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--filter=", 9) == 0) {
            o.filter = argv[i] + 9;
        } else if (std::strncmp(argv[i], "--seconds=", 10) == 0) {
            o.seconds = std::atof(argv[i] + 10);
        } else {
            std::fprintf(stderr, "usage: line_scan_bench [--filter=TEXT] [--seconds=S]\n");
            std::exit(2);
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ReadOptions(argc, argv);
    const std::string sources[] = {lm::bench::MakeSource(Language::kC, 8 << 20, 1),
                                   lm::bench::MakeSource(Language::kCpp, 8 << 20, 2),
                                   lm::bench::MakeSource(Language::kBasic, 8 << 20, 3)};
    const struct {
        const char* name;
        int source;
        lm::CountMode mode;
        LineSplit split;
    } cases[] = {
        {"c_counted", 0, lm::CountMode::kCStyle, LineSplit::kLines},
        {"c_excluded", 0, lm::CountMode::kCStyle, LineSplit::kComments},
        {"c_split", 0, lm::CountMode::kCStyle, LineSplit::kFull},
        {"cpp_excluded", 1, lm::CountMode::kCStyle, LineSplit::kComments},
        {"cpp_split", 1, lm::CountMode::kCStyle, LineSplit::kFull},
        {"basic_counted", 2, lm::CountMode::kApostrophe, LineSplit::kLines},
        {"basic_excluded", 2, lm::CountMode::kApostrophe, LineSplit::kComments},
        {"basic_split", 2, lm::CountMode::kApostrophe, LineSplit::kFull},
        {"def_excluded", 0, lm::CountMode::kSemicolon, LineSplit::kComments},
        {"def_split", 0, lm::CountMode::kSemicolon, LineSplit::kFull},
    };
    const char* const encodings[] = {"", "utf16le", "utf16be"};
    std::printf("%-34s %8s %9s\n", "count", "GB/s", "Gchar/s");
    const char* pin = std::getenv("LM_SEARCH");
    const bool pinned = pin != nullptr && std::strcmp(lm::ChosenSearch().name, pin) == 0;
    for (const char* encoding : encodings) {
        for (const lm::SearchVariant* v : lm::CompiledSearchVariants()) {
            if (!lm::RunsHere(v->isa) || (pinned && v != &lm::ChosenSearch())) continue;
            for (const auto& c : cases) {
                std::string name = std::string(v->name) + "/" + c.name;
                if (*encoding != '\0') name += std::string("/") + encoding;
                if (std::strstr(name.c_str(), options.filter) == nullptr) continue;
                const std::string& source = sources[c.source];
                const std::string text = Encode(source, encoding);
                double s = SecondsPerCount(*v, text, c.mode, c.split, options.seconds);
                std::printf("%-34s %8.2f %9.2f\n", name.c_str(), text.size() / s / 1e9,
                            source.size() / s / 1e9);
                std::fflush(stdout);
            }
        }
    }
    // What the look for generated code adds to a file of the whole-run
    // benchmark's size (13 KB), none of it generated: microseconds a file.
    const lm::SearchVariant& chosen = lm::ChosenSearch();
    const struct {
        const char* name;
        int source;
        lm::CountMode mode;
        lm::GeneratedTest test;
    } files[] = {
        {"c_split_13k", 0, lm::CountMode::kCStyle, lm::GeneratedTest::kNone},
        {"c_split_13k_generated", 0, lm::CountMode::kCStyle, lm::GeneratedTest::kMarkers},
        {"basic_split_13k", 2, lm::CountMode::kApostrophe, lm::GeneratedTest::kNone},
        {"basic_split_13k_generated", 2, lm::CountMode::kApostrophe, lm::GeneratedTest::kDesigner},
    };
    std::printf("%-34s %8s\n", "file", "us");
    for (const auto& f : files) {
        std::string name = std::string(chosen.name) + "/" + f.name;
        if (std::strstr(name.c_str(), options.filter) == nullptr) continue;
        const std::string& source = sources[f.source];
        const std::string text = source.substr(0, source.find('\n', 13000) + 1);
        double s = SecondsPerCount(chosen, text, f.mode, LineSplit::kFull, options.seconds, f.test);
        std::printf("%-34s %8.3f\n", name.c_str(), s * 1e6);
        std::fflush(stdout);
    }
    return 0;
}
