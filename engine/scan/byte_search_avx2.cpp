// The AVX2 variant: 32 bytes a compare. This file alone is compiled with
// -mavx2, and its functions run only where the processor reports AVX2.
#include <immintrin.h>

#include "engine/scan/byte_search.h"

namespace lm {
namespace {

// The low 32 bits of each 64-bit lane of v, added: a sum of absolute
// differences that fits in 32 bits.
std::size_t SumLanes(__m256i v) {
    __m128i s = _mm_add_epi64(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    return static_cast<std::size_t>(static_cast<unsigned>(_mm_cvtsi128_si32(s))) +
           static_cast<unsigned>(_mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
}

// As the SSE2 count: four accumulators, one compare each a round, 255
// rounds at most, so that no byte lane passes 255 (line_scan_bench measures
// it beside SSE2's; the figures are in docs/bench/).
std::size_t CountByteAvx2(const char* data, std::size_t size, char b) {
    const __m256i needle = _mm256_set1_epi8(b);
    const __m256i zero = _mm256_setzero_si256();
    std::size_t count = 0;
    std::size_t i = 0;
    while (size - i >= 128) {
        std::size_t rounds = (size - i) / 128;
        if (rounds > 255) rounds = 255;
        __m256i acc0 = zero;
        __m256i acc1 = zero;
        __m256i acc2 = zero;
        __m256i acc3 = zero;
        for (std::size_t r = 0; r < rounds; ++r, i += 128) {
            const auto* p = reinterpret_cast<const __m256i*>(data + i);
            acc0 = _mm256_sub_epi8(acc0, _mm256_cmpeq_epi8(_mm256_loadu_si256(p), needle));
            acc1 = _mm256_sub_epi8(acc1, _mm256_cmpeq_epi8(_mm256_loadu_si256(p + 1), needle));
            acc2 = _mm256_sub_epi8(acc2, _mm256_cmpeq_epi8(_mm256_loadu_si256(p + 2), needle));
            acc3 = _mm256_sub_epi8(acc3, _mm256_cmpeq_epi8(_mm256_loadu_si256(p + 3), needle));
        }
        count += SumLanes(_mm256_add_epi64(
            _mm256_add_epi64(_mm256_sad_epu8(acc0, zero), _mm256_sad_epu8(acc1, zero)),
            _mm256_add_epi64(_mm256_sad_epu8(acc2, zero), _mm256_sad_epu8(acc3, zero))));
    }
    for (; i < size; ++i) count += data[i] == b;
    return count;
}

// 16-bit lanes, at most 16383 a lane (pairs of accumulators then fit the
// signed 16 bits of _mm256_madd_epi16).
std::size_t CountUnit16Avx2(const char* data, std::size_t units, std::uint16_t inMemory) {
    const __m256i needle = _mm256_set1_epi16(static_cast<short>(inMemory));
    const __m256i ones = _mm256_set1_epi16(1);
    std::size_t count = 0;
    std::size_t i = 0;
    while (units - i >= 64) {
        std::size_t rounds = (units - i) / 64;
        if (rounds > 16383) rounds = 16383;
        __m256i acc0 = _mm256_setzero_si256();
        __m256i acc1 = _mm256_setzero_si256();
        __m256i acc2 = _mm256_setzero_si256();
        __m256i acc3 = _mm256_setzero_si256();
        for (std::size_t r = 0; r < rounds; ++r, i += 64) {
            const auto* p = reinterpret_cast<const __m256i*>(data + 2 * i);
            acc0 = _mm256_sub_epi16(acc0, _mm256_cmpeq_epi16(_mm256_loadu_si256(p), needle));
            acc1 = _mm256_sub_epi16(acc1, _mm256_cmpeq_epi16(_mm256_loadu_si256(p + 1), needle));
            acc2 = _mm256_sub_epi16(acc2, _mm256_cmpeq_epi16(_mm256_loadu_si256(p + 2), needle));
            acc3 = _mm256_sub_epi16(acc3, _mm256_cmpeq_epi16(_mm256_loadu_si256(p + 3), needle));
        }
        __m256i s = _mm256_add_epi32(_mm256_madd_epi16(_mm256_add_epi16(acc0, acc1), ones),
                                     _mm256_madd_epi16(_mm256_add_epi16(acc2, acc3), ones));
        __m128i h = _mm_add_epi32(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1));
        h = _mm_add_epi32(h, _mm_srli_si128(h, 8));
        h = _mm_add_epi32(h, _mm_srli_si128(h, 4));
        count += static_cast<std::size_t>(static_cast<unsigned>(_mm_cvtsi128_si32(h)));
    }
    for (; i < units; ++i) {
        const auto* u = reinterpret_cast<const unsigned char*>(data + 2 * i);
        count += (u[0] | u[1] << 8) == inMemory;
    }
    return count;
}

__m256i SwapBytes16(__m256i v) {
    return _mm256_or_si256(_mm256_slli_epi16(v, 8), _mm256_srli_epi16(v, 8));
}

// Thirty-two units from p as thirty-two bytes (a 16-bit unit above 0xFF
// becomes 0xFF or 0x00, as in the SSE2 variant). The pack works within
// each 128-bit half, so its 64-bit quarters come back in the order 0 2 1 3.
__m256i LoadThirtyTwo(const char* p, TextUnits units) {
    const auto* v = reinterpret_cast<const __m256i*>(p);
    if (units == TextUnits::kBytes) return _mm256_loadu_si256(v);
    __m256i low = _mm256_loadu_si256(v);
    __m256i high = _mm256_loadu_si256(v + 1);
    if (units == TextUnits::kUtf16Be) {
        low = SwapBytes16(low);
        high = SwapBytes16(high);
    }
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
}

BlockMask Mask(__m256i matches) {
    return static_cast<unsigned>(_mm256_movemask_epi8(matches));
}

// As the SSE2 variant's: each 32 units read from p and from one unit on.
template <bool kTokens>
void ScanBlocksOf(const char* p, std::size_t blocks, TextUnits units, char ruleByte,
                  BlockMasks* out) {
    const __m256i lineFeed = _mm256_set1_epi8('\n');
    const __m256i carriageReturn = _mm256_set1_epi8('\r');
    const __m256i space = _mm256_set1_epi8(' ');
    const __m256i tab = _mm256_set1_epi8('\t');
    const __m256i rule = _mm256_set1_epi8(ruleByte);
    const __m256i slash = _mm256_set1_epi8('/');
    const __m256i star = _mm256_set1_epi8('*');
    const std::size_t unit = units == TextUnits::kBytes ? 1 : 2;
    for (std::size_t b = 0; b < blocks; ++b) {
        BlockMasks m{};
        for (std::size_t i = 0; i < kBlockUnits / 32; ++i, p += 32 * unit) {
            const __m256i v = LoadThirtyTwo(p, units);
            const __m256i next = LoadThirtyTwo(p + unit, units);
            const __m256i nextLineFeed = _mm256_cmpeq_epi8(next, lineFeed);
            const std::size_t shift = 32 * i;
            m.lineFeed |= Mask(_mm256_cmpeq_epi8(v, lineFeed)) << shift;
            m.blank |= Mask(_mm256_or_si256(
                           _mm256_or_si256(_mm256_cmpeq_epi8(v, space), _mm256_cmpeq_epi8(v, tab)),
                           _mm256_and_si256(_mm256_cmpeq_epi8(v, carriageReturn), nextLineFeed)))
                       << shift;
            const __m256i isRule = _mm256_cmpeq_epi8(v, rule);
            m.rule |= Mask(isRule) << shift;
            if (kTokens) {  // isRule: "*"
                const __m256i isSlash = _mm256_cmpeq_epi8(v, slash);
                const __m256i nextSlash = _mm256_cmpeq_epi8(next, slash);
                m.lineOpen |= Mask(_mm256_and_si256(isSlash, nextSlash)) << shift;
                m.blockOpen |= Mask(_mm256_and_si256(isSlash, _mm256_cmpeq_epi8(next, star)))
                               << shift;
                m.blockClose |= Mask(_mm256_and_si256(isRule, nextSlash)) << shift;
            }
        }
        out[b] = m;
    }
}

void ScanBlocksAvx2(const char* p, std::size_t blocks, TextUnits units, char ruleByte,
                    BlockMasks* out) {
    if (ruleByte == '*') {
        ScanBlocksOf<true>(p, blocks, units, ruleByte, out);
    } else {
        ScanBlocksOf<false>(p, blocks, units, ruleByte, out);
    }
}

}  // namespace

const SearchVariant kAvx2Search = {"avx2",          Isa::kAvx2,     CountByteAvx2,
                                   CountUnit16Avx2, ScanBlocksAvx2, true};

}  // namespace lm
