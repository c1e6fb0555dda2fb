/*
 * Packs each node and its path into shared heap blocks and links the nodes in append order.
 * AppendFile cuts from the newest block, taking another when the rest is too short. FreeFiles
 * releases whole blocks, ending their nodes and paths together.
 */
#include "engine/file_list.h"

#include <cstring>

#include "support/heap.h"
#include "support/text.h"

namespace lm {
namespace {

constexpr std::size_t kAlign = alignof(FileNode);

std::size_t Aligned(std::size_t n) {
    // Rounds up to a multiple of kAlign: with 8, 17 gives 24 and 16 stays 16.
    return (n + kAlign - 1) / kAlign * kAlign;
}

}  // namespace

int FileList::AppendFile(const char* path) {
    std::size_t length = TextLength(path);
    if (length > kMaxPathLength) length = kMaxPathLength;
    std::size_t need = Aligned(sizeof(FileNode) + length + 1);
    if (need > left_) {
        std::size_t header = Aligned(sizeof(Block));
        auto* block = static_cast<Block*>(HeapAllocate(kBlockSize));
        // No member has changed yet, so the list stays as it was.
        if (block == nullptr) return 1;
        block->previous = blocks_;
        blocks_ = block;
        free_ = reinterpret_cast<char*>(block) + header;
        left_ = kBlockSize - header;
    }
    auto* node = reinterpret_cast<FileNode*>(free_);
    char* text = free_ + sizeof(FileNode);
    std::memcpy(text, path, length);
    text[length] = '\0';
    node->next = nullptr;
    node->path = text;
    free_ += need;
    left_ -= need;
    if (tail_ == nullptr) {
        head_ = node;
    } else {
        tail_->next = node;
    }
    tail_ = node;
    return 0;
}

void FileList::FreeFiles() {
    while (blocks_ != nullptr) {
        // Read first, since the link lies in the block being freed.
        Block* previous = blocks_->previous;
        HeapFree(blocks_);
        blocks_ = previous;
    }
    head_ = nullptr;
    tail_ = nullptr;
    free_ = nullptr;
    left_ = 0;
}

}  // namespace lm
