/*
 * Cuts a path down to its directory for a count.
 */
#include "engine/count_dir.h"

#include "support/path.h"
#include "support/text.h"

namespace lm {

int CountDirectoryOf(char* dir, const char* path) {
    if (TextLength(path) > kMaxPathLength) return 1;
    DirectoryOf(dir, path);
    if (dir[0] == '\0' && IsSeparator(path[0])) {
        dir[0] = path[0];
        dir[1] = '\0';
    }
    // The 1 is the separator added next, checked before it is written.
    if (TextLength(dir) + 1 > kMaxPathLength) return 1;
    AddTrailingSeparator(dir);
    return 0;
}

}  // namespace lm
