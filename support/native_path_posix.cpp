/*
 * Copies a path into a bounded buffer, turning one-byte backslashes into slashes.
 */
#include "support/native_path_posix.h"

#include "support/codepage_posix.h"

namespace lm {

int ToNativePath(char* dst, std::size_t capacity, const char* path) {
    std::size_t n = 0;
    for (const char* p = path; *p != '\0';) {
        const char* next = NextCharPosix(p);
        for (const char* b = p; b < next; ++b) {
            // Leaves room for the NUL; on failure none is written.
            if (n + 1 >= capacity) return 1;
            dst[n++] = (next - p == 1 && *b == '\\') ? '/' : *b;
        }
        p = next;
    }
    dst[n] = '\0';
    return 0;
}

}  // namespace lm
