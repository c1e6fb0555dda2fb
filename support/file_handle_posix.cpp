// POSIX files. Sharing is not enforced here: POSIX has no mandatory locks, so
// another program may open a file that this handle holds.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include "support/count_directory.h"
#include "support/file_faults.h"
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

namespace {

OpenOutcome OpenOutcomeOf(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
        case EISDIR:
        case EACCES:
        case EPERM:
        case ELOOP:
        case ENAMETOOLONG:
        case ENXIO:
        case ENODEV:
        case ETXTBSY:
            return OpenOutcome::kMissing;
        case EMFILE:
        case ENFILE:
            return OpenOutcome::kNoDescriptors;
        case ENOMEM:
            return OpenOutcome::kNoMemory;
        default:
            return OpenOutcome::kFailed;
    }
}

}  // namespace

OpenOutcome OpenOutcomeOfError(std::uint32_t error) {
    return OpenOutcomeOf(static_cast<int>(error));
}

namespace {

constexpr int kCountFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;

int OpenWhole(const char* nativePath) {
    int fd;
    do {
        fd = open(nativePath, kCountFlags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int OpenIn(const char* nativePath, CountDirectory& directory) {
    NativeFile at = -1;
    const char* name = directory.Enter(nativePath, &at);
    if (name == nullptr) return OpenWhole(nativePath);
    int fd;
    do {
        fd = openat(at, name, kCountFlags);
    } while (fd < 0 && errno == EINTR);
    // Any failure is met again by the whole path, which alone tells the
    // outcome: with no descriptor left the directory is given back first,
    // and a directory removed or replaced since it was opened holds no file
    // that its path may name now.
    if (fd < 0) {
        directory.Release();
        return OpenWhole(nativePath);
    }
    return fd;
}

}  // namespace

OpenOutcome FileHandle::OpenToCount(const char* nativePath) {
    return OpenToCountWith(nativePath, nullptr);
}

OpenOutcome FileHandle::OpenToCount(const char* nativePath, CountDirectory& directory) {
    return OpenToCountWith(nativePath, &directory);
}

OpenOutcome FileHandle::OpenToCountWith(const char* nativePath, CountDirectory* directory) {
    handle_.Reset(-1);
    delivered_ = 0;
    readFault_ = 0;
    std::uint32_t planned = 0;
    if (TakeOpenFault(nativePath, &planned)) {
        error_ = planned;
        return OpenOutcomeOf(static_cast<int>(planned));
    }
    int fd = directory != nullptr ? OpenIn(nativePath, *directory) : OpenWhole(nativePath);
    if (fd < 0) {
        error_ = static_cast<std::uint32_t>(errno);
        return OpenOutcomeOf(errno);
    }
    handle_.Reset(fd);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        error_ = static_cast<std::uint32_t>(errno);
        handle_.Reset(-1);
        return OpenOutcome::kFailed;
    }
    // A directory, FIFO or device is no file to count (O_NONBLOCK kept the
    // open of a FIFO from waiting for a writer).
    if (!S_ISREG(st.st_mode)) {
        handle_.Reset(-1);
        return OpenOutcome::kMissing;
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
    (void)PlansReadFault(nativePath, &readFault_, &faultAfter_);
    return OpenOutcome::kOpened;
}

bool FileHandle::ReadPiece(char* buffer, std::size_t count, std::size_t* got) {
    std::size_t have = 0;
    while (have < count) {
        std::size_t ask = count - have;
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
        ssize_t n = read(handle_.Get(), buffer + have, ask);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = static_cast<std::uint32_t>(errno);
            *got = have;
            delivered_ += have;
            return false;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        // A regular file delivers less than asked only at its end: once the
        // size it stated is read, a short read is that end, and the read
        // that would find nothing more is saved (a file of 13 KB costs one
        // read, not two). A file that states no size (a pseudo-file) is
        // read until a read finds nothing.
        if (static_cast<std::size_t>(n) < ask && size_ > 0 && delivered_ + have >= size_) break;
    }
    *got = have;
    delivered_ += have;
    return true;
}

bool FileHandle::ReadPieceAt(std::uint64_t offset, char* buffer, std::size_t count,
                             std::size_t* got, std::uint32_t* error) const {
    std::size_t have = 0;
    while (have < count) {
        std::size_t ask = count - have;
        if (readFault_ != 0) {
            if (offset + have >= faultAfter_) {
                *error = readFault_;
                *got = have;
                return false;
            }
            if (ask > faultAfter_ - offset - have)
                ask = static_cast<std::size_t>(faultAfter_ - offset - have);
        }
        ssize_t n = pread(handle_.Get(), buffer + have, ask, static_cast<off_t>(offset + have));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = static_cast<std::uint32_t>(errno);
            *got = have;
            return false;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        // As in ReadPiece: a short read past the stated size is the end.
        if (static_cast<std::size_t>(n) < ask && size_ > 0 && offset + have >= size_) break;
    }
    *got = have;
    return true;
}

int FileHandle::Close() {
    if (!handle_.IsValid()) return 1;
    return close(handle_.Take()) == 0 ? 0 : 1;
}

}  // namespace lm
