#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "support/open_probe.h"

namespace lm {
std::uint32_t ProbeOpen(const char* nativePath) {
    int fd = open(nativePath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return static_cast<std::uint32_t>(errno);
    // A directory opens here; reading it says what it is.
    char byte;
    std::uint32_t error = read(fd, &byte, 1) < 0 ? static_cast<std::uint32_t>(errno) : 0;
    close(fd);
    return error;
}

}  // namespace lm
