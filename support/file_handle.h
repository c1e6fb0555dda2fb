// One open file, read whole by its owner and closed before the contents are
// used. The platform variants are file_handle_win.cpp and file_handle_posix.cpp.
#pragma once

#include <cstdint>

#include "support/scoped_handle.h"

namespace lm {

#if defined(_WIN32)
using NativeFile = void*;  // HANDLE
#else
using NativeFile = int;  // file descriptor
#endif

struct NativeFileTraits {
    using Handle = NativeFile;
    static Handle Invalid();
    static bool IsValid(Handle h);
    static void Close(Handle h);
};

class FileHandle {
  public:
    // Size() of a file whose size cannot be had.
    static constexpr std::uint64_t kUnknownSize = ~static_cast<std::uint64_t>(0);

    FileHandle() = default;
    FileHandle(FileHandle&&) = default;
    FileHandle& operator=(FileHandle&&) = default;

    // Open an existing regular file for reading, without sharing. Return the
    // handle, or the invalid value on failure.
    NativeFile OpenRead(const char* path);

    // Opens a path that is already in the system's own spelling (POSIX: no
    // "\" is turned into "/") for reading, letting other readers in: the
    // threads of one count may hold the same file, which a project can list
    // twice. A program that holds the file without sharing still keeps it.
    NativeFile OpenForCount(const char* nativePath);

    bool IsOpen() const { return handle_.IsValid(); }

    // The open file's whole size, or kUnknownSize.
    std::uint64_t Size() const;

    // Reads up to count bytes into buffer. 0 on success, with BytesRead()
    // the number delivered (fewer at the end of the file); 1 on failure.
    int Read(void* buffer, std::uint32_t count);
    std::uint32_t BytesRead() const { return bytesRead_; }

    // 0 when the handle was closed.
    int Close();

  private:
    ScopedHandle<NativeFileTraits> handle_;
    std::uint32_t bytesRead_ = 0;
    // The POSIX variant learns the size when it checks that the file is a
    // regular one, and saves a second fstat per file; Windows asks for it.
    std::uint64_t size_ = kUnknownSize;
};

}  // namespace lm
