/*
 * Turns a line's bytes into a 128-bit hash and that hash into a small id. Add passes full 16-byte
 * blocks to Block and holds the remainder in buffer_ for the next Add or for Finish, which mixes
 * it into copies of the state. Intern probes linearly from the hash's low half and has Grow make
 * room first; after Clear, ids start from 0 again.
 */
#include "engine/diff/line_hash.h"

#include <cstring>
#include <new>

namespace lm {
namespace {

constexpr std::uint64_t kC1 = 0x87C37B91114253D5u;
constexpr std::uint64_t kC2 = 0x4CF5AD432745937Fu;

std::uint64_t Rotl(std::uint64_t x, int r) {
    return (x << r) | (x >> (64 - r));
}

std::uint64_t Load(const unsigned char* p, std::size_t n) {
    std::uint64_t v = 0;
    // The first byte lands lowest whatever the machine's byte order, so 01 02 gives 0x0201; n must
    // not exceed 8.
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{p[i]} << (8 * i);
    return v;
}

std::uint64_t Mix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xFF51AFD7ED558CCDu;
    k ^= k >> 33;
    k *= 0xC4CEB9FE1A85EC53u;
    k ^= k >> 33;
    return k;
}

// Tables of this many slots or fewer are emptied in place; bigger ones are
// given back, so that one large file does not cost every small one after it.
constexpr std::size_t kKeptSlots = 4096;
// A power of two, which Grow only doubles, so the slot count minus one serves as a mask.
constexpr std::size_t kFirstSlots = 256;

}  // namespace

void LineHasher::Block(const unsigned char* p) {
    std::uint64_t k1 = Load(p, 8);
    std::uint64_t k2 = Load(p + 8, 8);
    k1 *= kC1;
    k1 = Rotl(k1, 31);
    k1 *= kC2;
    h1_ ^= k1;
    h1_ = Rotl(h1_, 27);
    h1_ += h2_;
    h1_ = h1_ * 5 + 0x52DCE729;
    k2 *= kC2;
    k2 = Rotl(k2, 33);
    k2 *= kC1;
    h2_ ^= k2;
    h2_ = Rotl(h2_, 31);
    h2_ += h1_;
    h2_ = h2_ * 5 + 0x38495AB5;
}

void LineHasher::Add(const char* data, std::size_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    length_ += size;
    if (held_ > 0) {
        std::size_t take = 16 - held_ < size ? 16 - held_ : size;
        std::memcpy(buffer_ + held_, p, take);
        held_ += take;
        p += take;
        size -= take;
        if (held_ < 16) return;
        Block(buffer_);
        held_ = 0;
    }
    for (; size >= 16; p += 16, size -= 16) Block(p);
    std::memcpy(buffer_, p, size);
    held_ = size;
}

LineHash LineHasher::Finish() const {
    std::uint64_t h1 = h1_;
    std::uint64_t h2 = h2_;
    if (held_ > 8) {
        std::uint64_t k2 = Load(buffer_ + 8, held_ - 8);
        k2 *= kC2;
        k2 = Rotl(k2, 33);
        k2 *= kC1;
        h2 ^= k2;
    }
    if (held_ > 0) {
        std::uint64_t k1 = Load(buffer_, held_ < 8 ? held_ : 8);
        k1 *= kC1;
        k1 = Rotl(k1, 31);
        k1 *= kC2;
        h1 ^= k1;
    }
    // A zero byte in the tail adds nothing to k1 or k2, so the length is what tells "a" from "a"
    // followed by a zero byte.
    h1 ^= length_;
    h2 ^= length_;
    h1 += h2;
    h2 += h1;
    h1 = Mix(h1);
    h2 = Mix(h2);
    h1 += h2;
    h2 += h1;
    return LineHash{h1, h2};
}

std::uint32_t LineHashTable::Intern(const LineHash& h) {
    // Half the slots stay empty, so the probe below ends. With 256 slots, a call at 128 ids
    // doubles them first, even for a known hash.
    if (2 * (size_ + 1) > slots_.size()) Grow();
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(h.lo) & mask;; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.id == kEmpty) {
            s.hash = h;
            s.id = static_cast<std::uint32_t>(size_++);
            return s.id;
        }
        if (s.hash == h) return s.id;
    }
}

void LineHashTable::Grow() {
    // Ids stay below kEmpty, and the slots within what a size_t counts.
    if (size_ + 1 >= kEmpty || slots_.size() > static_cast<std::size_t>(-1) / 4 / sizeof(Slot))
        throw std::bad_alloc();
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? kFirstSlots : 2 * old.size(), Slot{LineHash{}, kEmpty});
    std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.id == kEmpty) continue;
        // The old hashes are distinct, so the first free slot will do without comparing; ids move
        // unchanged.
        std::size_t i = static_cast<std::size_t>(s.hash.lo) & mask;
        while (slots_[i].id != kEmpty) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

void LineHashTable::Clear() {
    if (slots_.size() > kKeptSlots) {
        slots_ = std::vector<Slot>();
    } else if (size_ > 0) {
        // Old hashes may stay, since Intern tests the id first.
        for (Slot& s : slots_) s.id = kEmpty;
    }
    size_ = 0;
}

}  // namespace lm
