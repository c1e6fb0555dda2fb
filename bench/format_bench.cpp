// The time of formatting the per-file outputs apart from the count: counts
// one project once, then writes each output of its result into a writer
// that drops the text, several times, and prints the best time of each and
// its cost a row.
//
//   format_bench PROJECT [ROUNDS] [THREADS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/count.h"
#include "engine/report/formatters.h"
#include "engine/report/text_out.h"

namespace {

struct Sink {
    std::size_t bytes = 0;
};

bool Drop(void* context, const char*, std::size_t size) {
    static_cast<Sink*>(context)->bytes += size;
    return true;
}

// With LM_FORMAT_BENCH_OUT=FILE, the text goes to that file (rewritten each
// round), as linemeasure-cli writes standard output.
std::FILE* g_file = nullptr;

bool ToFile(void* context, const char* data, std::size_t size) {
    static_cast<Sink*>(context)->bytes += size;
    return std::fwrite(data, 1, size, g_file) == size;
}

template <typename Write>
void Time(const char* name, int rounds, unsigned threads, std::size_t rows, Write write) {
    double best = 1e30;
    std::size_t bytes = 0;
    for (int i = 0; i < rounds; ++i) {
        Sink sink;
        const char* path = std::getenv("LM_FORMAT_BENCH_OUT");
        if (path != nullptr) g_file = std::fopen(path, "wb");
        lm::TextOut out(g_file != nullptr ? ToFile : Drop, &sink);
        out.UseThreads(threads);
        auto start = std::chrono::steady_clock::now();
        write(out);
        if (!out.Finish()) std::exit(1);
        if (g_file != nullptr) std::fflush(g_file);
        std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        best = std::min(best, seconds.count());
        if (g_file != nullptr) std::fclose(g_file);
        g_file = nullptr;
        bytes = sink.bytes;
    }
    std::printf("  %-18s %9.4f s %7.1f ns a row %8.1f MiB\n", name, best,
                best * 1e9 / static_cast<double>(rows ? rows : 1),
                static_cast<double>(bytes) / (1 << 20));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: format_bench PROJECT [ROUNDS] [THREADS]\n");
        return 2;
    }
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    unsigned threads = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
    lm::CountRequest request;
    request.path = argv[1];
    request.split = true;
    lm::CountResult result;
    if (lm::RunCount(request, result) != lm::CountOutcome::kOk) {
        std::fprintf(stderr, "the count failed\n");
        return 1;
    }
    std::size_t rows = result.files.size();
    std::printf("%zu rows, %u threads, best of %d rounds:\n", rows, threads, rounds);
    Time("--by-file", rounds, threads, rows,
         [&](lm::TextOut& out) { lm::WriteByFile(result, lm::NameForm::kStored, out); });
    Time("--by-file (tty)", rounds, threads, rows,
         [&](lm::TextOut& out) { lm::WriteByFile(result, lm::NameForm::kTerminal, out); });
    Time("--csv", rounds, threads, rows,
         [&](lm::TextOut& out) { lm::WriteCsv(result, lm::Wording::kEnglish, out); });
    Time("--tsv", rounds, threads, rows,
         [&](lm::TextOut& out) { lm::WriteTsv(result, lm::Wording::kEnglish, out); });
    Time("--json --by-file", rounds, threads, rows,
         [&](lm::TextOut& out) { lm::WriteJson(result, true, out); });
    return 0;
}
