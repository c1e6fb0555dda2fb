#include <windows.h>

#include "support/file_faults.h"
#include "support/file_handle.h"

namespace lm {

NativeFile NativeFileTraits::Invalid() {
    return INVALID_HANDLE_VALUE;
}

bool NativeFileTraits::IsValid(Handle h) {
    return h != nullptr && h != INVALID_HANDLE_VALUE;
}

void NativeFileTraits::Close(Handle h) {
    CloseHandle(h);
}

namespace {

NativeFile Open(const char* path, DWORD access, DWORD share = 0) {
    // No sharing: while the file is held open, no other program can open it.
    HANDLE h = CreateFileA(path, access, share, nullptr, OPEN_EXISTING, 0, nullptr);
    // Files on disk only: "nul.c", "com1.c" or "con.c" name devices, whose
    // reads give nothing or wait for input.
    if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

}  // namespace

NativeFile FileHandle::OpenRead(const char* path) {
    handle_.Reset(Open(path, GENERIC_READ));
    return handle_.Get();
}

NativeFile FileHandle::OpenForCount(const char* nativePath) {
    handle_.Reset(Open(nativePath, GENERIC_READ, FILE_SHARE_READ));
    return handle_.Get();
}

std::uint64_t FileHandle::Size() const {
    DWORD high = 0;
    DWORD low = GetFileSize(handle_.Get(), &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return kUnknownSize;
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

int FileHandle::Read(void* buffer, std::uint32_t count) {
    DWORD got = 0;
    BOOL ok = ReadFile(handle_.Get(), buffer, count, &got, nullptr);
    bytesRead_ = got;
    return ok ? 0 : 1;
}

namespace {

OpenOutcome OpenOutcomeOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_DIRECTORY:
        case ERROR_CANT_ACCESS_FILE:
        case ERROR_CANT_RESOLVE_FILENAME:
        case ERROR_NOT_READY:
        // Device names ("con.c" is the console) fail to open as these.
        case ERROR_INVALID_HANDLE:
        case ERROR_INVALID_PARAMETER:
        case ERROR_BAD_DEVICE:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_BAD_UNIT:
        case ERROR_NOT_SUPPORTED:
            return OpenOutcome::kMissing;
        case ERROR_TOO_MANY_OPEN_FILES:
        case ERROR_NO_SYSTEM_RESOURCES:
            return OpenOutcome::kNoDescriptors;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return OpenOutcome::kNoMemory;
        default:
            return OpenOutcome::kFailed;
    }
}

}  // namespace

OpenOutcome OpenOutcomeOfError(std::uint32_t error) {
    return OpenOutcomeOf(static_cast<DWORD>(error));
}

// Every file opens by its whole path (count_directory_win.cpp).
OpenOutcome FileHandle::OpenToCount(const char* nativePath, CountDirectory&) {
    return OpenToCount(nativePath);
}

OpenOutcome FileHandle::OpenToCount(const char* nativePath) {
    handle_.Reset(INVALID_HANDLE_VALUE);
    delivered_ = 0;
    readFault_ = 0;
    std::uint32_t planned = 0;
    if (TakeOpenFault(nativePath, &planned)) {
        error_ = planned;
        return OpenOutcomeOf(planned);
    }
    HANDLE h =
        CreateFileA(nativePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error_ = GetLastError();
        return OpenOutcomeOf(error_);
    }
    handle_.Reset(h);
    // Files on disk only: "nul.c", "com1.c" or "con.c" name devices, whose
    // reads give nothing or wait for input.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        handle_.Reset(INVALID_HANDLE_VALUE);
        return OpenOutcome::kMissing;
    }
    (void)PlansReadFault(nativePath, &readFault_, &faultAfter_);
    return OpenOutcome::kOpened;
}

// ReadFile takes a DWORD and reads a file of any size from its current,
// 64-bit position on.
bool FileHandle::ReadPiece(char* buffer, std::size_t count, std::size_t* got) {
    std::size_t have = 0;
    while (have < count) {
        std::size_t ask = count - have;
        if (ask > 0x40000000u) ask = 0x40000000u;
        if (readFault_ != 0) {
            if (delivered_ + have >= faultAfter_) {
                error_ = readFault_;
                *got = have;
                delivered_ += have;
                return false;
            }
            if (ask > faultAfter_ - delivered_ - have)
                ask = static_cast<std::size_t>(faultAfter_ - delivered_ - have);
        }
        DWORD n = 0;
        if (!ReadFile(handle_.Get(), buffer + have, static_cast<DWORD>(ask), &n, nullptr)) {
            error_ = GetLastError();
            *got = have;
            delivered_ += have;
            return false;
        }
        if (n == 0) break;
        have += n;
    }
    *got = have;
    delivered_ += have;
    return true;
}

// On a handle opened for synchronous reads, ReadFile with an OVERLAPPED
// reads from its offset and returns once the read is done; the system
// takes two such reads of one handle one after the other.
bool FileHandle::ReadPieceAt(std::uint64_t offset, char* buffer, std::size_t count,
                             std::size_t* got, std::uint32_t* error) const {
    std::size_t have = 0;
    while (have < count) {
        std::size_t ask = count - have;
        if (ask > 0x40000000u) ask = 0x40000000u;
        if (readFault_ != 0) {
            if (offset + have >= faultAfter_) {
                *error = readFault_;
                *got = have;
                return false;
            }
            if (ask > faultAfter_ - offset - have)
                ask = static_cast<std::size_t>(faultAfter_ - offset - have);
        }
        std::uint64_t at = offset + have;
        OVERLAPPED where = {};
        where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD n = 0;
        if (!ReadFile(handle_.Get(), buffer + have, static_cast<DWORD>(ask), &n, &where)) {
            DWORD e = GetLastError();
            if (e == ERROR_HANDLE_EOF) break;  // from an offset at or past the end
            *error = e;
            *got = have;
            return false;
        }
        if (n == 0) break;
        have += n;
    }
    *got = have;
    return true;
}

int FileHandle::Close() {
    if (!handle_.IsValid()) return 1;
    BOOL ok = CloseHandle(handle_.Take());
    return ok ? 0 : 1;
}

}  // namespace lm
