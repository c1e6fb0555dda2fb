// A JSON string literal for UTF-8 text. Bytes that are not well-formed
// UTF-8 become U+FFFD, so the output is always valid JSON.
#pragma once

#include <string>

namespace lm::cli {

std::string JsonString(const std::string& utf8);

}  // namespace lm::cli
