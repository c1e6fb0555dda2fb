/*
 * Creates a directory under the system's temporary path through the ANSI Win32 calls, fills it on
 * request and deletes it recursively in the destructor. Join turns each "/" into a backslash, and
 * MakeDir and Write cut the full path only where Separators finds a whole backslash character.
 * Write makes missing parents through MakeDir, and WriteSparse reopens a file that Write left
 * empty. An empty path_ or saved_ marks a failed constructor, and the destructor then does
 * nothing.
 */
#include <windows.h>

#include <winioctl.h>

#include <cstdio>
#include <vector>

#include "tests/common/temp_dir.h"

namespace lm::test {
namespace {

// Empties dir before removing it, because RemoveDirectoryA takes only an empty directory.
void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // These name dir itself and its parent; following them would leave the tree or never
            // end. continue still evaluates the loop condition, so the search moves on.
            if (name == "." || name == "..") continue;
            std::string full = dir + "\\" + name;
            // DeleteFileA refuses a read-only file, so the attribute is cleared first. The test
            // below uses the attributes found by the search, which this call does not change.
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(find, &found));
        // Closed before the removal, since an open search handle keeps the directory in use.
        FindClose(find);
    }
    RemoveDirectoryA(dir.c_str());
}

}  // namespace

char NativeSeparator() {
    return '\\';
}

TempDir::TempDir() {
    char base[MAX_PATH];
    DWORD n = GetTempPathA(sizeof base, base);
    // When the buffer is too small, the result is the size needed, not a length, so base holds no
    // path.
    if (n == 0 || n >= sizeof base) return;
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        char name[MAX_PATH];
        // The temporary path already ends in a backslash, so the format adds none.
        std::snprintf(name, sizeof name, "%slmtest-%lu-%u", base, GetCurrentProcessId(), attempt);
        // Fails on a name that exists, so success means a new directory; otherwise the next
        // attempt number is tried.
        if (CreateDirectoryA(name, nullptr)) {
            path_ = name;
            return;
        }
    }
}

TempDir::~TempDir() {
    if (!path_.empty()) RemoveTree(path_);
}

std::string TempDir::Join(const std::string& relative) const {
    std::string r = relative;
    for (char& c : r) {
        // Plain bytes will do here: "/" (0x2F) is not a second byte in the double-byte ANSI code
        // pages, unlike the backslash.
        if (c == '/') c = '\\';
    }
    return path_ + "\\" + r;
}

namespace {

// The positions of the backslash separators of full from `from` on, stepping
// whole characters: the second byte of 表 (0x95 0x5C) is none.
std::vector<std::size_t> Separators(const std::string& full, std::size_t from) {
    std::vector<std::size_t> at;
    for (const char* p = full.c_str() + from; *p != '\0'; p = CharNextA(p)) {
        if (*p == '\\') at.push_back(static_cast<std::size_t>(p - full.c_str()));
    }
    return at;
}

}  // namespace

bool TempDir::MakeDir(const std::string& relative) const {
    std::string full = Join(relative);
    std::vector<std::size_t> ends = Separators(full, path_.size() + 1);
    ends.push_back(full.size());
    for (std::size_t i : ends) {
        std::string part = full.substr(0, i);
        // Parents come first: "a\b" makes path_\a, then path_\a\b. One that exists already is no
        // failure.
        if (!CreateDirectoryA(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return true;
}

bool TempDir::Write(const std::string& relative, const std::string& bytes) const {
    std::string full = Join(relative);
    std::vector<std::size_t> seps = Separators(full, path_.size() + 1);
    // MakeDir joins path_ on again, so only the part between it and the last separator is passed:
    // "a\b" for "a\b\c.txt".
    if (!seps.empty() && !MakeDir(full.substr(path_.size() + 1, seps.back() - path_.size() - 1)))
        return false;
    HANDLE f = CreateFileA(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // With no bytes WriteFile is skipped, and written stays 0, which equals the size.
    BOOL ok = bytes.empty() ||
              WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
    return ok && written == bytes.size();
}

CurrentDirGuard::CurrentDirGuard() {
    char buffer[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    if (n > 0 && n < sizeof buffer) saved_ = buffer;
}

CurrentDirGuard::~CurrentDirGuard() {
    if (!saved_.empty()) SetCurrentDirectoryA(saved_.c_str());
}

bool TempDir::WriteSparse(const std::string& relative, std::uint64_t size,
                          const std::vector<Placed>& placed) const {
    if (!Write(relative, "")) return false;
    HANDLE f =
        CreateFileA(Join(relative).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD ignored = 0;
    // Wine's files on a Linux disk are sparse already, so a refusal is no failure.
    (void)DeviceIoControl(f, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size);
    // SetEndOfFile sets the size at the file pointer, so the pointer has to move first.
    bool grown = SetFilePointerEx(f, at, nullptr, FILE_BEGIN) && SetEndOfFile(f);
    for (const Placed& p : placed) {
        at.QuadPart = static_cast<LONGLONG>(p.at);
        DWORD put = 0;
        // Each piece seeks from the start of the file, so the pieces may come in any order; after
        // one failure the rest are skipped.
        grown = grown && SetFilePointerEx(f, at, nullptr, FILE_BEGIN) &&
                WriteFile(f, p.bytes.data(), static_cast<DWORD>(p.bytes.size()), &put, nullptr) &&
                put == p.bytes.size();
    }
    // CloseHandle stands first so that the handle is closed even when grown is false.
    return CloseHandle(f) && grown;
}

}  // namespace lm::test
