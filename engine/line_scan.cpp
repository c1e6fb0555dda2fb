// The rules, in brief (the tests hold the full table):
//
// Every mode counts line feeds + 1 lines. A blank line holds only blanks
// (space, tab) and the carriage return right before its line feed, and is
// no comment line. An empty text is one blank line.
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
//
// Encodings: a text that starts with a UTF-16 byte order mark (FF FE little-
// endian, FE FF big-endian) is read in 16-bit units, where "byte" above
// means unit: the line feed is the unit 0x000A, and so on; a unit outside
// 0x0000-0x00FF is text, and so is an odd last byte. A UTF-8 mark (EF BB BF)
// is skipped. The mark is no text. Every other text is read byte by byte.
#include "engine/line_scan.h"

#include "engine/byte_search.h"

namespace lm {
namespace {

// The text after its mark, in units. Positions are units, and one more for
// an odd last byte of a UTF-16 text.
struct UnitText {
    const char* data;
    std::size_t units;
    std::size_t positions;
    TextUnits kind;

    // The unit at position i < positions; the odd last byte reads as a unit
    // no rule reacts to.
    unsigned At(std::size_t i) const {
        const auto* u = reinterpret_cast<const unsigned char*>(data);
        if (i >= units) return 0xFFFF;
        switch (kind) {
            case TextUnits::kUtf16Le:
                return static_cast<unsigned>(u[2 * i] | u[2 * i + 1] << 8);
            case TextUnits::kUtf16Be:
                return static_cast<unsigned>(u[2 * i] << 8 | u[2 * i + 1]);
            case TextUnits::kBytes:
                break;
        }
        return u[i];
    }

    const char* UnitAt(std::size_t i) const { return data + i * UnitSize(kind); }

    // The masks of the positions [at, at + n), n at most 64.
    void Masks(const SearchVariant& search, std::size_t at, std::size_t n, RuleBytes rule,
               BlockMasks* m) const {
        std::size_t whole = at + n <= units ? n : units - at;
        if (whole == 64) {
            search.scanBlocks(UnitAt(at), 1, kind, rule, m);
        } else {
            ScanUnits(UnitAt(at), whole, kind, rule, m);
        }
    }
};

UnitText ReadMark(const char* data, std::size_t size) {
    const auto* u = reinterpret_cast<const unsigned char*>(data);
    TextUnits kind = TextUnits::kBytes;
    std::size_t mark = 0;
    if (size >= 2 && u[0] == 0xFF && u[1] == 0xFE) {
        kind = TextUnits::kUtf16Le;
        mark = 2;
    } else if (size >= 2 && u[0] == 0xFE && u[1] == 0xFF) {
        kind = TextUnits::kUtf16Be;
        mark = 2;
    } else if (size >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
        mark = 3;
    }
    std::size_t left = size - mark;
    std::size_t units = left / UnitSize(kind);
    return {data + mark, units, kind == TextUnits::kBytes ? units : units + left % 2, kind};
}

std::uint64_t LineFeeds(const SearchVariant& search, const UnitText& text) {
    switch (text.kind) {
        case TextUnits::kUtf16Le:
            return search.countUnit16(text.data, text.units, 0x000A);
        case TextUnits::kUtf16Be:
            return search.countUnit16(text.data, text.units, 0x0A00);
        case TextUnits::kBytes:
            break;
    }
    return search.countByte(text.data, text.units, '\n');
}

int PopCount(std::uint64_t x) {
    // Without -mpopcnt the builtin is a library call; this is a few instructions.
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

std::uint64_t Below(std::size_t k) {
    return k >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << k) - 1;
}

// a + b + *carry, with the carry out of bit 63 left in *carry.
std::uint64_t AddWithCarry(std::uint64_t a, std::uint64_t b, bool* carry) {
    std::uint64_t sum = a + b;
    bool out = sum < a;
    std::uint64_t total = sum + (*carry ? 1 : 0);
    *carry = out || total < sum;
    return total;
}

// Lines whose first unit other than a blank is the comment byte, over 64
// units at a time. A carry that starts at each line feed runs up through
// the blanks after it and stops at the line's first other unit: where it
// stops on a comment byte, the line is a comment line. The same carry with
// the line-end carriage return taken as a blank reaches the next line feed
// over a blank line. The carry out of a block is the line that goes on
// blank into the next. Measured on generated Basic text in memory: 1.6 GB/s
// line by line, 4.0 GB/s over masks.
class LeadingCommentScan {
  public:
    // commentByte 0: no comment lines, only the blank ones.
    LeadingCommentScan(const SearchVariant& search, const UnitText& text, char commentByte,
                       bool blank)
        : search_(search),
          text_(text),
          rule_{commentByte, commentByte},
          comment_(commentByte != 0),
          blank_(blank) {}

    LineFigures Figures() {
        constexpr std::size_t kBatch = 16;
        BlockMasks masks[kBatch];
        std::size_t at = 0;
        for (; text_.units - at >= 64 * kBatch; at += 64 * kBatch) {
            search_.scanBlocks(text_.UnitAt(at), kBatch, text_.kind, rule_, masks);
            for (std::size_t i = 0; i < kBatch; ++i) {
                bool nextIsLineFeed = i + 1 < kBatch ? (masks[i + 1].lineFeed & 1) != 0
                                                     : NextIsLineFeed(at + 64 * kBatch);
                Block(masks[i], ~std::uint64_t{0}, nextIsLineFeed);
            }
        }
        for (; at < text_.positions; at += 64) {
            std::size_t n = text_.positions - at < 64 ? text_.positions - at : 64;
            text_.Masks(search_, at, n, rule_, masks);
            Block(masks[0], Below(n), NextIsLineFeed(at + 64));
        }
        if (blank_ && blankLine_) ++figures_.blank;  // the last line
        return figures_;
    }

  private:
    bool NextIsLineFeed(std::size_t at) const {
        return at < text_.positions && text_.At(at) == '\n';
    }

    void Block(const BlockMasks& m, std::uint64_t valid, bool nextIsLineFeed) {
        figures_.lines += static_cast<std::uint64_t>(PopCount(m.lineFeed));
        if (comment_) {
            std::uint64_t stops = ~(valid & ~(m.lineFeed | m.blank));
            stops = AddWithCarry(stops, m.lineFeed, &blankSoFar_);
            figures_.comment += static_cast<std::uint64_t>(PopCount(stops & m.first));
        }
        if (blank_) {
            std::uint64_t lineEnds =
                m.carriageReturn & ((m.lineFeed >> 1) | std::uint64_t{nextIsLineFeed} << 63);
            std::uint64_t reach = ~(valid & ~(m.lineFeed | m.blank | lineEnds));
            reach = AddWithCarry(reach, m.lineFeed, &blankLine_);
            // A comment line has its comment byte, so it is never blank here.
            figures_.blank += static_cast<std::uint64_t>(PopCount(reach & m.lineFeed));
        }
    }

    const SearchVariant& search_;
    const UnitText& text_;
    RuleBytes rule_;
    bool comment_;
    bool blank_;
    LineFigures figures_{1, 0, 0};
    bool blankSoFar_ = true;  // nothing but blanks so far on this line
    bool blankLine_ = true;   // nothing but blanks and a line-end CR so far
};

// The C-style scan, over windows of 64 units. In code only "/" can change
// the state, and in a block comment only "*": the units up to the next of
// these are taken in whole from the window's masks (line feeds counted, text
// looked for), and the scan steps singly only over the "/" or "*" itself. A
// line comment jumps to its line feed. Measured on generated C text in
// memory: 0.5 GB/s byte by byte, 1.3 GB/s jumping between searches, 1.7 GB/s
// over windows.
class CStyleScan {
  public:
    CStyleScan(const SearchVariant& search, const UnitText& text, bool blank)
        : search_(search), text_(text), blank_(blank) {}

    LineFigures Figures() {
        while (base_ < text_.positions) {
            Window();
        }
        if (lineComment_ && !lineText_) {
            ++commentLines_;
        } else if (!lineComment_ && !lineNonBlank_) {
            ++blankLines_;
        }
        return {lines_, commentLines_, blank_ ? blankLines_ : 0};
    }

  private:
    enum State { kCode, kBlockComment, kLineComment };

    void EndLine() {
        ++lines_;
        if (lineComment_ && !lineText_) {
            ++commentLines_;
        } else if (!lineComment_ && !lineNonBlank_) {
            ++blankLines_;
        }
        if (state_ == kLineComment) state_ = kCode;
        lineText_ = false;
        lineNonBlank_ = false;
        lineComment_ = state_ == kBlockComment;
    }

    // Scans the window at base_, then moves base_ past what it used.
    void Window() {
        std::size_t left = text_.positions - base_;
        int n = left > 64 ? 64 : static_cast<int>(left);
        BlockMasks m;
        text_.Masks(search_, base_, static_cast<std::size_t>(n), RuleBytes{'/', '*'}, &m);
        // A carriage return right before a line feed is no text.
        std::uint64_t nextIsLineFeed =
            (left > 64 && text_.At(base_ + 64) == '\n') ? std::uint64_t{1} << 63 : 0;
        std::uint64_t lineEnds = m.carriageReturn & ((m.lineFeed >> 1) | nextIsLineFeed);
        std::uint64_t nonBlank =
            ~(m.blank | m.lineFeed | lineEnds) & Below(static_cast<std::size_t>(n));
        std::uint64_t text = nonBlank & ~m.second;
        // Line feeds that end a line of nothing but blanks (the carry trick of
        // LeadingCommentScan); only the lines wholly inside a span of code
        // below take them, as only those lines start in this window.
        bool carry = false;
        std::uint64_t blankEnds =
            blank_ ? AddWithCarry(~nonBlank, m.lineFeed, &carry) & m.lineFeed : 0;
        int o = 0;  // where the scan stands in the window
        while (o < n) {
            std::uint64_t from = ~Below(static_cast<std::size_t>(o));
            if (state_ == kLineComment) {
                std::uint64_t lf = m.lineFeed & from;
                if (lf == 0) break;  // the comment goes on into the next window
                o = __builtin_ctzll(lf);
                EndLine();
                ++o;
                continue;
            }
            std::uint64_t special = (state_ == kCode ? m.first : m.second) & from;
            int k = special != 0 ? __builtin_ctzll(special) : n;
            std::uint64_t span = from & Below(static_cast<std::size_t>(k));
            std::uint64_t lineFeeds = m.lineFeed & span;
            if (state_ == kCode) {
                std::uint64_t spanText = text & span;
                std::uint64_t spanNonBlank = nonBlank & span;
                if (lineFeeds == 0) {
                    lineText_ = lineText_ || spanText != 0;
                    lineNonBlank_ = lineNonBlank_ || spanNonBlank != 0;
                } else {
                    int first = __builtin_ctzll(lineFeeds);
                    int last = 63 - __builtin_clzll(lineFeeds);
                    std::uint64_t before = Below(static_cast<std::size_t>(first));
                    lineText_ = lineText_ || (spanText & before) != 0;
                    lineNonBlank_ = lineNonBlank_ || (spanNonBlank & before) != 0;
                    EndLine();
                    // The lines between: code or blank, no comment on them.
                    std::uint64_t inner = lineFeeds & (lineFeeds - 1);
                    lines_ += static_cast<std::uint64_t>(PopCount(inner));
                    blankLines_ += static_cast<std::uint64_t>(PopCount(blankEnds & inner));
                    lineText_ = ((spanText >> last) >> 1) != 0;
                    lineNonBlank_ = ((spanNonBlank >> last) >> 1) != 0;
                }
            } else if (lineFeeds != 0) {
                EndLine();
                auto inside = static_cast<std::uint64_t>(PopCount(lineFeeds) - 1);
                lines_ += inside;  // wholly inside the comment
                commentLines_ += inside;
            }
            o = k;
            if (k == n) break;
            std::size_t at = base_ + static_cast<std::size_t>(k);
            unsigned next = at + 1 < text_.positions ? text_.At(at + 1) : 0;
            if (state_ == kCode) {  // at a "/"
                if (next == '/' || next == '*') {
                    lineComment_ = true;
                    state_ = next == '/' ? kLineComment : kBlockComment;
                    o += 2;  // the "*" of "/*" cannot also close it
                } else {
                    lineText_ = true;
                    lineNonBlank_ = true;
                    ++o;
                }
            } else if (next == '/') {  // at the "*" of "*/"
                state_ = kCode;
                o += 2;
            } else {
                ++o;
            }
        }
        base_ += o > n ? static_cast<std::size_t>(o) : static_cast<std::size_t>(n);
    }

    const SearchVariant& search_;
    const UnitText& text_;
    bool blank_;
    std::size_t base_ = 0;
    State state_ = kCode;
    std::uint64_t lines_ = 1;
    std::uint64_t commentLines_ = 0;
    std::uint64_t blankLines_ = 0;
    bool lineText_ = false;      // text outside comments on this line
    bool lineNonBlank_ = false;  // anything but blanks outside comments on this line
    bool lineComment_ = false;   // comment on this line
};

}  // namespace

LineFigures CountLineFigures(const char* data, std::size_t size, std::uint8_t mode,
                             LineSplit split) {
    return CountLineFiguresWith(ChosenSearch(), data, size, mode, split);
}

LineFigures CountLineFiguresWith(const SearchVariant& search, const char* data, std::size_t size,
                                 std::uint8_t mode, LineSplit split) {
    UnitText text = ReadMark(data, size);
    bool blank = split == LineSplit::kFull;
    if (split == LineSplit::kLines || (mode > 2 && !blank)) {
        return {LineFeeds(search, text) + 1, 0, 0};
    }
    if (mode == 0) return CStyleScan(search, text, blank).Figures();
    char commentByte = mode == 1 ? ';' : mode == 2 ? '\'' : '\0';
    return LeadingCommentScan(search, text, commentByte, blank).Figures();
}

std::int64_t CountTextLines(const char* data, std::size_t size, std::uint8_t mode,
                            bool excludeComments) {
    LineFigures f = CountLineFigures(data, size, mode,
                                     excludeComments ? LineSplit::kComments : LineSplit::kLines);
    return static_cast<std::int64_t>(f.lines - f.comment);
}

}  // namespace lm
