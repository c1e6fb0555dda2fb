// The ring on Linux: io_uring with direct descriptors, one slot a file of
// a call. A file is a chain of two linked steps, open and a read of its
// buffer; its close is queued once the read is in, on its own (a short
// read, which every read here that takes the file is, breaks a chain), and
// goes to the kernel with the next call's steps, whose open into the same
// slot the kernel takes after it. Nothing but the read says what the file
// is: a directory fails it, a terminal or a FIFO with a writer has nothing
// yet (EAGAIN), and a read that gives nothing or fills the buffer is left to
// the caller, as every failure is; the caller's reader opens the file
// again and tells why.
#include <errno.h>
#include <fcntl.h>
#include <liburing.h>

#include <new>
#include <utility>

#include "engine/whole_file_ring.h"
#include "support/file_faults.h"

namespace lm {
namespace {

enum Step : unsigned { kOpen = 1, kRead = 2, kClose = 3 };

std::uint64_t Tag(unsigned slot, Step step) {
    return (std::uint64_t{slot} << 2) | step;
}

constexpr unsigned kEntries = 4 * kWholeReadsAtOnce;

}  // namespace

struct WholeFileRing::State {
    io_uring ring{};
    bool made = false;
    bool broken = false;  // the ring failed: it is used no more
    unsigned queued = 0;  // steps made and not yet handed to the kernel

    State() = default;
    ~State() {
        if (made) io_uring_queue_exit(&ring);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    bool Make() {
        if (io_uring_queue_init(kEntries, &ring, 0) != 0) return false;
        made = true;
        int none[kWholeReadsAtOnce];
        for (int& fd : none) fd = -1;
        if (io_uring_register_files(&ring, none, kWholeReadsAtOnce) != 0) return false;
        io_uring_probe* probe = io_uring_get_probe_ring(&ring);
        if (probe == nullptr) return false;
        bool all = io_uring_opcode_supported(probe, IORING_OP_OPENAT) &&
                   io_uring_opcode_supported(probe, IORING_OP_READ) &&
                   io_uring_opcode_supported(probe, IORING_OP_CLOSE);
        io_uring_free_probe(probe);
        return all;
    }

    // The entries are four times what one call queues: one is always free.
    io_uring_sqe* Sqe() {
        ++queued;
        return io_uring_get_sqe(&ring);
    }

    // Hands every queued step to the kernel; false if the ring failed.
    bool Submit() {
        while (queued > 0) {
            int r = io_uring_submit(&ring);
            if (r == -EINTR || r == -EAGAIN) continue;
            if (r <= 0) return false;
            queued -= static_cast<unsigned>(r) < queued ? static_cast<unsigned>(r) : queued;
        }
        return true;
    }
};

WholeFileRing::~WholeFileRing() {
    delete state_;
}

WholeFileRing::WholeFileRing(WholeFileRing&& other) noexcept
    : state_(std::exchange(other.state_, nullptr)), tried_(other.tried_) {}

WholeFileRing& WholeFileRing::operator=(WholeFileRing&& other) noexcept {
    if (this != &other) {
        delete state_;
        state_ = std::exchange(other.state_, nullptr);
        tried_ = other.tried_;
    }
    return *this;
}

void WholeFileRing::Read(WholeRead* reads, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        reads[i].read = false;
        reads[i].got = 0;
    }
    if (!tried_) {
        tried_ = true;
        state_ = new (std::nothrow) State;
        if (state_ != nullptr && !state_->Make()) {
            delete state_;
            state_ = nullptr;
        }
    }
    if (state_ == nullptr || state_->broken) return;
    State& s = *state_;
    if (count > kWholeReadsAtOnce) count = kWholeReadsAtOnce;

    int opened[kWholeReadsAtOnce];
    int got[kWholeReadsAtOnce];
    unsigned want = 0;
    for (unsigned i = 0; i < count; ++i) {
        opened[i] = got[i] = -ECANCELED;
        const WholeRead& r = reads[i];
        // A file whose faults a test plans is read where the faults are told.
        if (r.buffer == nullptr || r.size == 0 || PlansFileFaults(r.nativePath)) continue;
        // A direct descriptor is never inherited (O_CLOEXEC is refused with
        // it); O_NONBLOCK keeps the open of a FIFO from waiting.
        io_uring_sqe* open = s.Sqe();
        io_uring_prep_openat_direct(open, AT_FDCWD, r.nativePath, O_RDONLY | O_NONBLOCK, 0, i);
        open->flags |= IOSQE_IO_LINK;
        open->user_data = Tag(i, kOpen);
        io_uring_sqe* read = s.Sqe();
        unsigned size = r.size > 0x7FFFF000u ? 0x7FFFF000u : static_cast<unsigned>(r.size);
        io_uring_prep_read(read, static_cast<int>(i), r.buffer, size, 0);
        read->flags |= IOSQE_FIXED_FILE;
        read->user_data = Tag(i, kRead);
        want += 2;
    }
    if (want == 0) return;
    if (!s.Submit()) {
        s.broken = true;
        return;
    }
    while (want > 0) {
        io_uring_cqe* cqe = nullptr;
        int waited = io_uring_wait_cqe(&s.ring, &cqe);
        if (waited == -EINTR || waited == -EAGAIN || waited == -EBUSY) continue;
        if (waited != 0) {
            // Not met on a ring of this size; the files are left, and the
            // ring is not used again.
            s.broken = true;
            return;
        }
        std::uint64_t tag = cqe->user_data;
        int res = cqe->res;
        io_uring_cqe_seen(&s.ring, cqe);
        unsigned slot = static_cast<unsigned>(tag >> 2);
        switch (static_cast<Step>(tag & 3)) {
            case kOpen:
                opened[slot] = res;
                --want;
                break;
            case kRead:
                got[slot] = res;
                --want;
                break;
            case kClose:  // of an earlier call's file
                break;
        }
    }
    for (unsigned i = 0; i < count; ++i) {
        if (opened[i] < 0) continue;
        io_uring_sqe* close = s.Sqe();
        io_uring_prep_close_direct(close, i);
        close->user_data = Tag(i, kClose);
        if (got[i] > 0 && static_cast<std::size_t>(got[i]) < reads[i].size) {
            reads[i].read = true;
            reads[i].got = static_cast<std::size_t>(got[i]);
        }
    }
}

}  // namespace lm
