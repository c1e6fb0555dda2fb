// The files one count visits, in the order the project names them.
#pragma once

#include <cstddef>

#include "support/path.h"

namespace lm {

struct FileNode {
    FileNode* next;    // null for the last
    const char* path;  // at most 259 bytes and the NUL, held by the list
};

// Nodes and their paths are packed into blocks of 64 KiB taken as the list
// grows, not one 260-byte buffer per file: a list of 100 000 files costs
// about 5 MB instead of 27 MB, and one allocation per ~1 500 files.
class FileList {
  public:
    FileList() = default;
    ~FileList() { FreeFiles(); }
    FileList(const FileList&) = delete;
    FileList& operator=(const FileList&) = delete;

    // Links a new node holding path (its first 259 bytes) after the last one,
    // in constant time. 0 on success; 1 when no memory can be had, and then
    // nothing is linked.
    int AppendFile(const char* path);

    // Releases every node; the list is empty afterwards.
    void FreeFiles();

    FileNode* First() const { return head_; }

  private:
    struct Block {
        Block* previous;
    };
    static constexpr std::size_t kBlockSize = 64 * 1024;

    FileNode* head_ = nullptr;
    FileNode* tail_ = nullptr;
    Block* blocks_ = nullptr;  // the newest first
    char* free_ = nullptr;     // the unused rest of the newest block
    std::size_t left_ = 0;
};

}  // namespace lm
