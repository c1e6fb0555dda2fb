// Texts at the scale of real files for the line counter's tests: dense
// lines of one width, and random bytes from a chosen alphabet.
#pragma once

#include <cstdint>
#include <string>

namespace lm::test {

// Lines of width bytes each, line end included ("\n", or "\r\n" when crlf),
// of about `bytes` bytes; the text of a line is cut from "int a = b + c;".
std::string FixedWidthLines(std::size_t width, bool crlf, std::size_t bytes);

// `bytes` bytes drawn from alphabet (alphabetSize bytes), from seed.
std::string RandomText(std::uint32_t seed, std::size_t bytes, const char* alphabet,
                       std::size_t alphabetSize);

// Repeats line until the text holds lines lines.
std::string Repeat(const std::string& line, std::size_t lines);

// The bytes of UTF-16 units, little- or big-endian, without a mark.
std::string Utf16Bytes(const std::u16string& units, bool bigEndian);

// Each byte of bytes as the 16-bit unit of the same value, as Utf16Bytes.
std::string WidenBytes(const std::string& bytes, bool bigEndian);

}  // namespace lm::test
