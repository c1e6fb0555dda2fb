// One open file, read by its owner (whole, or in pieces to its end) and
// closed. The platform variants are file_handle_win.cpp and
// file_handle_posix.cpp; tests plan their faults in support/file_faults.h.
#pragma once

#include <cstddef>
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

// Why a file could not be opened to be counted.
enum class [[nodiscard]] OpenOutcome : std::uint8_t{
    kOpened,
    // It or a directory of its path does not exist, it is no regular file
    // (on Windows, no file on a disk), or it cannot be opened for lack of
    // permission or because another program holds it.
    kMissing,
    kNoDescriptors,  // the process or the system has no descriptor or handle left
    kNoMemory,
    kFailed,  // any other cause: SystemError() tells it
};

// The outcome of an open that failed with the system's error (errno, or a
// Win32 error code), for a reader that opens files another way.
OpenOutcome OpenOutcomeOfError(std::uint32_t error);

class CountDirectory;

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

    // OpenForCount, telling why a file cannot be opened.
    OpenOutcome OpenToCount(const char* nativePath);

    // The same, opening the file by its name within a directory that
    // directory keeps open (count_directory.h) where the system can, with
    // the same outcomes: an open by the name that fails gives the directory
    // back and is tried once more by the whole path, which tells why.
    OpenOutcome OpenToCount(const char* nativePath, CountDirectory& directory);

    // Reads into buffer until count bytes came or the file ended, so that
    // fewer than count bytes means the end: *got is 0 once the end was
    // reached. Reads to the end, not to the size the file stated when
    // opened: a file that grows or shrinks meanwhile is read as it comes
    // (the stated size only tells when a short read is the end). False when
    // the system fails a read (SystemError() tells why), with *got what
    // came before.
    [[nodiscard]] bool ReadPiece(char* buffer, std::size_t count, std::size_t* got);

    // ReadPiece from byte `offset` of the file on, whatever the file's
    // position (which it may leave anywhere: ReadPiece after it reads on
    // from no given place), and changing nothing in the handle, so that two
    // threads may read different pieces of one open file at once. On a
    // failed read, *error is the system's code.
    [[nodiscard]] bool ReadPieceAt(std::uint64_t offset, char* buffer, std::size_t count,
                                   std::size_t* got, std::uint32_t* error) const;

    // The system's code (errno, GetLastError) of the last failure.
    std::uint32_t SystemError() const { return error_; }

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
    // POSIX: both OpenToCount, by the whole path when directory is null.
    OpenOutcome OpenToCountWith(const char* nativePath, CountDirectory* directory);

    ScopedHandle<NativeFileTraits> handle_;
    std::uint32_t bytesRead_ = 0;
    // The POSIX variant learns the size when it checks that the file is a
    // regular one, and saves a second fstat per file; Windows asks for it.
    std::uint64_t size_ = kUnknownSize;
    std::uint32_t error_ = 0;
    // Bytes delivered by ReadPiece, and a read failure planned by a test.
    std::uint64_t delivered_ = 0;
    std::uint64_t faultAfter_ = 0;
    std::uint32_t readFault_ = 0;
};

}  // namespace lm
