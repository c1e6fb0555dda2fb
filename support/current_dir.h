// The process's current directory, against which relative paths open.
#pragma once

#include <cstddef>

namespace lm {

// 0 when the directory was made current; 1 when it stays as it was.
int SetCurrentDir(const char* dir);

// The current directory into buffer (at most capacity - 1 bytes); 0 on success.
int GetCurrentDir(char* buffer, std::size_t capacity);

}  // namespace lm
