// The SSE2 variant: 16 bytes a compare. Always there on x86-64; the 32-bit
// build compiles this file alone with -msse2 and runs it only where the
// processor has SSE2.
#include <emmintrin.h>

#include "engine/scan/byte_search.h"

namespace lm {
namespace {

// Four compares a round, each into its own accumulator, so that no byte
// lane gains more than 1 a round: 255 rounds fill a lane at most to 255
// before a sum of absolute differences folds them. (Two compares into one
// lane wrapped at 128 rounds of dense text: 8 KiB of line feeds counted 0.)
// On C text in memory this is many times faster than memchr per line feed
// (line_scan_bench; the figures are in docs/bench/).
std::size_t CountByteSse2(const char* data, std::size_t size, char b) {
    const __m128i needle = _mm_set1_epi8(b);
    const __m128i zero = _mm_setzero_si128();
    std::size_t count = 0;
    std::size_t i = 0;
    while (size - i >= 64) {
        std::size_t rounds = (size - i) / 64;
        if (rounds > 255) rounds = 255;
        __m128i acc0 = zero;
        __m128i acc1 = zero;
        __m128i acc2 = zero;
        __m128i acc3 = zero;
        for (std::size_t r = 0; r < rounds; ++r, i += 64) {
            const auto* p = reinterpret_cast<const __m128i*>(data + i);
            acc0 = _mm_sub_epi8(acc0, _mm_cmpeq_epi8(_mm_loadu_si128(p), needle));
            acc1 = _mm_sub_epi8(acc1, _mm_cmpeq_epi8(_mm_loadu_si128(p + 1), needle));
            acc2 = _mm_sub_epi8(acc2, _mm_cmpeq_epi8(_mm_loadu_si128(p + 2), needle));
            acc3 = _mm_sub_epi8(acc3, _mm_cmpeq_epi8(_mm_loadu_si128(p + 3), needle));
        }
        // Widen to 64-bit lanes before adding the accumulators.
        __m128i s =
            _mm_add_epi64(_mm_add_epi64(_mm_sad_epu8(acc0, zero), _mm_sad_epu8(acc1, zero)),
                          _mm_add_epi64(_mm_sad_epu8(acc2, zero), _mm_sad_epu8(acc3, zero)));
        // At most 4 * 8 * 255 per half: the low 32 bits hold it.
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(s)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
    }
    for (; i < size; ++i) count += data[i] == b;
    return count;
}

// 16-bit lanes (at most 16383 a lane, so that pairs of accumulators sum to
// no more than the signed 16 bits that _mm_madd_epi16 takes).
std::size_t CountUnit16Sse2(const char* data, std::size_t units, std::uint16_t inMemory) {
    const __m128i needle = _mm_set1_epi16(static_cast<short>(inMemory));
    const __m128i ones = _mm_set1_epi16(1);
    std::size_t count = 0;
    std::size_t i = 0;
    while (units - i >= 32) {
        std::size_t rounds = (units - i) / 32;
        if (rounds > 16383) rounds = 16383;
        __m128i acc0 = _mm_setzero_si128();
        __m128i acc1 = _mm_setzero_si128();
        __m128i acc2 = _mm_setzero_si128();
        __m128i acc3 = _mm_setzero_si128();
        for (std::size_t r = 0; r < rounds; ++r, i += 32) {
            const auto* p = reinterpret_cast<const __m128i*>(data + 2 * i);
            acc0 = _mm_sub_epi16(acc0, _mm_cmpeq_epi16(_mm_loadu_si128(p), needle));
            acc1 = _mm_sub_epi16(acc1, _mm_cmpeq_epi16(_mm_loadu_si128(p + 1), needle));
            acc2 = _mm_sub_epi16(acc2, _mm_cmpeq_epi16(_mm_loadu_si128(p + 2), needle));
            acc3 = _mm_sub_epi16(acc3, _mm_cmpeq_epi16(_mm_loadu_si128(p + 3), needle));
        }
        __m128i s = _mm_add_epi32(_mm_madd_epi16(_mm_add_epi16(acc0, acc1), ones),
                                  _mm_madd_epi16(_mm_add_epi16(acc2, acc3), ones));
        s = _mm_add_epi32(s, _mm_srli_si128(s, 8));
        s = _mm_add_epi32(s, _mm_srli_si128(s, 4));
        count += static_cast<std::size_t>(static_cast<unsigned>(_mm_cvtsi128_si32(s)));
    }
    for (; i < units; ++i) {
        const auto* u = reinterpret_cast<const unsigned char*>(data + 2 * i);
        count += (u[0] | u[1] << 8) == inMemory;
    }
    return count;
}

// Sixteen units from p as sixteen bytes: a 16-bit unit above 0xFF becomes
// 0xFF or 0x00 (the pack saturates), bytes no search looks for.
__m128i LoadSixteen(const char* p, TextUnits units) {
    const auto* v = reinterpret_cast<const __m128i*>(p);
    if (units == TextUnits::kBytes) return _mm_loadu_si128(v);
    __m128i low = _mm_loadu_si128(v);
    __m128i high = _mm_loadu_si128(v + 1);
    if (units == TextUnits::kUtf16Be) {
        low = _mm_or_si128(_mm_slli_epi16(low, 8), _mm_srli_epi16(low, 8));
        high = _mm_or_si128(_mm_slli_epi16(high, 8), _mm_srli_epi16(high, 8));
    }
    return _mm_packus_epi16(low, high);
}

BlockMask Mask(__m128i matches) {
    return static_cast<unsigned>(_mm_movemask_epi8(matches));
}

// The masks of the rule whose byte is ruleByte; with tokens, the C-style
// rule's. Each 16 units are read twice, from p and from one unit on, for
// the unit after each.
template <bool kTokens>
void ScanBlocksOf(const char* p, std::size_t blocks, TextUnits units, char ruleByte,
                  BlockMasks* out) {
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i rule = _mm_set1_epi8(ruleByte);
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i star = _mm_set1_epi8('*');
    const std::size_t unit = units == TextUnits::kBytes ? 1 : 2;
    for (std::size_t b = 0; b < blocks; ++b) {
        BlockMasks m{};
        for (std::size_t i = 0; i < kBlockUnits / 16; ++i, p += 16 * unit) {
            const __m128i v = LoadSixteen(p, units);
            const __m128i next = LoadSixteen(p + unit, units);
            const __m128i nextLineFeed = _mm_cmpeq_epi8(next, lineFeed);
            const std::size_t shift = 16 * i;
            m.lineFeed |= Mask(_mm_cmpeq_epi8(v, lineFeed)) << shift;
            m.blank |=
                Mask(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab)),
                                  _mm_and_si128(_mm_cmpeq_epi8(v, carriageReturn), nextLineFeed)))
                << shift;
            const __m128i isRule = _mm_cmpeq_epi8(v, rule);
            m.rule |= Mask(isRule) << shift;
            if (kTokens) {  // isRule: "*"
                const __m128i isSlash = _mm_cmpeq_epi8(v, slash);
                const __m128i nextSlash = _mm_cmpeq_epi8(next, slash);
                m.lineOpen |= Mask(_mm_and_si128(isSlash, nextSlash)) << shift;
                m.blockOpen |= Mask(_mm_and_si128(isSlash, _mm_cmpeq_epi8(next, star))) << shift;
                m.blockClose |= Mask(_mm_and_si128(isRule, nextSlash)) << shift;
            }
        }
        out[b] = m;
    }
}

void ScanBlocksSse2(const char* p, std::size_t blocks, TextUnits units, char ruleByte,
                    BlockMasks* out) {
    if (ruleByte == '*') {
        ScanBlocksOf<true>(p, blocks, units, ruleByte, out);
    } else {
        ScanBlocksOf<false>(p, blocks, units, ruleByte, out);
    }
}

}  // namespace

const SearchVariant kSse2Search = {"sse2",          Isa::kSse2,     CountByteSse2,
                                   CountUnit16Sse2, ScanBlocksSse2, false};

}  // namespace lm
