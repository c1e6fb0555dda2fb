#include "support/path.h"

#include <cstring>

#include "support/codepage.h"
#include "support/text.h"

namespace lm {
namespace {

// The last character of text for which match() holds, or null.
template <typename Match>
const char* FindLast(const char* text, Match match) {
    const char* p = text + TextLength(text);
    while (p > text) {
        p = PrevChar(text, p);
        if (match(*p)) return p;
    }
    return nullptr;
}

}  // namespace

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

void FileNameOf(char* dst, const char* path) {
    const char* sep = FindLast(path, IsSeparator);
    CopyText(dst, sep != nullptr ? sep + 1 : path);
}

void ExtensionOf(char* dst, const char* path) {
    const char* dot = FindLast(path, [](char c) { return c == '.'; });
    CopyText(dst, dot != nullptr ? dot + 1 : kEmptyText);
}

void DirectoryOf(char* dst, const char* path) {
    const char* sep = FindLast(path, IsSeparator);
    if (sep == nullptr) {
        CopyText(dst, path);
        return;
    }
    std::size_t k = static_cast<std::size_t>(sep - path);
    std::memcpy(dst, path, k);
    dst[k] = '\0';
}

void AddTrailingSeparator(char* text) {
    std::size_t n = TextLength(text);
    if (n == 0 || EndsInSeparator(text)) return;
    text[n] = '\\';
    text[n + 1] = '\0';
}

bool EndsInSeparator(const char* text) {
    const char* end = text + TextLength(text);
    if (end == text) return false;
    const char* last = PrevChar(text, end);
    return end - last == 1 && IsSeparator(*last);
}

bool IsAbsolutePath(const char* path) {
    char c = AsciiUpper(path[0]);
    return IsSeparator(path[0]) || (c >= 'A' && c <= 'Z' && path[1] == ':');
}

}  // namespace lm
