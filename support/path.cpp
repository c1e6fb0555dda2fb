/*
 * Takes paths apart and normalises them by whole characters. The splitting functions share one
 * backward search for a separator or dot, while NormalPath walks forward: it copies the drive and
 * leading separators, then rebuilds the rest name by name, cutting its output back when a ".."
 * cancels a name.
 */
#include "support/path.h"

#include <cstring>
#include <vector>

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

// With "a.b\c" the last dot lies in the directory, so the result is "b\c".
void ExtensionOf(char* dst, const char* path) {
    const char* dot = FindLast(path, [](char c) { return c == '.'; });
    CopyText(dst, dot != nullptr ? dot + 1 : kEmptyText);
}

// The separator itself is dropped too: "C:\a.c" gives "C:", and "\a" gives an empty text.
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
    // An empty text stays empty, since a lone "\" would name the root.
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
    // path[1] is read only after a letter, so an empty path is not read past its NUL.
    return IsSeparator(path[0]) || (c >= 'A' && c <= 'Z' && path[1] == ':');
}

std::string NormalPath(std::string_view path, char separator, bool fold) {
    std::string out;
    const char* p = path.data();
    const char* end = p + path.size();
    if (path.size() >= 2 && path[1] == ':' && AsciiUpper(path[0]) >= 'A' &&
        AsciiUpper(path[0]) <= 'Z') {
        out.push_back(fold ? AsciiUpper(path[0]) : path[0]);
        out.push_back(':');
        p += 2;
    }
    while (p < end && IsSeparator(*p)) {
        out.push_back(separator);
        ++p;
    }
    const std::size_t rootLength = out.size();
    // A bare drive is not rooted: "C:..\x" keeps its "..", while "C:\..\x" becomes "C:\x".
    const bool rooted = rootLength > 0 && IsSeparator(out.back());
    std::vector<std::size_t> starts;  // where each name of out begins
    std::string name;
    while (p < end) {
        name.clear();
        while (p < end) {
            // The path need not end in a NUL: a lead byte at its end is a
            // character of its own.
            const char* next = NextChar(p);
            if (next <= p || next > end) next = p + 1;
            if (next - p == 1 && IsSeparator(*p)) break;
            if (next - p == 1 && fold) {
                name.push_back(AsciiUpper(*p));
            } else {
                name.append(p, static_cast<std::size_t>(next - p));
            }
            p = next;
        }
        if (p < end) ++p;  // the separator
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            // A ".." that was kept cannot be cancelled by the next one, so "..\..\a" keeps both.
            if (!starts.empty() && out.compare(starts.back(), std::string::npos, "..") != 0) {
                // Cuts the name and the separator before it, but never the root. For
                // "C:\a\b\..\.." rootLength is 3 and starts holds 3 and 5: the first ".." resizes
                // to 4 ("C:\a"), the second to 3 ("C:\").
                out.resize(starts.back() > rootLength ? starts.back() - 1 : rootLength);
                starts.pop_back();
                continue;
            }
            if (rooted) continue;  // nothing is above the root
        }
        // Separators go only between names, so a trailing one in path is lost.
        if (out.size() > rootLength) out.push_back(separator);
        starts.push_back(out.size());
        out += name;
    }
    return out;
}

}  // namespace lm
