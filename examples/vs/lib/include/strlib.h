// Small string helpers.
#pragma once

#include <string>
#include <vector>

namespace strlib {

std::string Trim(const std::string& text);
std::vector<std::string> Split(const std::string& text, char separator);

}  // namespace strlib
