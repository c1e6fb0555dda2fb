#include "support/hashed_indices.h"

#include <new>

namespace lm {

std::uint32_t HashOfKey(std::string_view key) {
    // FNV-1a: the same on every platform and build, and quick on the short
    // keys of file names.
    std::uint32_t h = 2166136261u;
    for (char c : key) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

void HashedIndices::Place(Slot slot) {
    std::size_t at = Home(slot.hash);
    while (slots_[at].index != kEmpty) at = (at + 1) & mask_;
    slots_[at] = slot;
}

void HashedIndices::Insert(std::uint32_t hash, std::uint32_t index) {
    // At most 3/4 full: a probe stays short, and the table costs at most
    // 8/0.375 bytes an index once it has doubled.
    std::size_t size = slots_ ? mask_ + 1 : 0;
    if ((count_ + 1) * 4 > size * 3) {
        std::size_t grown = size == 0 ? 16 : size * 2;
        std::unique_ptr<Slot[]> table(new Slot[grown]);
        for (std::size_t i = 0; i < grown; ++i) table[i] = Slot{0, kEmpty};
        std::unique_ptr<Slot[]> old = std::move(slots_);
        slots_ = std::move(table);
        mask_ = grown - 1;
        shift_ = 32;
        for (std::size_t bits = grown; bits > 1; bits >>= 1) --shift_;
        for (std::size_t i = 0; i < size; ++i) {
            if (old[i].index != kEmpty) Place(old[i]);
        }
    }
    Place(Slot{hash, index});
    ++count_;
}

void HashedIndices::Clear() {
    slots_.reset();
    mask_ = 0;
    shift_ = 32;
    count_ = 0;
}

}  // namespace lm
