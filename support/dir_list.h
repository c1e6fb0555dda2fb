// The entries of one directory, named by a native path (never looked up
// against the current directory by this code: a relative path is the
// caller's choice). Variants: dir_list_win.cpp (FindFirstFileA) and
// dir_list_posix.cpp (opendir).
#pragma once

#include <string>
#include <vector>

namespace lm {

struct DirEntry {
    std::string name;  // in the system code page, without a directory
    bool directory;    // a directory, or a link to one
    bool link;         // a symbolic link or reparse point
};

enum class [[nodiscard]] ListOutcome{
    kListed,
    kNotFound,  // no such directory
    kFailed,    // it exists but cannot be read
};

// Replaces entries by the directory's entries other than "." and "..", in
// the order the system gives them.
ListOutcome ListDirectory(const std::string& nativeDir, std::vector<DirEntry>& entries);

// The platform's separator, for joining native paths.
char NativeSeparator();

}  // namespace lm
