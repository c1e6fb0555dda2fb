// Where the system gives no ring (Windows, a Linux build without liburing),
// a count reads on its threads alone.
#include "engine/file_ring.h"

namespace lm {

RingOutcome CountOnRing(RingJobs&, unsigned, std::size_t) {
    return RingOutcome::kUnavailable;
}

bool RingsAvailable() {
    return false;
}

bool RingsWanted() {
    return false;
}

}  // namespace lm
