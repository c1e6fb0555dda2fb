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

void HashedIndices::Grow(std::size_t slots) {
    std::unique_ptr<Slot[]> table(new Slot[slots]);
    for (std::size_t i = 0; i < slots; ++i) table[i] = Slot{0, kEmpty};
    std::size_t size = slots_ ? mask_ + 1 : 0;
    std::unique_ptr<Slot[]> old = std::move(slots_);
    slots_ = std::move(table);
    mask_ = slots - 1;
    shift_ = 32;
    for (std::size_t bits = slots; bits > 1; bits >>= 1) --shift_;
    for (std::size_t i = 0; i < size; ++i) {
        if (old[i].index != kEmpty) Place(old[i]);
    }
}

// At most 3/4 full: a probe stays short, and the table costs at most
// 8/0.375 bytes an index once it has doubled.
void HashedIndices::Reserve(std::size_t more) {
    std::size_t size = slots_ ? mask_ + 1 : 0;
    std::size_t wanted = size == 0 ? 16 : size;
    while ((count_ + more) * 4 > wanted * 3) wanted *= 2;
    if (wanted != size) Grow(wanted);
}

void HashedIndices::Insert(std::uint32_t hash, std::uint32_t index) {
    Reserve(1);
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
