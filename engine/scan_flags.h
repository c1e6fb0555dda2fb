// The option bits of one count.
#pragma once

#include <cstdint>

namespace lm {

using ScanFlags = std::uint32_t;

constexpr ScanFlags kScanKnownOnly = 0x01;  // always set by the count job
constexpr ScanFlags kExcludeComments = 0x02;
constexpr ScanFlags kExcludeBlank = 0x04;
constexpr ScanFlags kExcludeGenerated = 0x08;  // lines a tool wrote
constexpr ScanFlags kExcludeResource = 0x20;
constexpr ScanFlags kExcludeHeader = 0x40;
constexpr ScanFlags kExcludeDef = 0x80;

}  // namespace lm
