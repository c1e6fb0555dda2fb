/*
 * Takes a directory's identity from stat, which follows links, so a link and its target give the
 * same pair; an empty path means the current directory.
 */
#include <sys/stat.h>

#include "support/dir_identity.h"

namespace lm {

bool IdentifyDirectory(const std::string& nativePath, DirIdentity* id) {
    struct stat st;
    if (stat(nativePath.empty() ? "." : nativePath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    id->volume = static_cast<std::uint64_t>(st.st_dev);
    id->file = static_cast<std::uint64_t>(st.st_ino);
    return true;
}

}  // namespace lm
