#include "engine/file_list.h"

#include "support/heap.h"
#include "support/text.h"

namespace lm {

int FileList::AppendFile(const char* path) {
    auto* node = static_cast<FileNode*>(HeapAllocateZeroed(sizeof(FileNode)));
    if (node == nullptr) return 1;
    CopyTextBounded(node->path, sizeof node->path, path);
    if (tail_ == nullptr) {
        head_ = node;
    } else {
        tail_->next = node;
    }
    tail_ = node;
    return 0;
}

void FileList::FreeFiles() {
    FileNode* node = head_;
    while (node != nullptr) {
        FileNode* next = node->next;
        HeapFree(node);
        node = next;
    }
    head_ = nullptr;
    tail_ = nullptr;
}

}  // namespace lm
