// A diff's lines are the count's lines: on dense and random texts of every
// rule and encoding, the lines kept equal what the line counter shows, and
// lines decode to the same text from every encoding a file may be saved in.
#include "engine/diff/diff_lines.h"

#include <gtest/gtest.h>
#include <string>

#include "engine/scan/line_scan.h"
#include "tests/common/test_texts.h"

namespace lm {
namespace {

// Reads the text as the diff does, so the test below sets two readings of the same bytes against
// each other: ReadFileLines here, CountLineFigures there. Blanks inside a line have no say in how
// many lines are kept, so ignoreBlanks stays at its default.
std::size_t KeptLines(const std::string& text, CountMode mode, bool dropComments, bool dropBlank) {
    LineRules rules;
    rules.mode = mode;
    rules.dropComments = dropComments;
    rules.dropBlank = dropBlank;
    FileLines lines;
    ReadFileLines(text.data(), text.size(), rules, lines);
    return lines.Count();
}

// Each line is copied into a string of its own, since the FileLines it came from ends with this
// call.
std::vector<std::string> LinesOf(const std::string& text, LineRules rules) {
    FileLines lines;
    ReadFileLines(text.data(), text.size(), rules, lines);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.Count(); ++i) out.emplace_back(lines.Line(i));
    return out;
}

TEST(DiffLines, KeptLinesAreTheLinesTheCountShows) {
    // Few characters, most of them parts of comment marks, quotes, blanks and line ends, so that
    // marks open, close and break across lines often. The bytes 95 5C are one character in code
    // page 932 whose second byte is a backslash.
    const std::string kAlphabets[] = {
        std::string("/*\n \t'*;a\r", 10),
        std::string("//\n\n  x", 7),
        std::string("/*/*\n\r\n \t*", 11),
        std::string("';\n \ta\x95\x5C", 9),
    };
    // Moves on with each text: no two draws share a seed, and every run draws the same texts.
    std::uint32_t seed = 1;
    for (const std::string& alphabet : kAlphabets) {
        for (std::size_t bytes : {std::size_t{0}, std::size_t{1}, std::size_t{200},
                                  std::size_t{64 * 1024}, std::size_t{1 << 20}}) {
            std::string plain = test::RandomText(seed++, bytes, alphabet.data(), alphabet.size());
            // One text as it is, behind a UTF-8 mark, and widened to UTF-16 in both byte orders;
            // size 0 leaves a mark with no text after it.
            const std::string kTexts[] = {
                plain,
                "\xEF\xBB\xBF" + plain,
                "\xFF\xFE" + test::WidenBytes(plain, false),
                "\xFE\xFF" + test::WidenBytes(plain, true),
                "\xFF\xFE" + test::WidenBytes(plain, false) + "x",  // an odd last byte
            };
            for (const std::string& text : kTexts) {
                for (CountMode mode : {CountMode::kCStyle, CountMode::kSemicolon,
                                       CountMode::kApostrophe, CountMode::kNone}) {
                    LineFigures f =
                        CountLineFigures(text.data(), text.size(), mode, LineSplit::kFull);
                    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << ", "
                                                    << bytes << " bytes, " << text.size());
                    EXPECT_EQ(KeptLines(text, mode, false, false), f.lines);
                    EXPECT_EQ(KeptLines(text, mode, true, false), f.lines - f.comment);
                    EXPECT_EQ(KeptLines(text, mode, false, true), f.lines - f.blank);
                    // Taking off both figures holds only if no line counts as a comment and as
                    // blank at once: of 10 lines with 3 comments and 2 blank, 5 are kept.
                    EXPECT_EQ(KeptLines(text, mode, true, true), f.lines - f.comment - f.blank);
                }
            }
        }
    }
}

TEST(DiffLines, DenseLinesOfEveryWidth) {
    for (std::size_t width = 1; width <= 70; ++width) {
        for (bool crlf : {false, true}) {
            // The width takes in the line end, and CR LF alone needs two bytes.
            if (crlf && width < 2) continue;
            std::string text = test::FixedWidthLines(width, crlf, 256 * 1024);
            LineFigures f =
                CountLineFigures(text.data(), text.size(), CountMode::kCStyle, LineSplit::kFull);
            EXPECT_EQ(KeptLines(text, CountMode::kCStyle, true, true),
                      f.lines - f.comment - f.blank)
                << width;
        }
    }
}

struct SameCase {
    const char* name;
    std::string a, b;
    bool ignoreBlanks;
};

TEST(DiffLines, EncodingsAndLineEndsDecodeToTheSameLines) {
    // 表 (95 5C) and ソ (83 5C) end in the byte of "\"; 「」 and 上.
    const std::string sjis =
        "// \x95\x5C\x8E\xA6\r\nint \x83\x5C = 1; /* \x81\x75\x8F\xE3\x81\x76 */\r\n";
    // Ends its lines with LF where the code page 932 text has CR LF, so the first case below
    // crosses encoding and line end together.
    const std::string utf8 =
        "// \xE8\xA1\xA8\xE7\xA4\xBA\nint \xE3\x82\xBD = 1; /* "
        "\xE3\x80\x8C\xE4\xB8\x8A\xE3\x80\x8D */\n";
    std::u16string units = u"// 表示\r\nint ソ = 1; /* 「上」 */\r\n";
    // The blanks case needs more than runs squeezed to one blank: "a =" must equal "a=".
    const SameCase kCases[] = {
        {"code page 932 and UTF-8", sjis, utf8, false},
        {"code page 932 and UTF-16", sjis, "\xFF\xFE" + test::Utf16Bytes(units, false), false},
        {"UTF-8 and big-endian UTF-16", utf8, "\xFE\xFF" + test::Utf16Bytes(units, true), false},
        {"a UTF-8 mark is no text", utf8, "\xEF\xBB\xBF" + utf8, false},
        {"CR LF and LF", "a\r\nb\r\n\r\nc", "a\nb\n\nc", false},
        {"blanks ignored", "int  a =\tb;\n", "int a=b;\n", true},
    };
    for (const SameCase& c : kCases) {
        SCOPED_TRACE(c.name);
        LineRules rules;
        rules.ignoreBlanks = c.ignoreBlanks;
        EXPECT_EQ(LinesOf(c.a, rules), LinesOf(c.b, rules));
    }
}

TEST(DiffLines, WhatStaysDifferent) {
    LineRules rules;
    // A CR that ends no line stays; blanks count unless ignored.
    EXPECT_NE(LinesOf("a\rb\n", rules), LinesOf("a\nb\n", rules));
    EXPECT_NE(LinesOf("a b\n", rules), LinesOf("ab\n", rules));
    // The last line counts even when empty.
    EXPECT_EQ(LinesOf("a\n", rules), (std::vector<std::string>{"a", ""}));
    // A text with n line ends has n + 1 lines, so no bytes at all still make one empty line.
    EXPECT_EQ(LinesOf("", rules), (std::vector<std::string>{""}));
}

// Both files go through one table, or their ids could not be compared. Ids are given in order of
// first sight: x is 0, y is 1, the empty last line of a is 2. Then b finds y and the empty line
// again and adds only z, as 3.
TEST(DiffLines, EqualLinesShareOneId) {
    LineRules rules;
    FileLines a, b;
    ReadFileLines("x\ny\nx\n", 6, rules, a);
    ReadFileLines("y\nz\n", 4, rules, b);
    LineIds table;
    std::vector<std::uint32_t> ia, ib;
    table.Add(a, ia);
    table.Add(b, ib);
    EXPECT_EQ(ia, (std::vector<std::uint32_t>{0, 1, 0, 2}));
    EXPECT_EQ(ib, (std::vector<std::uint32_t>{1, 3, 2}));
}

}  // namespace
}  // namespace lm
