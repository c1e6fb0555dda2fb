/*
 * Trims the text, then cuts a leading quoted part out and trims that again.
 */
#include "engine/typed_name.h"

namespace lm {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    // Text of blanks alone ends with begin == end, so this is empty.
    return text.substr(begin, end - begin);
}

}  // namespace

std::string TypedName(const std::string& text) {
    std::string name = Trimmed(text);
    if (name.empty() || name[0] != '"') return name;
    std::size_t close = name.find('"', 1);
    // An unclosed quote runs to the end; a lone one gives substr(1, 0), empty.
    if (close == std::string::npos) close = name.size();
    return Trimmed(name.substr(1, close - 1));
}

}  // namespace lm
