/*
 * Hands both requests to the Win32 calls and turns their results into 0 or 1.
 */
#include <windows.h>

#include "support/current_dir.h"

namespace lm {

int SetCurrentDir(const char* dir) {
    return SetCurrentDirectoryA(dir) ? 0 : 1;
}

int GetCurrentDir(char* buffer, std::size_t capacity) {
    DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(capacity), buffer);
    // When the buffer is too small, the call returns the size it needs, which is at least
    // capacity.
    return (n == 0 || n >= capacity) ? 1 : 0;
}

}  // namespace lm
