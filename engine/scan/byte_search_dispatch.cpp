// The choice among the search variants.
#include "engine/scan/byte_search.h"

namespace lm {
namespace {

// Slowest first: the last one the processor runs is chosen.
const SearchVariant* const kCompiled[] = {
    &kPortableSearch,
#if defined(__i386__) || defined(__x86_64__)
    &kSse2Search,
    &kAvx2Search,
#endif
};

const SearchVariant& Choose() {
    const SearchVariant* chosen = kCompiled[0];
    for (const SearchVariant* v : kCompiled) {
        if (RunsHere(v->isa)) chosen = v;
    }
    return *chosen;
}

}  // namespace

bool RunsHere(Isa isa) {
    switch (isa) {
        case Isa::kAny:
            return true;
        case Isa::kSse2:
#if defined(__x86_64__)
            return true;
#elif defined(__i386__)
            __builtin_cpu_init();
            return __builtin_cpu_supports("sse2");
#else
            return false;
#endif
        case Isa::kAvx2:
#if defined(__i386__) || defined(__x86_64__)
            // The check covers the system's saving of the 256-bit registers.
            // The variant's rule scans use POPCNT, which every processor with
            // AVX2 has; asked all the same.
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
#else
            return false;
#endif
    }
    return false;
}

SearchVariantList CompiledSearchVariants() {
    return {kCompiled, sizeof kCompiled / sizeof kCompiled[0]};
}

const SearchVariant& ChosenSearch() {
    static const SearchVariant& chosen = Choose();
    return chosen;
}

std::size_t CountByte(const char* data, std::size_t size, char b) {
    return ChosenSearch().countByte(data, size, b);
}

}  // namespace lm
