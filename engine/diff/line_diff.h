// The figures of a minimal line diff between two sequences of line ids
// (equal ids: equal lines): Myers' O(ND) algorithm in its linear-space form,
// with a bounded amount of work, so that unrelated texts never cost time or
// memory quadratic in their length.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm {

struct LineDiffFigures {
    std::uint64_t added = 0;      // new lines beyond the old ones of their run
    std::uint64_t changed = 0;    // min(old, new) lines of each run of differing lines
    std::uint64_t deleted = 0;    // old lines beyond the new ones of their run
    std::uint64_t unchanged = 0;  // lines of the common subsequence
    bool capped = false;          // a bound was reached: the figures may not be minimal
};

// The work of one comparison is bounded by kDiffWorkBase + kDiffWorkPerLine
// steps a line of both sides; a piece that would take more counts as one run
// of differing lines (its lines changed, the rest added or deleted). Before
// that, in texts of more than about kDiffWorkBase / 256 lines, a search for
// the middle of a piece that takes more than kDiffWorkBase / (n + m) steps
// splits it at the furthest point it reached, as GNU diff's heuristic does.
constexpr std::uint64_t kDiffWorkBase = std::uint64_t{1} << 26;
constexpr std::uint64_t kDiffWorkPerLine = 256;

// Compares a[0, n) with b[0, m). The same inputs give the same figures on
// every platform. Throws std::bad_alloc when its arrays cannot be had.
LineDiffFigures DiffLineIds(const std::uint32_t* a, std::size_t n, const std::uint32_t* b,
                            std::size_t m);

// DiffLineIds with the work bound given, for the tests of the fallback.
LineDiffFigures DiffLineIdsWithin(const std::uint32_t* a, std::size_t n, const std::uint32_t* b,
                                  std::size_t m, std::uint64_t workLimit);

}  // namespace lm
