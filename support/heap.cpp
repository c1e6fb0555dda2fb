/*
 * Forwards to the C heap, asking for one byte when size is zero.
 */
#include "support/heap.h"

#include <cstdlib>

namespace lm {

void* HeapAllocate(std::size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}

void* HeapAllocateZeroed(std::size_t size) {
    return std::calloc(size == 0 ? 1 : size, 1);
}

void HeapFree(void* block) {
    std::free(block);
}

}  // namespace lm
