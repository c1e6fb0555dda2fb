// A second, deliberately simple implementation of the comment-line rules,
// line by line over a text's units, to hold the real scanner to (table
// tests and a fuzz target compare the two on every input).
//
// Each takes a file's bytes: a UTF-16 mark (FF FE, FE FF) makes the rest
// 16-bit units, an odd last byte a unit of text; a UTF-8 mark (EF BB BF) is
// dropped; the mark is no text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scan/count_mode.h"

namespace lm::test {

struct ReferenceFigures {
    std::int64_t lines;
    std::int64_t comment;
    std::int64_t blank;
};

// Lines, comment lines and blank lines of text under the rule of mode
// (kPerFile and kNone have no comment lines).
ReferenceFigures ReferenceFiguresOf(const std::string& text, CountMode mode);

// The units of text after its mark: bytes, or 16-bit units (an odd last
// byte as 0x10000, a unit of text).
std::vector<std::uint32_t> ReferenceUnits(const std::string& text);

// ReferenceFiguresOf on the units of a text.
ReferenceFigures ReferenceFiguresOfUnits(const std::vector<std::uint32_t>& units, CountMode mode);

// Line feeds of text, plus 1.
std::int64_t ReferenceLines(const std::string& text);

// Lines of text with comment lines taken off, under the C-style rule.
std::int64_t ReferenceCStyleLines(const std::string& text);

// Lines of text with comment lines taken off, under the rule whose comment
// byte is commentByte (";" or "'").
std::int64_t ReferenceLeadingCommentLines(const std::string& text, char commentByte);

}  // namespace lm::test
