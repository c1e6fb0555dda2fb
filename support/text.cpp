/*
 * Byte-wise copying and comparing of NUL-terminated texts, whose lengths are found by scanning to
 * the NUL.
 */
#include "support/text.h"

#include <cstring>

namespace lm {

const char kEmptyText[1] = {'\0'};

std::size_t TextLength(const char* text) {
    return std::strlen(text);
}

char AsciiUpper(char b) {
    return (b >= 'a' && b <= 'z') ? static_cast<char>(b - 'a' + 'A') : b;
}

void CopyText(char* dst, const char* src) {
    std::memcpy(dst, src, TextLength(src) + 1);
}

int CopyTextBounded(char* dst, std::size_t capacity, const char* src) {
    std::size_t n = TextLength(src);
    int cut = 0;
    // With capacity 4, "abcd" has n = 4 > 3, so "abc" and a NUL are written.
    if (n > capacity - 1) {
        n = capacity - 1;
        cut = 1;
    }
    std::memcpy(dst, src, n);
    dst[n] = '\0';
    return cut;
}

bool SameText(const char* a, const char* b, bool ignoreCase) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char x = ignoreCase ? AsciiUpper(*a) : *a;
        char y = ignoreCase ? AsciiUpper(*b) : *b;
        if (x != y) return false;
    }
    // At least one text has ended here, so "ab" and "abc" differ.
    return *a == *b;
}

}  // namespace lm
