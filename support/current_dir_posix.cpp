/*
 * Wraps chdir and getcwd as 0 or 1; a path that ToNativePath cannot convert leaves the current
 * directory as it was.
 */
#include <unistd.h>

#include "support/current_dir.h"
#include "support/native_path_posix.h"

namespace lm {

int SetCurrentDir(const char* dir) {
    char native[kNativePathSize];
    if (ToNativePath(native, sizeof native, dir) != 0) return 1;
    return chdir(native) == 0 ? 0 : 1;
}

int GetCurrentDir(char* buffer, std::size_t capacity) {
    return getcwd(buffer, capacity) != nullptr ? 0 : 1;
}

}  // namespace lm
