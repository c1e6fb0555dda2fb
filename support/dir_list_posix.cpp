/*
 * Lists a directory through a stream that a ScopedHandle closes on every return. The type that
 * readdir reports settles most entries; links and entries of unknown type cost a further fstatat
 * relative to the open directory. A read that fails midway gives kFailed, with the entries found
 * so far left in the vector.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>

#include <sys/stat.h>

#include "support/dir_list.h"
#include "support/scoped_handle.h"

namespace lm {
namespace {

struct DirStreamTraits {
    using Handle = DIR*;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { closedir(h); }
};

bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

char NativeSeparator() {
    return '/';
}

ListOutcome ListDirectory(const std::string& nativeDir, std::vector<DirEntry>& entries) {
    entries.clear();
    ScopedHandle<DirStreamTraits> dir(opendir(nativeDir.empty() ? "." : nativeDir.c_str()));
    if (!dir.IsValid()) {
        return errno == ENOENT || errno == ENOTDIR ? ListOutcome::kNotFound : ListOutcome::kFailed;
    }
    // The descriptor still belongs to the stream, and closedir closes it, so it must not be closed
    // here.
    int fd = dirfd(dir.Get());
    for (;;) {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end,
        // so only a cleared errno tells the two apart.
        errno = 0;
        const dirent* entry = readdir(dir.Get());
        if (entry == nullptr) return errno == 0 ? ListOutcome::kListed : ListOutcome::kFailed;
        if (IsDotEntry(entry->d_name)) continue;
        bool directory = entry->d_type == DT_DIR;
        bool link = entry->d_type == DT_LNK;
        // Some file systems give no type, so the entry itself is looked at first, without
        // following it, to learn whether it is a link.
        if (entry->d_type == DT_UNKNOWN || link) {
            struct stat st;
            if (entry->d_type == DT_UNKNOWN &&
                fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                link = S_ISLNK(st.st_mode);
                directory = S_ISDIR(st.st_mode);
            }
            // A link is what it points to; a dangling one is a file that
            // cannot be opened, as on Windows.
            if (link) directory = fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back(DirEntry{entry->d_name, directory, link});
    }
}

}  // namespace lm
