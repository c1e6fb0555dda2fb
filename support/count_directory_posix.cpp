#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "support/count_directory.h"

namespace lm {

namespace {

#ifdef O_PATH
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_PATH;
#else
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

}  // namespace

// A native path separates with "/" alone (every "\" was turned at a
// character boundary), so its last "/" ends the directory, whatever bytes
// the name's characters hold.
const char* CountDirectory::Enter(const char* nativePath, NativeFile* directory) {
    const char* slash = std::strrchr(nativePath, '/');
    if (slash == nullptr || slash[1] == '\0') return nullptr;
    // The root keeps its "/"; any other directory is named without it.
    std::size_t length = slash == nativePath ? 1 : static_cast<std::size_t>(slash - nativePath);
    if (length >= kPathBytes) {
        Release();
        return nullptr;
    }
    if (handle_.IsValid() && length == length_ && std::memcmp(path_, nativePath, length) == 0) {
        *directory = handle_.Get();
        return slash + 1;
    }
    Release();
    std::memcpy(path_, nativePath, length);
    path_[length] = '\0';
    int fd;
    do {
        fd = open(path_, kDirectoryFlags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    handle_.Reset(fd);
    length_ = length;
    *directory = fd;
    return slash + 1;
}

void CountDirectory::Release() {
    handle_.Reset();
    length_ = 0;
}

}  // namespace lm
