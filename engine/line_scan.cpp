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

namespace lm {
namespace {

std::int64_t CountByte(const char* data, std::size_t size, char byte) {
    std::int64_t n = 0;
    const char* end = data + size;
    for (const char* p = data; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, byte, static_cast<std::size_t>(end - p)));
        if (p == nullptr) break;
        ++n;
    }
    return n;
}

bool IsBlank(unsigned char b) {
    return b == ' ' || b == '\t';
}

std::int64_t CountLeadingCommentLines(const unsigned char* p, std::size_t size,
                                      unsigned char commentByte) {
    std::int64_t lines = 1;
    std::int64_t commentLines = 0;
    bool atStart = true;
    for (std::size_t i = 0; i < size; ++i) {
        unsigned char b = p[i];
        if (b == '\n') {
            ++lines;
            atStart = true;
        } else if (atStart && !IsBlank(b)) {
            if (b == commentByte) ++commentLines;
            atStart = false;
        }
    }
    return lines - commentLines;
}

std::int64_t CountCStyleCodeLines(const unsigned char* p, std::size_t size) {
    enum State { kCode, kBlockComment, kLineComment };
    State state = kCode;
    std::int64_t lines = 1;
    std::int64_t commentLines = 0;
    bool lineText = false;     // text outside comments on this line
    bool lineComment = false;  // comment on this line
    std::size_t i = 0;
    while (i < size) {
        unsigned char b = p[i];
        unsigned char next = i + 1 < size ? p[i + 1] : 0;
        if (b == '\n') {
            ++lines;
            if (lineComment && !lineText) ++commentLines;
            if (state == kLineComment) state = kCode;
            lineText = false;
            lineComment = state == kBlockComment;
            ++i;
            continue;
        }
        switch (state) {
            case kLineComment:
                ++i;
                break;
            case kBlockComment:
                if (b == '*' && next == '/') {
                    state = kCode;
                    i += 2;
                } else {
                    ++i;
                }
                break;
            case kCode:
                if (b == '/' && (next == '/' || next == '*')) {
                    lineComment = true;
                    state = next == '/' ? kLineComment : kBlockComment;
                    i += 2;
                    break;
                }
                if (!(IsBlank(b) || b == '*' || (b == '\r' && next == '\n'))) lineText = true;
                ++i;
                break;
        }
    }
    if (lineComment && !lineText) ++commentLines;
    return lines - commentLines;
}

}  // namespace

std::int64_t CountTextLines(const char* data, std::size_t size, std::uint8_t mode,
                            bool excludeComments) {
    if (!excludeComments) return CountByte(data, size, '\n') + 1;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    switch (mode) {
        case 0:
            return CountCStyleCodeLines(p, size);
        case 1:
            return CountLeadingCommentLines(p, size, ';');
        case 2:
            return CountLeadingCommentLines(p, size, '\'');
        default:
            return CountByte(data, size, '\n') + 1;
    }
}

}  // namespace lm
