// The process heap. Every block of the project's own code comes from here,
// so that tests can make an allocation fail (see tests/support/heap_faults.cpp,
// which the test programs link in place of heap.cpp).
#pragma once

#include <cstddef>

namespace lm {

// Null when no memory can be had.
void* HeapAllocate(std::size_t size);
// Zero-filled; null when no memory can be had.
void* HeapAllocateZeroed(std::size_t size);
void HeapFree(void* block);

}  // namespace lm
