// The fuzzer's bytes in a heap block of exactly their size, with no NUL
// after them: the grammars over decoded texts read text[0, size) only, and
// AddressSanitizer sees any read past it.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"

namespace lm::fuzz {

class ExactText {
  public:
    ExactText(const std::uint8_t* data, std::size_t size)
        : text_(new char[size == 0 ? 1 : size]), size_(size) {
        if (size != 0) std::memcpy(text_.get(), data, size);
    }
    const char* Data() const { return text_.get(); }
    std::size_t Size() const { return size_; }

    // A view that points into the text itself.
    bool Holds(std::string_view value) const {
        return value.empty() ||
               (value.data() >= Data() && value.data() + value.size() <= Data() + size_);
    }
    bool Contains(std::string_view value) const {
        return std::string_view(Data(), size_).find(value) != std::string_view::npos;
    }
    bool HasAny(const char* bytes) const {
        return std::string_view(Data(), size_).find_first_of(bytes) != std::string_view::npos;
    }

  private:
    std::unique_ptr<char[]> text_;
    std::size_t size_;
};

inline bool HasNul(std::string_view value) {
    return value.find('\0') != std::string_view::npos;
}

}  // namespace lm::fuzz
