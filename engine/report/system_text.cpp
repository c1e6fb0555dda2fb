// The system code page is UTF-8 on Linux and 932 on a Japanese Windows (or
// when the POSIX build chooses it); the conversions are support/codepage's.
#include "engine/report/system_text.h"

#include "support/codepage.h"
#include "support/utf8.h"

namespace lm {
namespace {

// East Asian wide and full-width characters: Hangul Jamo, CJK and kana,
// Hangul syllables, compatibility ideographs, vertical and full-width forms.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

}  // namespace

std::string SystemTextToUtf8(const std::string& text) {
    ConvertedText converted = ToUtf8(text, SystemCodePage());
    if (converted.complete) return converted.out;
    // Whatever did not convert is replaced, so the result is always UTF-8.
    bool complete = true;
    return RepairUtf8(converted.out, &complete);
}

std::size_t DisplayWidth(const char* text, std::size_t length) {
    // In a double-byte code page a character's bytes are its columns.
    if (SystemCodePage() != kCodePageUtf8) return length;
    std::size_t ascii = 0;
    while (ascii < length && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
    if (ascii == length) return length;  // most names
    std::size_t width = ascii;
    for (std::size_t i = ascii; i < length;) {
        char32_t code = 0;
        std::size_t n = DecodeUtf8(text + i, length - i, &code);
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
