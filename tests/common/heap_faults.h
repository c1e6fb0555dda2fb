// Test-only control of the heap that the test programs link: after a given
// number of successful allocations, every further one fails until reset.
#pragma once

namespace lm::test {

void FailAllocationsAfter(int successes);
void ResetAllocationFaults();

// Makes allocations fail while it lives.
class AllocationFaults {
  public:
    explicit AllocationFaults(int successes) { FailAllocationsAfter(successes); }
    ~AllocationFaults() { ResetAllocationFaults(); }
    AllocationFaults(const AllocationFaults&) = delete;
    AllocationFaults& operator=(const AllocationFaults&) = delete;
};

}  // namespace lm::test
