// Realistic source text, generated from a seed: C, C++ and Visual Basic with
// the comment habits of real code bases (block headers, line comments after
// code, blank lines, indentation by tabs or spaces, CR LF line ends).
#pragma once

#include <cstdint>
#include <string>

namespace lm::bench {

enum class Language { kC, kCpp, kBasic };

// About `bytes` bytes of text in language, the same for the same seed.
std::string MakeSource(Language language, std::size_t bytes, std::uint32_t seed);

// text (bytes taken as characters U+0000-U+00FF) in UTF-16 with its mark.
std::string Utf16WithMark(const std::string& text, bool bigEndian);

}  // namespace lm::bench
