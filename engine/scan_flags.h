// The option bits of one count.
#pragma once

#include <cstdint>

namespace lm {

using ScanFlags = std::uint32_t;

constexpr ScanFlags SCAN_KNOWN_ONLY = 0x01;  // always set by the count job
constexpr ScanFlags EXCLUDE_COMMENTS = 0x02;
constexpr ScanFlags EXCLUDE_BLANK = 0x04;
constexpr ScanFlags kExcludeGenerated = 0x08;  // lines a tool wrote
constexpr ScanFlags EXCLUDE_RESOURCE = 0x20;
constexpr ScanFlags EXCLUDE_HEADER = 0x40;
constexpr ScanFlags EXCLUDE_DEF = 0x80;

}  // namespace lm
