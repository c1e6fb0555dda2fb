// Which listed files a count admits, by extension.
#pragma once

#include <cstdint>

#include "engine/scan_flags.h"

namespace lm {

struct ExclusionEntry {
    const char* extension;
    ScanFlags exclusionClass;  // excluded when it shares a bit with the flags
};

constexpr ExclusionEntry kExclusionTable[] = {
    {"c", 0x00000000},       {"cpp", 0x00000000},      {"frm", 0x00000000},
    {"bas", 0x00000000},     {"cls", 0x00000000},      {"h", EXCLUDE_HEADER},
    {"hpp", EXCLUDE_HEADER}, {"rc", EXCLUDE_RESOURCE}, {"def", EXCLUDE_DEF},
};

// Any other extension: every bit, so SCAN_KNOWN_ONLY always excludes it.
constexpr ScanFlags kUnknownExclusionClass = 0xFFFFFFFF;

ScanFlags ExclusionClassOf(const char* path);

}  // namespace lm
