// POSIX-only: a path as the system wants it, with every "\" separator (at a
// character boundary in the ANSI code page) turned into "/".
#pragma once

#include <cstddef>

namespace lm {

constexpr std::size_t kNativePathSize = 4096;

// 0 on success; 1 when the path does not fit dst.
int ToNativePath(char* dst, std::size_t capacity, const char* path);

}  // namespace lm
