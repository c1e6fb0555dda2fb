// POSIX files. Sharing is not enforced here: POSIX has no mandatory locks, so
// another program may open a file that this handle holds.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include "support/file_handle.h"
#include "support/native_path_posix.h"

namespace lm {

NativeFile NativeFileTraits::Invalid() {
    return -1;
}

bool NativeFileTraits::IsValid(Handle h) {
    return h >= 0;
}

void NativeFileTraits::Close(Handle h) {
    close(h);
}

namespace {

// Regular files only: a directory, FIFO or device fails as an absent file
// does. O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
int OpenNative(const char* native, int access, std::uint64_t* size) {
    int fd = open(native, access | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        close(fd);
        return -1;
    }
    *size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

int Open(const char* path, int access, std::uint64_t* size) {
    char native[kNativePathSize];
    if (ToNativePath(native, sizeof native, path) != 0) return -1;
    return OpenNative(native, access, size);
}

}  // namespace

NativeFile FileHandle::OpenRead(const char* path) {
    handle_.Reset(Open(path, O_RDONLY, &size_));
    return handle_.Get();
}

NativeFile FileHandle::OpenForCount(const char* nativePath) {
    handle_.Reset(OpenNative(nativePath, O_RDONLY, &size_));
    return handle_.Get();
}

std::uint64_t FileHandle::Size() const {
    return handle_.IsValid() ? size_ : kUnknownSize;
}

// A single read(2) may deliver less than asked for a regular file too (Linux
// caps one call near 2 GiB), so it is repeated until the count or the end of
// the file; to the caller this is the one synchronous read of ReadFile.
int FileHandle::Read(void* buffer, std::uint32_t count) {
    char* at = static_cast<char*>(buffer);
    std::uint32_t got = 0;
    while (got < count) {
        ssize_t n = read(handle_.Get(), at + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytesRead_ = got;
            return 1;
        }
        if (n == 0) break;
        got += static_cast<std::uint32_t>(n);
    }
    bytesRead_ = got;
    return 0;
}

int FileHandle::Close() {
    if (!handle_.IsValid()) return 1;
    return close(handle_.Take()) == 0 ? 0 : 1;
}

}  // namespace lm
