// The system's own text for one of its error codes (errno on POSIX,
// GetLastError on Windows), for a failure message: in the system's code
// page, one line, without a final period's line end. On Windows the
// system's message in the user's language; on POSIX the usual causes in the
// words of a Japanese Windows, any other in the C library's. Platform variants:
// system_error_posix.cpp, system_error_win.cpp.
#pragma once

#include <cstdint>
#include <string>

namespace lm {

// Throws std::bad_alloc.
std::string SystemErrorText(std::uint32_t code);

}  // namespace lm
