// A project file's whole text in memory, followed by a NUL.
#pragma once

#include <cstddef>

#include "support/scoped_handle.h"

namespace lm {

// 0 with text holding size bytes and a NUL; 1 when the file cannot be
// opened or read (or is too large to hold); 2 when no memory can be had.
int LoadProjectText(const char* path, HeapBuffer& text, std::size_t* size);

}  // namespace lm
