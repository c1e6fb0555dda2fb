// A project file's whole text in memory, followed by a NUL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/scoped_handle.h"

namespace lm {

enum class [[nodiscard]] ReadOutcome : std::uint8_t{
    kOk,
    kCannotOpen,  // cannot be opened or read, too large, empty (a workspace), or of no format
    kNoMemory,
};

// The file at nativePath (in the system's own spelling) into text: size
// bytes and a NUL.
ReadOutcome LoadProjectText(const char* nativePath, HeapBuffer& text, std::size_t* size);

}  // namespace lm
