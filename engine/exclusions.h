// Which listed files a count admits, by extension.
#pragma once

#include <cstdint>

#include "engine/kinds.h"
#include "engine/scan_flags.h"

namespace lm {

// Any other extension: every bit, so kScanKnownOnly always excludes it.
constexpr ScanFlags kUnknownExclusionClass = kExcludedAlways;

ScanFlags ExclusionClassOf(const char* path);

}  // namespace lm
