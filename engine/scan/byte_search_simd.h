// The vector searches, written once over an instruction set's traits T and
// instantiated by each variant's file (byte_search_sse2.cpp,
// byte_search_avx2.cpp), the only file compiled with that instruction set.
// A variant's traits live in that file's unnamed namespace, so every
// instantiation is its file's own and no other file can share (and the
// linker keep) a copy built with other instructions. Nothing here but
// templates: a plain inline function would be such a shared copy.
//
// T holds:
//   Vec                    the vector type, kWidth bytes
//   Zero(), Set1(char), Set1x16(std::uint16_t)
//   Load(p)                kWidth bytes from p, unaligned
//   LoadUnits(p, units)    kWidth units from p as kWidth bytes (a 16-bit
//                          unit above 0xFF becomes a byte no search seeks)
//   Eq8, Eq16, Sub8, Sub16, Or, And
//   Mask(v)                bit i set where byte i of v is set
//   SumBytes(a, b, c, d)   the sum of all byte lanes of four accumulators
//   SumUnits16(a, b, c, d) the same of 16-bit lanes, each at most 16383
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scan/byte_search.h"

namespace lm::simd {

// Four compares a round, each into its own accumulator, so that no byte
// lane gains more than 1 a round: 255 rounds fill a lane at most to 255
// before the lanes are summed. (Two compares into one lane wrapped at 128
// rounds of dense text: 8 KiB of line feeds counted 0.)
template <class T>
std::size_t CountByte(const char* data, std::size_t size, char b) {
    constexpr std::size_t kRound = 4 * T::kWidth;
    const typename T::Vec needle = T::Set1(b);
    std::size_t count = 0;
    std::size_t i = 0;
    while (size - i >= kRound) {
        std::size_t rounds = (size - i) / kRound;
        if (rounds > 255) rounds = 255;
        typename T::Vec acc0 = T::Zero();
        typename T::Vec acc1 = T::Zero();
        typename T::Vec acc2 = T::Zero();
        typename T::Vec acc3 = T::Zero();
        for (std::size_t r = 0; r < rounds; ++r, i += kRound) {
            const char* p = data + i;
            acc0 = T::Sub8(acc0, T::Eq8(T::Load(p), needle));
            acc1 = T::Sub8(acc1, T::Eq8(T::Load(p + T::kWidth), needle));
            acc2 = T::Sub8(acc2, T::Eq8(T::Load(p + 2 * T::kWidth), needle));
            acc3 = T::Sub8(acc3, T::Eq8(T::Load(p + 3 * T::kWidth), needle));
        }
        count += T::SumBytes(acc0, acc1, acc2, acc3);
    }
    for (; i < size; ++i) count += data[i] == b;
    return count;
}

// 16-bit lanes, at most 16383 a lane, so that pairs of accumulators sum to
// no more than the signed 16 bits that a multiply-add takes.
template <class T>
std::size_t CountUnit16(const char* data, std::size_t units, std::uint16_t inMemory) {
    constexpr std::size_t kLanes = T::kWidth / 2;
    constexpr std::size_t kRound = 4 * kLanes;
    const typename T::Vec needle = T::Set1x16(inMemory);
    std::size_t count = 0;
    std::size_t i = 0;
    while (units - i >= kRound) {
        std::size_t rounds = (units - i) / kRound;
        if (rounds > 16383) rounds = 16383;
        typename T::Vec acc0 = T::Zero();
        typename T::Vec acc1 = T::Zero();
        typename T::Vec acc2 = T::Zero();
        typename T::Vec acc3 = T::Zero();
        for (std::size_t r = 0; r < rounds; ++r, i += kRound) {
            const char* p = data + 2 * i;
            acc0 = T::Sub16(acc0, T::Eq16(T::Load(p), needle));
            acc1 = T::Sub16(acc1, T::Eq16(T::Load(p + T::kWidth), needle));
            acc2 = T::Sub16(acc2, T::Eq16(T::Load(p + 2 * T::kWidth), needle));
            acc3 = T::Sub16(acc3, T::Eq16(T::Load(p + 3 * T::kWidth), needle));
        }
        count += T::SumUnits16(acc0, acc1, acc2, acc3);
    }
    for (; i < units; ++i) {
        const auto* u = reinterpret_cast<const unsigned char*>(data + 2 * i);
        count += (u[0] | u[1] << 8) == inMemory;
    }
    return count;
}

// The masks of the rule whose byte is ruleByte; with tokens, the C-style
// rule's. Each kWidth units are read twice, from p and from one unit on,
// for the unit after each.
template <class T, bool kTokens>
void ScanBlocksOf(const char* p, std::size_t blocks, TextUnits units, char ruleByte,
                  BlockMasks* out) {
    using Vec = typename T::Vec;
    const Vec lineFeed = T::Set1('\n');
    const Vec carriageReturn = T::Set1('\r');
    const Vec space = T::Set1(' ');
    const Vec tab = T::Set1('\t');
    const Vec rule = T::Set1(ruleByte);
    const Vec slash = T::Set1('/');
    const Vec star = T::Set1('*');
    const std::size_t unit = units == TextUnits::kBytes ? 1 : 2;
    for (std::size_t b = 0; b < blocks; ++b) {
        BlockMasks m{};
        for (std::size_t i = 0; i < kBlockUnits / T::kWidth; ++i, p += T::kWidth * unit) {
            const Vec v = T::LoadUnits(p, units);
            const Vec next = T::LoadUnits(p + unit, units);
            const Vec nextLineFeed = T::Eq8(next, lineFeed);
            const std::size_t shift = T::kWidth * i;
            m.lineFeed |= T::Mask(T::Eq8(v, lineFeed)) << shift;
            m.blank |= T::Mask(T::Or(T::Or(T::Eq8(v, space), T::Eq8(v, tab)),
                                     T::And(T::Eq8(v, carriageReturn), nextLineFeed)))
                       << shift;
            const Vec isRule = T::Eq8(v, rule);
            m.rule |= T::Mask(isRule) << shift;
            if (kTokens) {  // isRule: "*"
                const Vec isSlash = T::Eq8(v, slash);
                const Vec nextSlash = T::Eq8(next, slash);
                m.lineOpen |= T::Mask(T::And(isSlash, nextSlash)) << shift;
                m.blockOpen |= T::Mask(T::And(isSlash, T::Eq8(next, star))) << shift;
                m.blockClose |= T::Mask(T::And(isRule, nextSlash)) << shift;
            }
        }
        out[b] = m;
    }
}

template <class T>
void ScanBlocks(const char* p, std::size_t blocks, TextUnits units, char ruleByte,
                BlockMasks* out) {
    if (ruleByte == '*') {
        ScanBlocksOf<T, true>(p, blocks, units, ruleByte, out);
    } else {
        ScanBlocksOf<T, false>(p, blocks, units, ruleByte, out);
    }
}

}  // namespace lm::simd
