// The line counter of one text that arrives in pieces: each piece is fed
// in order as it comes, and the figures at the end are those of the whole
// text counted at once (CountLineFigures), whatever the pieces' sizes. What
// a piece leaves open for the next is kept here: the rule's state (in a
// comment or not, what the line holds so far), the text's units once its
// mark is known (a mark may be split across pieces), and the last units of
// a piece that the scan cannot take before it sees the unit after them (a
// CR before a line feed, the "/" of a token, the second byte of a UTF-16
// unit). How the bytes get here (reads, a mapping, several files in flight)
// is the caller's business; the counter holds no buffer of a piece's size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scan/byte_search.h"
#include "engine/scan/line_scan.h"
#include "engine/scan/line_scan_text.h"

namespace lm {

// The piece the count reads a file in: whole blocks of either unit, so that
// only a file's last piece ends inside a block.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
static_assert(kPieceBytes % (2 * kBlockUnits) == 0, "a piece is whole blocks");

class LineCounter {
  public:
    // A counter of the rule of mode (as CountLineFigures) on the chosen
    // search variant, or on search.
    LineCounter(CountMode mode, LineSplit split);
    LineCounter(const SearchVariant& search, CountMode mode, LineSplit split);

    // Starts over for the next text, under the rule of mode.
    void Start(CountMode mode, LineSplit split);

    // Whether a text of mode counted for split needs only its line feeds
    // counted (no comment or blank lines asked for, or none in the rule):
    // a search many times faster than the rules' block scans.
    static bool CountsLineFeedsOnly(CountMode mode, LineSplit split);

    // The next piece of the text (any size, 0 included).
    void Feed(const char* data, std::size_t size);

    // The text's last piece (nothing more when size is 0): the figures of
    // the whole text. Start begins the next one.
    LineFigures Finish(const char* data = nullptr, std::size_t size = 0);

    // Whether the mark was seen (after the first 3 bytes, or at the end of
    // a shorter text), and the units of the text after it.
    bool MarkKnown() const { return markKnown_; }
    TextUnits Units() const { return units_; }

  private:
    enum class Rule : std::uint8_t { kLineFeeds, kCStyle, kLeading };

    // What the longest mark (UTF-8's) takes.
    static constexpr std::size_t kMarkBytes = 3;
    // The most a scan leaves of a stretch: kBlockUnits units of 2 bytes and
    // an odd byte. The tail holds that and enough of the next piece to give
    // the scan whole blocks with what follows them.
    static constexpr std::size_t kLeftMost = 2 * kBlockUnits + 1;
    static constexpr std::size_t kTailBytes = 8 * kBlockUnits;
    static_assert(kTailBytes >= 2 * kLeftMost, "the tail holds what is left and a block on");

    void Take(const char* data, std::size_t size, bool last);
    std::size_t SetMark(const char* data, std::size_t size);
    // Scans data[0, size) on from the state; returns the bytes taken (all
    // when last).
    std::size_t Scan(const char* data, std::size_t size, bool last);

    const SearchVariant* search_;
    const scan_text::RuleScans* scans_;
    Rule rule_ = Rule::kLineFeeds;
    char commentByte_ = '\0';
    bool markKnown_ = false;
    TextUnits units_ = TextUnits::kBytes;
    scan_text::CStyleState cStyle_;
    scan_text::LeadingState leading_;
    LineFigures figures_;
    std::size_t tailSize_ = 0;
    char tail_[kTailBytes];
};

}  // namespace lm
