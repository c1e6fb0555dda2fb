// The rules, in brief (the tests hold the full table):
//
// Every mode counts line feeds + 1, less the comment lines when they are
// excluded.
//
// Semicolon (";") and apostrophe ("'") rules: a comment line is one whose
// first byte other than a blank (space, tab) is the comment byte.
//
// C-style rule: a comment line has comment on it (a "//" comment, part of a
// "/* */" comment, or its start inside an open block comment) and no text
// outside comments. Outside comments, blanks, "*" and the carriage return
// right before a line feed are not text; every other byte is. "//" runs to
// the end of its line and a "/*" inside it does nothing; the "*" of "/*"
// cannot also close it; an unclosed block comment runs to the end of the
// text. Quotes are not recognised.
#include "engine/line_scan.h"

#include <cstring>

#include "engine/byte_search.h"

namespace lm {
namespace {

bool IsBlank(char b) {
    return b == ' ' || b == '\t';
}

const char* FindByte(const char* from, const char* end, char b) {
    const void* hit = std::memchr(from, b, static_cast<std::size_t>(end - from));
    return hit != nullptr ? static_cast<const char*>(hit) : end;
}

// Lines whose first byte other than a blank is the comment byte. Each line
// costs a look at its first bytes and one search for its line feed.
std::int64_t CountLeadingCommentLines(const char* p, std::size_t size, char commentByte) {
    const char* end = p + size;
    std::int64_t lines = 1;
    std::int64_t commentLines = 0;
    for (const char* at = p;;) {
        while (at < end && IsBlank(*at)) ++at;
        if (at < end && *at == commentByte) ++commentLines;
        at = FindByte(at, end, '\n');
        if (at == end) break;
        ++lines;
        ++at;
    }
    return lines - commentLines;
}

int PopCount(std::uint64_t x) {
    // Without -mpopcnt the builtin is a library call; this is a few instructions.
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

std::uint64_t Below(int k) {
    return k >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << k) - 1;
}

// The C-style scan, over windows of 64 bytes. In code only "/" can change
// the state, and in a block comment only "*": the bytes up to the next of
// these are taken in whole from the window's masks (line feeds counted, text
// looked for), and the scan steps singly only over the "/" or "*" itself. A
// line comment jumps to its line feed. Measured on generated C text in
// memory: 0.5 GB/s byte by byte, 1.3 GB/s jumping between searches, 1.7 GB/s
// over windows.
class CStyleScan {
  public:
    CStyleScan(const SearchVariant& search, const char* p, std::size_t size)
        : search_(search), end_(p + size), base_(p) {}

    std::int64_t CodeLines() {
        while (base_ < end_) {
            Window();
        }
        if (lineComment_ && !lineText_) ++commentLines_;
        return lines_ - commentLines_;
    }

  private:
    enum State { kCode, kBlockComment, kLineComment };

    void EndLine() {
        ++lines_;
        if (lineComment_ && !lineText_) ++commentLines_;
        if (state_ == kLineComment) state_ = kCode;
        lineText_ = false;
        lineComment_ = state_ == kBlockComment;
    }

    // Scans the window at base_, then moves base_ past what it used.
    void Window() {
        std::size_t left = static_cast<std::size_t>(end_ - base_);
        int n = left > 64 ? 64 : static_cast<int>(left);
        BlockMasks m;
        if (n == 64) {
            search_.scanBlock(base_, &m);
        } else {
            ScanBlockBytes(base_, static_cast<std::size_t>(n), &m);
        }
        // A carriage return right before a line feed is no text.
        std::uint64_t nextIsLineFeed =
            (left > 64 && base_[64] == '\n') ? std::uint64_t{1} << 63 : 0;
        std::uint64_t lineEnds = m.carriageReturn & ((m.lineFeed >> 1) | nextIsLineFeed);
        std::uint64_t text = ~(m.blank | m.star | m.lineFeed | lineEnds) & Below(n);
        int o = 0;  // where the scan stands in the window
        while (o < n) {
            std::uint64_t from = ~Below(o);
            if (state_ == kLineComment) {
                std::uint64_t lf = m.lineFeed & from;
                if (lf == 0) {
                    // Past the window in one search.
                    const void* hit =
                        std::memchr(base_ + n, '\n', left - static_cast<std::size_t>(n));
                    if (hit == nullptr) {
                        base_ = end_;  // the comment runs to the end of the text
                        return;
                    }
                    base_ = static_cast<const char*>(hit);
                    EndLine();
                    ++base_;
                    return;
                }
                o = __builtin_ctzll(lf);
                EndLine();
                ++o;
                continue;
            }
            std::uint64_t special = (state_ == kCode ? m.slash : m.star) & from;
            int k = special != 0 ? __builtin_ctzll(special) : n;
            std::uint64_t span = from & Below(k);
            std::uint64_t lineFeeds = m.lineFeed & span;
            if (state_ == kCode) {
                std::uint64_t spanText = text & span;
                if (lineFeeds == 0) {
                    lineText_ = lineText_ || spanText != 0;
                } else {
                    int first = __builtin_ctzll(lineFeeds);
                    int last = 63 - __builtin_clzll(lineFeeds);
                    lineText_ = lineText_ || (spanText & Below(first)) != 0;
                    EndLine();
                    lines_ += PopCount(lineFeeds) - 1;  // code lines: no comment on them
                    lineText_ = ((spanText >> last) >> 1) != 0;
                }
            } else if (lineFeeds != 0) {
                EndLine();
                std::int64_t inside = PopCount(lineFeeds) - 1;  // wholly inside the comment
                lines_ += inside;
                commentLines_ += inside;
            }
            o = k;
            if (k == n) break;
            const char* at = base_ + k;
            char next = at + 1 < end_ ? at[1] : '\0';
            if (state_ == kCode) {  // at a "/"
                if (next == '/' || next == '*') {
                    lineComment_ = true;
                    state_ = next == '/' ? kLineComment : kBlockComment;
                    o += 2;  // the "*" of "/*" cannot also close it
                } else {
                    lineText_ = true;
                    ++o;
                }
            } else if (next == '/') {  // at the "*" of "*/"
                state_ = kCode;
                o += 2;
            } else {
                ++o;
            }
        }
        base_ += o;
    }

    const SearchVariant& search_;
    const char* end_;
    const char* base_;
    State state_ = kCode;
    std::int64_t lines_ = 1;
    std::int64_t commentLines_ = 0;
    bool lineText_ = false;     // text outside comments on this line
    bool lineComment_ = false;  // comment on this line
};

}  // namespace

std::int64_t CountTextLines(const char* data, std::size_t size, std::uint8_t mode,
                            bool excludeComments) {
    return CountTextLinesWith(ChosenSearch(), data, size, mode, excludeComments);
}

std::int64_t CountTextLinesWith(const SearchVariant& search, const char* data, std::size_t size,
                                std::uint8_t mode, bool excludeComments) {
    if (!excludeComments || mode > 2)
        return static_cast<std::int64_t>(search.countByte(data, size, '\n')) + 1;
    if (mode == 0) return CStyleScan(search, data, size).CodeLines();
    return CountLeadingCommentLines(data, size, mode == 1 ? ';' : '\'');
}

LineFigures CountLineFigures(const char* data, std::size_t size, std::uint8_t mode,
                             LineSplit split) {
    LineFigures f;
    f.lines = static_cast<std::uint64_t>(CountTextLines(data, size, mode, false));
    if (split != LineSplit::kLines)
        f.comment = f.lines - static_cast<std::uint64_t>(CountTextLines(data, size, mode, true));
    return f;
}

}  // namespace lm
