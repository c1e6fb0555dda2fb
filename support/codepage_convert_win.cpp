/*
 * Converts between multi-byte code pages and UTF-8 by way of UTF-16, which the Win32 calls require
 * in the middle. Each direction first asks for the size, then converts, and also reports whether
 * every character survived.
 */
#include <windows.h>

#include <vector>

#include "support/codepage_convert_platform.h"
#include "support/utf8.h"

namespace lm::platform {
namespace {

std::wstring Utf8ToWide(std::string_view utf8) {
    std::wstring wide;
    wide.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = kReplacementCharacter;
        std::size_t n = DecodeUtf8(utf8.data() + i, utf8.size() - i, &cp);
        // A step of at least one byte keeps the loop moving when nothing could be decoded.
        i += n == 0 ? 1 : n;
        // Beyond U+FFFF a character takes two units: U+1F600 leaves 0xF600, which gives 0xD83D and
        // 0xDE00.
        if (cp >= 0x10000) {
            wide += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(cp);
        }
    }
    return wide;
}

// The multi-byte text as UTF-16; empty on failure. With MB_ERR_INVALID_CHARS
// a byte that is no character fails the call.
std::wstring ToWide(std::string_view bytes, unsigned codePage, DWORD flags) {
    // MultiByteToWideChar fails on a length of zero, so empty input returns before the call.
    if (bytes.empty()) return std::wstring();
    int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                                nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), &wide[0], n);
    return wide;
}

}  // namespace

ConvertedText MultiByteToUtf8(std::string_view bytes, unsigned codePage) {
    ConvertedText result{std::string(), true};
    // The strict pass comes first because only it reveals invalid bytes. If it fails, the lenient
    // pass still yields readable text, marked incomplete.
    std::wstring wide = ToWide(bytes, codePage, MB_ERR_INVALID_CHARS);
    if (wide.empty() && !bytes.empty()) {
        wide = ToWide(bytes, codePage, 0);
        result.complete = false;
    }
    bool units = true;
    // The size is passed in bytes, two for each UTF-16 unit.
    result.out =
        Utf16ToUtf8(reinterpret_cast<const char*>(wide.data()), wide.size() * 2, false, &units);
    result.complete = result.complete && units;
    return result;
}

// Windows' code pages need nothing opened.
ShiftJisConverter::ShiftJisConverter() = default;
ShiftJisConverter::~ShiftJisConverter() = default;

// Each text converts independently, with no state kept between calls.
ConvertedText ShiftJisConverter::ToUtf8(std::string_view bytes) {
    return MultiByteToUtf8(bytes, kCodePageShiftJis);
}

ConvertedText Utf8ToMultiByte(std::string_view utf8, unsigned codePage) {
    ConvertedText result{std::string(), true};
    std::wstring wide = Utf8ToWide(utf8);
    if (wide.empty()) return result;
    const int length = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    int n = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0,
                                "?", &usedDefault);
    if (n <= 0) return ConvertedText{std::string(), false};
    result.out.assign(static_cast<std::size_t>(n), '\0');
    // The sizing call may already have set the flag, so it is cleared to reflect the real
    // conversion alone.
    usedDefault = FALSE;
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, &result.out[0], n, "?",
                        &usedDefault);
    // Some code pages ignore the best-fit flag; reading the bytes back shows
    // any character that did not survive.
    result.complete = !usedDefault && ToWide(result.out, codePage, 0) == wide;
    return result;
}

}  // namespace lm::platform
