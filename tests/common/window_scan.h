// The C-style scan over windows of 64 units that the line counter used
// before its block scan (engine/line_scan_cstyle.h): it steps over every
// "/" and "*" and carries one line at a time. Kept as a second, independent
// reference for the block scan; a table test and the random texts hold the
// two to the same figures.
#pragma once

#include <string>

#include "tests/common/reference_counter.h"

namespace lm::test {

// The lines, comment lines and blank lines of text (marks read as by the
// reference counter) under the C-style rule.
ReferenceFigures WindowScanFigures(const std::string& text);

// The same on the units of a text (ReferenceUnits).
ReferenceFigures WindowScanFiguresOfUnits(const std::vector<std::uint32_t>& units);

}  // namespace lm::test
