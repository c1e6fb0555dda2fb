// Why a file cannot be read, in the system's words: a failed count names the
// file, and these say what the system said about it. Variants:
// open_probe_posix.cpp (errno, the Windows messages' Japanese texts for the
// usual causes), open_probe_win.cpp (GetLastError, FormatMessage in the
// user's language).
#pragma once

#include <cstdint>
#include <string>

namespace lm {

// The system's error code of opening nativePath for reading as a count
// opens a project (and, where a directory opens, of reading from it); 0 when
// it opens and reads.
std::uint32_t ProbeOpen(const char* nativePath);

// The system's text of an error code, in the system code page, without a
// line end; empty for 0.
std::string SystemErrorText(std::uint32_t code);

}  // namespace lm
