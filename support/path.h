// Taking paths apart. "\" and "/" are both separators; one that is added is
// always "\". The searches step back whole characters in the ANSI code page,
// so the second byte of a two-byte character (表 is 0x95 0x5C) is never
// taken for a separator or a dot.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lm {

// A path buffer: at most 259 bytes and the NUL.
constexpr std::size_t kPathBufferSize = 260;
constexpr std::size_t kMaxPathLength = kPathBufferSize - 1;

bool IsSeparator(char c);

// The functions below write at most TextLength(path) + 1 bytes to dst.

// The text after the last separator; the whole path when it has none.
void FileNameOf(char* dst, const char* path);

// The text after the last dot, looked for across separators; empty without a dot.
void ExtensionOf(char* dst, const char* path);

// The text before the last separator; the whole path when it has none.
void DirectoryOf(char* dst, const char* path);

// Appends "\" unless text is empty or already ends in a separator. The
// buffer needs room for one more byte.
void AddTrailingSeparator(char* text);

// True when the last whole character of text is a separator: 機能 ends in
// the byte 0x5C under code page 932, but not in a separator.
bool EndsInSeparator(const char* text);

// "C:\...", "\\server\..." or a name that starts with a separator.
bool IsAbsolutePath(const char* path);

// path with its "." names dropped and each "x\.." cancelled, as Windows
// takes a path apart: a drive ("C:") and the leading separators stay, a ".."
// at the root is dropped, one that has nothing left to cancel in a relative
// path stays. Every separator becomes `separator`; with `fold`, ASCII letters
// become upper case (the form in which two names of one file compare equal
// on Windows). Stepped by whole characters of the system code page.
std::string NormalPath(std::string_view path, char separator, bool fold);

}  // namespace lm
