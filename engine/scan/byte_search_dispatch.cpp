// The choice among the search variants: the fastest this processor runs,
// unless LM_SEARCH names one (portable, sse2, avx2) to pin it, for tests,
// benchmarks and a user who wants to compare. A name the build does not
// have or the processor does not run is ignored, so the override can never
// run an instruction the processor lacks.
#include <cstdlib>
#include <cstring>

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

}  // namespace

const SearchVariant& ChooseSearch(const char* pinned) {
    const SearchVariant* chosen = kCompiled[0];
    for (const SearchVariant* v : kCompiled) {
        if (!RunsHere(v->isa)) continue;
        if (pinned != nullptr && std::strcmp(pinned, v->name) == 0) return *v;
        chosen = v;
    }
    return *chosen;
}

const SearchVariant& SearchForEnvironment() {
    return ChooseSearch(std::getenv("LM_SEARCH"));
}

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
    static const SearchVariant& chosen = SearchForEnvironment();
    return chosen;
}

std::size_t CountByte(const char* data, std::size_t size, char b) {
    return ChosenSearch().countByte(data, size, b);
}

}  // namespace lm
