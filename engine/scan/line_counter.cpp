/*
 * Counts the lines of a text that arrives in pieces, with the same figures as if it came whole.
 * Feed and Finish both go through Take, which strips the byte order mark, joins bytes left over
 * from one piece to the next in tail_, and hands contiguous stretches to Scan. Scan adds to
 * figures_ and tells how many bytes it used, and Take keeps the rest. Finish resets neither
 * figures nor rule state, so Start must come before another text.
 */
#include "engine/scan/line_counter.h"

#include <cstring>

namespace lm {
namespace {

std::size_t Smaller(std::size_t a, std::size_t b) {
    return a < b ? a : b;
}

}  // namespace

LineCounter::LineCounter(CountMode mode, LineSplit split)
    : LineCounter(ChosenSearch(), mode, split) {}

// Only the address of search is kept, so the variant must outlive the counter.
LineCounter::LineCounter(const SearchVariant& search, CountMode mode, LineSplit split)
    : search_(&search),
      scans_(search.popcnt ? &scan_text::kPopcntRuleScans : &scan_text::kPlainRuleScans) {
    Start(mode, split);
}

bool LineCounter::CountsLineFeedsOnly(CountMode mode, LineSplit split) {
    bool commented = mode == CountMode::kCStyle || mode == CountMode::kSemicolon ||
                     mode == CountMode::kApostrophe;
    return split == LineSplit::kLines || (!commented && split != LineSplit::kFull);
}

void LineCounter::Start(CountMode mode, LineSplit split) {
    bool blank = split == LineSplit::kFull;
    if (CountsLineFeedsOnly(mode, split)) {
        rule_ = Rule::kLineFeeds;
    } else if (mode == CountMode::kCStyle) {
        rule_ = Rule::kCStyle;
        cStyle_ = scan_text::CStyleState{};
        cStyle_.blank = blank;
    } else {
        rule_ = Rule::kLeading;
        // Modes without comments get here only for kFull; leading_.comment then stays false, so a
        // NUL byte in the text counts as no comment.
        commentByte_ = mode == CountMode::kSemicolon    ? ';'
                       : mode == CountMode::kApostrophe ? '\''
                                                        : '\0';
        leading_ = scan_text::LeadingState{};
        leading_.comment = commentByte_ != '\0';
        leading_.blank = blank;
    }
    markKnown_ = false;
    units_ = TextUnits::kBytes;
    // Lines start at 1 because the last line has no line feed to count.
    figures_ = LineFigures{1, 0, 0};
    tailSize_ = 0;
}

void LineCounter::Feed(const char* data, std::size_t size) {
    if (size > 0) Take(data, size, false);
}

LineFigures LineCounter::Finish(const char* data, std::size_t size) {
    Take(data, size, true);
    return figures_;
}

std::size_t LineCounter::SetMark(const char* data, std::size_t size) {
    scan_text::UnitText text = scan_text::ReadMark(data, size);
    units_ = text.kind;
    markKnown_ = true;
    return static_cast<std::size_t>(text.data - data);
}

// The tail comes first: what the last piece left, and the mark's bytes
// while too few came to tell it. A piece that the tail has taken enough of
// goes on from where the scan of the tail stopped, without a copy.
void LineCounter::Take(const char* data, std::size_t size, bool last) {
    if (!markKnown_) {
        if (tailSize_ == 0 && (size >= kMarkBytes || last)) {
            std::size_t mark = SetMark(data, size);
            data += mark;
            size -= mark;
        } else {
            std::size_t take = Smaller(size, kMarkBytes - tailSize_);
            if (take > 0) std::memcpy(tail_ + tailSize_, data, take);
            tailSize_ += take;
            data += take;
            size -= take;
            // With pieces of 2 and 5 bytes, the first waits here; the second gives 1 byte to
            // complete the three and keeps 4 for later.
            if (tailSize_ < kMarkBytes && !last) return;
            std::size_t mark = SetMark(tail_, tailSize_);
            // After a 2-byte mark one byte of text remains, and it must lead the tail.
            std::memmove(tail_, tail_ + mark, tailSize_ - mark);
            tailSize_ -= mark;
        }
    }
    if (tailSize_ > 0) {
        std::size_t take = Smaller(size, kTailBytes - tailSize_);
        if (take > 0) std::memcpy(tail_ + tailSize_, data, take);
        tailSize_ += take;
        // The end of the text is in the tail only if the whole piece fitted.
        bool lastHere = last && take == size;
        std::size_t taken = Scan(tail_, tailSize_, lastHere);
        std::size_t rest = tailSize_ - taken;
        if (lastHere) {
            tailSize_ = 0;
            return;
        }
        if (rest > take) {
            // All of the piece is in the tail (take == size), and some of
            // the tail before it is left too.
            std::memmove(tail_, tail_ + taken, rest);
            tailSize_ = rest;
            return;
        }
        // What is left is the piece's own: scan it in place.
        tailSize_ = 0;
        // With 64-unit blocks of bytes, a tail of 10 and a piece of 100 make 110; the scan takes
        // 64, rest is 46, and data moves on by 54.
        data += take - rest;
        size -= take - rest;
    }
    // An empty last piece is still scanned, since the rules settle the final line only when last
    // is set.
    if (size == 0 && !last) return;
    std::size_t taken = Scan(data, size, last);
    tailSize_ = size - taken;
    if (tailSize_ > 0) std::memcpy(tail_, data + taken, tailSize_);
}

std::size_t LineCounter::Scan(const char* data, std::size_t size, bool last) {
    const std::size_t unit = UnitSize(units_);
    const std::size_t units = size / unit;
    // An odd last byte in UTF-16 adds a position but no unit: 7 bytes give 3 units and 4
    // positions.
    const scan_text::UnitText text{data, units,
                                   units_ == TextUnits::kBytes ? units : units + size % 2, units_};
    std::size_t taken = 0;
    switch (rule_) {
        case Rule::kLineFeeds:
            switch (units_) {
                case TextUnits::kUtf16Le:
                    figures_.lines += search_->countUnit16(data, units, 0x000A);
                    break;
                // The bytes 00 0A, loaded as a little-endian number, read 0x0A00.
                case TextUnits::kUtf16Be:
                    figures_.lines += search_->countUnit16(data, units, 0x0A00);
                    break;
                case TextUnits::kBytes:
                    figures_.lines += search_->countByte(data, units, '\n');
                    break;
            }
            taken = units;
            break;
        case Rule::kCStyle:
            taken = scans_->cStyle(*search_, text, last, &cStyle_, &figures_);
            break;
        case Rule::kLeading:
            taken =
                scans_->leadingComments(*search_, text, commentByte_, last, &leading_, &figures_);
            break;
    }
    // Before the end, an odd byte stays untaken, so Take can pair it with the next piece's first
    // byte.
    return last ? size : taken * unit;
}

}  // namespace lm
