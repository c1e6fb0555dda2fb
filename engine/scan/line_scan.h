// Line counting over a text in memory, under the three comment rules: how
// many lines, how many of them comment lines, how many blank.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scan/count_mode.h"

namespace lm {

struct LineFigures {
    std::uint64_t lines = 0;    // line feeds + 1 (in units for UTF-16)
    std::uint64_t comment = 0;  // lines the comment rule leaves out
    std::uint64_t blank =
        0;  // lines of only blanks (space, tab, the CR of the line end), not comment
};          // code = lines - comment - blank

// What to count: kLines only .lines (fastest); kComments .lines and
// .comment; kFull all three. A figure not asked for is 0.
enum class LineSplit : std::uint8_t { kLines, kComments, kFull };

// The figures of data[0, size) under the rule of mode (kPerFile and kNone
// have no comment lines).
LineFigures CountLineFigures(const char* data, std::size_t size, CountMode mode, LineSplit split);

// The number of lines, less the comment lines when excludeComments is set.
std::int64_t CountTextLines(const char* data, std::size_t size, CountMode mode,
                            bool excludeComments);

struct SearchVariant;

// CountLineFigures on a given search variant (engine/byte_search.h), for the
// tests and benchmarks that hold every variant to the same results.
LineFigures CountLineFiguresWith(const SearchVariant& search, const char* data, std::size_t size,
                                 CountMode mode, LineSplit split);

}  // namespace lm
