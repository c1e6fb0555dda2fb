/*
 * Converts between code points, UTF-8 and UTF-16, and checks or repairs UTF-8. DecodeUtf8 is the
 * one judge of well-formed sequences: IsValidUtf8 stops at its first 0, while RepairUtf8 replaces
 * a byte and goes on. Both converters write through AppendUtf8 where a replacement is due, and
 * they only ever clear *complete, so it must be true beforehand for the result to mean anything.
 */
#include "support/utf8.h"

#include <cstdint>
#include <cstring>

namespace lm {

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > kMaxCodePoint || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+3042 gives 0xE0 | 3, 0x80 | 1 and 0x80 | 2, that is E3 81 82.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t DecodeUtf8(const char* text, std::size_t size, char32_t* cp) {
    if (size == 0) return 0;
    auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b0 = byte(0);
    if (b0 < 0x80) {
        *cp = b0;
        return 1;
    }
    std::size_t length;
    char32_t value;
    char32_t minimum;
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms, so
    // two-byte sequences start at 0xC2.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        value = b0 & 0x1F;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        value = b0 & 0x0F;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        value = b0 & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (size < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // The minimum catches overlong forms the first byte lets through: E0 80 80 decodes to 0, below
    // 0x800.
    if (value < minimum || value > kMaxCodePoint || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *cp = value;
    return length;
}

std::size_t AsciiPrefixLength(const char* text, std::size_t size) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        // The word only tells that one of its eight bytes is not ASCII; the byte loop below finds
        // which, and also handles a tail shorter than eight.
        if ((word & kHighBits) != 0) break;
    }
    while (i < size && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        i += AsciiPrefixLength(text.data() + i, text.size() - i);
        if (i == text.size()) break;
        char32_t cp;
        std::size_t n = DecodeUtf8(text.data() + i, text.size() - i, &cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string RepairUtf8(std::string_view text, bool* complete) {
    std::string out;
    out.reserve(text.size());
    // Well-formed stretches are copied whole: a project text of hundreds of
    // megabytes is one append, not one per character.
    std::size_t run = 0;
    // Bytes from run up to i are well-formed but not yet copied.
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp;
        std::size_t n = DecodeUtf8(text.data() + i, text.size() - i, &cp);
        if (n == 0) {
            out.append(text.data() + run, i - run);
            AppendUtf8(out, kReplacementCharacter);
            *complete = false;
            // Only one byte is skipped, so what follows is judged afresh: in E3 41 the first byte
            // becomes U+FFFD and the "A" is kept.
            ++i;
            run = i;
        } else {
            i += n;
        }
    }
    out.append(text.data() + run, text.size() - run);
    return out;
}

std::string Utf16ToUtf8(const char* bytes, std::size_t size, bool bigEndian, bool* complete) {
    std::string out;
    // An estimate of one and a half bytes per unit; a longer result makes the string grow.
    out.reserve(size / 2 * 3 / 2 + 4);
    auto unit = [bytes, bigEndian](std::size_t i) -> char32_t {
        auto hi = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        auto lo = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    std::size_t i = 0;
    while (i + 1 < size) {
        char32_t u = unit(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < size) {
            char32_t low = unit(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Reached by a lone low surrogate or a high one without its partner; the unit after it is
        // not consumed and is read on the next turn.
        if (u >= 0xD800 && u <= 0xDFFF) {
            u = kReplacementCharacter;
            *complete = false;
        }
        AppendUtf8(out, u);
    }
    if (i < size) {
        AppendUtf8(out, kReplacementCharacter);
        *complete = false;
    }
    return out;
}

}  // namespace lm
