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
#include "engine/scan/line_scan.h"

#include "engine/scan/byte_search.h"
#include "engine/scan/line_counter.h"
#include "engine/scan/line_scan_text.h"

namespace lm {
namespace scan_text {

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

}  // namespace scan_text

LineFigures CountLineFigures(const char* data, std::size_t size, std::uint8_t mode,
                             LineSplit split) {
    return CountLineFiguresWith(ChosenSearch(), data, size, mode, split);
}

// A whole text is its own last piece: the counter takes it in place.
LineFigures CountLineFiguresWith(const SearchVariant& search, const char* data, std::size_t size,
                                 std::uint8_t mode, LineSplit split) {
    LineCounter counter(search, mode, split);
    return counter.Finish(data, size);
}

std::int64_t CountTextLines(const char* data, std::size_t size, std::uint8_t mode,
                            bool excludeComments) {
    LineFigures f = CountLineFigures(data, size, mode,
                                     excludeComments ? LineSplit::kComments : LineSplit::kLines);
    return static_cast<std::int64_t>(f.lines - f.comment);
}

}  // namespace lm
