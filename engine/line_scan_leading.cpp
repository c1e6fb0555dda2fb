// The semicolon and apostrophe rules over blocks of units: a comment line's
// first unit other than a blank is the comment byte. A carry that starts at
// each line feed runs up through the blanks after it and stops at the
// line's first other unit: where it stops on a comment byte, the line is a
// comment line. The carry of LinesWithout, with the line-end carriage
// return taken as a blank, finds the blank lines. No step depends on what
// a block holds. Measured on generated Basic text in memory: 1.6 GB/s line
// by line (a look at each line's start, a search for its line feed), 4 GB/s
// on SSE2 masks, 6 GB/s on AVX2 masks.
#include "engine/line_scan_text.h"

namespace lm::scan_text {
namespace {

struct LeadingCommentScan {
    struct State {
        bool comment;
        bool blank;
        bool blankSoFar = true;  // nothing but blanks so far on this line
        bool onlyBlanks = true;  // nothing but blanks and a line-end CR so far
        std::uint64_t lines = 1;
        std::uint64_t commentLines = 0;
        std::uint64_t blankLines = 0;
    };

    [[gnu::always_inline]] static void Block(State& s, const BlockMasks& m, BlockMask valid,
                                             NextUnit next) {
        const BlockMask lineFeeds = m.lineFeed;
        s.lines += PopCount(lineFeeds);
        if (s.comment) {
            BlockMask stops = ~(valid & ~(lineFeeds | m.blank));
            stops = AddWithCarry(stops, lineFeeds, &s.blankSoFar);
            s.commentLines += PopCount(stops & m.first);
        }
        if (s.blank) {
            BlockMask lineEnds = m.carriageReturn & ((lineFeeds >> 1) | next.lineFeed << kTop);
            BlockMask nonBlank = valid & ~(m.blank | lineFeeds | lineEnds);
            // A comment line has its comment byte, so it is never blank here.
            s.blankLines += PopCount(LinesWithout(nonBlank, lineFeeds, &s.onlyBlanks));
        }
    }
};

}  // namespace

LineFigures CountLeadingComments(const SearchVariant& search, const UnitText& text,
                                 char commentByte, bool blank) {
    LeadingCommentScan::State start;
    start.comment = commentByte != 0;
    start.blank = blank;
    LeadingCommentScan::State end =
        ForEachBlock<LeadingCommentScan>(search, text, RuleBytes{commentByte, commentByte}, start);
    // The last line, after the last line feed.
    return {end.lines, end.commentLines, end.blankLines + (blank && end.onlyBlanks ? 1 : 0)};
}

}  // namespace lm::scan_text
