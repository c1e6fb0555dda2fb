// Small searches shared by the grammars. Each is bounded by the text's end.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "engine/projects/grammars.h"

namespace lm::scan {

// The position of the first b at or after `from`, or `end`.
inline std::size_t Find(const char* text, std::size_t from, std::size_t end, char b) {
    if (from >= end) return end;
    const void* hit = std::memchr(text + from, b, end - from);
    return hit == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(hit) - text);
}

inline bool IsBlank(char b) {
    return b == ' ' || b == '\t';
}
inline bool IsSpace(char b) {
    return b == ' ' || b == '\t' || b == '\r' || b == '\n';
}

inline std::size_t SkipBlanks(const char* text, std::size_t at, std::size_t end) {
    while (at < end && IsBlank(text[at])) ++at;
    return at;
}

inline bool StartsWith(const char* text, std::size_t at, std::size_t end, const char* word) {
    std::size_t n = std::strlen(word);
    return end - at >= n && std::memcmp(text + at, word, n) == 0;
}

// Yields text[begin, end) whole (up to an embedded NUL, as every stored
// path is a NUL-terminated text): a name cut short could be another file's.
// Short values are copied on the stack; a longer one to the heap, which
// throws std::bad_alloc when it has no room (the readers catch it).
inline GrammarOutcome YieldRange(const ValueSink& sink, const char* text, std::size_t begin,
                                 std::size_t end) {
    constexpr std::size_t kShort = 260;
    std::size_t n = end - begin;
    if (n < kShort) {
        char value[kShort];
        std::memcpy(value, text + begin, n);
        value[n] = '\0';
        return sink.Yield(value);
    }
    std::string value(text + begin, n);
    return sink.Yield(value.c_str());
}

}  // namespace lm::scan
