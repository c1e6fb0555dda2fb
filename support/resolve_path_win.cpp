// Windows: GetFullPathNameA takes a relative chosen name against the current
// directory (of its drive, for "D:name") once, when the count starts.
#include <windows.h>

#include <vector>

#include "support/codepage.h"
#include "support/path.h"
#include "support/resolve_path.h"

namespace lm {
namespace {

bool IsDriveName(const char* path) {
    char c = static_cast<char>(path[0] & ~0x20);
    return c >= 'A' && c <= 'Z' && path[1] == ':';
}

// The byte just past the last separator, stepping by whole characters.
std::size_t AfterLastSeparator(const std::string& path) {
    const char* start = path.c_str();
    const char* p = start + path.size();
    while (p > start) {
        const char* prev = PrevChar(start, p);
        if (p - prev == 1 && IsSeparator(*prev)) return static_cast<std::size_t>(p - start);
        p = prev;
    }
    return 0;
}

// "\\server\share" of a UNC name: its first four separators' worth.
std::string UncRoot(const std::string& path) {
    std::size_t seps = 0;
    const char* start = path.c_str();
    for (const char* p = start; *p != '\0'; p = CharNextA(p)) {
        if (IsSeparator(*p) && ++seps == 4)
            return path.substr(0, static_cast<std::size_t>(p - start));
    }
    return path;
}

}  // namespace

bool PathResolver::Init(const char* chosen) {
    DWORD need = GetFullPathNameA(chosen, 0, nullptr, nullptr);
    if (need == 0) return false;
    std::vector<char> full(need + 1);
    DWORD got = GetFullPathNameA(chosen, static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (got == 0 || got >= full.size()) return false;
    chosen_.assign(full.data(), got);
    dir_ = chosen_.substr(0, AfterLastSeparator(chosen_));
    if (IsDriveName(dir_.c_str())) {
        root_ = dir_.substr(0, 2);
    } else if (dir_.size() >= 2 && IsSeparator(dir_[0]) && IsSeparator(dir_[1])) {
        root_ = UncRoot(dir_);
    } else {
        root_.clear();
    }
    return true;
}

void PathResolver::Resolve(const char* listed, std::string& out) const {
    if (IsDriveName(listed) || (IsSeparator(listed[0]) && IsSeparator(listed[1]))) {
        out = listed;
    } else if (IsSeparator(listed[0])) {
        out = root_ + listed;
    } else {
        out = dir_ + listed;
    }
}

std::string PathResolver::Identity(const char* listed) const {
    std::string native;
    Resolve(listed, native);
    return case_.Identity(native);
}

}  // namespace lm
