// The C-style rule over blocks of units (engine/line_scan.cpp states the
// rule). Each block is taken in two steps:
//
// 1. Where the comments are. From the masks of "/" and "*" come the masks
//    of the tokens "//", "/*" and "*/"; the scan jumps from token to token
//    (and to the line feed that ends a "//" comment), one round a comment,
//    and a block without tokens takes one test. Out of that comes the mask
//    of the units inside comments, delimiters included, and the line feeds
//    inside block comments.
// 2. Every line of the block at once: text is what is not blank, "*", a
//    line end or inside a comment; carries over the line feeds
//    (LinesWithout) tell which lines have no text, no comment, nothing but
//    blanks, and the counts are population counts of line-feed masks.
//
// Measured on generated C text in memory (x86-64, comment lines counted):
// the earlier scan over windows, which stepped over every "/" and "*" and
// carried one line at a time, 1.6 GB/s; this scan 2.5 GB/s on SSE2 masks
// and 3.3 GB/s on AVX2 masks (line_scan_bench).
#include "engine/line_scan_text.h"

namespace lm::scan_text {
namespace {

struct CStyleScan {
    struct State {
        bool blank;
        // Where the block starts: in a line comment, in a block comment
        // (neither: in code), on the second unit of a token.
        bool inLine = false;
        bool inBlock = false;
        bool skipFirst = false;
        // Of the line the scan stands in: no text on it so far, no comment,
        // and nothing but blanks.
        bool noText = true;
        bool noComment = true;
        bool onlyBlanks = true;
        std::uint64_t lines = 1;
        std::uint64_t comment = 0;
        std::uint64_t blankLines = 0;
    };

    [[gnu::always_inline]] static void Block(State& s, const BlockMasks& m, BlockMask valid,
                                             NextUnit next) {
        const BlockMask lineFeeds = m.lineFeed;
        s.lines += PopCount(lineFeeds);
        const BlockMask slashNext = (m.first >> 1) | next.first << kTop;
        const BlockMask starNext = (m.second >> 1) | next.second << kTop;
        const BlockMask lineEnds = m.carriageReturn & ((lineFeeds >> 1) | next.lineFeed << kTop);
        const BlockMask comments =
            Comments(s, lineFeeds, m.first & slashNext, m.first & starNext, m.second & slashNext);
        const BlockMask nonBlank = valid & ~(m.blank | lineFeeds | lineEnds);
        const BlockMask text = nonBlank & ~(m.second | comments);
        const BlockMask noText = LinesWithout(text, lineFeeds, &s.noText);
        // A line feed inside a block comment puts its line in the comment.
        const BlockMask noComment =
            LinesWithout(comments & ~lineFeeds, lineFeeds, &s.noComment) & ~comments;
        s.comment += PopCount(noText & ~noComment);
        if (s.blank) {
            BlockMask onlyBlanks = LinesWithout(nonBlank, lineFeeds, &s.onlyBlanks);
            s.blankLines += PopCount(onlyBlanks & noComment);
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
    // Sequence. Measured on generated C text: 3.2 GB/s for this block scan
    // with every token taken in turn (a branch that went the wrong way about
    // once a comment), 4 GB/s with the carries (AVX2 masks).
    [[gnu::always_inline]] static BlockMask Comments(State& s, BlockMask lineFeeds,
                                                     BlockMask lineOpen, BlockMask blockOpen,
                                                     BlockMask blockClose) {
        // The first unit ends a token of the last block: it starts nothing.
        const BlockMask skip = s.skipFirst ? 1 : 0;
        lineOpen &= ~skip;
        blockOpen &= ~skip;
        blockClose &= ~skip;
        if ((blockOpen << 1 & blockClose) != 0) {
            return Sequence(s, skip, lineFeeds, lineOpen, blockOpen, blockClose);
        }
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
        // The two kinds apart: no token of one inside a comment of the
        // other, and no token from the "/" of a "*/".
        if ((lineOpen & blockRun) != 0 || ((blockOpen | closes) & lineRun) != 0 ||
            (closes << 1 & (lineOpen | blockOpen)) != 0) {
            return Sequence(s, skip, lineFeeds, lineOpen, blockOpen, blockClose);
        }
        // A "/*" in code at the block's end: its "*" is the next block's
        // first unit; so is the "/" of a "*/" there.
        s.skipFirst = ((closes | (blockOpen & ~carried)) >> kTop) != 0;
        s.inLine = inLine;
        s.inBlock = inBlock;
        return skip | lineRun | blockRun;
    }

    // The comments one at a time: from each start to its end.
    static BlockMask Sequence(State& s, BlockMask skip, BlockMask lineFeeds, BlockMask lineOpen,
                              BlockMask blockOpen, BlockMask blockClose) {
        BlockMask inside = skip;
        BlockMask from = ~skip;  // where the scan stands, and everything after
        s.skipFirst = false;
        BlockMask start = from;  // the start of the comment the scan stands in
        bool line = s.inLine;
        if (!s.inLine && !s.inBlock) {
            BlockMask opens = (lineOpen | blockOpen) & from;
            if (opens == 0) return inside;
            Open(s, opens, lineOpen, &start, &from, &line);
        }
        for (;;) {
            BlockMask ends = (line ? lineFeeds : blockClose) & from;
            if (ends == 0) {
                s.inLine = line;
                s.inBlock = !line;
                return inside | start;
            }
            BlockMask at = Lowest(ends);
            // A line comment ends before its line feed, a block comment
            // with the "/" of its "*/".
            BlockMask through = line ? at - 1 : (at << 2) - 1;
            inside |= start & through;
            from = ~(line ? (at | through) : through);
            if (!line && (at >> kTop) != 0) s.skipFirst = true;  // the "/" comes next block
            BlockMask opens = (lineOpen | blockOpen) & from;
            if (opens == 0) {
                s.inLine = false;
                s.inBlock = false;
                return inside;
            }
            Open(s, opens, lineOpen, &start, &from, &line);
        }
    }

    // The first of opens starts a comment.
    static void Open(State& s, BlockMask opens, BlockMask lineOpen, BlockMask* start,
                     BlockMask* from, bool* line) {
        BlockMask at = Lowest(opens);
        *start = ~(at - 1);
        *line = (lineOpen & at) != 0;
        // The "*" of "/*" cannot also close it: the search for "*/" starts
        // after it.
        *from = *line ? *start : ~((at << 2) - 1);
        if (!*line && (at >> kTop) != 0) s.skipFirst = true;  // the "*" comes next block
    }

    // The figures, with the last line (the one after the last line feed).
    static LineFigures Finish(const State& s) {
        LineFigures f{s.lines, s.comment, s.blankLines};
        bool hasComment = !s.noComment || s.inBlock;
        if (hasComment && s.noText) {
            ++f.comment;
        } else if (s.blank && !hasComment && s.onlyBlanks) {
            ++f.blank;
        }
        return f;
    }
};

}  // namespace

LineFigures CountCStyle(const SearchVariant& search, const UnitText& text, bool blank) {
    CStyleScan::State start;
    start.blank = blank;
    return CStyleScan::Finish(ForEachBlock<CStyleScan>(search, text, RuleBytes{'/', '*'}, start));
}

}  // namespace lm::scan_text
