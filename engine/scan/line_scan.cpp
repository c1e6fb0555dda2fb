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
//
// Generated lines: a file that its name or a marker in its first lines
// gives away is generated in every line; otherwise, asked to look for it,
// the designer's header (engine/scan/designer_header.h), whose lines the
// rule takes for code are generated. Its comment and blank lines stay what
// the rule makes them, so that the four classes never overlap there.
#include "engine/scan/line_scan.h"

#include "engine/scan/byte_search.h"
#include "engine/scan/designer_header.h"
#include "engine/scan/generated_markers.h"
#include "engine/scan/line_counter.h"
#include "engine/scan/line_scan_text.h"
#include "support/byte_order_mark.h"

namespace lm {
namespace scan_text {

UnitText ReadMark(const char* data, std::size_t size) {
    ByteOrderMark found = ByteOrderMarkOf(data, size);
    TextUnits kind = found == ByteOrderMark::kUtf16Le   ? TextUnits::kUtf16Le
                     : found == ByteOrderMark::kUtf16Be ? TextUnits::kUtf16Be
                                                        : TextUnits::kBytes;
    std::size_t mark = ByteOrderMarkSize(found);
    std::size_t left = size - mark;
    std::size_t units = left / UnitSize(kind);
    return {data + mark, units, kind == TextUnits::kBytes ? units : units + left % 2, kind};
}

}  // namespace scan_text

namespace {

// The lines of the designer's header at the start of data that the rule
// takes for code; 0 when it has none.
std::uint64_t DesignerHeaderCode(const SearchVariant& search, const char* data, std::size_t size,
                                 CountMode mode) {
    scan_text::UnitText text = scan_text::ReadMark(data, size);
    DesignerHeader header;
    if (header.Feed(text.data, text.units, text.kind)) header.Finish();
    if (header.Lines() == 0) return 0;
    std::size_t region = size;
    if (header.EndsInLineFeed()) {
        // Without its last line feed the region ends on the header's last
        // line, which the rule classifies as in the whole text: a carriage
        // return before no line feed is text, which only tells against a
        // blank line, and that line starts with a keyword.
        region = static_cast<std::size_t>(text.data - data) +
                 static_cast<std::size_t>(header.EndUnit() - 1) * UnitSize(text.kind);
    }
    LineCounter counter(search, mode, LineSplit::kFull);
    LineFigures f = counter.Finish(data, region);
    return f.lines - f.comment - f.blank;
}

}  // namespace

LineFigures CountLineFigures(const char* data, std::size_t size, CountMode mode, LineSplit split,
                             GeneratedTest test) {
    return CountLineFiguresWith(ChosenSearch(), data, size, mode, split, test);
}

// A whole text is its own last piece: the counter takes it in place.
LineFigures CountLineFiguresWith(const SearchVariant& search, const char* data, std::size_t size,
                                 CountMode mode, LineSplit split, GeneratedTest test) {
    LineCounter counter(search, mode, split);
    LineFigures f = counter.Finish(data, size);
    if (test == GeneratedTest::kNone) return f;
    scan_text::UnitText text = scan_text::ReadMark(data, size);
    if (test == GeneratedTest::kWholeByName ||
        HasGeneratedMarker(text.data, text.units, text.kind)) {
        f.generated = f.lines;
    } else if (test == GeneratedTest::kDesigner) {
        f.generated = DesignerHeaderCode(search, data, size, mode);
    }
    return f;
}

std::int64_t CountTextLines(const char* data, std::size_t size, CountMode mode,
                            bool excludeComments) {
    LineFigures f = CountLineFigures(data, size, mode,
                                     excludeComments ? LineSplit::kComments : LineSplit::kLines);
    return static_cast<std::int64_t>(f.lines - f.comment);
}

}  // namespace lm
