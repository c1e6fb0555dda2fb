// Which listed files a count admits, by extension.
#pragma once

#include <array>
#include <cstdint>

#include "engine/kinds.h"
#include "engine/scan_flags.h"

namespace lm {

struct ExclusionEntry {
    const char* extension;
    ScanFlags exclusionClass;  // excluded when it shares a bit with the flags
};

constexpr std::array<ExclusionEntry, kKindCount> MakeExclusionTable() {
    std::array<ExclusionEntry, kKindCount> table = {};
    for (std::size_t i = 0; i < kKindCount; ++i) {
        table[i] = {kKindRows[i].extension, kKindRows[i].exclusion};
    }
    return table;
}

// The kind rows' exclusion classes.
inline constexpr std::array<ExclusionEntry, kKindCount> kExclusionTable = MakeExclusionTable();

// Any other extension: every bit, so kScanKnownOnly always excludes it.
constexpr ScanFlags kUnknownExclusionClass = kExcludedAlways;

ScanFlags ExclusionClassOf(const char* path);

}  // namespace lm
