// 文字列ユーティリティ
#include "strutil.h"

namespace util {

/* 空白を取り除く */
std::string Trim(const std::string& s)
{
    std::string::size_type b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    std::string::size_type e = s.find_last_not_of(" \t");
    // For " ab " b is 1 and e is 2, so two characters are kept.
    return s.substr(b, e - b + 1);
}

} // namespace util
