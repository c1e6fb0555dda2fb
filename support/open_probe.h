// Why a file cannot be read: a failed count names the file, and the
// system's error code of opening it says why (support/system_error.h gives
// its text). Variants: open_probe_posix.cpp, open_probe_win.cpp.
#pragma once

#include <cstdint>

namespace lm {

// The system's error code (errno, or GetLastError on Windows) of opening
// nativePath for reading as a count opens a project (and, where a directory
// opens, of reading from it); 0 when it opens and reads.
std::uint32_t ProbeOpen(const char* nativePath);

}  // namespace lm
