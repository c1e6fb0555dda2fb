// Counting a thread's files with several in flight: on a cold disk the
// reads that wait, not the processors, are the limit, so one thread keeps a
// ring of the system's (io_uring on Linux) busy with `depth` files at once,
// each with its own piece buffer and line counter. A file longer than the
// ring's piece goes back to the caller, to be read in pieces of its own
// (file_count.h); the files of the ring have the same faults told apart and
// the same figures; only how the bytes arrive differs. Variants:
// file_ring_uring.cpp (Linux with liburing) and file_ring_none.cpp (no ring:
// the count reads on its threads alone).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/file_count.h"

namespace lm {

// One file for the ring: the caller's index, where it is, how to count it.
struct RingJob {
    std::size_t index = 0;
    std::string nativePath;
    CountMode mode = CountMode::kCStyle;
    LineSplit split = LineSplit::kLines;
    GeneratedTest test = GeneratedTest::kNone;
};

// The caller's side of a ring: it hands out the files and takes their ends,
// both on the ring's thread.
class RingJobs {
  public:
    virtual ~RingJobs() = default;
    // The next file to count; false when none is left or the count stops.
    virtual bool Next(RingJob& job) = 0;
    // A file's end: kCounted with its bytes and figures; kNoDescriptors and
    // kReadError with the system's error.
    virtual void Done(const RingJob& job, FileCountOutcome outcome, std::uint64_t bytes,
                      const LineFigures& figures, std::uint32_t systemError) = 0;
    // A file that fills the ring's piece: the caller counts it its own way.
    virtual void CountAlone(const RingJob& job) = 0;
};

enum class [[nodiscard]] RingOutcome : std::uint8_t{
    kCounted,      // every file that jobs handed out is Done
    kUnavailable,  // the system gives no ring here; nothing was taken from jobs
};

// The files in flight on one ring, and the bytes of each one's piece: the
// ring's pieces together are one thread's piece, so that a thread holds at
// most two pieces (the ring's and its own, for the files longer than that).
constexpr unsigned kRingDepth = 16;
constexpr std::size_t kRingPieceBytes = kPieceBytes / kRingDepth;

// Counts every file that jobs hands out, up to depth at once.
RingOutcome CountOnRing(RingJobs& jobs, unsigned depth = kRingDepth,
                        std::size_t pieceBytes = kRingPieceBytes);

// Whether this system makes rings (a kernel with io_uring that lets this
// process use it).
bool RingsAvailable();

// Whether a count reads through rings: the system offers them and the
// environment does not say LM_IO=threads (the way to pin the thread path,
// for a test or a user).
bool RingsWanted();

}  // namespace lm
