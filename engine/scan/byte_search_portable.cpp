// The portable variant: plain C++, a 64-bit word at a time.
#include <cstdint>
#include <cstring>

#include "engine/scan/byte_search.h"

namespace lm {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr std::uint64_t kLanes16 = 0x0001000100010001ull;
constexpr std::uint64_t kLow15 = 0x7FFF7FFF7FFF7FFFull;
constexpr std::uint64_t kLowBytes16 = 0x00FF00FF00FF00FFull;

std::uint64_t Load(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// 0x80 in each byte of x that is zero, and nothing elsewhere (no carries
// between bytes, unlike the shorter has-zero test).
std::uint64_t ZeroBytes(std::uint64_t x) {
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// 0x8000 in each 16-bit lane of x that is zero.
std::uint64_t ZeroLanes16(std::uint64_t x) {
    return ~(((x & kLow15) + kLow15) | x | kLow15);
}

// The 0x80 bits of the eight bytes of z as eight bits, byte i to bit i: the
// multiplication moves each to its own place in the top byte, no carries.
unsigned Gather(std::uint64_t z) {
    return static_cast<unsigned>(((z >> 7) * 0x0102040810204080ull) >> 56);
}

// Four 16-bit units (host order) as four bytes in the low half: a unit
// above 0xFF becomes 0xFF, a byte no search looks for.
std::uint64_t NarrowUnits(std::uint64_t x) {
    std::uint64_t high = (x >> 8) & kLowBytes16;
    std::uint64_t wide = ((high + kLowBytes16) >> 8) & kLanes16;  // 1 where high != 0
    x = (x & kLowBytes16) | (wide * 0xFF);
    x = (x | x >> 8) & 0x0000FFFF0000FFFFull;
    return (x | x >> 16) & 0xFFFFFFFFull;
}

std::uint64_t SwapBytes16(std::uint64_t x) {
    return ((x & kLowBytes16) << 8) | ((x >> 8) & kLowBytes16);
}

// Eight units from p as eight bytes, unit i in byte i (little-endian words).
std::uint64_t LoadEight(const char* p, TextUnits units) {
    if (units == TextUnits::kBytes) return Load(p);
    std::uint64_t low = Load(p);
    std::uint64_t high = Load(p + 8);
    if (units == TextUnits::kUtf16Be) {
        low = SwapBytes16(low);
        high = SwapBytes16(high);
    }
    return NarrowUnits(low) | NarrowUnits(high) << 32;
}

bool LittleEndianHost() {
    const std::uint16_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1;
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
            lanes += ZeroBytes(Load(data + i) ^ pattern) >> 7;
        }
        // Lanes of at most 255: their sum needs 16 bits, so add pairs first.
        lanes = (lanes & kLowBytes16) + ((lanes >> 8) & kLowBytes16);
        count += static_cast<std::size_t>((lanes * kLanes16) >> 48);
    }
    for (; i < size; ++i) count += data[i] == b;
    return count;
}

// Four units a word, in 16-bit lanes of a sum for at most 16383 words (the
// four lanes' total then fits in 16 bits).
std::size_t CountUnit16Words(const char* data, std::size_t units, std::uint16_t inMemory) {
    std::uint16_t host = inMemory;
    if (!LittleEndianHost()) host = static_cast<std::uint16_t>(host << 8 | host >> 8);
    const std::uint64_t pattern = kLanes16 * host;
    std::size_t count = 0;
    std::size_t i = 0;
    while (units - i >= 4) {
        std::size_t words = (units - i) / 4;
        if (words > 16383) words = 16383;
        std::uint64_t lanes = 0;
        for (std::size_t w = 0; w < words; ++w, i += 4) {
            lanes += ZeroLanes16(Load(data + 2 * i) ^ pattern) >> 15;
        }
        count += static_cast<std::size_t>((lanes * kLanes16) >> 48);
    }
    for (; i < units; ++i) {
        std::uint16_t unit;
        std::memcpy(&unit, data + 2 * i, 2);
        count += unit == host;
    }
    return count;
}

// Eight units a word, read from p and from one unit on (for the unit after
// each); a byte's matches are 0x80 bits until Gather packs them.
template <bool kTokens>
void ScanBlocksOf(const char* p, std::size_t blocks, TextUnits units, char ruleByte,
                  BlockMasks* out) {
    const std::uint64_t lineFeed = kOnes * '\n';
    const std::uint64_t carriageReturn = kOnes * '\r';
    const std::uint64_t space = kOnes * ' ';
    const std::uint64_t tab = kOnes * '\t';
    const std::uint64_t rule = kOnes * static_cast<unsigned char>(ruleByte);
    const std::uint64_t slash = kOnes * '/';
    const std::uint64_t star = kOnes * '*';
    const std::size_t unit = units == TextUnits::kBytes ? 1 : 2;
    for (std::size_t b = 0; b < blocks; ++b) {
        BlockMasks m{};
        for (std::size_t w = 0; w < kBlockUnits / 8; ++w, p += 8 * unit) {
            const std::uint64_t x = LoadEight(p, units);
            const std::uint64_t next = LoadEight(p + unit, units);
            const std::uint64_t isRule = ZeroBytes(x ^ rule);
            const std::uint64_t nextSlash = ZeroBytes(next ^ slash);
            const std::size_t shift = 8 * w;
            m.lineFeed |= BlockMask{Gather(ZeroBytes(x ^ lineFeed))} << shift;
            m.blank |=
                BlockMask{Gather(ZeroBytes(x ^ space) | ZeroBytes(x ^ tab) |
                                 (ZeroBytes(x ^ carriageReturn) & ZeroBytes(next ^ lineFeed)))}
                << shift;
            m.rule |= BlockMask{Gather(isRule)} << shift;
            if (kTokens) {  // isRule: "*"
                const std::uint64_t isSlash = ZeroBytes(x ^ slash);
                m.lineOpen |= BlockMask{Gather(isSlash & nextSlash)} << shift;
                m.blockOpen |= BlockMask{Gather(isSlash & ZeroBytes(next ^ star))} << shift;
                m.blockClose |= BlockMask{Gather(isRule & nextSlash)} << shift;
            }
        }
        out[b] = m;
    }
}

void ScanBlocksWords(const char* p, std::size_t blocks, TextUnits units, char ruleByte,
                     BlockMasks* out) {
    if (!LittleEndianHost()) {  // the word tricks read bytes in little-endian order
        const std::size_t bytes = kBlockUnits * (units == TextUnits::kBytes ? 1 : 2);
        for (std::size_t b = 0; b < blocks; ++b) {
            ScanUnits(p + b * bytes, kBlockUnits, kBlockUnits + 1, units, ruleByte, out + b);
        }
    } else if (ruleByte == '*') {
        ScanBlocksOf<true>(p, blocks, units, ruleByte, out);
    } else {
        ScanBlocksOf<false>(p, blocks, units, ruleByte, out);
    }
}

}  // namespace

const SearchVariant kPortableSearch = {"portable",       Isa::kAny,       CountByteWords,
                                       CountUnit16Words, ScanBlocksWords, false};

}  // namespace lm
