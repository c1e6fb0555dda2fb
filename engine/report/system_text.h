// The system's texts (names, kinds) as the machine-readable outputs and the
// aligned table need them.
#pragma once

#include <cstddef>
#include <string>

namespace lm {

// Text in the system's code page as well-formed UTF-8: bytes that form no
// character become U+FFFD, so JSON and CSV readers always take the result.
std::string SystemTextToUtf8(const std::string& text);

// The columns text[0, length) takes on a terminal: a Japanese character
// takes 2 (a double-byte character of code page 932, a 3-byte one of UTF-8),
// half-width katakana and ASCII 1.
std::size_t DisplayWidth(const char* text, std::size_t length);

}  // namespace lm
