/*
 * Decodes a text into 32-bit units, splits them at line feeds and sorts each line into comment,
 * blank or neither. ReferenceFiguresOf decodes and hands the units to ReferenceFiguresOfUnits,
 * which picks one of two classifiers by mode. Both get their lines from ForEachLine, so the line
 * count is the same whatever the mode. Only the C-style classifier carries state from one line to
 * the next: whether a block comment is open.
 */
#include "tests/common/reference_counter.h"

#include <vector>

namespace lm::test {
namespace {

// A unit of no rule: the odd last byte of a UTF-16 text.
constexpr std::uint32_t kOddByte = 0x10000;

}  // namespace

std::vector<std::uint32_t> ReferenceUnits(const std::string& text) {
    auto byte = [&](std::size_t i) {
        // Through unsigned char first: where char is signed, 0xFF would otherwise widen to
        // 0xFFFFFFFF and match no mark.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i]));
    };
    std::vector<std::uint32_t> units;
    units.reserve(text.size());
    bool little = text.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE;
    bool big = text.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF;
    if (little || big) {
        std::size_t i = 2;
        for (; i + 1 < text.size(); i += 2) {
            // Little-endian 41 00 and big-endian 00 41 both give 0x0041.
            units.push_back(little ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1));
        }
        // Above every 16-bit value, so it can't pass for a line feed, blank or comment byte, and
        // its line is not blank.
        if (i < text.size()) units.push_back(kOddByte);
        return units;
    }
    std::size_t i = 0;
    if (text.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) i = 3;
    for (; i < text.size(); ++i) units.push_back(byte(i));
    return units;
}

namespace {

// Calls line(begin, end, endsInLineFeed) for each line of units, line feed
// not included; the last line is the rest after the last line feed.
template <class Line>
void ForEachLine(const std::vector<std::uint32_t>& units, Line line) {
    std::size_t begin = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == '\n') {
            line(begin, i, true);
            begin = i + 1;
        }
    }
    // Called even when nothing is left: "a\n" has two lines, and an empty text has one.
    line(begin, units.size(), false);
}

bool StartsAt(const std::vector<std::uint32_t>& u, std::size_t i, std::size_t end,
              const char* two) {
    // Both units must lie before end, so a "/" that closes a line never pairs with the start of
    // the next.
    return i + 1 < end && u[i] == static_cast<unsigned char>(two[0]) &&
           u[i + 1] == static_cast<unsigned char>(two[1]);
}

bool IsBlank(std::uint32_t u) {
    return u == ' ' || u == '\t';
}

// Whether u[begin, end) holds only blanks and, when the line ends in a
// line feed, a carriage return right before it.
bool BlankLine(const std::vector<std::uint32_t>& u, std::size_t begin, std::size_t end,
               bool endsInLineFeed) {
    // "\t\r\n" is a blank line, but "\t\r" at the end of the text is not: there the carriage
    // return counts as text.
    if (endsInLineFeed && end > begin && u[end - 1] == '\r') --end;
    for (std::size_t i = begin; i < end; ++i) {
        if (!IsBlank(u[i])) return false;
    }
    return true;
}

ReferenceFigures CStyleFigures(const std::vector<std::uint32_t>& u) {
    ReferenceFigures f{0, 0, 0};
    bool inBlock = false;
    ForEachLine(u, [&](std::size_t begin, std::size_t end, bool endsInLineFeed) {
        ++f.lines;
        bool hasComment = inBlock;  // the line starts inside a block comment
        bool hasText = false;
        for (std::size_t i = begin; i < end;) {
            if (inBlock) {
                if (StartsAt(u, i, end, "*/")) {
                    inBlock = false;
                    i += 2;
                } else {
                    ++i;
                }
                continue;
            }
            if (StartsAt(u, i, end, "//")) {
                // hasText already tells what stood before the "//", so "x // y" does not become a
                // comment line.
                hasComment = true;
                break;
            }
            if (StartsAt(u, i, end, "/*")) {
                hasComment = true;
                inBlock = true;
                i += 2;
                continue;
            }
            std::uint32_t c = u[i];
            bool lineEndCarriageReturn = c == '\r' && i + 1 == end && endsInLineFeed;
            if (!IsBlank(c) && c != '*' && !lineEndCarriageReturn) hasText = true;
            ++i;
        }
        if (hasComment && !hasText) {
            ++f.comment;
        } else if (!hasComment && BlankLine(u, begin, end, endsInLineFeed)) {
            ++f.blank;
        }
    });
    return f;
}

ReferenceFigures LeadingCommentFigures(const std::vector<std::uint32_t>& u,
                                       std::uint32_t commentByte) {
    ReferenceFigures f{0, 0, 0};
    ForEachLine(u, [&](std::size_t begin, std::size_t end, bool endsInLineFeed) {
        ++f.lines;
        std::size_t i = begin;
        while (i < end && IsBlank(u[i])) ++i;
        // The first unit that is no blank decides alone: "  ; x" is a comment line, "x ; y" is
        // not.
        if (i < end && u[i] == commentByte) {
            ++f.comment;
        } else if (BlankLine(u, begin, end, endsInLineFeed)) {
            ++f.blank;
        }
    });
    return f;
}

}  // namespace

ReferenceFigures ReferenceFiguresOf(const std::string& text, CountMode mode) {
    return ReferenceFiguresOfUnits(ReferenceUnits(text), mode);
}

ReferenceFigures ReferenceFiguresOfUnits(const std::vector<std::uint32_t>& u, CountMode mode) {
    switch (mode) {
        case CountMode::kCStyle:
            return CStyleFigures(u);
        case CountMode::kSemicolon:
            return LeadingCommentFigures(u, ';');
        case CountMode::kApostrophe:
            return LeadingCommentFigures(u, '\'');
        default:
            return LeadingCommentFigures(u, kOddByte + 1);  // a unit no text holds
    }
}

std::int64_t ReferenceLines(const std::string& text) {
    return ReferenceFiguresOf(text, CountMode::kNone).lines;
}

std::int64_t ReferenceCStyleLines(const std::string& text) {
    ReferenceFigures f = ReferenceFiguresOf(text, CountMode::kCStyle);
    // Blank lines stay in: "a\n\n//b" has three lines and one comment line, which gives 2.
    return f.lines - f.comment;
}

std::int64_t ReferenceLeadingCommentLines(const std::string& text, char commentByte) {
    ReferenceFigures f = ReferenceFiguresOf(
        text, commentByte == ';' ? CountMode::kSemicolon : CountMode::kApostrophe);
    return f.lines - f.comment;
}

}  // namespace lm::test
