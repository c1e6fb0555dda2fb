// The directory that the relative names of a count resolve against.
#pragma once

namespace lm {

// The directory of path with a trailing separator, into dir (room for a path
// buffer and one byte). A file at the root ("\a.c") has the root. 1 when
// there is none to apply: the text with its separator would not fit a path
// buffer.
int CountDirectoryOf(char* dir, const char* path);

}  // namespace lm
