// A heap-owned byte text. Holding nothing (Text() is null) is not the same
// as holding the empty text.
#pragma once

#include <cstddef>

namespace lm {

class OwnedText {
  public:
    OwnedText() = default;
    ~OwnedText() { Release(); }
    OwnedText(const OwnedText&) = delete;
    OwnedText& operator=(const OwnedText&) = delete;

    // Replaces what is held by a copy of text. 0 on success; 1 when no memory
    // can be had, and then nothing is held.
    int Assign(const char* text);

    // Extends what is held by text (as Assign when nothing is held). 0 on
    // success; 1 when no memory can be had, and then what was held is kept.
    int Append(const char* text);

    // The held text, or null. Valid until the next Assign, Append or Release.
    const char* Text() const { return text_; }
    std::size_t Length() const { return length_; }

    // Shortens the held text to its first `length` bytes (no-op when longer).
    void Truncate(std::size_t length);

    void Release();

  private:
    // Makes room for `length` bytes and the NUL, keeping the held text.
    int Reserve(std::size_t length);

    char* text_ = nullptr;
    std::size_t length_ = 0;
    std::size_t capacity_ = 0;  // bytes in the block, NUL included
};

}  // namespace lm
