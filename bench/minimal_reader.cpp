// The least a parallel line count can do, as a yardstick for the whole-run
// benchmark: the threads take the next name from a shared counter, and each
// file costs one open, its reads and one close, then a count of its line
// feeds. No project is read and nothing is classified; what linemeasure-cli
// spends above this is its own.
//
//     minimal_reader [-j N] [--mode whole|pieces|uring] [--piece BYTES]
//                    [--depth D] LIST
//
// LIST holds the names, each ended by a NUL byte (as `wc --files0-from`
// takes them), relative to the current directory. N is the thread count,
// by default the processors, at most 16 (as linemeasure-cli's). The modes:
//   whole   each file read whole into a buffer grown to its size
//   pieces  each file read through one buffer of BYTES (default 1 MiB) that
//           stays in the cache, to the end of the file
//   uring   a ring per thread with D files in flight (default 32), each with
//           a buffer of BYTES (default 64 KiB): open and the first read
//           linked, on direct descriptors, then a read a piece to the end
//           and the close
#include <emmintrin.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#if LM_HAVE_URING
#include <liburing.h>
#endif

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

    // The next name's index, or names.size() when none is left.
    std::size_t Take() {
        std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
        return i < names.size() ? i : names.size();
    }
};

enum class Mode { kWhole, kPieces, kUring };

struct Settings {
    Mode mode = Mode::kWhole;
    std::size_t piece = 0;  // 0: the mode's own
    unsigned depth = 32;
};

// Reads the file whole into buffer (grown when a read fills it) and counts
// it. A read that returns less than asked ends the file: a regular file
// delivers all it has, so no extra read is spent to see the end.
bool CountWhole(const char* name, std::vector<char>& buffer, Totals& totals) {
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

// Reads the file through the one buffer, piece by piece, to its end (a read
// that returns less than a piece ends it, as above).
bool CountPieces(const char* name, std::vector<char>& buffer, Totals& totals) {
    Descriptor file(open(name, O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) return false;
    for (;;) {
        ssize_t got = read(file.Get(), buffer.data(), buffer.size());
        if (got < 0) return false;
        totals.bytes += static_cast<std::uint64_t>(got);
        totals.lines += CountLineFeeds(buffer.data(), static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < buffer.size()) return true;
    }
}

// Sums into its own totals and hands them over at the end, so the threads
// share nothing but the next-name counter.
void Worker(Work* work, const Settings* settings, Totals* out) {
    std::vector<char> buffer(settings->mode == Mode::kPieces ? settings->piece : 256 << 10);
    Totals totals;
    for (;;) {
        std::size_t i = work->Take();
        if (i == work->names.size()) break;
        ++totals.files;
        bool read = settings->mode == Mode::kPieces ? CountPieces(work->names[i], buffer, totals)
                                                    : CountWhole(work->names[i], buffer, totals);
        if (!read) ++totals.unreadable;
    }
    *out = totals;
}

#if LM_HAVE_URING
// One ring, `depth` slots; a slot holds one file in flight: its direct
// descriptor (the slot's index), its buffer of one piece and its offset.
class UringReader {
  public:
    UringReader(Work& work, const Settings& settings) : work_(work), settings_(settings) {}

    bool Run(Totals& totals) {
        unsigned depth = settings_.depth;
        if (io_uring_queue_init(depth * 2, &ring_, 0) != 0) return false;
        std::vector<int> none(depth, -1);
        if (io_uring_register_files(&ring_, none.data(), depth) != 0) {
            io_uring_queue_exit(&ring_);
            return false;
        }
        slots_ = std::vector<Slot>(depth);
        for (unsigned s = 0; s < depth; ++s) Start(s);
        io_uring_submit(&ring_);
        while (inFlight_ > 0) {
            io_uring_cqe* cqe = nullptr;
            if (io_uring_wait_cqe(&ring_, &cqe) != 0) break;
            Complete(cqe, totals);
            io_uring_cqe_seen(&ring_, cqe);
            io_uring_submit(&ring_);
        }
        io_uring_queue_exit(&ring_);
        return true;
    }

  private:
    enum Step : std::uint64_t { kOpen, kRead, kClose };
    struct Slot {
        std::unique_ptr<char[]> buffer;
        const char* name = nullptr;
        std::uint64_t offset = 0;
        bool failed = false;
    };

    static std::uint64_t Tag(unsigned slot, Step step) { return (std::uint64_t{slot} << 2) | step; }

    // open, read and close of the slot's next file, linked: the read and the
    // close run only after the step before them.
    void Start(unsigned s) {
        std::size_t i = work_.Take();
        if (i == work_.names.size()) return;
        Slot& slot = slots_[s];
        slot.name = work_.names[i];
        // A slot's buffer is made when it first holds a file, and left
        // unfilled: the kernel's copy is its first touch.
        if (!slot.buffer) slot.buffer.reset(new char[settings_.piece]);
        slot.offset = 0;
        slot.failed = false;
        ++inFlight_;
        Queue(s);
    }

    // The slot's file: its open and first read linked, so one submission
    // starts it. (A direct descriptor is never inherited: O_CLOEXEC is
    // refused with it.)
    void Queue(unsigned s) {
        Slot& slot = slots_[s];
        io_uring_sqe* open = io_uring_get_sqe(&ring_);
        io_uring_prep_openat_direct(open, AT_FDCWD, slot.name, O_RDONLY, 0, s);
        open->flags |= IOSQE_IO_LINK;
        open->user_data = Tag(s, kOpen);
        QueueRead(s);
    }

    void QueueRead(unsigned s) {
        Slot& slot = slots_[s];
        io_uring_sqe* read = io_uring_get_sqe(&ring_);
        io_uring_prep_read(read, static_cast<int>(s), slot.buffer.get(),
                           static_cast<unsigned>(settings_.piece), slot.offset);
        read->flags |= IOSQE_FIXED_FILE;
        read->user_data = Tag(s, kRead);
    }

    void QueueClose(unsigned s) {
        io_uring_sqe* close = io_uring_get_sqe(&ring_);
        io_uring_prep_close_direct(close, s);
        close->user_data = Tag(s, kClose);
    }

    void Complete(io_uring_cqe* cqe, Totals& totals) {
        unsigned s = static_cast<unsigned>(cqe->user_data >> 2);
        Slot& slot = slots_[s];
        switch (static_cast<Step>(cqe->user_data & 3)) {
            case kOpen:
                // A failed open cancels the linked read, whose completion
                // still comes (as -ECANCELED) and ends the file.
                if (cqe->res < 0) slot.failed = true;
                break;
            case kRead:
                if (cqe->res < 0) {
                    if (slot.failed) {  // never opened: nothing to close
                        Done(s, totals);
                    } else {
                        slot.failed = true;
                        QueueClose(s);
                    }
                    break;
                }
                totals.bytes += static_cast<std::uint64_t>(cqe->res);
                totals.lines +=
                    CountLineFeeds(slot.buffer.get(), static_cast<std::size_t>(cqe->res));
                slot.offset += static_cast<std::uint64_t>(cqe->res);
                // A full piece: the file goes on past it.
                if (static_cast<std::size_t>(cqe->res) == settings_.piece) {
                    QueueRead(s);
                } else {
                    QueueClose(s);
                }
                break;
            case kClose:
                Done(s, totals);
                break;
        }
    }

    void Done(unsigned s, Totals& totals) {
        ++totals.files;
        if (slots_[s].failed) ++totals.unreadable;
        --inFlight_;
        Start(s);
    }

    Work& work_;
    const Settings& settings_;
    io_uring ring_{};
    std::vector<Slot> slots_;
    unsigned inFlight_ = 0;
};
#endif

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
    Settings settings;
    const char* list = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-j") == 0 && i + 1 < argc) {
            threads = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc) {
            const char* mode = argv[++i];
            if (std::strcmp(mode, "whole") == 0) {
                settings.mode = Mode::kWhole;
            } else if (std::strcmp(mode, "pieces") == 0) {
                settings.mode = Mode::kPieces;
            } else if (std::strcmp(mode, "uring") == 0 && LM_HAVE_URING) {
                settings.mode = Mode::kUring;
            } else {
                list = nullptr;
                break;
            }
        } else if (std::strcmp(argv[i], "--piece") == 0 && i + 1 < argc) {
            settings.piece = std::strtoul(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--depth") == 0 && i + 1 < argc) {
            settings.depth = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (list == nullptr) {
            list = argv[i];
        } else {
            list = nullptr;
            break;
        }
    }
    if (list == nullptr) {
        std::fputs(
            "usage: minimal_reader [-j N] [--mode whole|pieces|uring] [--piece BYTES] [--depth D] "
            "LIST\n",
            stderr);
        return 2;
    }
    if (settings.piece == 0) settings.piece = settings.mode == Mode::kUring ? 64 << 10 : 1 << 20;
    if (settings.piece < 4096) settings.piece = 4096;
    if (settings.depth == 0) settings.depth = 1;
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
    auto worker = [&work, &settings](Totals* out) {
#if LM_HAVE_URING
        if (settings.mode == Mode::kUring) {
            UringReader reader(work, settings);
            if (!reader.Run(*out)) {
                std::fputs("minimal_reader: no io_uring here\n", stderr);
                std::exit(1);
            }
            return;
        }
#endif
        Worker(&work, &settings, out);
    };
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker, &totals[t]);
    worker(&totals[0]);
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
