/*
 * Ties HeapBuffer to the heap functions; the new block is obtained before Reset frees the old one.
 */
#include "support/scoped_handle.h"

#include "support/heap.h"

namespace lm {

void HeapBlockTraits::Close(Handle h) {
    HeapFree(h);
}

int HeapBuffer::Allocate(std::size_t size, bool zeroed) {
    void* block = zeroed ? HeapAllocateZeroed(size) : HeapAllocate(size);
    if (block == nullptr) return 1;
    block_.Reset(block);
    size_ = size;
    return 0;
}

}  // namespace lm
