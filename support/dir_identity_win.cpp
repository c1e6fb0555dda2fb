/*
 * Tells directories apart by what the system reports for an open handle, not by their spelling.
 * The attributes are checked first, so a file is turned away without being opened.
 */
#include <windows.h>

#include "support/dir_identity.h"
#include "support/file_handle.h"
#include "support/scoped_handle.h"

namespace lm {

bool IdentifyDirectory(const std::string& nativePath, DirIdentity* id) {
    DWORD attributes = GetFileAttributesA(nativePath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;
    // A directory opens only with backup semantics; no access right is
    // needed to read its identity.
    ScopedHandle<NativeFileTraits> dir(
        CreateFileA(nativePath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!dir.IsValid()) return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(dir.Get(), &info)) return false;
    id->volume = info.dwVolumeSerialNumber;
    // Halves of 1 (high) and 2 (low) give 0x100000002; the high one is widened first, as a 32-bit
    // value cannot be shifted by 32.
    id->file = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    return true;
}

}  // namespace lm
