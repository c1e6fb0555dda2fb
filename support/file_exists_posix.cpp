/*
 * Any failure of stat, a dangling link's included, counts as absent.
 */
#include <sys/stat.h>

#include "support/file_exists.h"

namespace lm {

bool PathExists(const char* nativePath) {
    struct stat st {};
    return stat(nativePath, &st) == 0;
}

}  // namespace lm
