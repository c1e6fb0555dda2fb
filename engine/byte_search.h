// The searches that the line counter spends its time in, in one variant per
// instruction set, each a sibling file: byte_search_portable.cpp (a 64-bit
// word at a time, for any processor), byte_search_sse2.cpp (x86, both
// builds). The 32-bit build may run on a processor without SSE2, so the
// variant is chosen at run time from what the processor reports.
//
// A variant's file is the only one compiled with its instruction set; it
// must not define inline or template functions that other files also use,
// or the linker may keep its copy for everyone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm {

// Where the bytes that the C-style rule reacts to stand in a block of up to
// 64 bytes: bit i stands for p[i]; bits from n up are clear.
struct BlockMasks {
    std::uint64_t lineFeed;
    std::uint64_t carriageReturn;
    std::uint64_t blank;  // space or tab
    std::uint64_t slash;
    std::uint64_t star;
};

// The instructions a variant needs beyond the build's own.
enum class Isa : std::uint8_t { kAny, kSse2 };

// Whether this processor (and its system) runs isa's instructions.
bool RunsHere(Isa isa);

// One instruction set's searches.
struct SearchVariant {
    const char* name;
    Isa isa;
    // How many bytes of data[0, size) equal b.
    std::size_t (*countByte)(const char* data, std::size_t size, char b);
    // The masks of p[0, 64).
    void (*scanBlock)(const char* p, BlockMasks* masks);
};

extern const SearchVariant kPortableSearch;
#if defined(__i386__) || defined(__x86_64__)
extern const SearchVariant kSse2Search;
#endif

// The variants compiled into this build, the portable one first.
struct SearchVariantList {
    const SearchVariant* const* first;
    std::size_t count;
    const SearchVariant* const* begin() const { return first; }
    const SearchVariant* const* end() const { return first + count; }
};
SearchVariantList CompiledSearchVariants();

// The fastest compiled variant this processor runs, chosen on first use.
const SearchVariant& ChosenSearch();

// How many bytes of data[0, size) equal b, on the chosen variant.
std::size_t CountByte(const char* data, std::size_t size, char b);

// The masks of p[0, n), n at most 64, one byte at a time (every variant
// takes a text's short last block so).
void ScanBlockBytes(const char* p, std::size_t n, BlockMasks* masks);

}  // namespace lm
