/*
 * Creates a uniquely named directory, fills it on request and deletes the whole tree in the
 * destructor. Names go through Join to become full paths; Write makes the parent directories with
 * MakeDir, and WriteSparse starts from an empty file made by Write. Methods report failure as
 * false, while a failed constructor leaves path_ or saved_ empty, which keeps the destructor from
 * acting.
 */
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <sys/stat.h>

#include "support/codepage.h"
#include "tests/common/temp_dir.h"

namespace lm::test {
namespace {

// remove takes files and empty directories alike; a nonzero result ends the nftw walk.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    return remove(path);
}

}  // namespace

char NativeSeparator() {
    return '/';
}

TempDir::TempDir() {
    const char* base = getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/lmtest-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
    // FTW_DEPTH visits a directory after its contents, when it can be removed; FTW_PHYS keeps the
    // walk from following symbolic links out of the tree.
    if (!path_.empty()) nftw(path_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// A "\\" that is a whole character in the ANSI code page in force becomes
// "/"; the second byte of 表 (0x95 0x5C in code page 932) stays.
std::string TempDir::Join(const std::string& relative) const {
    std::string r = relative;
    for (const char* p = r.c_str(); *p != '\0'; p = NextChar(p)) {
        if (*p == '\\' && NextChar(p) == p + 1) r[static_cast<std::size_t>(p - r.c_str())] = '/';
    }
    return path_ + "/" + r;
}

bool TempDir::MakeDir(const std::string& relative) const {
    std::string full = Join(relative);
    for (std::size_t i = path_.size() + 1; i <= full.size(); ++i) {
        // For "a/b" this makes path_/a, then path_/a/b; one that exists already is accepted.
        if (i == full.size() || full[i] == '/') {
            std::string part = full.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

bool TempDir::Write(const std::string& relative, const std::string& bytes) const {
    std::string full = Join(relative);
    std::size_t slash = full.rfind('/');
    // A slash at path_.size() is the one Join put in, so there is no parent to make.
    if (slash > path_.size() && !MakeDir(full.substr(path_.size() + 1, slash - path_.size() - 1)))
        return false;
    FILE* f = fopen(full.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first, so the file is closed after a short write too, and an error in flushing
    // still counts.
    return fclose(f) == 0 && ok;
}

CurrentDirGuard::CurrentDirGuard() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) != nullptr) saved_ = buffer;
}

CurrentDirGuard::~CurrentDirGuard() {
    if (!saved_.empty() && chdir(saved_.c_str()) != 0) perror("chdir");
}

bool TempDir::WriteSparse(const std::string& relative, std::uint64_t size,
                          const std::vector<Placed>& placed) const {
    if (!Write(relative, "")) return false;
    std::string path = Join(relative);
    if (truncate(path.c_str(), static_cast<off_t>(size)) != 0) return false;
    int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool written = true;
    for (const Placed& p : placed) {
        // pwrite takes an absolute offset, so no seek is needed; after one failure the rest are
        // skipped.
        written = written && pwrite(fd, p.bytes.data(), p.bytes.size(), static_cast<off_t>(p.at)) ==
                                 static_cast<ssize_t>(p.bytes.size());
    }
    return close(fd) == 0 && written;
}

}  // namespace lm::test
