// A second, deliberately simple implementation of the C-style comment-line
// rule, line by line, to hold the real scanner to (a table test and a fuzz
// target compare the two on every input).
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
