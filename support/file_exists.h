// Whether a native path names something: a file or a directory (a link
// followed). Variants: file_exists_posix.cpp (stat), file_exists_win.cpp
// (GetFileAttributesA).
#pragma once

namespace lm {

bool PathExists(const char* nativePath);

}  // namespace lm
