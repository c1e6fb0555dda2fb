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

// Where a rule's scan stands between two stretches of a text: what the
// units so far leave open for the next. A text fed in pieces keeps one of
// these from piece to piece; a whole text starts and ends with one.
struct CStyleState {
    bool blank = false;  // blank lines asked for
    // Where the next unit stands: in a line comment, in a block comment
    // (neither: in code), on the second unit of a token.
    bool inLine = false;
    bool inBlock = false;
    bool skipFirst = false;
    // Of the line the scan stands in: no text on it so far, no comment,
    // and nothing but blanks.
    bool noText = true;
    bool noComment = true;
    bool onlyBlanks = true;
};

struct LeadingState {
    bool comment = false;    // the rule has a comment byte
    bool blank = false;      // blank lines asked for
    bool blankSoFar = true;  // nothing but blanks so far on this line
    bool onlyBlanks = true;  // nothing but blanks and a line-end CR so far
};

// The block scans of the rules: lines and comment lines, and blank lines
// when the state asks for them, onto *figures from *state. With last set
// they take every unit of text and add its last line (the one after the
// last line feed); without, only the whole blocks that have a unit after
// them (a token or a line-end CR may need it), and leave the rest, at most
// kBlockUnits units and an odd byte, for the next stretch. They return the
// units taken. For leadingComments, commentByte 0 is a rule without
// comment lines.
struct RuleScans {
    std::size_t (*cStyle)(const SearchVariant& search, const UnitText& text, bool last,
                          CStyleState* state, LineFigures* figures);
    std::size_t (*leadingComments)(const SearchVariant& search, const UnitText& text,
                                   char commentByte, bool last, LeadingState* state,
                                   LineFigures* figures);
};

// The same code, compiled for any processor and with POPCNT (a population
// count a block is a large part of a scan; line_scan_bench measures both,
// docs/bench/ has the figures).
extern const RuleScans kPlainRuleScans;
extern const RuleScans kPopcntRuleScans;

}  // namespace lm::scan_text
