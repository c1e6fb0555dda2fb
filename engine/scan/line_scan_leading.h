// The semicolon and apostrophe rules over blocks of units: a comment line's
// first unit other than a blank is the comment byte. A carry that starts at
// each line feed runs up through the blanks after it and stops at the
// line's first other unit: where it stops on a comment byte, the line is a
// comment line. The carry of LinesWithout, with the line-end carriage
// return taken as a blank, finds the blank lines. No step depends on what
// a block holds. On Basic text in memory it runs several times faster than
// a look at each line's start and a search for its line feed did
// (line_scan_bench; the figures are in docs/bench/).
#pragma once

#include "engine/scan/line_scan_blocks.h"

namespace lm::scan_text {
namespace {

struct LeadingCommentScan {
    using State = LeadingState;

    [[gnu::always_inline]] static void Blocks(State& s, Tally& t, BlockMasks* m, std::size_t n,
                                              BlockMask valid) {
        for (std::size_t i = 0; i < n; ++i) Block(s, t, m[i], valid);
    }

    [[gnu::always_inline]] static void Block(State& s, Tally& t, const BlockMasks& m,
                                             BlockMask valid) {
        const BlockMask lineFeeds = m.lineFeed;
        t.lines += PopCount(lineFeeds);
        // m.blank takes a line-end carriage return for a blank: the carry
        // then runs on to the line feed, and stops on no comment byte either.
        const BlockMask nonBlank = valid & ~(m.blank | lineFeeds);
        if (s.comment) {
            BlockMask stops = AddWithCarry(~nonBlank, lineFeeds, &s.blankSoFar);
            t.comment += PopCount(stops & m.rule);
        }
        if (s.blank) {
            // A comment line has its comment byte, so it is never blank here.
            t.blank += PopCount(LinesWithout(nonBlank, lineFeeds, &s.onlyBlanks));
        }
    }
};

// The scan of a stretch of text (RuleScans::leadingComments).
inline std::size_t CountLeadingComments(const SearchVariant& search, const UnitText& text,
                                        char commentByte, bool last, LeadingState* state,
                                        LineFigures* figures) {
    std::size_t taken =
        ForEachBlock<LeadingCommentScan>(search, text, commentByte, last, state, figures);
    // The last line, after the last line feed.
    if (last && state->blank && state->onlyBlanks) ++figures->blank;
    return taken;
}

}  // namespace
}  // namespace lm::scan_text
