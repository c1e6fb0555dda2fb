/*
 * Builds a block's masks in plain C++, decoding each unit to a number and comparing it, with the
 * unit after it, against the bytes looked for.
 */
#include "engine/scan/byte_search.h"

namespace lm {
namespace {

// Combines the two bytes by their place in the text, so the host's byte order does not matter.
unsigned UnitOf(const unsigned char* u, std::size_t i, TextUnits units) {
    switch (units) {
        case TextUnits::kUtf16Le:
            return static_cast<unsigned>(u[2 * i] | u[2 * i + 1] << 8);
        case TextUnits::kUtf16Be:
            return static_cast<unsigned>(u[2 * i] << 8 | u[2 * i + 1]);
        case TextUnits::kBytes:
            break;
    }
    return u[i];
}

}  // namespace

void ScanUnits(const char* p, std::size_t n, std::size_t readable, TextUnits units, char ruleByte,
               BlockMasks* m) {
    *m = BlockMasks{};
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    const auto rule = static_cast<unsigned char>(ruleByte);
    unsigned c = n > 0 ? UnitOf(u, 0, units) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        // 0x100: past the readable units; like every unit above 0xFF, none
        // of the bytes looked for.
        unsigned next = i + 1 < readable ? UnitOf(u, i + 1, units) : 0x100;
        // The one has the mask's full width: a plain int could not be shifted to the upper bits.
        BlockMask bit = BlockMask{1} << i;
        if (c == '\n') m->lineFeed |= bit;
        if (c == ' ' || c == '\t' || (c == '\r' && next == '\n')) m->blank |= bit;
        if (c == rule) m->rule |= bit;
        // Tokens are noted even where they overlap: "///" sets lineOpen bits 0 and 1.
        if (ruleByte == '*') {
            if (c == '/' && next == '/') m->lineOpen |= bit;
            if (c == '/' && next == '*') m->blockOpen |= bit;
            if (c == '*' && next == '/') m->blockClose |= bit;
        }
        c = next;
    }
}

}  // namespace lm
