#include "tests/common/reference_counter.h"

namespace lm::test {
namespace {

// Calls line(begin, end, endsInLineFeed) for each line of text, line feed
// not included; the last line is the rest after the last line feed.
template <class Line>
void ForEachLine(const std::string& text, Line line) {
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            line(begin, i, true);
            begin = i + 1;
        }
    }
    line(begin, text.size(), false);
}

bool StartsAt(const std::string& s, std::size_t i, std::size_t end, const char* two) {
    return i + 1 < end && s[i] == two[0] && s[i + 1] == two[1];
}

}  // namespace

std::int64_t ReferenceLines(const std::string& text) {
    std::int64_t lines = 0;
    ForEachLine(text, [&](std::size_t, std::size_t, bool) { ++lines; });
    return lines;
}

std::int64_t ReferenceCStyleLines(const std::string& text) {
    bool inBlock = false;
    std::int64_t lines = 0;
    std::int64_t commentLines = 0;
    ForEachLine(text, [&](std::size_t begin, std::size_t end, bool endsInLineFeed) {
        ++lines;
        bool hasComment = inBlock;  // the line starts inside a block comment
        bool hasText = false;
        for (std::size_t i = begin; i < end;) {
            if (inBlock) {
                if (StartsAt(text, i, end, "*/")) {
                    inBlock = false;
                    i += 2;
                } else {
                    ++i;
                }
                continue;
            }
            if (StartsAt(text, i, end, "//")) {
                hasComment = true;
                break;
            }
            if (StartsAt(text, i, end, "/*")) {
                hasComment = true;
                inBlock = true;
                i += 2;
                continue;
            }
            char c = text[i];
            bool lineEndCarriageReturn = c == '\r' && i + 1 == end && endsInLineFeed;
            if (c != ' ' && c != '\t' && c != '*' && !lineEndCarriageReturn) hasText = true;
            ++i;
        }
        if (hasComment && !hasText) ++commentLines;
    });
    return lines - commentLines;
}

std::int64_t ReferenceLeadingCommentLines(const std::string& text, char commentByte) {
    std::int64_t lines = 0;
    std::int64_t commentLines = 0;
    ForEachLine(text, [&](std::size_t begin, std::size_t end, bool) {
        ++lines;
        std::size_t i = begin;
        while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i < end && text[i] == commentByte) ++commentLines;
    });
    return lines - commentLines;
}

}  // namespace lm::test
