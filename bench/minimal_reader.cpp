// The least a parallel line count can do, as a yardstick for the whole-run
// benchmark: the threads take the next name from a shared counter, and each
// file costs one open, one read into the thread's buffer and one close, then
// a count of its line feeds. No project is read and nothing is classified;
// what linemeasure-cli spends above this is its own.
//
//     minimal_reader [-j N] LIST
//
// LIST holds the names, each ended by a NUL byte (as `wc --files0-from`
// takes them), relative to the current directory. N is the thread count,
// by default the processors, at most 16 (as linemeasure-cli's).
#include <emmintrin.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kMaxThreads = 16;

// Line feeds in [data, data + size): each 16-byte block's matches are
// subtracted from byte counters (a match is -1), which are summed every 255
// blocks, before a counter could wrap.
std::uint64_t CountLineFeeds(const char* data, std::size_t size) {
    std::uint64_t lines = 0;
    std::size_t i = 0;
    const __m128i feed = _mm_set1_epi8('\n');
    while (i + 16 <= size) {
        __m128i counters = _mm_setzero_si128();
        for (int k = 0; k < 255 && i + 16 <= size; ++k, i += 16) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(block, feed));
        }
        __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        lines += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
                 static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
    for (; i < size; ++i) lines += data[i] == '\n';
    return lines;
}

// A descriptor closed when the guard goes.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    int Get() const { return fd_; }

  private:
    int fd_;
};

struct Totals {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    std::uint64_t lines = 0;
    std::uint64_t unreadable = 0;
};

struct Work {
    std::vector<const char*> names;
    std::atomic<std::size_t> next{0};
};

// Reads the file whole into buffer (grown when a read fills it) and counts
// it. A read that returns less than asked ends the file: a regular file
// delivers all it has, so no extra read is spent to see the end.
bool CountFile(const char* name, std::vector<char>& buffer, Totals& totals) {
    Descriptor file(open(name, O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) return false;
    std::size_t have = 0;
    for (;;) {
        ssize_t got = read(file.Get(), buffer.data() + have, buffer.size() - have);
        if (got < 0) return false;
        have += static_cast<std::size_t>(got);
        if (have < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    totals.bytes += have;
    totals.lines += CountLineFeeds(buffer.data(), have);
    return true;
}

// Sums into its own totals and hands them over at the end, so the threads
// share nothing but the next-name counter.
void Worker(Work* work, Totals* out) {
    std::vector<char> buffer(256 << 10);
    Totals totals;
    for (;;) {
        std::size_t i = work->next.fetch_add(1, std::memory_order_relaxed);
        if (i >= work->names.size()) break;
        ++totals.files;
        if (!CountFile(work->names[i], buffer, totals)) ++totals.unreadable;
    }
    *out = totals;
}

bool ReadList(const char* path, std::string& text) {
    Descriptor file(open(path, O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) return false;
    char chunk[1 << 16];
    for (;;) {
        ssize_t got = read(file.Get(), chunk, sizeof chunk);
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace

int main(int argc, char** argv) {
    unsigned threads = std::thread::hardware_concurrency();
    const char* list = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-j") == 0 && i + 1 < argc) {
            threads = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (list == nullptr) {
            list = argv[i];
        } else {
            list = nullptr;
            break;
        }
    }
    if (list == nullptr) {
        std::fputs("usage: minimal_reader [-j N] LIST\n", stderr);
        return 2;
    }
    if (threads == 0) threads = 1;
    if (threads > kMaxThreads) threads = kMaxThreads;

    std::string text;
    if (!ReadList(list, text)) {
        std::fprintf(stderr, "minimal_reader: cannot read %s\n", list);
        return 1;
    }
    if (!text.empty() && text.back() != '\0') text.push_back('\0');
    Work work;
    for (std::size_t at = 0; at < text.size(); at = text.find('\0', at) + 1) {
        if (text[at] != '\0') work.names.push_back(text.c_str() + at);
    }

    std::vector<Totals> totals(threads);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(Worker, &work, &totals[t]);
    Worker(&work, &totals[0]);
    for (std::thread& t : pool) t.join();

    Totals sum;
    for (const Totals& t : totals) {
        sum.files += t.files;
        sum.bytes += t.bytes;
        sum.lines += t.lines;
        sum.unreadable += t.unreadable;
    }
    std::printf("%llu files, %llu bytes, %llu lines, %llu unreadable, %u threads\n",
                static_cast<unsigned long long>(sum.files),
                static_cast<unsigned long long>(sum.bytes),
                static_cast<unsigned long long>(sum.lines),
                static_cast<unsigned long long>(sum.unreadable), threads);
    return sum.unreadable == 0 ? 0 : 1;
}
