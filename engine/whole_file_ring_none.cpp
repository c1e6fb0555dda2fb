// Where the system gives no ring (Windows, a Linux build without liburing),
// every file is left to the caller's reader.
#include "engine/whole_file_ring.h"

namespace lm {

struct WholeFileRing::State {};

WholeFileRing::~WholeFileRing() = default;

WholeFileRing::WholeFileRing(WholeFileRing&& other) noexcept
    : state_(other.state_), tried_(other.tried_) {
    other.state_ = nullptr;
}

WholeFileRing& WholeFileRing::operator=(WholeFileRing&& other) noexcept {
    state_ = other.state_;
    tried_ = other.tried_;
    other.state_ = nullptr;
    return *this;
}

void WholeFileRing::Read(WholeRead* reads, unsigned count) {
    for (unsigned i = 0; i < count; ++i) reads[i].read = false;
}

}  // namespace lm
