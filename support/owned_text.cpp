#include "support/owned_text.h"

#include <cstring>

#include "support/heap.h"
#include "support/text.h"

namespace lm {

// The block grows geometrically, so a text built from n appends (a list of
// 50 000 missing files) costs O(total length), not O(n * length).
int OwnedText::Reserve(std::size_t length) {
    if (length + 2 <= capacity_) return 0;
    std::size_t capacity = capacity_ < 64 ? 64 : capacity_;
    while (capacity < length + 2) {
        if (capacity > static_cast<std::size_t>(-1) / 2) {
            capacity = length + 2;
            break;
        }
        capacity *= 2;
    }
    // Take the new block first: on failure the old text stays as it was.
    char* block = static_cast<char*>(HeapAllocate(capacity));
    if (block == nullptr) return 1;
    if (text_ != nullptr) std::memcpy(block, text_, length_ + 1);
    HeapFree(text_);
    text_ = block;
    capacity_ = capacity;
    return 0;
}

int OwnedText::Assign(const char* text) {
    std::size_t n = TextLength(text);
    if (text_ == nullptr || n + 2 > capacity_) {
        Release();
        if (Reserve(n) != 0) return 1;
    }
    std::memmove(text_, text, n + 1);
    length_ = n;
    return 0;
}

int OwnedText::Append(const char* text) {
    if (text_ == nullptr) return Assign(text);
    std::size_t n = TextLength(text);
    if (n > static_cast<std::size_t>(-1) - 2 - length_) return 1;
    if (Reserve(length_ + n) != 0) return 1;
    std::memcpy(text_ + length_, text, n + 1);
    length_ += n;
    return 0;
}

void OwnedText::Truncate(std::size_t length) {
    if (text_ == nullptr || length >= length_) return;
    text_[length] = '\0';
    length_ = length;
}

void OwnedText::Release() {
    HeapFree(text_);
    text_ = nullptr;
    length_ = 0;
    capacity_ = 0;
}

}  // namespace lm
