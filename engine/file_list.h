// The files one count visits, in the order the project names them.
#pragma once

#include "support/path.h"

namespace lm {

struct FileNode {
    char path[kPathBufferSize];  // at most 259 bytes and the NUL
    FileNode* next;
};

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
    FileNode* head_ = nullptr;
    FileNode* tail_ = nullptr;
};

}  // namespace lm
