/*
 * Finds or files a key by linear probing: the hash picks the first slot, and the search steps on,
 * wrapping round, to the key or a free slot. No key is ever removed, so a free slot proves the key
 * absent. Growing moves the slots but not the key bytes they point to in keys_.
 */
#include "engine/listed_keys.h"

#include <cstring>
#include <functional>

namespace lm {
namespace {

bool SameKey(const char* held, std::uint32_t length, std::string_view key) {
    return length == key.size() && std::memcmp(held, key.data(), key.size()) == 0;
}

}  // namespace

std::size_t ListedKeys::Hash(std::string_view key) {
    return std::hash<std::string_view>()(key);
}

void ListedKeys::Prefetch(std::size_t hash) const {
#if defined(__GNUC__)
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
#else
    (void)hash;
#endif
}

std::uint32_t ListedKeys::Add(std::string_view key, std::size_t hash, std::uint32_t index) {
    // Keeps a free slot, without which the search below might never end. With 768 keys in 1024
    // slots the next call doubles the table, even for a key already held.
    if ((used_ + 1) * 4 > slots_.size() * 3) Grow(slots_.empty() ? 1024 : slots_.size() * 2);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.key == nullptr) {
            // Copied first: if this throws, the slot still reads as free.
            slot.key = keys_.Add(key.data(), key.size());
            slot.hash = hash;
            slot.length = static_cast<std::uint32_t>(key.size());
            slot.index = index;
            ++used_;
            return kAdded;
        }
        if (slot.hash == hash && SameKey(slot.key, slot.length, key)) return slot.index;
    }
}

void ListedKeys::Reserve(std::size_t more) {
    std::size_t slots = slots_.empty() ? 1024 : slots_.size();
    while ((used_ + more) * 4 > slots * 3) slots *= 2;
    if (slots != slots_.size()) Grow(slots);
}

void ListedKeys::Grow(std::size_t slots) {
    std::vector<Slot> larger(slots, Slot{0, nullptr, 0, 0});
    std::size_t mask = larger.size() - 1;
    // Held keys all differ, so each needs only a free slot, found from its stored hash.
    for (const Slot& slot : slots_) {
        if (slot.key == nullptr) continue;
        std::size_t at = slot.hash & mask;
        while (larger[at].key != nullptr) at = (at + 1) & mask;
        larger[at] = slot;
    }
    slots_.swap(larger);
}

}  // namespace lm
