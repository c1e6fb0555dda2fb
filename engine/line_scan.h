// Line counting over bytes in memory, under the three comment rules.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm {

// The number of lines of size bytes under the rule of mode (a CountMode of
// 0, 1 or 2), with comment lines taken off when excludeComments is set.
// Without exclusion this is the number of line feeds plus 1 in every mode.
std::int64_t CountTextLines(const char* data, std::size_t size, std::uint8_t mode,
                            bool excludeComments);

struct LineFigures {
    std::uint64_t lines = 0;    // line feeds + 1
    std::uint64_t comment = 0;  // lines the comment rule leaves out
    std::uint64_t blank = 0;    // lines of nothing but blanks, not comment
};

enum class LineSplit : std::uint8_t { kLines, kComments, kFull };

LineFigures CountLineFigures(const char* data, std::size_t size, std::uint8_t mode,
                             LineSplit split);

struct SearchVariant;

// The same count on a given search variant (engine/byte_search.h), for the
// tests and benchmarks that hold every variant to the same results.
std::int64_t CountTextLinesWith(const SearchVariant& search, const char* data, std::size_t size,
                                std::uint8_t mode, bool excludeComments);

}  // namespace lm
