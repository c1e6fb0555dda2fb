// The SSE2 variant: 16 bytes a compare. Always there on x86-64; the 32-bit
// build compiles this file alone with -msse2 and runs it only where the
// processor has SSE2. The searches are byte_search_simd.h's; this file
// gives them SSE2's instructions.
#include <emmintrin.h>

#include "engine/scan/byte_search.h"
#include "engine/scan/byte_search_simd.h"

namespace lm {
namespace {

struct Sse2 {
    using Vec = __m128i;
    static constexpr std::size_t kWidth = 16;

    static Vec Zero() { return _mm_setzero_si128(); }
    static Vec Set1(char b) { return _mm_set1_epi8(b); }
    static Vec Set1x16(std::uint16_t u) { return _mm_set1_epi16(static_cast<short>(u)); }
    static Vec Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const Vec*>(p)); }
    static Vec Eq8(Vec a, Vec b) { return _mm_cmpeq_epi8(a, b); }
    static Vec Eq16(Vec a, Vec b) { return _mm_cmpeq_epi16(a, b); }
    static Vec Sub8(Vec a, Vec b) { return _mm_sub_epi8(a, b); }
    static Vec Sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
    static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
    static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
    static BlockMask Mask(Vec v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }

    // Sums of absolute differences widen to 64-bit lanes before the
    // accumulators are added: at most 4 * 8 * 255 a half, which the low 32
    // bits hold.
    static std::size_t SumBytes(Vec a, Vec b, Vec c, Vec d) {
        const Vec zero = Zero();
        const Vec s = _mm_add_epi64(_mm_add_epi64(_mm_sad_epu8(a, zero), _mm_sad_epu8(b, zero)),
                                    _mm_add_epi64(_mm_sad_epu8(c, zero), _mm_sad_epu8(d, zero)));
        return static_cast<std::size_t>(_mm_cvtsi128_si32(s)) +
               static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
    }

    static std::size_t SumUnits16(Vec a, Vec b, Vec c, Vec d) {
        const Vec ones = _mm_set1_epi16(1);
        Vec s = _mm_add_epi32(_mm_madd_epi16(_mm_add_epi16(a, b), ones),
                              _mm_madd_epi16(_mm_add_epi16(c, d), ones));
        s = _mm_add_epi32(s, _mm_srli_si128(s, 8));
        s = _mm_add_epi32(s, _mm_srli_si128(s, 4));
        return static_cast<std::size_t>(static_cast<unsigned>(_mm_cvtsi128_si32(s)));
    }

    // Sixteen units as sixteen bytes: a 16-bit unit above 0xFF becomes 0xFF
    // or 0x00 (the pack saturates).
    static Vec LoadUnits(const char* p, TextUnits units) {
        if (units == TextUnits::kBytes) return Load(p);
        Vec low = Load(p);
        Vec high = Load(p + 16);
        if (units == TextUnits::kUtf16Be) {
            low = _mm_or_si128(_mm_slli_epi16(low, 8), _mm_srli_epi16(low, 8));
            high = _mm_or_si128(_mm_slli_epi16(high, 8), _mm_srli_epi16(high, 8));
        }
        return _mm_packus_epi16(low, high);
    }
};

}  // namespace

// On C text in memory this is many times faster than memchr per line feed
// (line_scan_bench; the figures are in docs/bench/).
const SearchVariant kSse2Search = {
    "sse2", Isa::kSse2, simd::CountByte<Sse2>, simd::CountUnit16<Sse2>, simd::ScanBlocks<Sse2>,
    false};

}  // namespace lm
