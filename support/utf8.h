// UTF-8 and UTF-16 code units, as the project texts of Visual Studio 2010 and
// later and the XML character references need them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lm {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

// Appends the UTF-8 bytes of cp (at most U+10FFFF, no surrogate; anything
// else is written as U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);

// The length (1 to 4) of the well-formed UTF-8 sequence at text[0, size)
// with its code point in *cp; 0 when the bytes there are no such sequence
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t DecodeUtf8(const char* text, std::size_t size, char32_t* cp);

bool IsValidUtf8(std::string_view text);

// How many bytes at the start of text are ASCII (below 0x80): eight bytes
// a step, so that a text of hundreds of megabytes is looked through at
// memory speed.
std::size_t AsciiPrefixLength(const char* text, std::size_t size);

inline bool IsAsciiText(std::string_view text) {
    return AsciiPrefixLength(text.data(), text.size()) == text.size();
}

// A copy of text with every byte that starts no well-formed sequence
// replaced by U+FFFD. *complete is false when one was.
std::string RepairUtf8(std::string_view text, bool* complete);

// UTF-16 code units (in the byte order given) to UTF-8; an unpaired
// surrogate or an odd last byte becomes U+FFFD and clears *complete.
std::string Utf16ToUtf8(const char* bytes, std::size_t size, bool bigEndian, bool* complete);

}  // namespace lm
