// The searches that the line counter spends its time in, in one variant per
// instruction set, each a sibling file: byte_search_portable.cpp (a 64-bit
// word at a time, for any processor), byte_search_sse2.cpp and
// byte_search_avx2.cpp (x86, both builds; the two are byte_search_simd.h's
// searches over each instruction set's traits). The variant is chosen at run
// time from what the processor reports: the 32-bit build may run on a
// processor without SSE2, and either build on one without AVX2. LM_SEARCH
// pins one by name (byte_search_dispatch.cpp).
//
// A text is read in units: bytes, or 16-bit units of UTF-16 in either byte
// order. A 16-bit unit of 0x00nn is the byte nn to every search, and every
// other unit is none of the bytes searched for.
//
// A variant's file is the only one compiled with its instruction set; it
// must not define or call inline or template functions that other files
// also use (not even UnitSize below), or the linker may keep its copy for
// everyone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm {

enum class TextUnits : std::uint8_t { kBytes, kUtf16Le, kUtf16Be };

constexpr std::size_t UnitSize(TextUnits units) {
    return units == TextUnits::kBytes ? 1 : 2;
}

// A block's mask is a machine word: 64 units a block in the 64-bit build,
// 32 in the 32-bit build, where a 64-bit mask takes two registers for every
// operation and the scan runs short of registers.
#if UINTPTR_MAX > 0xFFFFFFFFu
using BlockMask = std::uint64_t;
#else
using BlockMask = std::uint32_t;
#endif
constexpr std::size_t kBlockUnits = 8 * sizeof(BlockMask);

// Where the units that a comment rule reacts to stand in a block of up to
// kBlockUnits units: bit i stands for unit i; bits past the block's end are
// clear. A mask may look at the unit after the block (the "/" of a "//" that
// starts at the block's last unit, say).
struct BlockMasks {
    BlockMask lineFeed;
    BlockMask blank;  // space, tab, or a carriage return right before a line feed
    BlockMask rule;   // the rule's byte: "*" (C-style), ";" or "'"
    // C-style only: where "//", "/*" and "*/" start.
    BlockMask lineOpen;
    BlockMask blockOpen;
    BlockMask blockClose;
};

// The instructions a variant needs beyond the build's own.
enum class Isa : std::uint8_t { kAny, kSse2, kAvx2 };

// Whether this processor (and its system) runs isa's instructions.
bool RunsHere(Isa isa);

// One instruction set's searches.
struct SearchVariant {
    const char* name;
    Isa isa;
    // How many bytes of data[0, size) equal b.
    std::size_t (*countByte)(const char* data, std::size_t size, char b);
    // How many 16-bit units of data[0, 2 * units) hold the bytes of
    // inMemory, a unit as read in little-endian order.
    std::size_t (*countUnit16)(const char* data, std::size_t units, std::uint16_t inMemory);
    // The masks of `blocks` whole blocks of kBlockUnits units from p, into
    // out[], for the C-style rule (ruleByte "*", and the tokens) or for the
    // rule of the comment byte ruleByte. The unit after the last block must
    // be there to read.
    void (*scanBlocks)(const char* p, std::size_t blocks, TextUnits units, char ruleByte,
                       BlockMasks* out);
    // Whether the rules' block scans that go with this variant may use
    // POPCNT: every processor with AVX2 has it.
    bool popcnt;
};

extern const SearchVariant kPortableSearch;
#if defined(__i386__) || defined(__x86_64__)
extern const SearchVariant kSse2Search;
extern const SearchVariant kAvx2Search;
#endif

// The variants compiled into this build, the portable one first.
struct SearchVariantList {
    const SearchVariant* const* first;
    std::size_t count;
    const SearchVariant* const* begin() const { return first; }
    const SearchVariant* const* end() const { return first + count; }
};
SearchVariantList CompiledSearchVariants();

// The compiled variant named pinned if this processor runs it; otherwise
// (pinned null, unknown, or one the processor lacks) the fastest compiled
// variant it runs.
const SearchVariant& ChooseSearch(const char* pinned);

// ChooseSearch of the environment's LM_SEARCH, as it is now.
const SearchVariant& SearchForEnvironment();

// SearchForEnvironment() on first use, kept for the process's life.
const SearchVariant& ChosenSearch();

// How many bytes of data[0, size) equal b, on the chosen variant.
std::size_t CountByte(const char* data, std::size_t size, char b);

// The masks of n units from p, n at most kBlockUnits, one unit at a time;
// `readable` (at least n) units are there to read from p. Every variant
// takes a text's last block so.
void ScanUnits(const char* p, std::size_t n, std::size_t readable, TextUnits units, char ruleByte,
               BlockMasks* masks);

}  // namespace lm
