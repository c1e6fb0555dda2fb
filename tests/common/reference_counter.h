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

namespace lm::test {

// Line feeds of text, plus 1.
std::int64_t ReferenceLines(const std::string& text);

// Lines of text with comment lines taken off, under the C-style rule.
std::int64_t ReferenceCStyleLines(const std::string& text);

// Lines of text with comment lines taken off, under the rule whose comment
// byte is commentByte (";" or "'").
std::int64_t ReferenceLeadingCommentLines(const std::string& text, char commentByte);

}  // namespace lm::test
