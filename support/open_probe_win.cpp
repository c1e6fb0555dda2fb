#include <windows.h>

#include "support/open_probe.h"

namespace lm {

std::uint32_t ProbeOpen(const char* nativePath) {
    // As the count opens a project: reading, others may read beside it.
    HANDLE h =
        CreateFileA(nativePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(h);
    return 0;
}

}  // namespace lm
