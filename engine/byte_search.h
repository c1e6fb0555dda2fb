// The searches that the line counter spends its time in. Two variants, as
// sibling files: byte_search_sse2.cpp (x86-64, where SSE2 is always there)
// and byte_search_portable.cpp (everywhere else, the 32-bit Windows build
// included, which may run on processors without SSE2).
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm {

// How many bytes of data[0, size) equal b.
std::size_t CountByte(const char* data, std::size_t size, char b);

// Where the bytes that the C-style rule reacts to stand in a block of up to
// 64 bytes: bit i stands for p[i]; bits from n up are clear.
struct BlockMasks {
    std::uint64_t lineFeed;
    std::uint64_t carriageReturn;
    std::uint64_t blank;  // space or tab
    std::uint64_t slash;
    std::uint64_t star;
};

// The masks of p[0, n), n at most 64.
void ScanBlock(const char* p, std::size_t n, BlockMasks* masks);

// The same, one byte at a time: both variants take short blocks so.
void ScanBlockBytes(const char* p, std::size_t n, BlockMasks* masks);

}  // namespace lm
