#include <windows.h>

#include "support/open_probe.h"

namespace lm {

std::uint32_t ProbeOpen(const char* nativePath) {
    // As the count opens a project: reading, others may read beside it.
    HANDLE h =
        CreateFileA(nativePath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(h);
    return 0;
}

std::string SystemErrorText(std::uint32_t code) {
    if (code == 0) return std::string();
    char* text = nullptr;
    // Language 0: the user's language, then the system's, then English.
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out;
    if (length != 0 && text != nullptr) out.assign(text, length);
    if (text != nullptr) LocalFree(text);
    // The messages end in a line end (and some in a space before it).
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    if (out.empty()) out = "エラー " + std::to_string(code);
    return out;
}

}  // namespace lm
