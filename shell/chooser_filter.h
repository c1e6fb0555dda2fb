// The open-file dialog's filter: its pairs of label and patterns, each
// naming rows of the kind table.
#pragma once

#include <cstddef>

namespace lm {

// The filter as OPENFILENAME's lpstrFilter wants it: label NUL patterns NUL,
// pair after pair, and one more NUL. Returns its size in bytes, every NUL
// included; writes it only when capacity holds that many (more than
// capacity, and nothing written, when no memory can be had to make it).
[[nodiscard]] std::size_t ChooserFilter(char* out, std::size_t capacity);
constexpr std::size_t kChooserFilterCapacity = 1024;

}  // namespace lm
