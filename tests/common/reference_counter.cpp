#include "tests/common/reference_counter.h"

#include <vector>

namespace lm::test {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

bool StartsAt(const std::string& s, std::size_t i, const char* two) {
    return i + 1 < s.size() && s[i] == two[0] && s[i + 1] == two[1];
}

}  // namespace

std::int64_t ReferenceCStyleLines(const std::string& text) {
    std::vector<std::string> lines = SplitLines(text);
    bool inBlock = false;
    std::int64_t commentLines = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        bool endsInLineFeed = n + 1 < lines.size();
        bool hasComment = inBlock;  // the line starts inside a block comment
        bool hasText = false;
        for (std::size_t i = 0; i < line.size();) {
            if (inBlock) {
                if (StartsAt(line, i, "*/")) {
                    inBlock = false;
                    i += 2;
                } else {
                    ++i;
                }
                continue;
            }
            if (StartsAt(line, i, "//")) {
                hasComment = true;
                break;
            }
            if (StartsAt(line, i, "/*")) {
                hasComment = true;
                inBlock = true;
                i += 2;
                continue;
            }
            char c = line[i];
            bool lineEndCarriageReturn = c == '\r' && i + 1 == line.size() && endsInLineFeed;
            if (c != ' ' && c != '\t' && c != '*' && !lineEndCarriageReturn) hasText = true;
            ++i;
        }
        if (hasComment && !hasText) ++commentLines;
    }
    return static_cast<std::int64_t>(lines.size()) - commentLines;
}

std::int64_t ReferenceLeadingCommentLines(const std::string& text, char commentByte) {
    std::vector<std::string> lines = SplitLines(text);
    std::int64_t commentLines = 0;
    for (const std::string& line : lines) {
        std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == commentByte) ++commentLines;
    }
    return static_cast<std::int64_t>(lines.size()) - commentLines;
}

}  // namespace lm::test
