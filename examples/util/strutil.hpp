// strutil.hpp
#pragma once
#include <string>

namespace util {
std::string Trim(const std::string& s); // ‘OŒã‚Ì‹ó”’‚ğœ‚­
}
