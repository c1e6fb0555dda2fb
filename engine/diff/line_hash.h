// The lines of a diff as 128-bit hashes of their compared texts, and the
// table that gives equal hashes one id. A diff keeps a file's lines as ids
// alone, never as texts: two lines compare equal when their hashes do, which
// for texts that differ happens with a chance of about n² / 2^129 among n
// distinct lines (2^-89 for 10^12 of them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lm {

struct LineHash {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    bool operator==(const LineHash& other) const { return lo == other.lo && hi == other.hi; }
};

// A hash of a text that arrives in parts, the same whatever the parts:
// MurmurHash3's x64 128-bit mixing over 16-byte blocks.
class LineHasher {
  public:
    void Start() { *this = LineHasher(); }
    void Add(const char* data, std::size_t size);
    void AddByte(char c) { Add(&c, 1); }
    LineHash Finish() const;

  private:
    void Block(const unsigned char* p);

    std::uint64_t h1_ = 0x9E3779B97F4A7C15u;
    std::uint64_t h2_ = 0xC2B2AE3D27D4EB4Fu;
    std::uint64_t length_ = 0;
    unsigned char buffer_[16] = {};
    std::size_t held_ = 0;
};

// Equal hashes, equal ids, handed out from 0 in the order first seen: an
// open-addressing table of hashes and ids (24 bytes a distinct line).
class LineHashTable {
  public:
    // The id of h, a new one if h is new. Throws std::bad_alloc, also when
    // ids would no longer fit in 32 bits.
    std::uint32_t Intern(const LineHash& h);
    void Clear();
    std::size_t Size() const { return size_; }

  private:
    struct Slot {
        LineHash hash;
        std::uint32_t id;  // kEmpty: no line here
    };
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    void Grow();

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace lm
