/*
 * Lists a directory by searching for everything under it with a "*" pattern, the search handle
 * being closed on every return. Both flags of an entry come from the attributes the search
 * delivers, so no entry is opened or looked up again. A search that breaks off gives kFailed, with
 * the entries found so far left in the vector.
 */
#include <windows.h>

#include "support/codepage.h"
#include "support/dir_list.h"
#include "support/scoped_handle.h"

namespace lm {
namespace {

struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Handle h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(Handle h) { FindClose(h); }
};

bool IsDotEntry(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

char NativeSeparator() {
    return '\\';
}

ListOutcome ListDirectory(const std::string& nativeDir, std::vector<DirEntry>& entries) {
    entries.clear();
    // The last character decides, not the last byte: 表 (0x95 0x5C) ends in
    // a byte that looks like a separator.
    std::string pattern = nativeDir;
    const char* end = pattern.c_str() + pattern.size();
    const char* last = PrevChar(pattern.c_str(), end);
    if (pattern.empty() || last != end - 1 || (*last != '\\' && *last != '/')) pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAA found;
    ScopedHandle<FindHandleTraits> find(FindFirstFileA(pattern.c_str(), &found));
    if (!find.IsValid()) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return ListOutcome::kListed;  // empty drive root
        if (error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
            error == ERROR_DIRECTORY || error == ERROR_BAD_NETPATH) {
            return ListOutcome::kNotFound;
        }
        return ListOutcome::kFailed;
    }
    // FindFirstFileA has already filled in the first entry, so the body runs before the first
    // FindNextFileA; continue jumps to that call too, so a skipped entry still moves the search
    // on.
    do {
        if (IsDotEntry(found.cFileName)) continue;
        entries.push_back(DirEntry{found.cFileName,
                                   (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                   (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    } while (FindNextFileA(find.Get(), &found));
    // The loop ends on any failure of FindNextFileA, and only this code means that the listing is
    // complete. It is read before the search handle is closed.
    return GetLastError() == ERROR_NO_MORE_FILES ? ListOutcome::kListed : ListOutcome::kFailed;
}

}  // namespace lm
