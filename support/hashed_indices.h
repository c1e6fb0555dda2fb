// A set of indices into a list, found by a hash of what each index stands
// for: open addressing of 32-bit slots, so that a list of 300 000 names
// costs a few megabytes rather than a heap node and a copy of the key a name.
// Several indices may share a hash (or a key): a look-up visits each index
// stored under the hash, and the caller tells which is the one it wants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace lm {

// The hash of a key, as HashedIndices stores it.
std::uint32_t HashOfKey(std::string_view key);

class HashedIndices {
  public:
    // Adds index under hash; throws std::bad_alloc when the table cannot
    // grow (the table is unchanged then).
    void Insert(std::uint32_t hash, std::uint32_t index);

    // Calls found(index) for each index stored under hash, in no set order,
    // until it returns true; true when one did.
    template <typename Found>
    bool Find(std::uint32_t hash, Found found) const {
        if (count_ == 0) return false;
        for (std::size_t at = Home(hash);; at = (at + 1) & mask_) {
            const Slot& s = slots_[at];
            if (s.index == kEmpty) return false;
            if (s.hash == hash && found(s.index)) return true;
        }
    }

    // Room for `more` indices besides those held, so that they go in
    // without the table growing. Throws std::bad_alloc.
    void Reserve(std::size_t more);

    // Asks the processor for the slot where an index of that hash goes, so
    // that a look-up a little later finds it in cache.
    void Prefetch(std::uint32_t hash) const {
#if defined(__GNUC__)
        if (count_ != 0) __builtin_prefetch(&slots_[Home(hash)]);
#else
        (void)hash;
#endif
    }

    std::size_t Size() const {
        return count_;
    }
    // Drops every index and the table's memory.
    void Clear();

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    struct Slot {
        std::uint32_t hash;
        std::uint32_t index;
    };
    void Place(Slot slot);
    void Grow(std::size_t slots);
    // The first slot to try: the hash's high bits after a multiplication by
    // 2^32 / phi, so that hashes alike in their low bits spread too.
    std::size_t Home(std::uint32_t hash) const {
        return static_cast<std::uint32_t>(hash * 2654435769u) >> shift_;
    }

    std::unique_ptr<Slot[]> slots_;
    std::size_t mask_ = 0;  // the table's size less 1 (a power of 2)
    unsigned shift_ = 32;   // 32 less the bits of that size
    std::size_t count_ = 0;
};

}  // namespace lm
