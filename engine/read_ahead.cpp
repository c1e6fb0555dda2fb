#include "engine/read_ahead.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#endif

#include "support/threads.h"

namespace lm {
namespace {

// How long the caller, waiting for a piece, looks again before it sleeps:
// some tens of microseconds, about what a piece's read takes, so that a
// piece that comes a little late costs no wake-up (tens of microseconds,
// more on a busy machine). The helper, waiting for a buffer, sleeps at
// once: it has a piece's count of time to spare, and a core that it kept
// busy looking would be one less for the rest of the count.
constexpr int kCallerSpins = 4000;

inline void Pause() {
#if defined(__i386__) || defined(__x86_64__)
    _mm_pause();
#endif
}

// A count that one thread raises and the other waits for: looked at in a
// loop first, then slept on. The raiser takes the lock only when the other
// sleeps (or is about to).
class Counter {
  public:
    std::uint64_t Get() const { return value_.load(std::memory_order_acquire); }

    void Raise(std::uint64_t to) {
        value_.store(to, std::memory_order_seq_cst);
        if (sleepers_.load(std::memory_order_seq_cst) == 0) return;
        { std::lock_guard<std::mutex> hold(lock_); }
        woken_.notify_one();
    }

    // Returns once the count is at least `least`, or stop is set; whether
    // it is. Looks spins times before it sleeps.
    bool WaitFor(std::uint64_t least, const std::atomic<bool>& stop, int spins) {
        for (int i = 0; i < spins; ++i) {
            if (Get() >= least) return true;
            if (stop.load(std::memory_order_relaxed)) return false;
            Pause();
        }
        sleepers_.fetch_add(1, std::memory_order_seq_cst);
        {
            std::unique_lock<std::mutex> hold(lock_);
            woken_.wait(hold, [&] {
                return value_.load(std::memory_order_seq_cst) >= least ||
                       stop.load(std::memory_order_seq_cst);
            });
        }
        sleepers_.fetch_sub(1, std::memory_order_seq_cst);
        return Get() >= least;
    }

    // Wakes a sleeper to look at its stop.
    void Wake() {
        { std::lock_guard<std::mutex> hold(lock_); }
        woken_.notify_all();
    }

  private:
    std::atomic<std::uint64_t> value_{0};
    std::atomic<int> sleepers_{0};
    std::mutex lock_;
    std::condition_variable woken_;
};

// The two buffers between the threads. Piece k of the file goes to
// buffers[k % 2]; the caller read piece 0 into buffers[0] itself. A piece
// is read by whichever thread claims it first: the helper claims the next
// one once its buffer is free (the caller is done with piece k - 2), and
// the caller, when it wants piece k and finds it unclaimed (the helper is
// asleep, or waits for a processor on a busy machine), claims and reads it
// itself. So a late helper costs the count nothing; only a read that the
// helper has begun is waited for. Reads go by offset
// (FileHandle::ReadPieceAt), so two may run at once. The counts each have a
// cache line of their own.
struct Handoff {
    Handoff(const FileHandle& f, char* first, char* second, std::size_t piece)
        : file(&f),
          buffers{first, second},
          size(piece),
          got{piece, 0},
          failed{false, false},
          error{0, 0} {}

    const FileHandle* file;
    char* buffers[2];
    std::size_t size;
    // The bytes of the piece in each buffer, and whether its read failed
    // (with the system's error): written by the reader before the piece is
    // shown read, and not again before the caller is done with it.
    std::size_t got[2];
    bool failed[2];
    std::uint32_t error[2];
    alignas(64) std::atomic<std::uint64_t> claimed{1};  // the next piece no thread reads yet
    alignas(64) Counter read[2];  // 1 + the last piece the helper read into each buffer
    alignas(64) Counter taken;    // pieces the caller is done with
    alignas(64) std::atomic<bool> stop{false};  // the caller wants no more pieces
};

// Reads piece k into its buffer.
void ReadInto(Handoff& h, std::uint64_t k) {
    std::size_t got = 0;
    std::uint32_t error = 0;
    bool ok = h.file->ReadPieceAt(k * h.size, h.buffers[k % 2], h.size, &got, &error);
    h.got[k % 2] = got;
    h.failed[k % 2] = !ok;
    h.error[k % 2] = error;
}

// The helper: claims and reads the next piece whenever its buffer is free,
// until it reads the file's end, a read fails or the caller stops.
void ReadAhead(void* context) {
    auto& h = *static_cast<Handoff*>(context);
    for (;;) {
        std::uint64_t k = h.claimed.load(std::memory_order_acquire);
        if (!h.taken.WaitFor(k - 1, h.stop, 0)) return;
        if (!h.claimed.compare_exchange_strong(k, k + 1, std::memory_order_acq_rel)) continue;
        if (h.stop.load(std::memory_order_acquire)) return;
        ReadInto(h, k);
        bool end = h.failed[k % 2] || h.got[k % 2] < h.size;
        h.read[k % 2].Raise(k + 1);
        if (end) return;
    }
}

}  // namespace

AheadOutcome ReadPiecesAhead(const FileHandle& file, char* first, char* second, std::size_t size,
                             PieceSink& sink, std::uint64_t* bytes, std::uint32_t* error) {
    Handoff h(file, first, second, size);
    JoinedThread helper;
    if (!helper.Start(ReadAhead, &h)) return AheadOutcome::kNoHelper;
    AheadOutcome outcome = AheadOutcome::kRead;
    const std::atomic<bool> never{false};
    std::uint64_t readHere = 0;  // a piece after the one taken that this thread read
    for (std::uint64_t k = 0;; ++k) {
        std::uint64_t unclaimed = k;
        if (k == 0 || readHere == k) {
            // There.
        } else if (h.claimed.compare_exchange_strong(unclaimed, k + 1, std::memory_order_acq_rel)) {
            ReadInto(h, k);
        } else if (h.read[k % 2].Get() < k + 1) {
            // The helper reads piece k. The next one's buffer is free (piece
            // k - 1 is taken): read that one meanwhile, where reads are
            // slower than the count (a machine whose memory is busy).
            std::uint64_t next = k + 1;
            if (h.claimed.compare_exchange_strong(next, k + 2, std::memory_order_acq_rel)) {
                ReadInto(h, k + 1);
                readHere = k + 1;
            }
            (void)h.read[k % 2].WaitFor(k + 1, never, kCallerSpins);
        }
        if (h.failed[k % 2]) {
            outcome = AheadOutcome::kFailed;
            *error = h.error[k % 2];
            break;
        }
        std::size_t got = h.got[k % 2];
        bool last = got < size;
        *bytes += got;
        if (!sink.Take(h.buffers[k % 2], got, k == 0, last)) {
            outcome = AheadOutcome::kStopped;
            break;
        }
        if (last) break;
        h.taken.Raise(k + 1);
    }
    // The helper may wait for a buffer, or read a piece after the end.
    h.stop.store(true, std::memory_order_seq_cst);
    h.taken.Wake();
    helper.Join();
    return outcome;
}

}  // namespace lm
