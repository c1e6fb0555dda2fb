/*
 * Any attributes mean the path exists; a failed query counts as absent.
 */
#include <windows.h>

#include "support/file_exists.h"

namespace lm {

bool PathExists(const char* nativePath) {
    return GetFileAttributesA(nativePath) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace lm
