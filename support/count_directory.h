// The directory of the last file a thread opened to count, kept open so
// that the next file of the same directory is opened by its name alone
// (POSIX openat): the system walks the directory's path once, not once a
// file. Windows opens every file by its whole path and keeps nothing.
#pragma once

#include <cstddef>

#include "support/file_handle.h"
#include "support/scoped_handle.h"

namespace lm {

class CountDirectory {
  public:
    CountDirectory() = default;
    CountDirectory(CountDirectory&&) = default;
    CountDirectory& operator=(CountDirectory&&) = default;

    // The name of nativePath within its directory, with *directory that
    // directory's descriptor (opened now, or kept from the file before);
    // null, with nothing kept, when the file is to be opened by its whole
    // path: no directory in the path, one too long, or one that cannot be
    // opened (the whole path then meets the same cause).
    const char* Enter(const char* nativePath, NativeFile* directory);

    // Closes the kept directory, if any.
    void Release();
    bool Holds() const { return handle_.IsValid(); }

  private:
    static constexpr std::size_t kPathBytes = 4096;
    ScopedHandle<NativeFileTraits> handle_;
    std::size_t length_ = 0;  // of path_, the kept directory's path
    char path_[kPathBytes];
};

}  // namespace lm
