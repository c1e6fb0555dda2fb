// What line_scan.cpp and the rules' block scans share: a text read in
// units after its mark, and the scans of the rules, which come in two
// builds (line_scan_rules.cpp, line_scan_rules_popcnt.cpp).
#pragma once

#include <cstddef>

#include "engine/scan/byte_search.h"
#include "engine/scan/line_scan.h"

namespace lm::scan_text {

// The text after its mark, in units. Positions are units, and one more for
// an odd last byte of a UTF-16 text.
struct UnitText {
    const char* data;
    std::size_t units;
    std::size_t positions;
    TextUnits kind;
};

// A UTF-16 mark (FF FE, FE FF) makes the rest 16-bit units; a UTF-8 mark
// (EF BB BF) is skipped; any other text is bytes from its first.
UnitText ReadMark(const char* data, std::size_t size);

// The block scans of the rules: lines and comment lines, and blank lines
// when blank is set. For CountLeadingComments, commentByte 0 is a rule
// without comment lines.
struct RuleScans {
    LineFigures (*cStyle)(const SearchVariant& search, const UnitText& text, bool blank);
    LineFigures (*leadingComments)(const SearchVariant& search, const UnitText& text,
                                   char commentByte, bool blank);
};

// The same code, compiled for any processor and with POPCNT (a population
// count a block is a large part of a scan: 4.2 against 4.8 GB/s for C).
extern const RuleScans kPlainRuleScans;
extern const RuleScans kPopcntRuleScans;

}  // namespace lm::scan_text
