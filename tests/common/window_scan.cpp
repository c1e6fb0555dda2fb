#include "tests/common/window_scan.h"

#include <cstdint>
#include <vector>

namespace lm::test {
namespace {

using Units = std::vector<std::uint32_t>;

struct Masks {
    std::uint64_t lineFeed = 0;
    std::uint64_t carriageReturn = 0;
    std::uint64_t blank = 0;
    std::uint64_t first = 0;   // "/"
    std::uint64_t second = 0;  // "*"
};

// The masks of the units [at, at + n), one unit at a time.
Masks MasksAt(const Units& u, std::size_t at, std::size_t n) {
    Masks m;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t bit = std::uint64_t{1} << i;
        switch (u[at + i]) {
            case '\n':
                m.lineFeed |= bit;
                break;
            case '\r':
                m.carriageReturn |= bit;
                break;
            case ' ':
            case '\t':
                m.blank |= bit;
                break;
            case '/':
                m.first |= bit;
                break;
            case '*':
                m.second |= bit;
                break;
            default:
                break;
        }
    }
    return m;
}

int PopCount(std::uint64_t x) {
    return __builtin_popcountll(x);
}

std::uint64_t Below(std::size_t k) {
    return k >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << k) - 1;
}

std::uint64_t AddWithCarry(std::uint64_t a, std::uint64_t b, bool* carry) {
    std::uint64_t sum = a + b;
    bool out = sum < a;
    std::uint64_t total = sum + (*carry ? 1 : 0);
    *carry = out || total < sum;
    return total;
}

// In code only "/" can change the state, and in a block comment only "*":
// the units up to the next of these are taken in whole from the window's
// masks (line feeds counted, text looked for), and the scan steps singly
// only over the "/" or "*" itself. A line comment jumps to its line feed.
class WindowScan {
  public:
    explicit WindowScan(const Units& text) : text_(text) {}

    ReferenceFigures Figures() {
        while (base_ < text_.size()) {
            Window();
        }
        if (lineComment_ && !lineText_) {
            ++commentLines_;
        } else if (!lineComment_ && !lineNonBlank_) {
            ++blankLines_;
        }
        return {lines_, commentLines_, blankLines_};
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
        std::size_t left = text_.size() - base_;
        int n = left > 64 ? 64 : static_cast<int>(left);
        Masks m = MasksAt(text_, base_, static_cast<std::size_t>(n));
        // A carriage return right before a line feed is no text.
        std::uint64_t nextIsLineFeed =
            (left > 64 && text_[base_ + 64] == '\n') ? std::uint64_t{1} << 63 : 0;
        std::uint64_t lineEnds = m.carriageReturn & ((m.lineFeed >> 1) | nextIsLineFeed);
        std::uint64_t nonBlank = ~(m.blank | m.lineFeed | lineEnds) & Below(n);
        std::uint64_t text = nonBlank & ~m.second;
        // Line feeds that end a line of nothing but blanks (the carry trick of
        // LeadingCommentScan); only the lines wholly inside a span of code
        // below take them, as only those lines start in this window.
        bool carry = false;
        std::uint64_t blankEnds = AddWithCarry(~nonBlank, m.lineFeed, &carry) & m.lineFeed;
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
                    lines_ += PopCount(inner);
                    blankLines_ += PopCount(blankEnds & inner);
                    lineText_ = ((spanText >> last) >> 1) != 0;
                    lineNonBlank_ = ((spanNonBlank >> last) >> 1) != 0;
                }
            } else if (lineFeeds != 0) {
                EndLine();
                std::int64_t inside = PopCount(lineFeeds) - 1;
                lines_ += inside;  // wholly inside the comment
                commentLines_ += inside;
            }
            o = k;
            if (k == n) break;
            std::size_t at = base_ + static_cast<std::size_t>(k);
            std::uint32_t next = at + 1 < text_.size() ? text_[at + 1] : 0;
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

    const Units& text_;
    std::size_t base_ = 0;
    State state_ = kCode;
    std::int64_t lines_ = 1;
    std::int64_t commentLines_ = 0;
    std::int64_t blankLines_ = 0;
    bool lineText_ = false;      // text outside comments on this line
    bool lineNonBlank_ = false;  // anything but blanks outside comments on this line
    bool lineComment_ = false;   // comment on this line
};

}  // namespace

ReferenceFigures WindowScanFigures(const std::string& text) {
    return WindowScanFiguresOfUnits(ReferenceUnits(text));
}

ReferenceFigures WindowScanFiguresOfUnits(const std::vector<std::uint32_t>& units) {
    return WindowScan(units).Figures();
}

}  // namespace lm::test
