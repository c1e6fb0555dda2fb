#include "engine/byte_search.h"

namespace lm {

void ScanBlockBytes(const char* p, std::size_t n, BlockMasks* m) {
    *m = BlockMasks{};
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t bit = static_cast<std::uint64_t>(1) << i;
        switch (p[i]) {
            case '\n':
                m->lineFeed |= bit;
                break;
            case '\r':
                m->carriageReturn |= bit;
                break;
            case ' ':
            case '\t':
                m->blank |= bit;
                break;
            case '/':
                m->slash |= bit;
                break;
            case '*':
                m->star |= bit;
                break;
            default:
                break;
        }
    }
}

}  // namespace lm
