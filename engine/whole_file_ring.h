// Reading short files whole on one thread's ring of the system's (io_uring
// on Linux), a few at once: each file an open on a direct descriptor and
// one read, linked, then its close. A direct descriptor is the ring's, not
// the process's: the open and the close take no lock on the process's
// descriptor table, which the threads of a count of many small files
// otherwise wait on (in close, above all). Only a file that opens, is read
// in one read shorter than its buffer and is a file is taken here; every
// other one (longer, not there, a directory, any fault, a fault a test
// planned, no ring) is left to the caller's reader, which tells the faults
// apart: the figures are the same either way. Variants:
// whole_file_ring_uring.cpp (Linux with liburing), whole_file_ring_none.cpp.
#pragma once

#include <cstddef>

namespace lm {

// One file for the ring to read, and what came of it.
struct WholeRead {
    const char* nativePath = nullptr;
    char* buffer = nullptr;  // null: not to be read
    std::size_t size = 0;    // bytes buffer holds; a file of this many or more is left
    bool read = false;       // the whole file is in buffer
    std::size_t got = 0;     // its bytes, when read
};

// The files a ring reads at once.
constexpr unsigned kWholeReadsAtOnce = 2;

// One thread's ring, made at its first use; move-only.
class WholeFileRing {
  public:
    WholeFileRing() = default;
    ~WholeFileRing();
    WholeFileRing(WholeFileRing&& other) noexcept;
    WholeFileRing& operator=(WholeFileRing&& other) noexcept;
    WholeFileRing(const WholeFileRing&) = delete;
    WholeFileRing& operator=(const WholeFileRing&) = delete;

    // Reads the files of reads (up to kWholeReadsAtOnce) at once: each one
    // read, or left with read false. Where no ring can be made, leaves all.
    void Read(WholeRead* reads, unsigned count);

  private:
    struct State;
    State* state_ = nullptr;
    bool tried_ = false;  // a ring was tried for (once: a failed one is not tried again)
};

}  // namespace lm
