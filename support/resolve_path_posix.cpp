// POSIX: a project's "\" separators become "/" in the part that the project
// wrote; the chosen file's directory is used as the system gave it, so a
// directory whose name holds a backslash ("/tmp/a\b") stays itself.
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "support/codepage_posix.h"
#include "support/resolve_path.h"

namespace lm {
namespace {

bool AppendCurrentDir(std::string& out) {
    // getcwd has no size limit of its own; grow until the name fits.
    std::vector<char> buffer(4096);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr) {
            out += buffer.data();
            return true;
        }
        if (errno != ERANGE || buffer.size() > (1u << 24)) return false;
        buffer.resize(buffer.size() * 2);
    }
}

void AppendNative(std::string& out, const char* path) {
    for (const char* p = path; *p != '\0';) {
        const char* next = NextCharPosix(p);
        if (next - p == 1 && *p == '\\') {
            out += '/';
        } else {
            out.append(p, static_cast<std::size_t>(next - p));
        }
        p = next;
    }
}

}  // namespace

bool PathResolver::Init(const char* chosen) {
    chosen_.clear();
    if (chosen[0] != '/') {
        if (!AppendCurrentDir(chosen_)) return false;
        if (chosen_.empty() || chosen_.back() != '/') chosen_ += '/';
    }
    chosen_ += chosen;
    std::string found;
    if (case_.Find(chosen_, found)) chosen_ = std::move(found);
    // "/" is never the second byte of a two-byte character, so a byte search
    // finds the last separator.
    dir_ = chosen_.substr(0, chosen_.rfind('/') + 1);
    return true;
}

void PathResolver::Resolve(const char* listed, std::string& out) const {
    out.clear();
    if (listed[0] != '/' && listed[0] != '\\') out = dir_;
    AppendNative(out, listed);
}

std::string PathResolver::Identity(const char* listed) const {
    std::string native;
    Resolve(listed, native);
    return case_.Identity(native);
}

}  // namespace lm
