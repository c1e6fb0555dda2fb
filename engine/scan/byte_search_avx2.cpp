// The AVX2 variant: 32 bytes a compare. This file alone is compiled with
// -mavx2, and its functions run only where the processor reports AVX2. The
// searches are byte_search_simd.h's; this file gives them AVX2's
// instructions.
#include <immintrin.h>

#include "engine/scan/byte_search.h"
#include "engine/scan/byte_search_simd.h"

namespace lm {
namespace {

struct Avx2 {
    using Vec = __m256i;
    static constexpr std::size_t kWidth = 32;

    static Vec Zero() { return _mm256_setzero_si256(); }
    static Vec Set1(char b) { return _mm256_set1_epi8(b); }
    static Vec Set1x16(std::uint16_t u) { return _mm256_set1_epi16(static_cast<short>(u)); }
    static Vec Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const Vec*>(p)); }
    static Vec Eq8(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
    static Vec Eq16(Vec a, Vec b) { return _mm256_cmpeq_epi16(a, b); }
    static Vec Sub8(Vec a, Vec b) { return _mm256_sub_epi8(a, b); }
    static Vec Sub16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
    static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
    static BlockMask Mask(Vec v) { return static_cast<unsigned>(_mm256_movemask_epi8(v)); }

    // The low 32 bits of each 64-bit lane of the four sums of absolute
    // differences, added: each fits in 32 bits.
    static std::size_t SumBytes(Vec a, Vec b, Vec c, Vec d) {
        const Vec zero = Zero();
        const Vec v =
            _mm256_add_epi64(_mm256_add_epi64(_mm256_sad_epu8(a, zero), _mm256_sad_epu8(b, zero)),
                             _mm256_add_epi64(_mm256_sad_epu8(c, zero), _mm256_sad_epu8(d, zero)));
        const __m128i s = _mm_add_epi64(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
        return static_cast<std::size_t>(static_cast<unsigned>(_mm_cvtsi128_si32(s))) +
               static_cast<unsigned>(_mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
    }

    static std::size_t SumUnits16(Vec a, Vec b, Vec c, Vec d) {
        const Vec ones = _mm256_set1_epi16(1);
        const Vec s = _mm256_add_epi32(_mm256_madd_epi16(_mm256_add_epi16(a, b), ones),
                                       _mm256_madd_epi16(_mm256_add_epi16(c, d), ones));
        __m128i h = _mm_add_epi32(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1));
        h = _mm_add_epi32(h, _mm_srli_si128(h, 8));
        h = _mm_add_epi32(h, _mm_srli_si128(h, 4));
        return static_cast<std::size_t>(static_cast<unsigned>(_mm_cvtsi128_si32(h)));
    }

    static Vec SwapBytes16(Vec v) {
        return _mm256_or_si256(_mm256_slli_epi16(v, 8), _mm256_srli_epi16(v, 8));
    }

    // Thirty-two units as thirty-two bytes (as SSE2's). The pack works
    // within each 128-bit half, so its 64-bit quarters come back in the
    // order 0 2 1 3.
    static Vec LoadUnits(const char* p, TextUnits units) {
        if (units == TextUnits::kBytes) return Load(p);
        Vec low = Load(p);
        Vec high = Load(p + 32);
        if (units == TextUnits::kUtf16Be) {
            low = SwapBytes16(low);
            high = SwapBytes16(high);
        }
        return _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
    }
};

}  // namespace

// line_scan_bench measures it beside SSE2's; the figures are in docs/bench/.
const SearchVariant kAvx2Search = {
    "avx2", Isa::kAvx2, simd::CountByte<Avx2>, simd::CountUnit16<Avx2>, simd::ScanBlocks<Avx2>,
    true};

}  // namespace lm
