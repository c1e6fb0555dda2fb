// One big file counted as the count reads it, two ways: in turns (a piece
// read, then counted, on one thread) and read ahead (the next piece read on
// a helper thread while one is counted, engine/read_ahead.h), for each
// split of the C rule, beside the read alone and the scan of the same bytes
// in memory. Medians of interleaved runs, in seconds; the file should be
// in the page cache (run it twice):
//   build/native/bin/read_ahead_bench FILE [--runs N] [--piece BYTES]
// The file is best a big one (tools/bench_shapes.py makes 512 MB C files).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/read_ahead.h"
#include "engine/scan/line_counter.h"
#include "engine/scan/line_scan.h"
#include "support/file_handle.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Counting final : lm::PieceSink {
    lm::LineCounter counter{lm::CountMode::kCStyle, lm::LineSplit::kLines};
    bool scan = true;
    std::uint64_t lines = 0;
    bool Take(const char* data, std::size_t size, bool, bool last) override {
        if (!scan) return true;
        if (last) {
            lines += counter.Finish(data, size).lines;
        } else {
            counter.Feed(data, size);
        }
        return true;
    }
};

enum class Way { kReadOnly, kInTurns, kAhead };

// Seconds for one pass over path; false when it cannot be read.
bool Pass(const char* path, Way way, lm::LineSplit split, std::vector<char>& a,
          std::vector<char>& b, double* seconds, std::uint64_t* lines) {
    lm::FileHandle file;
    if (file.OpenToCount(path) != lm::OpenOutcome::kOpened) return false;
    Counting sink;
    sink.scan = way != Way::kReadOnly;
    sink.counter.Start(lm::CountMode::kCStyle, split);
    const std::size_t piece = a.size();
    Clock::time_point start = Clock::now();
    std::size_t got = 0;
    if (!file.ReadPiece(a.data(), piece, &got)) return false;
    if (way == Way::kAhead && got == piece) {
        std::uint64_t bytes = 0;
        std::uint32_t error = 0;
        if (lm::ReadPiecesAhead(file, a.data(), b.data(), piece, sink, &bytes, &error) !=
            lm::AheadOutcome::kRead)
            return false;
    } else {
        (void)sink.Take(a.data(), got, true, got < piece);
        while (got == piece) {
            if (!file.ReadPiece(a.data(), piece, &got)) return false;
            (void)sink.Take(a.data(), got, false, got < piece);
        }
    }
    *seconds = Since(start);
    *lines = sink.lines;
    return true;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = nullptr;
    int runs = 9;
    std::size_t piece = lm::kPieceBytes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--piece") == 0 && i + 1 < argc) {
            piece = static_cast<std::size_t>(std::strtoull(argv[++i], nullptr, 10));
        } else if (path == nullptr && argv[i][0] != '-') {
            path = argv[i];
        } else {
            path = nullptr;
            break;
        }
    }
    if (path == nullptr || runs < 1 || piece == 0) {
        std::fprintf(stderr, "usage: read_ahead_bench FILE [--runs N] [--piece BYTES]\n");
        return 2;
    }
    std::vector<char> a(piece);
    std::vector<char> b(piece);
    // The scan of the same bytes in memory, for the ratio.
    std::string text;
    {
        lm::FileHandle file;
        if (file.OpenToCount(path) != lm::OpenOutcome::kOpened) {
            std::fprintf(stderr, "cannot open %s\n", path);
            return 1;
        }
        std::size_t got = 0;
        do {
            if (!file.ReadPiece(a.data(), piece, &got)) return 1;
            text.append(a.data(), got);
        } while (got == piece);
    }
    const struct {
        const char* name;
        lm::LineSplit split;
    } splits[] = {{"lines", lm::LineSplit::kLines},
                  {"comments", lm::LineSplit::kComments},
                  {"full", lm::LineSplit::kFull}};
    std::printf("%-9s %9s %9s %9s %9s\n", "split", "memory", "read", "in turns", "ahead");
    for (const auto& s : splits) {
        std::vector<double> memory, read, turns, ahead;
        std::uint64_t sink = 0;
        for (int r = 0; r < runs; ++r) {
            Clock::time_point start = Clock::now();
            sink += lm::CountLineFigures(text.data(), text.size(), lm::CountMode::kCStyle, s.split)
                        .lines;
            memory.push_back(Since(start));
            const Way ways[] = {Way::kReadOnly, Way::kInTurns, Way::kAhead};
            std::vector<double>* into[] = {&read, &turns, &ahead};
            for (int w = 0; w < 3; ++w) {
                int k = (w + r) % 3;  // interleaved, each way first in turn
                double seconds = 0;
                std::uint64_t lines = 0;
                if (!Pass(path, ways[k], s.split, a, b, &seconds, &lines)) {
                    std::fprintf(stderr, "cannot read %s\n", path);
                    return 1;
                }
                sink += lines;
                into[k]->push_back(seconds);
            }
        }
        std::printf("%-9s %9.4f %9.4f %9.4f %9.4f\n", s.name, Median(memory), Median(read),
                    Median(turns), Median(ahead));
        if (sink == 0) std::printf("(no lines)\n");
    }
    return 0;
}
