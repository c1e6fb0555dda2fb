// The keys of the names a listing holds, each with the first file listed
// under it: an open-addressing table whose keys are packed into blocks, so
// that a project of 300 000 files costs no allocation a name, and the
// whole table is freed in a few blocks at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/count_result.h"

namespace lm {

class ListedKeys {
  public:
    static constexpr std::uint32_t kAdded = 0xFFFFFFFFu;

    // Files key under index unless the key is held already: kAdded then,
    // else the index held. Throws std::bad_alloc (nothing is added then).
    std::uint32_t Add(std::string_view key, std::uint32_t index) {
        return Add(key, Hash(key), index);
    }
    // The same with the key's Hash, made before (on any thread).
    std::uint32_t Add(std::string_view key, std::size_t hash, std::uint32_t index);

    static std::size_t Hash(std::string_view key);

    // Asks the processor for the slot where a key of that hash goes, so
    // that adding it a little later finds it in cache.
    void Prefetch(std::size_t hash) const;

    // Room for `more` keys besides those held, so that they go in without
    // the table growing. Throws std::bad_alloc.
    void Reserve(std::size_t more);

    std::size_t Size() const { return used_; }

  private:
    struct Slot {
        std::size_t hash;
        const char* key;  // null: the slot is free
        std::uint32_t length;
        std::uint32_t index;
    };

    void Grow(std::size_t slots);

    std::vector<Slot> slots_;  // a power of two in size, at most 3/4 used
    std::size_t used_ = 0;
    PathStore keys_;
};

}  // namespace lm
