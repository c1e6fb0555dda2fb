// The portable variant: plain C++, a 64-bit word at a time.
#include <cstdint>
#include <cstring>

#include "engine/byte_search.h"

namespace lm {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;

// 0x80 in each byte of x that is zero, and nothing elsewhere (no carries
// between bytes, unlike the shorter has-zero test).
std::uint64_t ZeroBytes(std::uint64_t x) {
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Eight bytes at a time: the matches, 1 each, pile up in the byte lanes of
// a sum for at most 255 words, then a multiplication adds the lanes.
std::size_t CountByteWords(const char* data, std::size_t size, char b) {
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(b);
    std::size_t count = 0;
    std::size_t i = 0;
    while (size - i >= 8) {
        std::size_t words = (size - i) / 8;
        if (words > 255) words = 255;
        std::uint64_t lanes = 0;
        for (std::size_t w = 0; w < words; ++w, i += 8) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            lanes += ZeroBytes(word ^ pattern) >> 7;
        }
        // Lanes of at most 255: their sum in the top byte needs 16 bits, so
        // add pairs first.
        lanes = (lanes & 0x00FF00FF00FF00FFull) + ((lanes >> 8) & 0x00FF00FF00FF00FFull);
        count += static_cast<std::size_t>((lanes * 0x0001000100010001ull) >> 48);
    }
    for (; i < size; ++i) count += data[i] == b;
    return count;
}

void ScanWholeBlock(const char* p, BlockMasks* masks) {
    ScanBlockBytes(p, 64, masks);
}

}  // namespace

const SearchVariant kPortableSearch = {"portable", Isa::kAny, CountByteWords, ScanWholeBlock};

}  // namespace lm
