#include <windows.h>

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

int FileHandle::Close() {
    if (!handle_.IsValid()) return 1;
    BOOL ok = CloseHandle(handle_.Take());
    return ok ? 0 : 1;
}

}  // namespace lm
