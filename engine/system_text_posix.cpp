// Names on POSIX are UTF-8 already; what is not well formed is replaced.
#include <cstdint>

#include "engine/system_text.h"

namespace lm {
namespace {

// The length of the well-formed UTF-8 sequence at s[i, size), or 0; its code
// point in *code.
std::size_t SequenceLength(const unsigned char* s, std::size_t i, std::size_t size,
                           std::uint32_t* code) {
    unsigned char b = s[i];
    std::size_t n;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b < 0x80) {
        *code = b;
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        *code = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        *code = b & 0x0F;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        *code = b & 0x07;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + n > size) return 0;
    if (s[i + 1] < low || s[i + 1] > high) return 0;
    for (std::size_t k = 2; k < n; ++k) {
        if (s[i + k] < 0x80 || s[i + k] > 0xBF) return 0;
    }
    for (std::size_t k = 1; k < n; ++k) *code = (*code << 6) | (s[i + k] & 0x3F);
    return n;
}

// East Asian wide and full-width characters: Hangul Jamo, CJK and kana,
// Hangul syllables, compatibility ideographs, vertical and full-width forms.
bool IsWide(std::uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

}  // namespace

std::string SystemTextToUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t code;
        std::size_t n = SequenceLength(s, i, text.size(), &code);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

std::size_t DisplayWidth(const char* text, std::size_t length) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t width = 0;
    for (std::size_t i = 0; i < length;) {
        std::uint32_t code;
        std::size_t n = SequenceLength(s, i, length, &code);
        if (n == 0) {
            ++width;  // shown as one replacement character
            ++i;
            continue;
        }
        width += IsWide(code) ? 2u : 1u;
        i += n;
    }
    return width;
}

}  // namespace lm
