#include "tests/common/heap_faults.h"

#include <atomic>
#include <cstdlib>

#include "support/heap.h"

namespace lm {
namespace {

// Negative: no faults. Tests run one at a time in a program, so a plain
// counter is enough; atomic keeps the GUI tests' second thread honest.
std::atomic<int> g_successesLeft{-1};

bool ShouldFail() {
    int left = g_successesLeft.load();
    if (left < 0) return false;
    if (left == 0) return true;
    g_successesLeft.store(left - 1);
    return false;
}

}  // namespace

void* HeapAllocate(std::size_t size) {
    return ShouldFail() ? nullptr : std::malloc(size == 0 ? 1 : size);
}

void* HeapAllocateZeroed(std::size_t size) {
    return ShouldFail() ? nullptr : std::calloc(size == 0 ? 1 : size, 1);
}

void HeapFree(void* block) {
    std::free(block);
}

namespace test {

void FailAllocationsAfter(int successes) {
    g_successesLeft.store(successes);
}
void ResetAllocationFaults() {
    g_successesLeft.store(-1);
}

}  // namespace test
}  // namespace lm
