// The ring on Linux: io_uring with direct descriptors. A file is one chain
// of two linked steps, submitted at once, open and a read of one piece;
// then the close. No statx ahead of them: the kernel hands a statx to a
// worker thread (an open and a read of cached data it does at once), which
// cost a quarter more on a warm code base. What the read gives tells the
// kinds apart instead: a directory fails it, a read that would wait (EAGAIN:
// a terminal, a FIFO with a writer) goes to the caller's reader, and only a read that gives nothing
// (an empty file, or a FIFO or device with nothing to say) is looked at again. A file that fills
// the piece is handed to the caller to be read its own way (a source file of a code base is seldom
// longer than a ring's piece, and a big one gains nothing from company). Up to `depth` files are in
// flight; each completion is taken as it comes, so the reads of one file wait while another's are
// counted.
#include <errno.h>
#include <fcntl.h>
#include <liburing.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "engine/file_ring.h"
#include "support/file_faults.h"

namespace lm {
namespace {

enum Step : std::uint64_t { kOpen = 1, kRead = 2, kClose = 3 };

std::uint64_t Tag(unsigned slot, Step step) {
    return (std::uint64_t{slot} << 2) | step;
}

FileCountOutcome CountOutcomeOfOpen(std::uint32_t error) {
    switch (OpenOutcomeOfError(error)) {
        case OpenOutcome::kOpened:
        case OpenOutcome::kMissing:
            return FileCountOutcome::kMissing;
        case OpenOutcome::kNoDescriptors:
            return FileCountOutcome::kNoDescriptors;
        case OpenOutcome::kNoMemory:
            return FileCountOutcome::kNoMemory;
        case OpenOutcome::kFailed:
            break;
    }
    return FileCountOutcome::kReadError;
}

// One file in flight.
struct Slot {
    explicit Slot(std::size_t pieceBytes) : counter(pieceBytes) {}

    RingJob job;
    FileCounter counter;      // its own piece and line counter's state
    std::uint64_t bytes = 0;  // read, when counted
    unsigned pending = 0;     // completions still to come
    bool busy = false;
    bool opened = false;
    bool ended = false;  // the outcome is known: no more reads
    // For the caller to read its own way: longer than a piece, or a read
    // that could not be done without waiting.
    bool alone = false;
    FileCountOutcome outcome = FileCountOutcome::kCounted;
    std::uint32_t error = 0;
    LineFigures figures;
    std::uint32_t readFault = 0;  // a read failure planned by a test
    std::uint64_t faultAfter = 0;
    bool readsWait = false;  // planned by a test: the read answers EAGAIN
};

class Ring {
  public:
    Ring(RingJobs& jobs, unsigned depth, std::size_t pieceBytes)
        : jobs_(jobs), depth_(depth), pieceBytes_(pieceBytes) {}
    ~Ring() {
        if (made_) io_uring_queue_exit(&ring_);
    }
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;

    bool Make() {
        if (io_uring_queue_init(depth_ * 4, &ring_, 0) != 0) return false;
        made_ = true;
        std::vector<int> none(depth_, -1);
        if (io_uring_register_files(&ring_, none.data(), depth_) != 0) return false;
        io_uring_probe* probe = io_uring_get_probe_ring(&ring_);
        if (probe == nullptr) return false;
        bool all = io_uring_opcode_supported(probe, IORING_OP_STATX) &&
                   io_uring_opcode_supported(probe, IORING_OP_OPENAT) &&
                   io_uring_opcode_supported(probe, IORING_OP_READ) &&
                   io_uring_opcode_supported(probe, IORING_OP_CLOSE);
        io_uring_free_probe(probe);
        return all;
    }

    void Run() {
        for (unsigned s = 0; s < depth_; ++s) slots_.push_back(std::make_unique<Slot>(pieceBytes_));
        for (unsigned s = 0; s < depth_; ++s) Start(s);
        Submit();
        while (busy_ > 0) {
            io_uring_cqe* cqe = nullptr;
            int waited = io_uring_wait_cqe(&ring_, &cqe);
            if (waited == -EINTR) continue;
            if (waited != 0) {
                FailAll(static_cast<std::uint32_t>(-waited));
                return;
            }
            // Every completion that is there, then one submission for what
            // they queued.
            unsigned head;
            unsigned seen = 0;
            io_uring_for_each_cqe(&ring_, head, cqe) {
                Complete(cqe->user_data, cqe->res);
                ++seen;
            }
            io_uring_cq_advance(&ring_, seen);
            Submit();
        }
    }

  private:
    io_uring_sqe* Sqe() {
        io_uring_sqe* sqe = io_uring_get_sqe(&ring_);
        while (sqe == nullptr) {  // full: hand what is queued to the kernel
            io_uring_submit(&ring_);
            sqe = io_uring_get_sqe(&ring_);
        }
        return sqe;
    }

    void Submit() {
        int r;
        do {
            r = io_uring_submit(&ring_);
        } while (r == -EINTR || r == -EAGAIN);
    }

    // The slot's next file, or none; a file that ends before any step is
    // submitted (no memory for its piece, a test's planned fault) is done
    // at once, and the next one taken.
    void Start(unsigned s) {
        Slot& slot = *slots_[s];
        for (;;) {
            if (!jobs_.Next(slot.job)) return;
            slot.bytes = 0;
            slot.pending = 0;
            slot.opened = false;
            slot.ended = false;
            slot.alone = false;
            slot.outcome = FileCountOutcome::kCounted;
            slot.error = 0;
            slot.figures = LineFigures{};
            slot.readFault = 0;
            slot.faultAfter = 0;
            slot.readsWait = false;
            const char* path = slot.job.nativePath.c_str();
            std::uint32_t planned = 0;
            if (slot.counter.Piece() == nullptr) {
                slot.outcome = FileCountOutcome::kNoMemory;
            } else if (TakeOpenFault(path, &planned)) {
                slot.outcome = CountOutcomeOfOpen(planned);
                slot.error = planned;
            } else {
                (void)PlansReadFault(path, &slot.readFault, &slot.faultAfter);
                slot.readsWait = PlansRingReadsWait(path);
                break;
            }
            jobs_.Done(slot.job, slot.outcome, 0, slot.figures, slot.error);
        }
        slot.busy = true;
        ++busy_;
        const char* path = slot.job.nativePath.c_str();
        // A direct descriptor is never inherited (O_CLOEXEC is refused with
        // it); O_NONBLOCK keeps the open of a FIFO from waiting.
        io_uring_sqe* open = Sqe();
        io_uring_prep_openat_direct(open, AT_FDCWD, path, O_RDONLY | O_NONBLOCK, 0, s);
        open->flags |= IOSQE_IO_LINK;
        open->user_data = Tag(s, kOpen);
        slot.pending = 1;
        QueueRead(s);
    }

    void QueueRead(unsigned s) {
        Slot& slot = *slots_[s];
        io_uring_sqe* read = Sqe();
        io_uring_prep_read(read, static_cast<int>(s), slot.counter.Piece(),
                           static_cast<unsigned>(pieceBytes_), 0);
        read->flags |= IOSQE_FIXED_FILE;
        read->user_data = Tag(s, kRead);
        ++slot.pending;
    }

    void QueueClose(unsigned s) {
        Slot& slot = *slots_[s];
        io_uring_sqe* close = Sqe();
        io_uring_prep_close_direct(close, s);
        close->user_data = Tag(s, kClose);
        slot.opened = false;
        ++slot.pending;
    }

    // Ends the file with outcome, unless an earlier step ended it already.
    static void End(Slot& slot, FileCountOutcome outcome, std::uint32_t error) {
        if (slot.ended) return;
        slot.ended = true;
        slot.outcome = outcome;
        slot.error = error;
    }

    void Complete(std::uint64_t tag, int res) {
        unsigned s = static_cast<unsigned>(tag >> 2);
        Slot& slot = *slots_[s];
        --slot.pending;
        switch (static_cast<Step>(tag & 3)) {
            case kOpen:
                if (res >= 0) {
                    slot.opened = true;
                } else if (res != -ECANCELED) {
                    End(slot, CountOutcomeOfOpen(static_cast<std::uint32_t>(-res)),
                        static_cast<std::uint32_t>(-res));
                }
                break;
            case kRead:
                Read(s, res);
                break;
            case kClose:
                break;
        }
        if (slot.pending > 0) return;
        if (slot.opened) {
            QueueClose(s);
            return;
        }
        Finish(s);
    }

    void Read(unsigned s, int res) {
        Slot& slot = *slots_[s];
        if (res == -ECANCELED || slot.ended) return;
        if (slot.readsWait && res >= 0) res = -EAGAIN;
        if (res == -EISDIR) {
            End(slot, FileCountOutcome::kMissing, 0);
            return;
        }
        if (res == -EAGAIN) {
            // A terminal or a FIFO with a writer, but also a regular file on a
            // file system that cannot read without blocking, which the open's
            // O_NONBLOCK makes answer EAGAIN when its pages are not cached: the
            // caller's reader, which looks at the file's type, tells them apart.
            slot.alone = true;
            End(slot, FileCountOutcome::kCounted, 0);
            return;
        }
        if (res < 0) {
            End(slot, FileCountOutcome::kReadError, static_cast<std::uint32_t>(-res));
            return;
        }
        std::size_t got = static_cast<std::size_t>(res);
        struct stat st;
        if (got == 0 && (stat(slot.job.nativePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) {
            End(slot, FileCountOutcome::kMissing, 0);
            return;
        }
        if (slot.readFault != 0 && got >= slot.faultAfter) {
            End(slot, FileCountOutcome::kReadError, slot.readFault);
            return;
        }
        if (got == pieceBytes_) {
            slot.alone = true;
            End(slot, FileCountOutcome::kCounted, 0);
            return;
        }
        slot.counter.Take(slot.counter.Piece(), got, true, true, slot.job.mode, slot.job.split,
                          slot.job.test, &slot.figures);
        slot.bytes = got;
        End(slot, FileCountOutcome::kCounted, 0);
    }

    void Finish(unsigned s) {
        Slot& slot = *slots_[s];
        slot.busy = false;
        --busy_;
        if (slot.alone) {
            jobs_.CountAlone(slot.job);
        } else {
            jobs_.Done(slot.job, slot.outcome, slot.bytes, slot.figures, slot.error);
        }
        Start(s);
    }

    // The ring itself failed: every file in flight ends with its error.
    void FailAll(std::uint32_t error) {
        for (unsigned s = 0; s < depth_; ++s) {
            Slot& slot = *slots_[s];
            if (!slot.busy) continue;
            slot.busy = false;
            jobs_.Done(slot.job, FileCountOutcome::kReadError, 0, slot.figures, error);
        }
        busy_ = 0;
    }

    RingJobs& jobs_;
    unsigned depth_;
    std::size_t pieceBytes_;
    io_uring ring_{};
    bool made_ = false;
    std::vector<std::unique_ptr<Slot>> slots_;
    unsigned busy_ = 0;
};

}  // namespace

RingOutcome CountOnRing(RingJobs& jobs, unsigned depth, std::size_t pieceBytes) {
    if (depth == 0) depth = 1;
    Ring ring(jobs, depth, pieceBytes);
    if (!ring.Make()) return RingOutcome::kUnavailable;
    ring.Run();
    return RingOutcome::kCounted;
}

bool RingsAvailable() {
    struct NoJobs final : RingJobs {
        bool Next(RingJob&) override { return false; }
        void Done(const RingJob&, FileCountOutcome, std::uint64_t, const LineFigures&,
                  std::uint32_t) override {}
        void CountAlone(const RingJob&) override {}
    } none;
    Ring ring(none, 1, 4096);
    return ring.Make();
}

bool RingsWanted() {
    const char* io = std::getenv("LM_IO");
    return io == nullptr || std::strcmp(io, "threads") != 0;
}

}  // namespace lm
