// The C-style rule over blocks of units (engine/line_scan.cpp states the
// rule). The variant's masks tell where the tokens "//", "/*" and "*/"
// start. Each block is taken in two steps:
//
// 1. Where the comments are (Comments): the units inside comments,
//    delimiters included, and the line feeds inside block comments.
// 2. Every line of the block at once (Lines): text is what is not blank,
//    "*", a line feed or inside a comment; carries over the line feeds
//    (LinesWithout) tell which lines have no text, no comment, nothing but
//    blanks, and the counts are population counts of line-feed masks.
//
// On C text in memory, comment lines counted, this scan is faster than the
// scan over windows that stepped over every "/" and "*" and carried one
// line at a time (kept in tests/common/window_scan.cpp) on both mask
// widths (line_scan_bench; the figures are in docs/bench/).
#pragma once

#include "engine/scan/line_scan_blocks.h"

namespace lm::scan_text {
namespace {

struct CStyleScan {
    using State = CStyleState;

    [[gnu::always_inline]] static void Blocks(State& s, Tally& t, BlockMasks* m, std::size_t n,
                                              BlockMask valid) {
        for (std::size_t i = 0; i < n; ++i) {
            BlockMask comments = Comments(s, m[i]);
            Lines(s, t, m[i], comments, valid);
        }
    }

    [[gnu::always_inline]] static void Lines(State& s, Tally& t, const BlockMasks& m,
                                             BlockMask comments, BlockMask valid) {
        const BlockMask lineFeeds = m.lineFeed;
        t.lines += PopCount(lineFeeds);
        const BlockMask nonBlank = valid & ~(m.blank | lineFeeds);
        const BlockMask text = nonBlank & ~(m.rule | comments);  // m.rule: "*"
        const BlockMask noText = LinesWithout(text, lineFeeds, &s.noText);
        // A line feed inside a block comment puts its line in the comment.
        const BlockMask noComment =
            LinesWithout(comments & ~lineFeeds, lineFeeds, &s.noComment) & ~comments;
        t.comment += PopCount(noText & ~noComment);
        if (s.blank) {
            BlockMask onlyBlanks = LinesWithout(nonBlank, lineFeeds, &s.onlyBlanks);
            t.blank += PopCount(onlyBlanks & noComment);
        }
    }

    // The units inside comments, from the tokens' masks (bit i: a token
    // starts at unit i). Leaves in s where the next block starts.
    //
    // A block with comments of one kind takes no step per token: a carry
    // from each "//" runs through everything but line feeds, and one from
    // each "/*" through everything but "*/"; where a carry runs is comment
    // (a second "//" or "/*" inside a comment only adds to a carry already
    // running). The carry out of the block is the comment that goes on. A
    // block with both kinds, or with the rare "/*/" (whose "*" cannot close)
    // or "*//" and "*/*" (whose "/" opens nothing), goes token by token in
    // Sequence. Taking every token in turn was slower on C text (a branch
    // that went the wrong way about once a comment) than the carries
    // (line_scan_bench, docs/bench/).
    [[gnu::always_inline]] static BlockMask Comments(State& s, const BlockMasks& m) {
        // The first unit ends a token of the last block and starts nothing
        // (rare).
        if (s.skipFirst) return Resolve(s, 1, m);
        const BlockMask lineFeeds = m.lineFeed;
        const BlockMask lineOpen = m.lineOpen;
        const BlockMask blockOpen = m.blockOpen;
        const BlockMask blockClose = m.blockClose;
        // Carries into each unit: sum ^ addend ^ augend.
        bool inLine = s.inLine;
        bool inBlock = s.inBlock;
        const BlockMask notLineFeed = ~lineFeeds;
        BlockMask lineRun = AddWithCarry(notLineFeed, lineOpen, &inLine);
        lineRun = ((lineRun ^ notLineFeed ^ lineOpen) | lineOpen) & notLineFeed;
        const BlockMask notClose = ~blockClose;
        BlockMask carried = AddWithCarry(notClose, blockOpen, &inBlock);
        carried ^= notClose ^ blockOpen;
        const BlockMask closes = blockClose & carried;  // the "*" of each "*/" that ends one
        const BlockMask blockRun = blockOpen | carried | closes << 1;
        // The two kinds apart (a token of one inside a comment of the other
        // makes the comments overlap), no "/*" from the "/" of a "*/", and
        // no "/*/" (whose "*" cannot close).
        if (((lineRun & blockRun) | (closes << 1 & blockOpen) | (blockOpen << 1 & blockClose)) !=
            0) {
            return Resolve(s, 0, m);
        }
        // A "/*" in code at the block's end: its "*" is the next block's
        // first unit; so is the "/" of a "*/" there.
        s.skipFirst = ((closes | (blockOpen & ~carried)) >> kTop) != 0;
        s.inLine = inLine;
        s.inBlock = inBlock;
        return lineRun | blockRun;
    }

    // Where a block leaves the scan, and the units inside comments.
    struct Resolved {
        BlockMask inside;
        bool inLine;
        bool inBlock;
        bool skipFirst;
    };

    // Sequence for the state in s. The state goes by value, not by
    // reference, and the masks from memory: a reference held by a call
    // would keep s in memory for every block, and masks kept at hand past
    // the test would crowd the registers (slower in both builds; measured
    // with line_scan_bench, docs/bench/).
    [[gnu::always_inline]] static BlockMask Resolve(State& s, BlockMask skip, const BlockMasks& m) {
        Resolved r = Sequence(s.inLine, s.inBlock, skip, m);
        s.inLine = r.inLine;
        s.inBlock = r.inBlock;
        s.skipFirst = r.skipFirst;
        return r.inside;
    }

    // The comments one at a time: from each start to its end.
    [[gnu::noinline]] static Resolved Sequence(bool inLine, bool inBlock, BlockMask skip,
                                               const BlockMasks& m) {
        const BlockMask lineFeeds = m.lineFeed;
        const BlockMask lineOpen = m.lineOpen;
        const BlockMask blockOpen = m.blockOpen;
        const BlockMask blockClose = m.blockClose;
        Resolved r{skip, false, false, false};
        BlockMask from = ~skip;  // where the scan stands, and everything after
        BlockMask start = from;  // the start of the comment the scan stands in
        bool line = inLine;
        if (!inLine && !inBlock) {
            BlockMask opens = (lineOpen | blockOpen) & from;
            if (opens == 0) return r;
            Open(opens, lineOpen, &start, &from, &line, &r.skipFirst);
        }
        for (;;) {
            BlockMask ends = (line ? lineFeeds : blockClose) & from;
            if (ends == 0) {
                r.inLine = line;
                r.inBlock = !line;
                r.inside |= start;
                return r;
            }
            BlockMask at = Lowest(ends);
            // A line comment ends before its line feed, a block comment
            // with the "/" of its "*/".
            BlockMask through = line ? at - 1 : (at << 2) - 1;
            r.inside |= start & through;
            from = ~(line ? (at | through) : through);
            if (!line && (at >> kTop) != 0) r.skipFirst = true;  // the "/" comes next block
            BlockMask opens = (lineOpen | blockOpen) & from;
            if (opens == 0) return r;
            Open(opens, lineOpen, &start, &from, &line, &r.skipFirst);
        }
    }

    // The first of opens starts a comment.
    static void Open(BlockMask opens, BlockMask lineOpen, BlockMask* start, BlockMask* from,
                     bool* line, bool* skipFirst) {
        BlockMask at = Lowest(opens);
        *start = ~(at - 1);
        *line = (lineOpen & at) != 0;
        // The "*" of "/*" cannot also close it: the search for "*/" starts
        // after it.
        *from = *line ? *start : ~((at << 2) - 1);
        if (!*line && (at >> kTop) != 0) *skipFirst = true;  // the "*" comes next block
    }

    // The last line, the one after the last line feed, onto f.
    static void AddLastLine(const State& s, LineFigures* f) {
        bool hasComment = !s.noComment || s.inBlock;
        if (hasComment && s.noText) {
            ++f->comment;
        } else if (s.blank && !hasComment && s.onlyBlanks) {
            ++f->blank;
        }
    }
};

// The scan of a stretch of text (RuleScans::cStyle).
inline std::size_t CountCStyle(const SearchVariant& search, const UnitText& text, bool last,
                               CStyleState* state, LineFigures* figures) {
    std::size_t taken = ForEachBlock<CStyleScan>(search, text, '*', last, state, figures);
    if (last) CStyleScan::AddLastLine(*state, figures);
    return taken;
}

}  // namespace
}  // namespace lm::scan_text
