/*
 * Builds a block's masks one text unit at a time; n counts units, not bytes, so UTF-16 reads 2 * n
 * bytes and bit i stands for unit i.
 */
#include "engine/byte_search.h"

namespace lm {

void ScanUnits(const char* p, std::size_t n, TextUnits units, RuleBytes rule, BlockMasks* m) {
    *m = BlockMasks{};
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
        unsigned c = u[i];
        if (units == TextUnits::kUtf16Le) {
            c = u[2 * i] | u[2 * i + 1] << 8;
        } else if (units == TextUnits::kUtf16Be) {
            c = u[2 * i] << 8 | u[2 * i + 1];
        }
        // The cast below would cut U+0A0A to 0x0A and take it for a line feed.
        if (c > 0xFF) continue;
        BlockMask bit = BlockMask{1} << i;
        char b = static_cast<char>(c);
        if (b == '\n') m->lineFeed |= bit;
        if (b == '\r') m->carriageReturn |= bit;
        if (b == ' ' || b == '\t') m->blank |= bit;
        if (b == rule.first) m->first |= bit;
        if (b == rule.second) m->second |= bit;
    }
}

}  // namespace lm
