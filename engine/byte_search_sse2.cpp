// The SSE2 variant: 16 bytes a compare. Always there on x86-64; the 32-bit
// build compiles this file alone with -msse2 and runs it only where the
// processor has SSE2.
#include <emmintrin.h>

#include "engine/byte_search.h"

namespace lm {
namespace {

// Four compares a round, each into its own accumulator, so that no byte
// lane gains more than 1 a round: 255 rounds fill a lane at most to 255
// before a sum of absolute differences folds them. (Two compares into one
// lane wrapped at 128 rounds of dense text: 8 KiB of line feeds counted 0.)
// Measured on C text in memory: 2.0 GB/s with memchr per line feed, 50 GB/s
// here (8 MB, in cache).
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

std::uint64_t Mask(__m128i v, char b, int shift) {
    return static_cast<std::uint64_t>(
               static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(b)))))
           << shift;
}

void ScanBlockSse2(const char* p, BlockMasks* m) {
    *m = BlockMasks{};
    for (int i = 0; i < 4; ++i) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        m->lineFeed |= Mask(v, '\n', 16 * i);
        m->carriageReturn |= Mask(v, '\r', 16 * i);
        m->blank |= Mask(v, ' ', 16 * i) | Mask(v, '\t', 16 * i);
        m->slash |= Mask(v, '/', 16 * i);
        m->star |= Mask(v, '*', 16 * i);
    }
}

}  // namespace

const SearchVariant kSse2Search = {"sse2", Isa::kSse2, CountByteSse2, ScanBlockSse2};

}  // namespace lm
