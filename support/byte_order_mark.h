// The byte order mark a text starts with: the one place that tells the
// marks of UTF-8 (EF BB BF) and UTF-16 (FF FE little-endian, FE FF
// big-endian) from text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm {

enum class ByteOrderMark : std::uint8_t { kNone, kUtf8, kUtf16Le, kUtf16Be };

// The mark data[0, size) starts with; kNone when it starts with none (a
// text shorter than a mark included).
inline ByteOrderMark ByteOrderMarkOf(const char* data, std::size_t size) {
    const auto* b = reinterpret_cast<const unsigned char*>(data);
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE) return ByteOrderMark::kUtf16Le;
    if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF) return ByteOrderMark::kUtf16Be;
    if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return ByteOrderMark::kUtf8;
    return ByteOrderMark::kNone;
}

// The mark's length in bytes.
constexpr std::size_t ByteOrderMarkSize(ByteOrderMark mark) {
    return mark == ByteOrderMark::kUtf8 ? 3 : mark == ByteOrderMark::kNone ? 0 : 2;
}

}  // namespace lm
