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

int PopCount(std::uint64_t x) {
    int n = 0;
    for (; x != 0; x &= x - 1) ++n;
    return n;
}

}  // namespace

// Eight bytes at a time in a 64-bit word.
std::size_t CountByte(const char* data, std::size_t size, char b) {
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(b);
    std::size_t count = 0;
    std::size_t i = 0;
    for (; size - i >= 8; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        count += static_cast<std::size_t>(PopCount(ZeroBytes(word ^ pattern)));
    }
    for (; i < size; ++i) count += data[i] == b;
    return count;
}

void ScanBlock(const char* p, std::size_t n, BlockMasks* masks) {
    ScanBlockBytes(p, n, masks);
}

}  // namespace lm
