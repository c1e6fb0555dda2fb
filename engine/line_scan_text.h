// What the line counter's scans share: a text read in units after its mark,
// the bit tricks over a block's masks, and the walk over a text's blocks.
// Internal to engine/line_scan*.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/byte_search.h"
#include "engine/line_scan.h"

namespace lm::scan_text {

// The text after its mark, in units. Positions are units, and one more for
// an odd last byte of a UTF-16 text.
struct UnitText {
    const char* data;
    std::size_t units;
    std::size_t positions;
    TextUnits kind;

    // The unit at position i < positions; the odd last byte reads as a unit
    // no rule reacts to.
    unsigned At(std::size_t i) const {
        const auto* u = reinterpret_cast<const unsigned char*>(data);
        if (i >= units) return 0xFFFF;
        switch (kind) {
            case TextUnits::kUtf16Le:
                return u[2 * i] | u[2 * i + 1] << 8;
            case TextUnits::kUtf16Be:
                return u[2 * i] << 8 | u[2 * i + 1];
            case TextUnits::kBytes:
                break;
        }
        return u[i];
    }

    const char* UnitAt(std::size_t i) const { return data + i * UnitSize(kind); }
};

// A UTF-16 mark (FF FE, FE FF) makes the rest 16-bit units; a UTF-8 mark
// (EF BB BF) is skipped; any other text is bytes from its first.
inline UnitText ReadMark(const char* data, std::size_t size) {
    const auto* u = reinterpret_cast<const unsigned char*>(data);
    TextUnits kind = TextUnits::kBytes;
    std::size_t mark = 0;
    if (size >= 2 && u[0] == 0xFF && u[1] == 0xFE) {
        kind = TextUnits::kUtf16Le;
        mark = 2;
    } else if (size >= 2 && u[0] == 0xFE && u[1] == 0xFF) {
        kind = TextUnits::kUtf16Be;
        mark = 2;
    } else if (size >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
        mark = 3;
    }
    std::size_t left = size - mark;
    std::size_t units = left / UnitSize(kind);
    return {data + mark, units, kind == TextUnits::kBytes ? units : units + left % 2, kind};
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
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<unsigned>((x * 0x0101010101010101ull) >> 56);
}

inline unsigned PopCount(std::uint32_t x) {
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return (x * 0x01010101u) >> 24;
}

// a + b + *carry, with the carry out of the top bit left in *carry: one
// add-with-carry instruction on x86, where the compiler does not find it in
// the portable form.
inline BlockMask AddWithCarry(BlockMask a, BlockMask b, bool* carry) {
#if defined(__x86_64__)
    unsigned long long total;
    *carry = _addcarry_u64(*carry, a, b, &total) != 0;
    return total;
#elif defined(__i386__)
    unsigned total;
    *carry = _addcarry_u32(*carry, a, b, &total) != 0;
    return total;
#else
    BlockMask sum = a + b;
    bool out = sum < a;
    BlockMask total = sum + (*carry ? 1 : 0);
    *carry = out || total < sum;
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

// Bit 0 of each: the unit right after a block.
struct NextUnit {
    BlockMask lineFeed;
    BlockMask first;
    BlockMask second;
};

inline NextUnit NextUnitAt(const UnitText& text, std::size_t at, RuleBytes rule) {
    if (at >= text.positions) return {0, 0, 0};
    unsigned u = text.At(at);
    return {u == '\n', u == static_cast<unsigned char>(rule.first),
            u == static_cast<unsigned char>(rule.second)};
}

// Runs Scan::Block(state, masks, valid, next) over each block of text in
// order: valid has a bit for each position of the block (all but the last
// block are whole), next tells the unit after it. The variant builds the
// masks of a batch of blocks at once. The state is a local value, so that
// the compiler keeps it in registers.
template <class Scan>
typename Scan::State ForEachBlock(const SearchVariant& search, const UnitText& text, RuleBytes rule,
                                  typename Scan::State state) {
    constexpr std::size_t kBatch = 32;
    BlockMasks masks[kBatch];
    std::size_t at = 0;
    while (text.units - at >= kBlockUnits) {
        std::size_t n = (text.units - at) / kBlockUnits;
        if (n > kBatch) n = kBatch;
        search.scanBlocks(text.UnitAt(at), n, text.kind, rule, masks);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const BlockMasks& next = masks[i + 1];
            Scan::Block(state, masks[i], kAll,
                        NextUnit{next.lineFeed & 1, next.first & 1, next.second & 1});
        }
        at += n * kBlockUnits;
        Scan::Block(state, masks[n - 1], kAll, NextUnitAt(text, at, rule));
    }
    if (at < text.positions) {  // the short last block, the odd byte included
        ScanUnits(text.UnitAt(at), text.units - at, text.kind, rule, masks);
        Scan::Block(state, masks[0], Below(text.positions - at), NextUnit{0, 0, 0});
    }
    return state;
}

// The scans of the rules (line_scan_cstyle.cpp, line_scan_leading.cpp):
// lines and comment lines, and blank lines when blank is set.
LineFigures CountCStyle(const SearchVariant& search, const UnitText& text, bool blank);
// commentByte 0: a rule without comment lines.
LineFigures CountLeadingComments(const SearchVariant& search, const UnitText& text,
                                 char commentByte, bool blank);

}  // namespace lm::scan_text
