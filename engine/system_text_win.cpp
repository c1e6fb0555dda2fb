#include <windows.h>

#include <vector>

#include "engine/system_text.h"

namespace lm {

std::string SystemTextToUtf8(const std::string& text) {
    if (text.empty()) return text;
    // Without MB_ERR_INVALID_CHARS a byte that forms no character becomes a
    // default character, so the UTF-8 is always well formed.
    int wide =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (wide <= 0) return std::string();
    std::vector<wchar_t> w(static_cast<std::size_t>(wide));
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), w.data(), wide);
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, out.data(), n, nullptr, nullptr);
    return out;
}

// In code page 932 a character's bytes are its columns: a double-byte
// character is full width, a single byte (ASCII, half-width katakana) is not.
std::size_t DisplayWidth(const char*, std::size_t length) {
    return length;
}

}  // namespace lm
