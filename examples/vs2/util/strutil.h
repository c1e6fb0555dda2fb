// strutil.h
#pragma once
#include <string>
#include <vector>

namespace util {
std::string Trim(const std::string& s); // 前後の空白を除く
std::vector<std::string> Split(const std::string& s, char sep);
}
