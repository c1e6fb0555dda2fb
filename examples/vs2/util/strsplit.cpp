// 文字列の分割
#include "strutil.h"

namespace util {

/* sep ごとに切り分ける */
std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::string::size_type at = 0;
    for (;;) {
        std::string::size_type end = s.find(sep, at);
        parts.push_back(s.substr(at, end - at));
        if (end == std::string::npos) return parts;
        at = end + 1;
    }
}

} // namespace util
