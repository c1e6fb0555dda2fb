/*
 * Builds test inputs in memory from the arguments alone, so that equal arguments give equal texts,
 * with Repeat and Utf16Bytes doing the final assembly for FixedWidthLines and WidenBytes.
 */
#include "tests/common/test_texts.h"

#include <random>

namespace lm::test {

std::string FixedWidthLines(std::size_t width, bool crlf, std::size_t bytes) {
    static const std::string kText = "int a = b + c; /* x */ // y\tz";
    std::size_t end = crlf ? 2 : 1;
    std::string line;
    for (std::size_t i = 0; i + end < width; ++i) line += kText[i % kText.size()];
    line += crlf ? "\r\n" : "\n";
    if (line.size() > width) line.erase(0, line.size() - width);  // width 1 with CR LF
    // Rounds up past bytes in whole lines: width 80 and 1000 bytes give 13 lines, 1040 bytes.
    // width must be at least 1, as the line's size is the divisor.
    return Repeat(line, bytes / line.size() + 1);
}

std::string RandomText(std::uint32_t seed, std::size_t bytes, const char* alphabet,
                       std::size_t alphabetSize) {
    std::mt19937 rng(seed);
    std::string text(bytes, '\0');
    // alphabetSize must not be 0; as it is passed apart, the alphabet may hold a zero byte.
    for (char& c : text) c = alphabet[rng() % alphabetSize];
    return text;
}

std::string Repeat(const std::string& line, std::size_t lines) {
    std::string text;
    text.reserve(line.size() * lines);
    for (std::size_t i = 0; i < lines; ++i) text += line;
    return text;
}

std::string Utf16Bytes(const std::u16string& units, bool bigEndian) {
    std::string bytes;
    bytes.reserve(2 * units.size());
    for (char16_t u : units) {
        char low = static_cast<char>(u & 0xFF);
        char high = static_cast<char>(u >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string WidenBytes(const std::string& bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size());
    // Through unsigned char, 0xE9 becomes 0x00E9 and not 0xFFE9.
    for (char b : bytes) units += static_cast<char16_t>(static_cast<unsigned char>(b));
    return Utf16Bytes(units, bigEndian);
}

}  // namespace lm::test
