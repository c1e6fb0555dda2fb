// The bit tricks over a block's masks and the walk over a text's blocks,
// for the rules' block scans. Everything here has internal linkage: the
// scans are compiled twice, once with -mpopcnt (line_scan_text.h), and no
// copy of the one may stand in for the other.
#pragma once

#include <cstddef>
#include <cstdint>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/scan/byte_search.h"
#include "engine/scan/line_scan_text.h"

namespace lm::scan_text {
namespace {

inline const char* UnitAt(const UnitText& text, std::size_t i) {
    return text.data + (text.kind == TextUnits::kBytes ? i : 2 * i);
}

constexpr BlockMask kAll = ~BlockMask{0};
constexpr int kTop = static_cast<int>(kBlockUnits) - 1;

inline BlockMask Below(std::size_t k) {
    return k >= kBlockUnits ? kAll : (BlockMask{1} << k) - 1;
}

inline BlockMask Lowest(BlockMask x) {
    return x & (BlockMask{0} - x);
}

// Without -mpopcnt the builtin is a library call; this is a few instructions.
inline unsigned PopCount(std::uint64_t x) {
#ifdef __POPCNT__
    return static_cast<unsigned>(__builtin_popcountll(x));
#endif
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<unsigned>((x * 0x0101010101010101ull) >> 56);
}

inline unsigned PopCount(std::uint32_t x) {
#ifdef __POPCNT__
    return static_cast<unsigned>(__builtin_popcount(x));
#endif
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return (x * 0x01010101u) >> 24;
}

// a + b + *carry, with the carry out of the top bit left in *carry. GCC
// keeps the carry in the flags with _addcarry_u64 on x86-64 but spills it
// with _addcarry_u32 in the 32-bit build, where this form does better
// (line_scan_bench in both builds; docs/bench/).
inline BlockMask AddWithCarry(BlockMask a, BlockMask b, bool* carry) {
#if defined(__x86_64__)
    unsigned long long total;
    *carry = _addcarry_u64(*carry, a, b, &total) != 0;
    return total;
#else
    BlockMask sum;
    bool out = __builtin_add_overflow(a, b, &sum);
    BlockMask total;
    out |= __builtin_add_overflow(sum, BlockMask{*carry}, &total);
    *carry = out;
    return total;
#endif
}

// The line ends of a block with no mark of X between them: for X with no
// line feed in it, bit i of the result is set where unit i is a line feed
// and the line it ends holds no X. A carry starts at each line feed, runs up
// through the units outside X and stops at the first unit of X; where it
// reaches the next line feed, that line has none. *clear comes in as whether
// the line so far holds no X, and goes out as the same for the line that
// goes on into the next block. A few instructions for a whole block.
inline BlockMask LinesWithout(BlockMask x, BlockMask lineFeeds, bool* clear) {
    return AddWithCarry(~x, lineFeeds, clear) & lineFeeds;
}

// The counts of a batch of blocks, in machine words: a 64-bit sum takes two
// registers a line count in the 32-bit build, which has too few already.
struct Tally {
    std::size_t lines = 0;
    std::size_t comment = 0;
    std::size_t blank = 0;
};

// Runs Scan::Blocks(state, tally, masks, n, valid) over the blocks of text
// in order, in batches of n: valid has a bit for each position of a block
// (all but the last blocks, each a batch of its own, are whole). The
// variant builds the masks of a batch of blocks at once, for blocks with a
// unit after them to read; with last set, the last block or two go unit by
// unit, and without, they are left for the text's next stretch. The state
// is a local value, so that the compiler keeps it in registers. Adds the
// counts of the blocks onto *figures and returns the units taken.
template <class Scan>
std::size_t ForEachBlock(const SearchVariant& search, const UnitText& text, char ruleByte,
                         bool last, typename Scan::State* state, LineFigures* figures) {
    constexpr std::size_t kBatch = 32;
    BlockMasks masks[kBatch];
    LineFigures sum = *figures;
    typename Scan::State s = *state;
    auto add = [&sum](const Tally& t) {
        sum.lines += t.lines;
        sum.comment += t.comment;
        sum.blank += t.blank;
    };
    std::size_t at = 0;
    while (text.units - at > kBlockUnits) {
        std::size_t n = (text.units - at - 1) / kBlockUnits;
        if (n > kBatch) n = kBatch;
        search.scanBlocks(UnitAt(text, at), n, text.kind, ruleByte, masks);
        Tally tally;
        Scan::Blocks(s, tally, masks, n, kAll);
        add(tally);
        at += n * kBlockUnits;
    }
    if (last) {
        for (; at < text.positions; at += kBlockUnits) {  // the odd byte included
            std::size_t n = text.positions - at < kBlockUnits ? text.positions - at : kBlockUnits;
            std::size_t whole = at + n <= text.units ? n : text.units - at;
            ScanUnits(UnitAt(text, at), whole, text.units - at, text.kind, ruleByte, masks);
            Tally tally;
            Scan::Blocks(s, tally, masks, 1, Below(n));
            add(tally);
        }
        at = text.units;
    }
    *state = s;
    *figures = sum;
    return at;
}

}  // namespace
}  // namespace lm::scan_text
